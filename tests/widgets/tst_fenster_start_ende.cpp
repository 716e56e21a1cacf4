/*
 * Qt Test suite that opens Fenster1 against a FakePlattform and a FakeSkriptausfuehrer, then
 * checks what the account-list script output and the settings file produce on opening and what
 * each way of quitting writes back. Before each test, init builds a fresh temporary settings
 * location, script fake and platform. After each test, cleanup tears them down again. Most tests
 * go through oeffne, which sets the script's account names, builds the window, shows and activates
 * it and calls Event_Open. Results are read from what the platform fake records (protokoll,
 * meldungen, fragen, beendet) and from the bytes of the settings file.
 */
#include "FakePlattform.h"
#include "FakeSkriptausfuehrer.h"
#include "Sonderdatei.h"
#include "TemporaereEinstellungen.h"
#include "form/About.h"
#include "form/Fenster1.h"
#include "form/Menue.h"
#include "text/Text.h"

#include <QFileInfo>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>
#include <QWindow>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include <unistd.h>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

// Opening the main window (settings, account list) and the ways out of the
// program, with and without writing the settings.
class TstFensterStartEnde : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void ersterStart();
    void rundreise();
    void ohneKontenliste_data();
    void ohneKontenliste();
    void kontenliste_data();
    void kontenliste();
    void gespeichertesKonto_data();
    void gespeichertesKonto();
    void unlesbareEinstellungen();
    void beendenSchreibtEinstellungen_data();
    void beendenSchreibtEinstellungen();
    void schreibfehlerHaeltDasEndeNichtAuf();
    void unlesbareEinstellungenBeimEnde_data();
    void unlesbareEinstellungenBeimEnde();
    void vollePlatteBehaeltEinstellungen();
    void langerWertBleibtGanz();
    void schliessfeld();
    void oeffnenNachDemZeichnen();
    void beendenBeiAboutVorn();
    void menueAktivierung();
    void sonderdateiAlsEinstellungen_data();
    void sonderdateiAlsEinstellungen();

protected:
    // Only counts paint events on the window's central widget. oeffnenNachDemZeichnen installs it
    // as a filter.
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;

private:
    // Replaces any earlier window in f1. The reference it returns stays valid until f1 is reset.
    Fenster1 &oeffne(const QString &konten);
    // Raised by eventFilter and never reset between tests. Only the greater-than-zero check in
    // oeffnenNachDemZeichnen reads it.
    int m_zeichnungen = 0;

    std::unique_ptr<TemporaereEinstellungen> einstellungen;
    std::unique_ptr<FakeSkriptausfuehrer> skripte;
    // Held by value and replaced by assignment, in init and in the middle of tests that reopen the
    // window, so recorded calls start empty again.
    FakePlattform plattform;
    std::unique_ptr<Fenster1> f1;
};

namespace {

// The message expected when no account list can be had. ohneKontenliste appends the reason after
// an empty line.
const QString ohneKonten = QStringLiteral(
    "Zuerst bitte Finoxa Professional starten und eine Kontenmappe öffnen. Da das Programm über AppleScript "
    "die Daten sendet, geht dies leider nicht mit der Standard-Version von Finoxa. Man kann für den Import "
    "aber auch die Demoversion der Professional verwenden. Die Daten stehen dann danach auch in der "
    "Standard-Version zur Verfügung.");

// Item texts of a combo box, in order. An empty combo gives an empty list.
QStringList eintraege(const QComboBox *popup)
{
    QStringList e;
    for (int i = 0; i < popup->count(); ++i)
        e.append(popup->itemText(i));
    return e;
}

} // namespace

// Each test gets its own settings file, script fake and platform, so no file or recorded call
// carries over from an earlier test.
void TstFensterStartEnde::init()
{
    einstellungen = std::make_unique<TemporaereEinstellungen>();
    skripte = std::make_unique<FakeSkriptausfuehrer>();
    plattform = FakePlattform();
}

// The window goes first, before the script fake and the settings it was built from. Deleting the
// About instance keeps a single-instance About window from leaking into the next test.
void TstFensterStartEnde::cleanup()
{
    f1.reset();
    delete About::instanz();
    skripte.reset();
    einstellungen.reset();
}

// Event_Open comes only after show and activateWindow, so the opening runs on a visible, active
// window.
Fenster1 &TstFensterStartEnde::oeffne(const QString &konten)
{
    skripte->kontennamen = konten;
    f1 = std::make_unique<Fenster1>(plattform, skripte->bruecke());
    f1->show();
    f1->activateWindow();
    f1->Event_Open();
    return *f1;
}

// No settings file exists: the form has its defaults, both popups start at index 0, and the script
// is asked for names exactly once.
void TstFensterStartEnde::ersterStart()
{
    Fenster1 &f = oeffne(QStringLiteral("Girokonto, Sparkonto"));
    QCOMPARE(skripte->kontennamenAufrufe, 1);
    QCOMPARE(f.formular(), Importformular());
    QCOMPARE(eintraege(f.pop_konten()), QStringList({ "Girokonto", "Sparkonto" }));
    QCOMPARE(f.pop_konten()->currentIndex(), 0);
    QCOMPARE(f.pop_preset()->currentIndex(), 0);
    QVERIFY(f.kontoname.isEmpty());
    QCOMPARE(plattform.protokoll, QStringList());
    // Opening alone writes no settings file.
    QVERIFY(!QFile::exists(einstellungen->datei()));
}

void TstFensterStartEnde::rundreise()
{
    Fenster1 &f = oeffne(QStringLiteral("Giro, Spar, Karte"));
    Importformular geaendert;
    for (int i = 0; i < anzahlTextfelder; ++i)
        geaendert.texte[i] = QStringLiteral("  %1 : Wert\\t ").arg(i);
    geaendert.text(Textfeld::ed_separator) = QStringLiteral("\\t");
    geaendert.encoding = 2;
    geaendert.chk_vz = true;
    geaendert.chk_neg = true;
    f.setzeFormular(geaendert);
    QCOMPARE(f.formular(), geaendert);
    f.pop_konten()->setCurrentIndex(1);
    {
        // The blocker keeps the preset popup's handler from running, so index 4 is only stored and
        // no preset is applied to the form.
        const QSignalBlocker ohneHandler(f.pop_preset());
        f.pop_preset()->setCurrentIndex(4);
    }

    QTest::mouseClick(f.btn_quit(), Qt::LeftButton);
    QCOMPARE(plattform.protokoll, QStringList({ "beenden" }));
    // The file starts with the chosen account's name, then the first text field under "Datum" with
    // its blanks intact.
    QVERIFY(einstellungen->inhalt().startsWith("Kontoname:Spar\nDatum:  0 : Wert\\t \n"));

    f1.reset();
    plattform = FakePlattform();
    Fenster1 &neu = oeffne(QStringLiteral("Giro, Spar, Karte"));
    // The two check boxes come back unset and the preset popup back at 0: neither is restored from
    // the settings.
    Importformular erwartet = geaendert;
    erwartet.chk_vz = false;
    erwartet.chk_neg = false;
    QCOMPARE(neu.formular(), erwartet);
    QCOMPARE(neu.pop_konten()->currentIndex(), 1);
    QCOMPARE(neu.pop_preset()->currentIndex(), 0);
    // kontoname holds the index line's value, "1" for "Spar". The file also has a name line before
    // it.
    QCOMPARE(neu.kontoname, QStringLiteral("1"));
    QCOMPARE(plattform.protokoll, QStringList());
}

void TstFensterStartEnde::ohneKontenliste_data()
{
    QTest::addColumn<QString>("ausgabe");
    QTest::addColumn<Skriptergebnis::Status>("status");
    QTest::addColumn<QString>("warum"); // what follows the message after an empty line

    // The script path as it appears in the failure messages, with native separators.
    const QString skript
        = QDir::toNativeSeparators(skriptOrdner() + QStringLiteral("/Kontennamen ermitteln.scpt"));
#ifdef Q_OS_MACOS
    QTest::newRow("leere Ausgabe") << QString() << Skriptergebnis::Status::Ok << QString();
#else
    // A separate fake, used only to read the hint text the bridge adds on this platform.
    FakeSkriptausfuehrer ausfuehrer;
    const QString hinweis = ausfuehrer.bruecke().kontenmappeHinweis();
    QTest::newRow("leere Ausgabe, lokale Kontenmappe") << QString() << Skriptergebnis::Status::Ok << hinweis;
    QVERIFY(hinweis.endsWith(QStringLiteral("/kontenmappe anlegen \"Girokonto\"")));
#endif
    QTest::newRow("Skript fehlt")
        << QString() << Skriptergebnis::Status::Fehlt
        << QStringLiteral("Das Skript „%1“ wurde nicht gefunden.\nKontenmappe ist gesperrt").arg(skript);
    QTest::newRow("Skript scheitert mit Ausgabe")
        << "Giro" << Skriptergebnis::Status::Fehlerstatus
        << QStringLiteral("Das Skript „%1“ endete mit dem Fehlerstatus 0.\nKontenmappe ist gesperrt")
               .arg(skript);
}

// An existing settings file that must come through the failed opening unchanged.
void TstFensterStartEnde::ohneKontenliste()
{
    QFETCH(QString, ausgabe);
    QFETCH(Skriptergebnis::Status, status);
    QFETCH(QString, warum);
    const QByteArray vorher = "Datum:3\nKontoname:1\n";
    einstellungen->schreibe(vorher);
    skripte->kontennamenStatus = status;

    Fenster1 &f = oeffne(ausgabe);
    // The reason is added after a blank line only when there is one. On macOS, the empty-output
    // row gives the bare message.
    const QString meldung = warum.isEmpty() ? ohneKonten : ohneKonten + u"\n\n" + warum;
    // The window reports and then quits on its own, in that order.
    QCOMPARE(plattform.protokoll, QStringList({ "meldung: " + meldung, "beenden" }));
    QCOMPARE(f.pop_konten()->count(), 0);
    QCOMPARE(f.pop_konten()->currentIndex(), -1);
    // The settings were read, but the quit writes nothing.
    QCOMPARE(f.ed_datum()->text(), QStringLiteral("3"));
    // Destroying the window must not write either: the bytes stay exactly as before.
    f1.reset();
    QCOMPARE(einstellungen->inhalt(), vorher);
}

// Names are split only at comma plus blank. "A,B, C" gives "A,B" and "C". A trailing ", " gives an
// empty last entry, so ", " alone gives two empty names. A name that itself contains ", " is split
// apart.
void TstFensterStartEnde::kontenliste_data()
{
    QTest::addColumn<QString>("ausgabe");
    QTest::addColumn<QStringList>("erwartet");
    QTest::newRow("eins") << "Giro" << QStringList { "Giro" };
    QTest::newRow("endet mit Komma und Blank") << "Giro, Spar, " << QStringList { "Giro", "Spar", "" };
    QTest::newRow("Name mit Komma und Blank")
        << "Müller, Hans, Spar" << QStringList { "Müller", "Hans", "Spar" };
    QTest::newRow("Komma ohne Blank") << "A,B, C" << QStringList { "A,B", "C" };
    QTest::newRow("nur Trenner") << ", " << QStringList { "", "" };
}

void TstFensterStartEnde::kontenliste()
{
    QFETCH(QString, ausgabe);
    QFETCH(QStringList, erwartet);
    Fenster1 &f = oeffne(ausgabe);
    QCOMPARE(eintraege(f.pop_konten()), erwartet);
    QCOMPARE(f.pop_konten()->currentIndex(), 0);
    QCOMPARE(plattform.protokoll, QStringList());
}

// The list is "Giro, Spar, Karte". Only a numeric line selects an entry. A name alone ("Karte")
// gives 0, not 2. 9999 and -1 fall back to 0, and 2.7 is cut to 2. With a name line followed by an
// index line, the index wins.
void TstFensterStartEnde::gespeichertesKonto_data()
{
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<int>("index");
    QTest::newRow("Index") << QByteArray("Kontoname:2\n") << 2;
    QTest::newRow("Name, dann Index") << QByteArray("Kontoname:Karte\nKontoname:1\n") << 1;
    QTest::newRow("nur Name") << QByteArray("Kontoname:Karte\n") << 0;
    QTest::newRow("jenseits der Liste") << QByteArray("Kontoname:9999\n") << 0;
    QTest::newRow("negativ") << QByteArray("Kontoname:-1\n") << 0;
    QTest::newRow("Bruch") << QByteArray("Kontoname:2.7\n") << 2;
}

void TstFensterStartEnde::gespeichertesKonto()
{
    QFETCH(QByteArray, datei);
    QFETCH(int, index);
    einstellungen->schreibe(datei);
    Fenster1 &f = oeffne(QStringLiteral("Giro, Spar, Karte"));
    QCOMPARE(f.pop_konten()->currentIndex(), index);
}

// One message naming the path. The form keeps its defaults, the account list is still filled, and
// the program does not end.
void TstFensterStartEnde::unlesbareEinstellungen()
{
    // A folder where the file should be: it exists, but cannot be read.
    QVERIFY(QDir().mkpath(einstellungen->datei()));
    Fenster1 &f = oeffne(QStringLiteral("Giro"));
    QCOMPARE(plattform.meldungen.size(), 1);
    QVERIFY(plattform.meldungen[0].contains(QDir::toNativeSeparators(einstellungen->datei())));
    QCOMPARE(f.formular(), Importformular());
    QCOMPARE(f.pop_konten()->count(), 1);
    QCOMPARE(plattform.beendet, 0);
}

void TstFensterStartEnde::beendenSchreibtEinstellungen_data()
{
    QTest::addColumn<QString>("weg");
    QTest::newRow("Ende") << "Ende";
    QTest::newRow("Befehl-Q") << "Befehl-Q";
    QTest::newRow("Menü Beenden") << "Menü";
}

void TstFensterStartEnde::beendenSchreibtEinstellungen()
{
    QFETCH(QString, weg);
    Fenster1 &f = oeffne(QStringLiteral("Giro, Spar"));
    // The window must be active for Ctrl+Q to reach it.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.ed_betrag()->setText(QStringLiteral("7"));
    f.pop_konten()->setCurrentIndex(1);

    if (weg == u"Ende")
        QTest::mouseClick(f.btn_quit(), Qt::LeftButton);
    else if (weg == u"Befehl-Q")
        QTest::keyClick(&f, Qt::Key_Q, Qt::ControlModifier);
    else
        f.FileQuit()->trigger();

    QCOMPARE(plattform.protokoll, QStringList({ "beenden" }));
    const QByteArray inhalt = einstellungen->inhalt();
    // Name line first, an empty "Datum" field, then the amount typed. The index line for "Spar"
    // follows later in the file.
    QVERIFY(inhalt.startsWith("Kontoname:Spar\nDatum:\nBetrag:7\n"));
    QVERIFY(inhalt.contains("\nKontoname:1\n"));
}

void TstFensterStartEnde::schreibfehlerHaeltDasEndeNichtAuf()
{
    Fenster1 &f = oeffne(QStringLiteral("Giro"));
    // The preferences folder is a file: nothing can be written below it.
    const QString keinOrdner = einstellungen->ordner() + QStringLiteral("/datei");
    QFile sperre(keinOrdner);
    QVERIFY(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    // Set only after the window is open, so just the write at the end can be affected.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(keinOrdner));

    // The failed write gives one message, and "beenden" is still the last call: the program ends
    // anyway.
    f.Programmende();
    QCOMPARE(plattform.meldungen.size(), 1);
    QVERIFY(plattform.meldungen[0].startsWith(QStringLiteral("Die Einstellungen konnten nicht")));
    QCOMPARE(plattform.protokoll.last(), QStringLiteral("beenden"));
}

// Two kinds of unreadable settings: a folder at the file's path, or a file with owner write-only
// permission. Each is answered "Nein" and "Ja".
void TstFensterStartEnde::unlesbareEinstellungenBeimEnde_data()
{
    QTest::addColumn<bool>("ordner");
    QTest::addColumn<bool>("antwort");
    QTest::newRow("Ordner, Nein") << true << false;
    QTest::newRow("Ordner, Ja") << true << true;
    QTest::newRow("Modus 200, Nein") << false << false;
    QTest::newRow("Modus 200, Ja") << false << true;
}

void TstFensterStartEnde::unlesbareEinstellungenBeimEnde()
{
    QFETCH(bool, ordner);
    QFETCH(bool, antwort);
    const QByteArray alt = "Datum:5\n";
    if (ordner) {
        QVERIFY(QDir().mkpath(einstellungen->datei()));
    } else {
        einstellungen->schreibe(alt);
        QVERIFY(QFile::setPermissions(einstellungen->datei(), QFileDevice::WriteOwner));
    }
    // The answer queued for the one question the platform will ask.
    plattform.frageAntworten = { antwort ? QStringLiteral("Ja") : QStringLiteral("Nein") };
    // Root reads a file of mode 200 all the same: the opening then reads as
    // an ordinary user, who may look into the folder but not into the file.
    const bool alsRoot = !ordner && ::geteuid() == 0;
    if (alsRoot) {
        // Owner rwx plus execute for others, so user 65534 can pass through the folder but still
        // cannot read the file.
        QVERIFY(QFile::setPermissions(einstellungen->ordner(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                | QFileDevice::ExeOther));
        // Drops the effective user only for the opening. It is restored right after, before any
        // assertion can return early.
        QCOMPARE(::seteuid(65534), 0);
    }
    Fenster1 &f = oeffne(QStringLiteral("Giro"));
    if (alsRoot)
        QCOMPARE(::seteuid(0), 0);
    QCOMPARE(plattform.meldungen.size(), 1);
    f.ed_betrag()->setText(QStringLiteral("7"));

    QTest::mouseClick(f.btn_quit(), Qt::LeftButton);
    QCOMPARE(plattform.fragen,
        QStringList { QStringLiteral("Die Einstellungsdatei konnte beim Start nicht gelesen werden. Trotzdem "
                                     "mit den jetzigen Werten überschreiben?") });
    // The program ends once, whatever the answer.
    QCOMPARE(plattform.beendet, 1);
    // A folder cannot be replaced: "Ja" then ends in the write's own message.
    QCOMPARE(plattform.meldungen.size(), ordner && antwort ? 2 : 1);
    if (ordner) {
        QVERIFY(QFileInfo(einstellungen->datei()).isDir());
        return;
    }
    // Readable again, so inhalt can compare the bytes.
    QVERIFY(QFile::setPermissions(einstellungen->datei(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // "Ja" overwrites the file with the current values. "Nein" leaves the old bytes untouched.
    if (antwort)
        QVERIFY(einstellungen->inhalt().contains("\nBetrag:7\n"));
    else
        QCOMPARE(einstellungen->inhalt(), alt);
}

void TstFensterStartEnde::vollePlatteBehaeltEinstellungen()
{
#ifndef Q_OS_LINUX
    QSKIP("Ein kleines Dateisystem lässt sich hier nur unter Linux einhängen.");
#else
    // A real full disk: a small tmpfs, filled up after the settings were written.
    const QString ordner = einstellungen->ordner() + QStringLiteral("/klein");
    QVERIFY(QDir().mkpath(ordner));
    // Only root may mount; as root (the test command runs so) the mount must work.
    if (::geteuid() != 0)
        QSKIP("Ein kleines tmpfs lässt sich nur als root einhängen.");
    // A 64 KiB tmpfs, small enough to fill in a few writes.
    QVERIFY2(::mount("tmpfs", QFile::encodeName(ordner).constData(), "tmpfs", 0, "size=64k") == 0,
        std::strerror(errno));
    // Detaches the mount on every way out of the test, a failed check included.
    const auto aushaengen
        = qScopeGuard([&] { ::umount2(QFile::encodeName(ordner).constData(), MNT_DETACH); });
    // Pointed at the tmpfs before opening, so reading and writing both use it. The file is
    // csv-import.plist there.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ordner));

    Fenster1 &f = oeffne(QStringLiteral("Giro, Spar"));
    f.ed_betrag()->setText(QStringLiteral("7"));
    f.Programmende();
    const QString datei = ordner + QStringLiteral("/csv-import.plist");
    QFile vorher(datei);
    QVERIFY(vorher.open(QIODevice::ReadOnly));
    const QByteArray gespeichert = vorher.readAll();
    QVERIFY(gespeichert.contains("\nBetrag:7\n"));

    QFile fueller(ordner + QStringLiteral("/fueller"));
    // Unbuffered, so each 4 KiB block reaches the file system and the loop stops at the first
    // write that fails.
    QVERIFY(fueller.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (fueller.write(block) > 0) { }
    // The loop ended because the disk was full, not for some other error.
    QCOMPARE(fueller.error(), QFileDevice::ResourceError);

    f1.reset();
    plattform = FakePlattform();
    Fenster1 &neu = oeffne(QStringLiteral("Giro, Spar"));
    neu.ed_betrag()->setText(QStringLiteral("8"));
    // The second session's write fails on the full disk: one message, and the program still ends
    // once.
    neu.Programmende();
    QCOMPARE(plattform.meldungen.size(), 1);
    QVERIFY2(plattform.meldungen[0].startsWith(QStringLiteral("Die Einstellungen konnten nicht")),
        qPrintable(plattform.meldungen[0]));
    QCOMPARE(plattform.beendet, 1);
    QFile nachher(datei);
    QVERIFY(nachher.open(QIODevice::ReadOnly));
    // The earlier file is kept byte for byte.
    QCOMPARE(nachher.readAll(), gespeichert);
    // Hidden entries are listed too, so no leftover file of any kind may remain beside the two.
    QCOMPARE(
        QDir(ordner).entryList(QDir::Files | QDir::Hidden), QStringList({ "csv-import.plist", "fueller" }));
#endif
}

void TstFensterStartEnde::langerWertBleibtGanz()
{
    // The field shows the start of a value of 5 million characters; the form,
    // and so the run and the settings file, keep all of it.
    const QString lang = QStringLiteral("Buchungstag") + QString(5'000'000, u's');
    einstellungen->schreibe("Startpos:" + lang.toUtf8() + "\nKomm1:" + lang.toUtf8() + "\n");
    Fenster1 &f = oeffne(QStringLiteral("Giro"));
    // The field shows a shortened text, 1001 characters here, as made by Text::anzeigeText. The
    // form still returns the full value.
    QCOMPARE(f.ed_startpos()->text(), Text::anzeigeText(lang));
    QCOMPARE(f.ed_startpos()->text().size(), 1001);
    QCOMPARE(f.formular().text(Textfeld::ed_startpos), lang);

    // What the user types replaces it.
    f.ed_komm1()->selectAll();
    QTest::keyClicks(f.ed_komm1(), QStringLiteral("4"));
    QCOMPARE(f.formular().text(Textfeld::ed_komm1), QStringLiteral("4"));

    f.Programmende();
    const QByteArray inhalt = einstellungen->inhalt();
    // The untouched long value is written back whole.
    QVERIFY(inhalt.contains(QByteArray("\nStartpos:" + lang.toUtf8() + "\n")));
    QVERIFY(inhalt.contains("\nKomm1:4\n"));
}

void TstFensterStartEnde::schliessfeld()
{
    Fenster1 &f = oeffne(QStringLiteral("Giro, Spar"));
    f.ed_betrag()->setText(QStringLiteral("7"));
    f.pop_konten()->setCurrentIndex(1);
    // close() sends the same close event as the window's close box.
    f.close();
#ifdef Q_OS_MACOS
    // The program goes on with its menu bar; only the quit commands write.
    QCOMPARE(plattform.protokoll, QStringList());
    QVERIFY(!QFile::exists(einstellungen->datei()));
#else
    // Closing the only window ends the program here: as "Ende" does.
    QCOMPARE(plattform.protokoll, QStringList({ "beenden" }));
    QVERIFY(einstellungen->inhalt().startsWith("Kontoname:Spar\nDatum:\nBetrag:7\n"));
#endif
}

// oeffnen, unlike Event_Open, has to wait until the window has been drawn before the script runs.
// The callback records, at the moment of the script call, whether the window was exposed and
// painted and whether the wait cursor was set.
void TstFensterStartEnde::oeffnenNachDemZeichnen()
{
    skripte->kontennamen = QStringLiteral("Giro");
    bool gezeichnet = false;
    bool wartezeiger = false;
    skripte->beiKontennamen = [&] {
        gezeichnet = f1 && f1->windowHandle() && f1->windowHandle()->isExposed() && m_zeichnungen > 0;
        wartezeiger = QGuiApplication::overrideCursor()
            && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    f1 = std::make_unique<Fenster1>(plattform, skripte->bruecke());
    // Counts paints of the central widget in m_zeichnungen, which the callback reads.
    f1->centralWidget()->installEventFilter(this);
    f1->oeffnen();
    // The script call comes later in the event loop, so this waits for it.
    QTRY_COMPARE(skripte->kontennamenAufrufe, 1);
    QVERIFY(gezeichnet);
    QVERIFY(wartezeiger);
    // The wait cursor is removed again once the names have arrived.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(f1->pop_konten()->count(), 1);
    // Drawn again later, the window does not open a second time.
    f1->repaint();
    QTest::qWait(10);
    QCOMPARE(skripte->kontennamenAufrufe, 1);
}

// Counts paint events and passes every event on, so painting still happens.
bool TstFensterStartEnde::eventFilter(QObject *objekt, QEvent *ereignis)
{
    if (ereignis->type() == QEvent::Paint)
        ++m_zeichnungen;
    return QObject::eventFilter(objekt, ereignis);
}

void TstFensterStartEnde::beendenBeiAboutVorn()
{
    oeffne(QStringLiteral("Giro"));
    // With About active, Fenster1 is no longer the active window when the quit item fires.
    About *about = About::zeigen();
    QVERIFY(QTest::qWaitForWindowActive(about));
    f1->FileQuit()->trigger();
    // The platform's own quit handling: no settings, nothing of the window's.
    QVERIFY(!QFile::exists(einstellungen->datei()));
    QCOMPARE(plattform.protokoll, QStringList());
}

void TstFensterStartEnde::menueAktivierung()
{
    Fenster1 &f = oeffne(QStringLiteral("Giro"));
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // All three disabled by hand first, so only the menu's preparation can enable them again.
    const QList<QAction *> items = { f.AblageÖffnen(), f.FileQuit(), f.AboutMenue() };
    for (QAction *item : items)
        item->setEnabled(false);
    // Showing the Ablage menu runs the window's preparation, which enables them.
    Q_EMIT Menü::instanz().UntitledMenu2()->aboutToShow();
    for (QAction *item : items)
        QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
    // The window's accessors return the same actions as the shared menu bar.
    QCOMPARE(f.AblageÖffnen(), Menü::instanz().item(QStringLiteral("AblageÖffnen")));
    QCOMPARE(f.EditClear(), Menü::instanz().item(QStringLiteral("EditClear")));
}

void TstFensterStartEnde::sonderdateiAlsEinstellungen_data()
{
    QTest::addColumn<QString>("art");
    // Opened, a pipe would keep the window from ever appearing and /dev/zero fill the memory.
    QTest::newRow("FIFO") << QStringLiteral("FIFO");
    QTest::newRow("Verweis auf /dev/zero") << QStringLiteral("/dev/zero");
}

void TstFensterStartEnde::sonderdateiAlsEinstellungen()
{
    QFETCH(QString, art);
    const QString pfad = einstellungen->datei();
    // Either a named pipe or a symbolic link to /dev/zero at the settings path.
    if (art == u"FIFO")
        QVERIFY(legeFifoAn(pfad));
    else
        QVERIFY(QFile::link(art, pfad));

    // Held in an optional so it ends right after the opening rather than at the end of the test.
    std::optional<FifoWaechter> waechter(std::in_place, pfad);
    Fenster1 &f = oeffne(QStringLiteral("Giro"));
    waechter.reset();
    // One message naming the path, default form values, and the program goes on.
    QCOMPARE(plattform.meldungen.size(), 1);
    QVERIFY(plattform.meldungen[0].contains(QDir::toNativeSeparators(pfad)));
    QCOMPARE(f.formular(), Importformular());
    QCOMPARE(plattform.beendet, 0);
}

// Creates the application and runs the slots in declaration order, with init before and cleanup
// after each one.
QTEST_MAIN(TstFensterStartEnde)
#include "tst_fenster_start_ende.moc"
