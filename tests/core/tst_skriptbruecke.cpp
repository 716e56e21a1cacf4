/*
 * Tests Prozessausfuehrer, which starts a script file directly as a process and reports a
 * Skriptergebnis with status, output, error output and message. Most rows write a small /bin/sh
 * script into a temporary folder created for each test. The recording script stores its argument
 * count and each argument in files, and aufgezeichneteArgumente reads them back to compare with
 * what was sent. Further cases check output trimming, how failures are classified and worded, and
 * that a timeout also ends the script's children. The last cases cover how skriptOrdner derives
 * the script folder and how Skriptbruecke routes calls through the runner it was given.
 */
#include "bridge/Prozessausfuehrer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// Writes the answers of a fake script into its own folder: how many texts it
// got, and each text in a file of its own, byte for byte.
const char *const aufzeichner = R"(
ziel="$(dirname "$0")/aufruf"
mkdir -p "$ziel"
printf '%s' "$#" > "$ziel/anzahl"
i=0
for wert in "$@"; do
    i=$((i + 1))
    printf '%s' "$wert" > "$ziel/$i"
done
if [ -f "$(dirname "$0")/ausgabe" ]; then
    cat "$(dirname "$0")/ausgabe"
fi
)";

// Stands in for a process runner and starts nothing. It records each script path and argument list
// in call order and returns the fixed output "Giro, Spar".
class Aufzeichnender : public Skriptausfuehrer
{
public:
    Skriptergebnis ausfuehren(const QString &datei, const QStringList &argumente) override
    {
        dateien << datei;
        aufrufe << argumente;
        Skriptergebnis ergebnis;
        ergebnis.datei = datei;
        ergebnis.ausgabe = QStringLiteral("Giro, Spar");
        return ergebnis;
    }
    QStringList dateien;
    QList<QStringList> aufrufe;
};

// Returns "<fehlt>" when the file cannot be opened. That text gives 0 from toInt(), so a script
// that never ran reads as zero recorded arguments, and a missing pid file reads as pid 0.
QByteArray lies(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return "<fehlt>";
    return datei.readAll();
}

// Returns true only if the file opened and every byte was written.
bool schreibe(const QString &pfad, const QByteArray &inhalt)
{
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly) && datei.write(inhalt) == inhalt.size();
}

// Gone, or dead and only waiting to be reaped.
bool prozessBeendet(pid_t pid)
{
    // kill with signal 0 sends nothing and only checks that the process exists. A failure counts
    // as gone.
    if (::kill(pid, 0) != 0)
        return true;
    const QByteArray stat = lies(QStringLiteral("/proc/%1/stat").arg(pid));
    // The state letter follows ") " after the command name. The last ')' is used because the name
    // itself may contain one. Stat text that cannot be read has no ')', so it also counts as
    // ended.
    const qsizetype ende = stat.lastIndexOf(')');
    return ende < 0 || stat.mid(ende + 2, 1) == "Z";
}

} // namespace

class TstSkriptbruecke : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void argumenteUnveraendert_data();
    void argumenteUnveraendert();
    void keineShell();
    void nullzeichenWirdNichtAbgeschnitten();
    void langeArgumente_data();
    void langeArgumente();
    void ausgabe_data();
    void ausgabe();
    void kontennamen_data();
    void kontennamen();
    void fehler_data();
    void fehler();
    void zeitueberschreitungBeendetAuchKindprozesse();
    void ordnerregel_data();
    void ordnerregel();
    void skripteUeberDenAusfuehrer();

private:
    // A script with the given body in the temporary folder; returns its path.
    QString skript(const QString &name, const QByteArray &rumpf, bool ausfuehrbar = true);
    QStringList aufgezeichneteArgumente() const;

    std::unique_ptr<QTemporaryDir> m_ordner;
};

void TstSkriptbruecke::init()
{
    // init and cleanup run around each test function and data row, so every row starts with an
    // empty folder and no "aufruf" records from earlier runs.
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
}

void TstSkriptbruecke::cleanup() { m_ordner.reset(); }

QString TstSkriptbruecke::skript(const QString &name, const QByteArray &rumpf, bool ausfuehrbar)
{
    const QString pfad = m_ordner->filePath(name);
    // Prepends the sh shebang and returns an empty path when writing fails.
    if (!schreibe(pfad, "#!/bin/sh\n" + rumpf))
        return {};
    QFile::Permissions rechte = QFile::ReadOwner | QFile::WriteOwner;
    if (ausfuehrbar)
        rechte |= QFile::ExeOwner;
    // setPermissions replaces all the bits. Without ausfuehrbar the owner can read and write the
    // file but not execute it, which the "nicht ausführbar" row relies on.
    QFile::setPermissions(pfad, rechte);
    return pfad;
}

QStringList TstSkriptbruecke::aufgezeichneteArgumente() const
{
    // The files are named 1 to anzahl, as the script numbers them. If the script never ran, anzahl
    // is 0 and the list is empty.
    const int anzahl = lies(m_ordner->filePath(QStringLiteral("aufruf/anzahl"))).toInt();
    QStringList werte;
    for (int i = 1; i <= anzahl; ++i)
        werte << QString::fromUtf8(lies(m_ordner->filePath(QStringLiteral("aufruf/%1").arg(i))));
    return werte;
}

void TstSkriptbruecke::argumenteUnveraendert_data()
{
    QTest::addColumn<QString>("wert");
    // A null QString arrives as an empty file and still compares equal to QString().
    QTest::newRow("leer") << QString();
    QTest::newRow("Anführungszeichen") << QStringLiteral("Er sagte \"Hallo\" und 'tschüss'");
    // These rows hold characters a shell would split, quote, expand or take as options. Each must
    // reach the script as one unchanged argument.
    QTest::newRow("Semikolon") << QStringLiteral("a;b; rm -rf /");
    QTest::newRow("Tabulator") << QStringLiteral("links\trechts");
    QTest::newRow("Wagenrücklauf") << QStringLiteral("Zeile 1\rZeile 2\r");
    QTest::newRow("Zeilenvorschub") << QStringLiteral("\nZeile 1\nZeile 2\n");
    QTest::newRow("Umlaute") << QStringLiteral("Äpfel, Öl, Übermaß, ß");
    QTest::newRow("Emoji") << QStringLiteral("Kaffee ☕ 😀");
    QTest::newRow("Minus vorn") << QStringLiteral("-n");
    QTest::newRow("Doppelminus") << QStringLiteral("--");
    QTest::newRow("Leerzeichen") << QStringLiteral("  zwei  Leerzeichen  ");
    QTest::newRow("Platzhalter") << QStringLiteral("* ? [a-z] ~ $HOME");
    QTest::newRow("Backslash") << QStringLiteral("C:\\Pfad\\n\\t");
    // This is 102,400 characters, below the per-argument limit tested in langeArgumente.
    QTest::newRow("100 KB") << QString(100 * 1024, u'x');
}

// Each text lies between two others, so a text that split or swallowed a
// neighbour shows in the count.
void TstSkriptbruecke::argumenteUnveraendert()
{
    QFETCH(QString, wert);
    const QString datei = skript(QStringLiteral("aufzeichner.scpt"), aufzeichner);
    const QStringList argumente { QStringLiteral("vorn"), wert, QStringLiteral("hinten") };

    const Skriptergebnis ergebnis = Prozessausfuehrer().ausfuehren(datei, argumente);

    QVERIFY2(ergebnis.ok(), qPrintable(ergebnis.meldung()));
    const QStringList angekommen = aufgezeichneteArgumente();
    QCOMPARE(angekommen.size(), 3);
    QCOMPARE(angekommen[0], argumente[0]);
    QCOMPARE(angekommen[1], wert);
    QCOMPARE(angekommen[2], argumente[2]);
}

void TstSkriptbruecke::keineShell()
{
    const QString datei = skript(QStringLiteral("aufzeichner.scpt"), aufzeichner);
    const QString falle = m_ordner->filePath(QStringLiteral("falle"));
    // A shell interpreting any of these arguments would create the file falle. The recorded
    // arguments must match exactly and the file must not exist.
    const QStringList argumente { QStringLiteral("$(touch %1)").arg(falle),
        QStringLiteral("`touch %1`").arg(falle), QStringLiteral("; touch %1").arg(falle),
        QStringLiteral("| touch %1").arg(falle) };

    const Skriptergebnis ergebnis = Prozessausfuehrer().ausfuehren(datei, argumente);

    QVERIFY2(ergebnis.ok(), qPrintable(ergebnis.meldung()));
    QCOMPARE(aufgezeichneteArgumente(), argumente);
    QVERIFY(!QFile::exists(falle));
}

void TstSkriptbruecke::nullzeichenWirdNichtAbgeschnitten()
{
    const QString datei = skript(QStringLiteral("aufzeichner.scpt"), aufzeichner);

    const Skriptergebnis ergebnis = Prozessausfuehrer().ausfuehren(
        datei, { QStringLiteral("vorn"), QStringLiteral("a") + QChar(u'\0') + u'b' });

    // A process argument cannot carry a NUL, so the runner refuses it before starting. The missing
    // "aufruf" folder shows the script never ran.
    QCOMPARE(ergebnis.status, Skriptergebnis::Status::StartFehlgeschlagen);
    QVERIFY2(ergebnis.meldung().contains(QStringLiteral("Nullzeichen")), qPrintable(ergebnis.meldung()));
    QVERIFY(!QFile::exists(m_ordner->filePath(QStringLiteral("aufruf"))));
}

void TstSkriptbruecke::langeArgumente_data()
{
    QTest::addColumn<QString>("wert");
    QTest::addColumn<bool>("passt");
    // The limit is counted in UTF-8 bytes. 131,071 ASCII bytes pass and 131,072 fail. 65,536 "ö"
    // at two bytes each also make 131,072 and fail.
    QTest::newRow("131.071 Bytes") << QString(131'071, u'x') << true;
    QTest::newRow("131.072 Bytes") << QString(131'072, u'x') << false;
    QTest::newRow("65.536 Umlaute") << QString(65'536, u'ö') << false;
}

void TstSkriptbruecke::langeArgumente()
{
    QFETCH(QString, wert);
    QFETCH(bool, passt);
    const QString datei = skript(QStringLiteral("aufzeichner.scpt"), aufzeichner);

    const Skriptergebnis ergebnis = Prozessausfuehrer().ausfuehren(datei, { QStringLiteral("vorn"), wert });

    if (passt) {
        QVERIFY2(ergebnis.ok(), qPrintable(ergebnis.meldung()));
        QCOMPARE(aufgezeichneteArgumente(), QStringList({ QStringLiteral("vorn"), wert }));
        return;
    }
    // Refused in German before the system's own "Argument list too long".
    QCOMPARE(ergebnis.status, Skriptergebnis::Status::StartFehlgeschlagen);
    // Both refused rows are 131,072 bytes, so one expected text fits both.
    QCOMPARE(ergebnis.fehlerausgabe,
        QStringLiteral(
            "Ein Wert ist mit 131.072 Bytes zu lang für ein Programmargument (höchstens 131.071)."));
    // The refusal happens before start, so nothing was recorded.
    QVERIFY(!QFile::exists(m_ordner->filePath(QStringLiteral("aufruf"))));
}

void TstSkriptbruecke::ausgabe_data()
{
    QTest::addColumn<QByteArray>("rohausgabe");
    QTest::addColumn<QString>("erwartet");
    // Exactly one trailing line end, LF or CRLF, is removed. "a\n\n" keeps one "\n", a lone CR
    // stays, and inner line ends and blanks are untouched.
    QTest::newRow("leer") << QByteArray() << QString();
    QTest::newRow("nur LF") << QByteArray("\n") << QString();
    QTest::newRow("LF") << QByteArray("Giro, Spar\n") << QStringLiteral("Giro, Spar");
    QTest::newRow("CRLF") << QByteArray("Giro, Spar\r\n") << QStringLiteral("Giro, Spar");
    QTest::newRow("ohne Zeilenende") << QByteArray("Giro, Spar") << QStringLiteral("Giro, Spar");
    QTest::newRow("nur das letzte") << QByteArray("a\n\n") << QStringLiteral("a\n");
    QTest::newRow("CR allein bleibt") << QByteArray("a\r") << QStringLiteral("a\r");
    QTest::newRow("innen bleibt") << QByteArray("a\nb\r\nc\n") << QStringLiteral("a\nb\r\nc");
    QTest::newRow("Blanks bleiben") << QByteArray(" a, b \n") << QStringLiteral(" a, b ");
    QTest::newRow("UTF-8") << QByteArray("Übersee, Café 😀\n") << QStringLiteral("Übersee, Café 😀");
}

void TstSkriptbruecke::ausgabe()
{
    QFETCH(QByteArray, rohausgabe);
    QFETCH(QString, erwartet);
    const QString datei = skript(QStringLiteral("aufzeichner.scpt"), aufzeichner);
    // The recording script prints the file "ausgabe" from its own folder, so these bytes become
    // its standard output. No arguments are passed.
    QVERIFY(schreibe(m_ordner->filePath(QStringLiteral("ausgabe")), rohausgabe));

    const Skriptergebnis ergebnis = Prozessausfuehrer().ausfuehren(datei, {});

    QVERIFY2(ergebnis.ok(), qPrintable(ergebnis.meldung()));
    QCOMPARE(ergebnis.ausgabe, erwartet);
    // A successful run has an empty message.
    QCOMPARE(ergebnis.meldung(), QString());
}

void TstSkriptbruecke::kontennamen_data()
{
    QTest::addColumn<QString>("ausgabe");
    QTest::addColumn<QStringList>("namen");
    // Names are split only at ", ". "Giro,Spar, Depot" gives two names, blanks beside a separator
    // stay, and empty output yields one empty name.
    QTest::newRow("zwei") << "Giro, Spar" << QStringList { "Giro", "Spar" };
    QTest::newRow("einer") << "Giro" << QStringList { "Giro" };
    QTest::newRow("Komma ohne Blank trennt nicht")
        << "Giro,Spar, Depot" << QStringList { "Giro,Spar", "Depot" };
    QTest::newRow("Blanks bleiben") << " a ,  b " << QStringList { " a ", " b " };
    QTest::newRow("leer: ein leerer Name") << "" << QStringList { "" };
}

void TstSkriptbruecke::kontennamen()
{
    QFETCH(QString, ausgabe);
    QFETCH(QStringList, namen);
    // The leading :: reaches the free function, which the slot of the same name would otherwise
    // hide.
    QCOMPARE(::kontennamen(ausgabe), namen);
}

void TstSkriptbruecke::fehler_data()
{
    QTest::addColumn<QString>("art"); // "datei", "fehlt", "nicht ausführbar", "ordner"
    QTest::addColumn<QByteArray>("rumpf");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("ausgabe");
    QTest::addColumn<QStringList>("meldungTeile");

    using S = Skriptergebnis::Status;
    // "exit 0" with no output is still Ok, with empty ausgabe and no message.
    QTest::newRow("leer, aber ok") << "datei" << QByteArray("exit 0") << int(S::Ok) << 0 << QString()
                                   << QStringList();
    // cat returns only at end of input. This row finishing Ok shows the script's standard input is
    // at its end rather than left open to block.
    QTest::newRow("Standardeingabe ist zu")
        << "datei" << QByteArray("cat") << int(S::Ok) << 0 << QString() << QStringList();
    QTest::newRow("leer mit Fehlerstatus")
        << "datei" << QByteArray("exit 1") << int(S::Fehlerstatus) << 1 << QString()
        << QStringList { QStringLiteral("endete mit dem Fehlerstatus 1.") };
    // Standard output is still returned on failure. Standard error is trimmed and added to the
    // message after a line break.
    QTest::newRow("Fehlerstatus mit Fehlerausgabe")
        << "datei" << QByteArray("echo teilweise\necho '  Keine Kontenmappe  ' >&2\nexit 3")
        << int(S::Fehlerstatus) << 3 << QStringLiteral("teilweise")
        << QStringList { QStringLiteral("endete mit dem Fehlerstatus 3.\nKeine Kontenmappe") };
    // The shell kills itself with SIGKILL, which is reported as a crash together with its error
    // output.
    QTest::newRow("abgestürzt") << "datei" << QByteArray("echo kaputt >&2\nkill -KILL $$")
                                << int(S::Abgestuerzt) << -1 << QString()
                                << QStringList { QStringLiteral("ist abgestürzt.\nkaputt") };
    // sleep 30 far outlasts the limit of 500 given in fehler(), so the run must end as
    // Zeitueberschreitung.
    QTest::newRow("hängt") << "datei" << QByteArray("echo warte >&2\nsleep 30") << int(S::Zeitueberschreitung)
                           << 0 << QString()
                           << QStringList { QStringLiteral("lief zu lange und wurde abgebrochen.") };
    // No file is created for this row.
    QTest::newRow("fehlt") << "fehlt" << QByteArray() << int(S::Fehlt) << 0 << QString()
                           << QStringList { QStringLiteral("wurde nicht gefunden.") };
    // The script exists, but skript() leaves off the execute bit.
    QTest::newRow("nicht ausführbar")
        << "nicht ausführbar" << QByteArray("exit 0") << int(S::StartFehlgeschlagen) << 0 << QString()
        << QStringList { QStringLiteral("konnte nicht gestartet werden.\n"
                                        "Die Datei ist nicht ausführbar.") };
    // A folder carries the script's name instead of a file.
    QTest::newRow("Ordner") << "ordner" << QByteArray() << int(S::StartFehlgeschlagen) << 0 << QString()
                            << QStringList { QStringLiteral("konnte nicht gestartet werden.\n"
                                                            "Es ist ein Ordner, keine Datei.") };
}

void TstSkriptbruecke::fehler()
{
    QFETCH(QString, art);
    QFETCH(QByteArray, rumpf);
    QFETCH(int, status);
    QFETCH(int, exitCode);
    QFETCH(QString, ausgabe);
    QFETCH(QStringList, meldungTeile);

    // The path contains a blank and is expected back unchanged in ergebnis.datei and in the
    // message.
    const QString datei = m_ordner->filePath(QStringLiteral("Kontennamen ermitteln.scpt"));
    // skript() returns the path it wrote, so comparing it with datei also checks that the write
    // worked.
    if (art == u"datei" || art == u"nicht ausführbar")
        QCOMPARE(skript(QStringLiteral("Kontennamen ermitteln.scpt"), rumpf, art == u"datei"), datei);
    else if (art == u"ordner")
        QVERIFY(QDir(m_ordner->path()).mkdir(QStringLiteral("Kontennamen ermitteln.scpt")));

    // The 500 passed here is the limit that the "hängt" row runs into.
    const Skriptergebnis ergebnis = Prozessausfuehrer(500).ausfuehren(datei, { QStringLiteral("x") });

    QCOMPARE(int(ergebnis.status), status);
    // ok() must agree with the status and be true only for Ok.
    QCOMPARE(ergebnis.ok(), status == int(Skriptergebnis::Status::Ok));
    QCOMPARE(ergebnis.datei, datei);
    QCOMPARE(ergebnis.ausgabe, ausgabe);
    // exitCode is checked only for Fehlerstatus; the values given in other rows are not compared.
    if (ergebnis.status == Skriptergebnis::Status::Fehlerstatus)
        QCOMPARE(ergebnis.exitCode, exitCode);
    if (meldungTeile.isEmpty()) {
        QCOMPARE(ergebnis.meldung(), QString());
        return;
    }
    // Every message names the script by its full path.
    QVERIFY2(ergebnis.meldung().startsWith(QStringLiteral("Das Skript „%1“ ").arg(datei)),
        qPrintable(ergebnis.meldung()));
    for (const QString &teil : std::as_const(meldungTeile))
        QVERIFY2(ergebnis.meldung().contains(teil), qPrintable(ergebnis.meldung()));
}

void TstSkriptbruecke::zeitueberschreitungBeendetAuchKindprozesse()
{
    const QString pidDatei = m_ordner->filePath(QStringLiteral("kind.pid"));
    // The script starts sleep in the background, writes its pid next to itself and waits. After
    // the timeout that child must end too, not only the shell.
    const QString datei = skript(QStringLiteral("haengt.scpt"),
        "sleep 30 &\necho $! > \"$(dirname \"$0\")/kind.pid\"\necho Teil\nwait\n");

    const Skriptergebnis ergebnis = Prozessausfuehrer(500).ausfuehren(datei, {});

    QCOMPARE(ergebnis.status, Skriptergebnis::Status::Zeitueberschreitung);
    // A pid of 0 would mean the file was not written before the timeout.
    const pid_t kind = lies(pidDatei).trimmed().toInt();
    QVERIFY(kind > 0);
    // QTRY_VERIFY retries for a while, since the child may end a little after ausfuehren returns.
    QTRY_VERIFY(prozessBeendet(kind));
}

void TstSkriptbruecke::ordnerregel_data()
{
    QTest::addColumn<QString>("programmOrdner");
    QTest::addColumn<QString>("erwartet");
    // skriptOrdner turns a ".app/Contents/MacOS" folder into the sibling "Contents/Resources". It
    // handles a trailing slash, blanks, umlauts and "." or ".." parts.
    QTest::newRow("Bundle") << QStringLiteral("/opt/csv-import.app/Contents/MacOS")
                            << QStringLiteral("/opt/csv-import.app/Contents/Resources");
    QTest::newRow("Schrägstrich am Ende") << QStringLiteral("/opt/csv-import.app/Contents/MacOS/")
                                          << QStringLiteral("/opt/csv-import.app/Contents/Resources");
    QTest::newRow("Blanks und Umlaute")
        << QStringLiteral("/Users/jörg/Mein Programm/csv-import.app/Contents/MacOS")
        << QStringLiteral("/Users/jörg/Mein Programm/csv-import.app/Contents/Resources");
    QTest::newRow("mit Punkten") << QStringLiteral("/opt/./csv-import.app/Contents/x/../MacOS")
                                 << QStringLiteral("/opt/csv-import.app/Contents/Resources");
}

void TstSkriptbruecke::ordnerregel()
{
    QFETCH(QString, programmOrdner);
    QFETCH(QString, erwartet);
    QCOMPARE(skriptOrdner(programmOrdner), erwartet);
}

void TstSkriptbruecke::skripteUeberDenAusfuehrer()
{
    Aufzeichnender fake;
    const QString ordner = QStringLiteral("/Programme/Finoxa CSV-Import.app/Contents/Resources");
    // Skriptbruecke joins its folder with each script's file name and hands the call to the given
    // runner, so the fake sees the paths without any file existing.
    const Skriptbruecke skripte(fake, ordner);

    // The empty middle field must arrive as an empty argument in its place, not be dropped.
    const QStringList buchung { QStringLiteral("05.01.2024"), QString(), QStringLiteral("1250") };
    QCOMPARE(skripte.buchungViaDA3(buchung).ausgabe, QStringLiteral("Giro, Spar"));
    QCOMPARE(skripte.Kontennamenermitteln({}).ausgabe, QStringLiteral("Giro, Spar"));

    // Calls are recorded in order, and Kontennamenermitteln({}) passes an empty argument list.
    QCOMPARE(fake.dateien,
        QStringList({ ordner + QStringLiteral("/buchungViaDA3.scpt"),
            ordner + QStringLiteral("/Kontennamen ermitteln.scpt") }));
    QCOMPARE(fake.aufrufe, QList<QStringList>({ buchung, QStringList() }));
#ifndef Q_OS_MACOS
    // Outside macOS, the hint tells the user to create "kontenmappe" in the script folder.
    QVERIFY(skripte.kontenmappeHinweis().contains(u"'" + ordner + u"/kontenmappe' anlegen"));
#endif
}

// This is the test entry point, with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TstSkriptbruecke)
#include "tst_skriptbruecke.moc"
