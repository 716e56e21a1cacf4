/*
 * Checks the form's send command end to end against fakes: lade writes a statement straight into
 * the window's fields, the fake script runner records each booking it receives and can fail or
 * pause, and the fake platform's hooks stand in for the progress window and the modal confirmation
 * loop. sendeUndHalte pauses the run inside one booking with two semaphores so a test can act on
 * the form and the progress dialog mid-send before the run goes on. Most tests compare the
 * platform protocol with the exact sequence of progress, modal, message, question and quit
 * entries.
 */
#include "FakePlattform.h"
#include "FakeSkriptausfuehrer.h"
#include "TemporaereEinstellungen.h"
#include "form/Fenster1.h"
#include "form/Fortschrittsdialog.h"
#include "form/Menue.h"
#include "form/Vorschau.h"
#include "form/WBestaetigung.h"

#include <QLabel>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The send command: its three preconditions, a run through the booking
// script with its progress window, the confirmation window or why nothing
// was handed over, a script that fails, and stopping a run.
class TstFensterSenden : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void voraussetzungen_data();
    void voraussetzungen();
    void lauf();
    void nichtsImDatumsbereich();
    void spaltentest();
    void skriptScheitert();
    void betragReinigen();
    void abbrechenNachDerLaufendenBuchung();
    void beendenWaehrendDesSendens_data();
    void beendenWaehrendDesSendens();
    void menueWaehrendDesSendens_data();
    void menueWaehrendDesSendens();

private:
    void lade(const QStringList &zeilen);
    // Six bookings; the send is held inside the script run of booking
    // `halt`, where `waehrenddessen` runs with the progress window.
    void sendeUndHalte(int halt, const std::function<void(Fortschrittsdialog *)> &waehrenddessen);

    std::unique_ptr<TemporaereEinstellungen> einstellungen;
    std::unique_ptr<FakeSkriptausfuehrer> skripte;
    FakePlattform plattform;
    std::unique_ptr<Fenster1> f1;
    // Unlike the other pointers this folder lives as long as the test object; init recreates the
    // empty file in it for each test.
    QTemporaryDir ordner;
    QString datei;
    // Titles of the windows shown modally, in order.
    QStringList modalGezeigt;
};

void TstFensterSenden::init()
{
    einstellungen = std::make_unique<TemporaereEinstellungen>();
    skripte = std::make_unique<FakeSkriptausfuehrer>();
    // The trailing ", " gives a second, empty name, which the "leeres Konto" row selects at index
    // 1.
    skripte->kontennamen = QStringLiteral("Girokonto, ");
    plattform = FakePlattform();
    modalGezeigt.clear();
    // In place of the modal loop: note the window, then press its OK.
    plattform.beimModalZeigen = [this](QWidget *fenster) {
        modalGezeigt.append(fenster->windowTitle());
        auto *bestaetigung = qobject_cast<wBestaetigung *>(fenster);
        QVERIFY(bestaetigung);
        QTest::mouseClick(bestaetigung->pbOK(), Qt::LeftButton);
    };
    f1 = std::make_unique<Fenster1>(plattform, skripte->bruecke());
    f1->show();
    f1->Event_Open();

    datei = ordner.filePath(QStringLiteral("auszug.csv"));
    QFile f(datei);
    // Opening for writing creates or empties the file; it must exist for the send to start, but
    // lade never reads it.
    QVERIFY(f.open(QIODevice::WriteOnly));
}

void TstFensterSenden::cleanup()
{
    // The folder and file are not released: the folder is a plain member and init truncates the
    // file.
    f1.reset();
    skripte.reset();
    einstellungen.reset();
}

// A statement as loading leaves it, without going through the loader.
void TstFensterSenden::lade(const QStringList &zeilen)
{
    // The form maps date, amount, client and comment to columns 1 to 4; valuta stays unset.
    f1->f = datei;
    f1->auszug.zeilen = zeilen;
    f1->auszug.anz_zeilen = zeilen.size();
    f1->auszug.anz_spalten = 4;
    f1->auszug.trennzeichen = QStringLiteral(";");
    f1->ed_datum()->setText(QStringLiteral("1"));
    f1->ed_betrag()->setText(QStringLiteral("2"));
    f1->ed_klient()->setText(QStringLiteral("3"));
    f1->ed_komm1()->setText(QStringLiteral("4"));
}

void TstFensterSenden::voraussetzungen_data()
{
    QTest::addColumn<int>("konto");
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("meldung");
    const QString keinKonto = QStringLiteral("Zuerst Kontonamen eingeben!");
    const QString keineDatei = QStringLiteral("Zuerst Datei auswählen");
    // Index -1 selects no account; this row shows that the account check comes before the file
    // check.
    QTest::newRow("kein Konto, keine Datei") << -1 << "keine Datei" << keinKonto;
    QTest::newRow("leeres Konto") << 1 << "Datei" << keinKonto;
    QTest::newRow("keine Datei") << 0 << "keine Datei" << keineDatei;
    // A chosen path whose file is gone gets the same message as no file at all.
    QTest::newRow("Datei gelöscht") << 0 << "gelöscht" << keineDatei;
}

void TstFensterSenden::voraussetzungen()
{
    QFETCH(int, konto);
    QFETCH(QString, fall);
    QFETCH(QString, meldung);
    lade({ QStringLiteral("28.03.2024;-84,00;Stadtwerke;Abschlag") });
    f1->pop_konten()->setCurrentIndex(konto);
    if (fall == u"keine Datei")
        f1->f.clear();
    if (fall == u"gelöscht")
        QVERIFY(QFile::remove(datei));

    QTest::mouseClick(f1->btn_save(), Qt::LeftButton);
    // Exactly one message: no progress window and no bookings.
    QCOMPARE(plattform.protokoll, QStringList({ "meldung: " + meldung }));
    QCOMPARE(skripte->buchungen.size(), 0);
}

void TstFensterSenden::lauf()
{
    lade({
        QStringLiteral("28.03.2024;-84,00;Stadtwerke;Abschlag"),
        QStringLiteral("27.03.2024;3.120,45;Arbeitgeber GmbH;Gehalt"),
    });
    QTest::mouseClick(f1->btn_save(), Qt::LeftButton);

    // Amounts go over in cents without sign (-84,00 gives "8400", 3.120,45 gives "312045"); the
    // sign decides which of the two account fields holds Girokonto; with no valuta column the date
    // is used twice.
    const QList<QStringList> erwartet = {
        { "28.03.2024", "28.03.2024", "8400", "Girokonto", "Unbekannt", "Sonstiges", "Stadtwerke", "Abschlag",
            "#" },
        { "27.03.2024", "27.03.2024", "312045", "Unbekannt", "Girokonto", "Sonstiges", "Arbeitgeber GmbH",
            "Gehalt", "#" },
    };
    QCOMPARE(skripte->buchungen, erwartet);
    // Progress first, then the modal confirmation, whose OK the init hook presses.
    QCOMPARE(plattform.protokoll, QStringList({ "fortschritt", "modal" }));
    QCOMPARE(modalGezeigt, QStringList({ "Bestätigung" }));
}

void TstFensterSenden::nichtsImDatumsbereich()
{
    lade({ QStringLiteral("28.03.2024;-84,00;Stadtwerke;Abschlag"), QStringLiteral("29.03.2024;-1,00;A;B") });
    // Both rows lie in 2024, before the range.
    f1->ed_datumvon()->setText(QStringLiteral("01.01.2025"));
    f1->ed_datumbis()->setText(QStringLiteral("31.01.2025"));
    QTest::mouseClick(f1->btn_save(), Qt::LeftButton);
    QCOMPARE(skripte->buchungen.size(), 0);
    // No "Script ausgeführt" for a run that handed over nothing.
    QCOMPARE(plattform.protokoll,
        QStringList({ "fortschritt",
            "meldung: Keine Buchung übergeben: alle 2 Zeilen liegen außerhalb des Datumsbereichs 01.01.2025 "
            "bis 31.01.2025." }));
}

void TstFensterSenden::spaltentest()
{
    lade({ QStringLiteral("28.03.2024;-84,00;Stadtwerke;Abschlag") });
    // Column 5 is past the four columns, so building a booking fails with one message.
    f1->ed_valuta()->setText(QStringLiteral("5"));
    QCOMPARE(f1->buchung_erzeugen(), QStringLiteral("Fehler"));
    QCOMPARE(plattform.meldungen.size(), 1);

    // Its message and nothing else: no progress window either.
    plattform = FakePlattform();
    QTest::mouseClick(f1->btn_save(), Qt::LeftButton);
    QCOMPARE(plattform.protokoll.size(), 1);
    QCOMPARE(plattform.meldungen.size(), 1);
    QCOMPARE(skripte->buchungen.size(), 0);
}

void TstFensterSenden::skriptScheitert()
{
    lade({
        QStringLiteral("28.03.2024;-84,00;Stadtwerke;Abschlag"),
        QStringLiteral("27.03.2024;3.120,45;Arbeitgeber GmbH;Gehalt"),
        QStringLiteral("26.03.2024;-4,20;Bäckerei;Brot"),
    });
    // With failure at booking 2, two calls reach the script; the message names row 2 and counts
    // one booking handed over.
    skripte->scheitertBeiBuchung = 2;
    QTest::mouseClick(f1->btn_save(), Qt::LeftButton);

    QCOMPARE(skripte->buchungen.size(), 2);
    // No confirmation window after a failure.
    QCOMPARE(plattform.modal, 0);
    QCOMPARE(plattform.meldungen.size(), 1);
    const QString meldung = plattform.meldungen[0];
    QVERIFY2(meldung.contains(u"Zeile 2") && meldung.contains(u"1 Buchung übergeben")
            && meldung.contains(skripte->fehlerausgabe),
        qPrintable(meldung));
}

void TstFensterSenden::betragReinigen()
{
    // Currency text and symbol are stripped; the sign and the German thousands and decimal marks
    // stay.
    QCOMPARE(f1->Betrag_reinigen(u"EUR -1.234,56 €"), QStringLiteral("-1.234,56"));
}

void TstFensterSenden::sendeUndHalte(
    int halt, const std::function<void(Fortschrittsdialog *)> &waehrenddessen)
{
    QStringList zeilen;
    // Row i reads "0i.03.2024;-i,00;Empfänger i;Zweck", e.g. i = 3 gives
    // "03.03.2024;-3,00;Empfänger 3;Zweck".
    for (int i = 1; i <= 6; ++i)
        zeilen << QStringLiteral("0%1.03.2024;-%1,00;Empfänger %1;Zweck").arg(i);
    lade(zeilen);
    QSemaphore erreicht, weiter;
    // At booking `halt` the script side signals `erreicht` and blocks on `weiter`; the progress
    // hook waits for `erreicht`, runs the test body, then frees the script. The two sides must run
    // on different threads, or these acquires would block each other.
    skripte->beiBuchung = [&](int nummer) {
        if (nummer == halt) {
            erreicht.release();
            weiter.acquire();
        }
    };
    plattform.beimFortschritt = [&](QWidget *fenster) {
        auto *dialog = qobject_cast<Fortschrittsdialog *>(fenster);
        QVERIFY(dialog);
        erreicht.acquire();
        waehrenddessen(dialog);
        weiter.release();
    };
    QTest::mouseClick(f1->btn_save(), Qt::LeftButton);
    // The callback captures the local semaphores by reference, so it is cleared before they go out
    // of scope.
    skripte->beiBuchung = nullptr;
}

void TstFensterSenden::abbrechenNachDerLaufendenBuchung()
{
    sendeUndHalte(3, [&](Fortschrittsdialog *dialog) {
        // Events are processed first so the dialog's text shows the current booking.
        QCoreApplication::processEvents();
        QCOMPARE(dialog->text()->text(), QStringLiteral("Buchung 3 von 6 wird an Finoxa übergeben…"));
        // The form waits; only "Ende" stays available.
        QVERIFY(!f1->btn_save()->isEnabled());
        QVERIFY(!f1->ed_datum()->isEnabled());
        QVERIFY(f1->btn_quit()->isEnabled());
        // The window keeps handling events while the script runs.
        f1->ed_klient()->setText(QStringLiteral("7"));
        // Cancelling here lets booking 3 finish; the message then points to row 4 to go on from.
        dialog->abbrechen()->click();
    });
    // The booking under way is finished, the next one is not started.
    QCOMPARE(skripte->buchungen.size(), 3);
    QCOMPARE(plattform.protokoll,
        QStringList({ "fortschritt",
            "meldung: Senden abgebrochen: 3 Buchungen wurden an Finoxa übergeben. Ein späteres Senden müsste "
            "mit Zeile 4 der Datei weitergehen." }));
    QCOMPARE(plattform.modal, 0);
    QVERIFY(f1->btn_save()->isEnabled());
    QVERIFY(f1->ed_datum()->isEnabled());
}

void TstFensterSenden::beendenWaehrendDesSendens_data()
{
    QTest::addColumn<QString>("wie");
    QTest::addColumn<bool>("ja");
    QTest::newRow("Ende, ja") << "Ende" << true;
    QTest::newRow("Ende, nein") << "Ende" << false;
    QTest::newRow("Beenden, ja") << "Beenden" << true;
    QTest::newRow("Fenster schließen, ja") << "schließen" << true;
    QTest::newRow("Fenster schließen, nein") << "schließen" << false;
}

void TstFensterSenden::beendenWaehrendDesSendens()
{
    QFETCH(QString, wie);
    QFETCH(bool, ja);
    // One queued answer to the question asked when quitting during the send.
    plattform.frageAntworten = { ja ? QStringLiteral("Ja") : QStringLiteral("Nein") };
    sendeUndHalte(2, [&](Fortschrittsdialog *) {
        if (wie == u"Ende")
            f1->btn_quit()->click();
        else if (wie == u"Beenden")
            f1->_FileQuit_Action();
        else
            f1->close();
    });

    // Yes gives progress, question, cancel message and quit; no lets the run finish, so the third
    // entry is the modal confirmation.
    QCOMPARE(plattform.protokoll.size(), ja ? 4 : 3);
    QCOMPARE(plattform.protokoll[0], QStringLiteral("fortschritt"));
    const QString ziel = wie == u"schließen" ? QStringLiteral("das Fenster schließen?")
                                             : QStringLiteral("das Programm beenden?");
    QVERIFY2(plattform.protokoll[1].startsWith(u"frage: Es werden gerade Buchungen an Finoxa übergeben.")
            && plattform.protokoll[1].contains(ziel),
        qPrintable(plattform.protokoll[1]));
    if (ja) {
        // Stopped after booking 2, told so, and then ended as asked.
        QCOMPARE(skripte->buchungen.size(), 2);
        QVERIFY(plattform.protokoll[2].startsWith(u"meldung: Senden abgebrochen: 2 Buchungen"));
        QCOMPARE(plattform.protokoll[3], QStringLiteral("beenden"));
        // Where closing the window ends the program it writes the settings as "Ende" does.
#ifdef Q_OS_MACOS
        QCOMPARE(einstellungen->inhalt().isEmpty(), wie == u"schließen");
#else
        QVERIFY(!einstellungen->inhalt().isEmpty());
#endif
        // Only closing hides the window; "Ende" and "Beenden" leave it visible and record the quit
        // on the platform.
        QCOMPARE(f1->isVisible(), wie != u"schließen");
    } else {
        // Answering no lets all six bookings go over and leaves the settings unwritten.
        QCOMPARE(skripte->buchungen.size(), 6);
        QCOMPARE(plattform.protokoll[2], QStringLiteral("modal"));
        QVERIFY(f1->isVisible());
        QVERIFY(einstellungen->inhalt().isEmpty());
    }
}

void TstFensterSenden::menueWaehrendDesSendens_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("frei"); // available while the send runs
    QTest::newRow("Öffnen") << "AblageÖffnen" << false;
    QTest::newRow("Vorschau") << "AblageVorschau" << false;
    QTest::newRow("Undo") << "EditUndo" << false;
    QTest::newRow("Ausschneiden") << "EditCut" << false;
    QTest::newRow("Kopieren") << "EditCopy" << false;
    QTest::newRow("Einfügen") << "EditPaste" << false;
    QTest::newRow("Löschen") << "EditClear" << false;
    QTest::newRow("Importprotokoll") << "Importprotokoll" << true;
    QTest::newRow("Beenden") << "FileQuit" << true;
    QTest::newRow("Über") << "AboutMenue" << true;
}

void TstFensterSenden::menueWaehrendDesSendens()
{
    QFETCH(QString, item);
    QFETCH(bool, frei);
    // The menu is one shared instance, so its item states carry over to the window under test.
    Menü &menue = Menü::instanz();
    QAction *a = menue.item(item);
    QVERIFY(a);
    // Text selected in the field that has the focus: every edit command would apply.
    QVERIFY(QTest::qWaitForWindowActive(f1.get()));
    f1->ed_kategorie()->setText(QStringLiteral("Miete"));
    f1->ed_kategorie()->setFocus();
    f1->ed_kategorie()->selectAll();

    sendeUndHalte(2, [&](Fortschrittsdialog *) {
        QCoreApplication::processEvents();
        // As when the user opens the menus: the window's menu preparation runs.
        Q_EMIT menue.UntitledMenu2()->aboutToShow();
        Q_EMIT menue.UntitledMenu0()->aboutToShow();
        QCOMPARE(a->isEnabled(), frei);
        // Nor can the controls that reload the table or refill the form.
        const QList<QWidget *> neuLaden
            = { f1->btn_datei(), f1->PushButton1(), f1->pop_preset(), f1->Spaltennamen_benennen() };
        for (QWidget *w : neuLaden)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        if (!frei) {
            // Neither the item nor its shortcut reloads the statement under the run.
            a->trigger();
            QTest::keyClick(f1.get(), Qt::Key_O, Qt::ControlModifier);
        }
    });
    QCOMPARE(skripte->buchungen.size(), 6);
    QCOMPARE(f1->auszug.zeilen.size(), 6);
    QCOMPARE(plattform.protokoll, QStringList({ "fortschritt", "modal" }));
    // The preview was never opened, so no instance exists.
    QVERIFY(!Vorschau::instanz());
    // After the run the items that were disabled are enabled again.
    QVERIFY(menue.AblageÖffnen()->isEnabled());
    QVERIFY(menue.AblageVorschau()->isEnabled());
    QVERIFY(menue.FileQuit()->isEnabled());
}

QTEST_MAIN(TstFensterSenden)
#include "tst_fenster_senden.moc"
