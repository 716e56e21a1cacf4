/*
 * Tests that Fenster1 spots a statement's bank layout after a file is loaded, or proposes columns
 * when no layout fits, and that the menu saves and applies layouts and keeps the date order. Each
 * test runs against a FakePlattform that answers the window's questions, file dialogs and name
 * inputs from queued lists (frageAntworten, dateiAntworten, eingabeAntworten). The fake also
 * records what was asked and shown in fragen, knoepfeJeFrage, meldungen, eingaben and protokoll.
 * init copies three built-in layouts into a temporary Resources folder, writes the user's own
 * Testbank layout and opens the window. lade puts the file on disk and presses the file button, so
 * every load goes through the same dialog path. Tests assign a fresh FakePlattform between steps,
 * which clears the recordings and queued answers before the next action.
 */
#include "FakePlattform.h"
#include "FakeSkriptausfuehrer.h"
#include "TemporaereEinstellungen.h"
#include "form/Fenster1.h"
#include "form/Menue.h"
#include "form/Vorschau.h"
#include "layouts/Bankformatsammlung.h"
#include "statement/Umsatztabelle.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using enum Textfeld;

// The layout's name exactly as it appears in the expected questions, notes, labels and menu
// entries.
const QString dkbName = QStringLiteral("DKB Girokonto (seit 2023)");

// A statement in the DKB layout since 2023; `vorn` is put before every line
// of the table, as a bank adding a column at the front would.
QByteArray dkb(const QByteArray &vorn = {})
{
    // The heading comes after four preamble lines: account, empty, balance, empty. `vorn` is added
    // only from the heading on. The second booking has status "Vorgemerkt", which
    // eingestelltFragtNicht counts as "1 vorgemerkt".
    return "\"Girokonto\";\"DE00123456780000000000\"\n\"\"\n"
           "\"Kontostand vom 31.01.2024:\";\"1.000,00 €\"\n\"\"\n"
        + vorn
        + "\"Buchungsdatum\";\"Wertstellung\";\"Status\";\"Zahlungspflichtige*r\";\"Zahlungsempfänger*in\";"
          "\"Verwendungszweck\";\"Umsatztyp\";\"IBAN\";\"Betrag (€)\";\"Gläubiger-ID\";\"Mandatsreferenz\";"
          "\"Kundenreferenz\"\n"
        + vorn
        + "\"30.01.24\";\"30.01.24\";\"Gebucht\";\"Erika Muster\";\"Bäckerei "
          "Müller\";\"Brötchen\";\"Ausgang\";"
          "\"DE00123456780000000001\";\"-4,50 €\";\"\";\"\";\"\"\n"
        + vorn
        + "\"31.01.24\";\"31.01.24\";\"Vorgemerkt\";\"Erika Muster\";\"Stadtwerke\";\"Strom\";\"Ausgang\";"
          "\"DE00123456780000000002\";\"-60,00 €\";\"\";\"\";\"\"\n";
}

// No heading: the shape of easybank's export, which a layout of the user's
// own shares.
const QByteArray ohneKopf = "AT001234567890;Einkauf Supermarkt;15.01.2014;15.01.2014;-12,34;EUR\n"
                            "AT001234567890;Gehalt Jänner;31.01.2014;31.01.2014;1.800,00;EUR\n";
// A user layout in the same key:value form as the shipped .bankformat files. Its Form line lists
// six column kinds, one for each of ohneKopf's six fields, which is why a load of ohneKopf offers
// Testbank beside easybank.
const QByteArray testbank = "Name:Testbank\nEncoding:2\nSeparator:;\nDatum:3\nBetrag:5\nKlient:2\n"
                            "Form:Text,beliebig,Datum,Datum,Betrag,Text\n";

// Semicolon-separated, with a heading no layout knows. The proposal maps Buchungstag to Datum
// (column 1), Umsatz to Betrag (column 3) and Empfänger to Klient (column 2).
const QByteArray unbekannt = "Buchungstag;Empfänger;Umsatz\n02.01.2023;Bäckerei Müller;-4,50\n"
                             "03.01.2023;Stadtwerke;-60,00\n";
// The same table with commas between fields and points in the amounts, so the proposal's example
// keeps "-4.50".
const QByteArray unbekanntMitKomma = "Buchungstag,Empfänger,Umsatz\n02.01.2023,Bäckerei Müller,-4.50\n"
                                     "03.01.2023,Stadtwerke,-60.00\n";
// Comma-separated, with separate debit and credit columns. The built-in Lloyds layout recognises
// it, and applying that layout switches the separator to "," and the date order to TagZuerst.
const QByteArray lloyds
    = "Transaction Date,Transaction Type,Sort Code,Account Number,Transaction Description,"
      "Debit Amount,Credit Amount,Balance\n"
      "31/01/2024,DEB,'11-22-33,12345678,TESCO STORES,12.50,,987.50\n"
      "30/01/2024,FPI,'11-22-33,12345678,GEHALT,,1000.00,1000.00\n";

// Creates the parent folders first, so paths inside eigeneBankformateOrdner() can be written on a
// fresh setup. A failed QVERIFY returns only from this helper; the test is marked failed and the
// caller goes on. The file is closed when `datei` is destroyed.
void schreibe(const QString &pfad, const QByteArray &inhalt)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write(inhalt);
}

// Returns the first action whose text equals `text` exactly, or nullptr when none matches.
QAction *item(QMenu *menue, const QString &text)
{
    for (QAction *a : menue->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

// After a load the window offers the bank layout the file has, or a mapping
// for a file no layout fits; the menu saves and applies layouts and sets the
// "/" order.
class TstFensterBankformat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before, and cleanup after, each test function and each of its data rows,
    // so every row starts with a new window, temporary folder and settings.
    void init();
    void cleanup();
    // Each _data slot adds the columns and rows that the test slot of the same name fetches with
    // QFETCH.
    void frageNachDemLaden_data();
    void frageNachDemLaden();
    void eingestelltFragtNicht();
    void passendesFormularFragtNicht_data();
    void passendesFormularFragtNicht();
    void sichernUndAnwenden();
    void fehlgeschlagenesLadenVergisstDieDatei();
    void datumsfolgeInDerEinstellungsdatei();
    void mt940UnterSeinemNamen();
    void ofxDateiMitDemCamtBankformat();

private:
    void oeffne();
    // Loads a file holding `inhalt` through "CSV-Datei auswählen".
    void lade(const QByteArray &inhalt);

    // Temporary settings for this test; datumsfolgeInDerEinstellungsdatei reads what the window
    // wrote through inhalt().
    std::unique_ptr<TemporaereEinstellungen> einstellungen;
    std::unique_ptr<FakeSkriptausfuehrer> skripte;
    // The window is given this object, and the tests read what it records. Assigning
    // FakePlattform() to it mid-test resets the recordings and answers while the window keeps
    // working with the same member.
    FakePlattform plattform;
    std::unique_ptr<Fenster1> f1;
    // Holds the Resources folder with the copied layouts and the loaded auszug.csv, and is removed
    // with its contents when the pointer is reset.
    std::unique_ptr<QTemporaryDir> ordner;
};

void TstFensterBankformat::init()
{
    // New settings for every test, so a date order or form left by one test is not seen by the
    // next.
    einstellungen = std::make_unique<TemporaereEinstellungen>();
    skripte = std::make_unique<FakeSkriptausfuehrer>();
    skripte->kontennamen = QStringLiteral("Girokonto");
    ordner = std::make_unique<QTemporaryDir>();
    // Clears the answers and recordings left over from the previous test.
    plattform = FakePlattform();
    // Built-in layouts as the bundle ships them, in a Resources folder of the test's own.
    for (const char *name : { "dkb-giro-seit-2023", "easybank", "lloyds-bank-of-scotland-uk" }) {
        // The layout files come from packaging/bankformate, reached from CSVIMPORT_FIXTURES.
        // QFile::copy does not overwrite, which is fine because the temporary folder is new for
        // every test.
        const QString datei = QString::fromLatin1(name) + QStringLiteral(".bankformat");
        QDir().mkpath(ordner->filePath(QStringLiteral("Resources/Bankformate")));
        QVERIFY(QFile::copy(QStringLiteral(CSVIMPORT_FIXTURES "/../../packaging/bankformate/") + datei,
            ordner->filePath(QStringLiteral("Resources/Bankformate/")) + datei));
    }
    // Written before the window opens, into the user's own layout folder, so it is there as
    // "Testbank (eigenes)" from the start.
    schreibe(eigeneBankformateOrdner() + QStringLiteral("/Testbank.bankformat"), testbank);
    oeffne();
}

// Creates the window with the fake platform and a Skriptbruecke whose resource folder is the
// temporary Resources that init filled. Event_Open runs only after the window is active.
// datumsfolgeInDerEinstellungsdatei calls this again to see what a reopened window restores.
void TstFensterBankformat::oeffne()
{
    f1 = std::make_unique<Fenster1>(
        plattform, Skriptbruecke(*skripte, ordner->filePath(QStringLiteral("Resources"))));
    f1->show();
    f1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f1.get()));
    f1->Event_Open();
}

void TstFensterBankformat::cleanup()
{
    // The window goes first, since it was built on the script runner and the temporary folder that
    // are released after it.
    f1.reset();
    skripte.reset();
    ordner.reset();
    einstellungen.reset();
}

void TstFensterBankformat::lade(const QByteArray &inhalt)
{
    // Always the same path, so a later load overwrites the earlier file, and the window shows
    // "auszug.csv" as its file name.
    const QString pfad = ordner->filePath(QStringLiteral("auszug.csv"));
    schreibe(pfad, inhalt);
    // The fake hands this path back to the file dialog that btn_datei opens.
    plattform.dateiAntworten = { pfad };
    QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);
}

void TstFensterBankformat::frageNachDemLaden_data()
{
    // Columns, in order: the file; the Betrag field before the load; the button the fake presses
    // (empty means the question is closed); the expected question (empty means not compared); the
    // offered buttons; Betrag afterwards; the pop_Encoding index afterwards; the note on the
    // layout; a text the reread file must contain; and the separator.
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("betragVorher");
    QTest::addColumn<QString>("antwort");
    QTest::addColumn<QString>("frage");
    QTest::addColumn<QStringList>("knoepfe");
    QTest::addColumn<QString>("betrag");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("vermerk");
    // Read again in the layout's encoding, the file shows this text.
    QTest::addColumn<QString>("neuGelesen");
    QTest::addColumn<QString>("trennzeichen");

    const QString dkbFrage
        = QStringLiteral("Die Datei sieht aus wie ein Kontoauszug im Format „DKB Girokonto "
                         "(seit 2023)“. Spalten und Einstellungen dafür übernehmen?");
    const QStringList jaNein { "*Übernehmen", "So lassen" };
    // The file is UTF-8 and the form says ISOLatin1: the layout settles that,
    // and no question about the encoding follows.
    QTest::newRow("übernehmen") << dkb() << ""
                                << "Übernehmen" << dkbFrage << jaNein << "9" << 2
                                << "Bankformat „DKB Girokonto (seit 2023)“ erkannt und übernommen."
                                << "Bäckerei Müller"
                                << ";";
    // Nothing is applied: Betrag stays empty, the encoding stays at index 0 and no note is set.
    QTest::newRow("so lassen") << dkb() << ""
                               << "So lassen" << dkbFrage << jaNein << "" << 0 << ""
                               << ""
                               << ";";
    // An empty answer stands for the question closed without a button, with the same outcome as
    // "So lassen".
    QTest::newRow("Frage geschlossen") << dkb() << ""
                                       << "" << dkbFrage << jaNein << "" << 0 << ""
                                       << ""
                                       << ";";
    // One extra column in front shifts the DKB amount from column 9 to 10. The question names the
    // new column with its 1-based position, and the note says the layout was applied with changed
    // columns.
    QTest::newRow("eine Spalte mehr vorn")
        << dkb("\"Konto\";") << ""
        << "Übernehmen"
        << "Die Datei sieht aus wie ein Kontoauszug im Format „DKB Girokonto (seit 2023)“, aber: Spalte "
           "„Konto“ (Spalte 1) ist neu. Die Spalten und Einstellungen, die noch passen, übernehmen?"
        << jaNein << "10" << 2 << "Bankformat „DKB Girokonto (seit 2023)“ mit geänderten Spalten übernommen."
        << "Bäckerei Müller"
        << ";";
    // The file's "Jänner" is UTF-8, which wins over easybank's Windows-1252.
    QTest::newRow("zwei der Form nach")
        << ohneKopf << ""
        << "easybank"
        << "Die Datei sieht aus wie ein Kontoauszug im Format „Testbank“ oder „easybank“. Welches davon "
           "übernehmen?"
        << QStringList { "*Testbank", "easybank", "So lassen" } << "5" << 2
        << "Bankformat „easybank“ erkannt und übernommen."
        << "Gehalt Jänner"
        << ";";
    // The question first says the file holds no ";". Accepting sets the separator to "," in both
    // the form field and the table read from the file.
    QTest::newRow("Komma, Bankformat erkannt")
        << lloyds << ""
        << "Übernehmen"
        << "Die Datei enthält kein „;“, sie ist durch „,“ getrennt. Sie sieht aus wie ein Kontoauszug im "
           "Format „Lloyds und Bank of Scotland (UK)“. Spalten und Einstellungen dafür übernehmen?"
        << jaNein << "7" << 2 << "Bankformat „Lloyds und Bank of Scotland (UK)“ erkannt und übernommen."
        << "TESCO STORES"
        << ",";
    // A Betrag of "7" that the file does not fit makes the question say that the form's columns do
    // not fit; accepting sets Betrag to "3".
    QTest::newRow("Vorschlag") << unbekannt << "7"
                               << "Übernehmen"
                               << "Die Datei passt zu keinem bekannten Bankformat, und die Spalten im "
                                  "Formular passen nicht zu ihr. Vorschlag:\n\n"
                                  "Datum: Spalte 1 „Buchungstag“, z.B. „02.01.2023“\n"
                                  "Betrag: Spalte 3 „Umsatz“, z.B. „-4,50“\n"
                                  "Klient: Spalte 2 „Empfänger“, z.B. „Bäckerei Müller“\n\n"
                                  "Diese Spalten übernehmen?"
                               << jaNein << "3" << 2 << "Vorgeschlagene Spalten übernommen."
                               << "Bäckerei Müller"
                               << ";";
    // Rejecting the proposal keeps the form's "7" and index 0. The question text is not compared
    // in this row.
    QTest::newRow("Vorschlag abgelehnt") << unbekannt << "7"
                                         << "So lassen"
                                         << "" << jaNein << "7" << 0 << ""
                                         << ""
                                         << ";";
    // A form that maps nothing yet gets the proposal too, in place of the
    // question about the encoding.
    QTest::newRow("Vorschlag, Formular leer")
        << unbekannt << ""
        << "Übernehmen"
        << "Die Datei passt zu keinem bekannten Bankformat, und im Formular sind noch keine Spalten "
           "eingetragen. Vorschlag:\n\n"
           "Datum: Spalte 1 „Buchungstag“, z.B. „02.01.2023“\n"
           "Betrag: Spalte 3 „Umsatz“, z.B. „-4,50“\n"
           "Klient: Spalte 2 „Empfänger“, z.B. „Bäckerei Müller“\n\n"
           "Diese Spalten übernehmen?"
        << jaNein << "3" << 2 << "Vorgeschlagene Spalten übernommen."
        << "Bäckerei Müller"
        << ";";
    // Two amount columns without a heading: which is the amount is in doubt.
    QTest::newRow("Vorschlag mit Zweifel")
        << QByteArray("02.01.2023;Bäckerei Müller;-4,50;12,00\n03.01.2023;Stadtwerke;-60,00;7,00\n") << ""
        << "Übernehmen"
        << "Die Datei passt zu keinem bekannten Bankformat, und im Formular sind noch keine Spalten "
           "eingetragen. Vorschlag:\n\n"
           "Datum: Spalte 1, z.B. „02.01.2023“\n"
           "Betrag: Spalte 3, z.B. „-4,50“\n"
           "Klient: Spalte 2, z.B. „Bäckerei Müller“\n"
           "Kommentar 1: Spalte 2, z.B. „Bäckerei Müller“\n\n"
           "Unsicher: Spalte 4 könnte ebenso der Betrag sein.\n\n"
           "Diese Spalten übernehmen?"
        << jaNein << "3" << 2 << "Vorgeschlagene Spalten übernommen."
        << "Bäckerei Müller"
        << ";";
    // Comma-separated with no known heading: the question notes the separator, and the example
    // amount keeps its point.
    QTest::newRow("Vorschlag mit Komma")
        << unbekanntMitKomma << ""
        << "Übernehmen"
        << "Die Datei enthält kein „;“, sie ist durch „,“ getrennt. Sie passt zu keinem bekannten "
           "Bankformat. Vorschlag:\n\n"
           "Datum: Spalte 1 „Buchungstag“, z.B. „02.01.2023“\n"
           "Betrag: Spalte 3 „Umsatz“, z.B. „-4.50“\n"
           "Klient: Spalte 2 „Empfänger“, z.B. „Bäckerei Müller“\n\n"
           "Diese Spalten übernehmen?"
        << jaNein << "3" << 2 << "Vorgeschlagene Spalten übernommen."
        << "Bäckerei Müller"
        << ",";
}

void TstFensterBankformat::frageNachDemLaden()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, betragVorher);
    QFETCH(QString, antwort);
    QFETCH(QString, frage);
    QFETCH(QStringList, knoepfe);
    QFETCH(QString, betrag);
    QFETCH(int, encoding);
    QFETCH(QString, vermerk);
    QFETCH(QString, neuGelesen);
    QFETCH(QString, trennzeichen);

    // Set before the load, because whether the form already fits the file decides the wording of
    // the question.
    f1->ed_betrag()->setText(betragVorher);
    plattform.frageAntworten = { antwort };
    lade(inhalt);

    // Every row expects exactly one question for the load, and no message.
    QCOMPARE(plattform.fragen.size(), 1);
    if (!frage.isEmpty())
        QCOMPARE(plattform.fragen.front(), frage);
    QCOMPARE(plattform.knoepfeJeFrage.front(), knoepfe);
    QCOMPARE(plattform.meldungen, QStringList());
    // Betrag is compared as the shown proof that a layout or proposal was applied, or that nothing
    // was.
    QCOMPARE(f1->ed_betrag()->text(), betrag);
    QCOMPARE(f1->pop_Encoding()->currentIndex(), encoding);
    QCOMPARE(f1->bankformatVermerk(), vermerk);
    if (!neuGelesen.isEmpty())
        QVERIFY(f1->auszug.zeilen.alsListe().join(u'\n').contains(neuGelesen));
    QCOMPARE(f1->ed_separator()->text(), trennzeichen);
    // Checked twice: in the form field, and in the table read from the file, since a changed
    // separator must also reread the file.
    QCOMPARE(f1->auszug.trennzeichen, trennzeichen);
}

// Loaded again once the form is the layout, the file is only recognised,
// and the layout's status rule leaves its pending line out.
void TstFensterBankformat::eingestelltFragtNicht()
{
    // The first load asks once and applies DKB, so the form now is that layout.
    plattform.frageAntworten = { QStringLiteral("Übernehmen") };
    lade(dkb());
    QCOMPARE(plattform.fragen.size(), 1);

    // PushButton1 reads the file again: no second question, and the note drops "und übernommen".
    QTest::mouseClick(f1->PushButton1(), Qt::LeftButton);
    QCOMPARE(plattform.fragen.size(), 1);
    QCOMPARE(f1->bankformatVermerk(), QStringLiteral("Bankformat „DKB Girokonto (seit 2023)“ erkannt."));

    // The test owns the returned preview and deletes it at the end.
    Vorschau *vorschau = Vorschau::zeigen(*f1);
    const QString zusammenfassung = vorschau->zusammenfassung()->text();
    QVERIFY2(zusammenfassung.startsWith(u"Bankformat „DKB Girokonto (seit 2023)“ erkannt. "),
        qPrintable(zusammenfassung));
    // The layout's status rule counts the one "Vorgemerkt" booking of dkb().
    QVERIFY2(zusammenfassung.contains(u"1 vorgemerkt"), qPrintable(zusammenfassung));

    // Any edit after recognition changes the preview's summary; aktualisieren has to run before
    // the new text can be read.
    f1->ed_komm1()->setText(QStringLiteral("7"));
    vorschau->aktualisieren();
    QVERIFY(vorschau->zusammenfassung()->text().startsWith(
        u"Bankformat „DKB Girokonto (seit 2023)“ erkannt; das Formular ist seither geändert."));
    delete vorschau;
}

void TstFensterBankformat::passendesFormularFragtNicht_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("betrag");
    QTest::addColumn<QString>("klient");
    QTest::addColumn<QString>("erkannt"); // the layout named, empty for none
    // The status column the form takes over: 3 for DKB, whose third field is "Status", and 0 where
    // no layout is recognised.
    QTest::addColumn<qint64>("statusspalte");

    QTest::newRow("Bankformat erkannt") << dkb() << "1"
                                        << "9"
                                        << "5" << dkbName << qint64(3);
    QTest::newRow("zwei der Form nach") << ohneKopf << "3"
                                        << "5"
                                        << "1"
                                        << "" << qint64(0);
    QTest::newRow("unbekannt") << unbekannt << "1"
                               << "3"
                               << "2"
                               << "" << qint64(0);
}

// Columns of the user's own that fit the file stay, and so do both check
// boxes: a recognised layout is only named, beside the file name and in the
// preview, and applied when chosen from the menu.
void TstFensterBankformat::passendesFormularFragtNicht()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, datum);
    QFETCH(QString, betrag);
    QFETCH(QString, klient);
    QFETCH(QString, erkannt);
    QFETCH(qint64, statusspalte);

    // UTF-8, as the files are, so that no question about the encoding comes either.
    f1->pop_Encoding()->setCurrentIndex(2);
    f1->ed_datum()->setText(datum);
    f1->ed_betrag()->setText(betrag);
    f1->ed_klient()->setText(klient);
    // Both boxes are ticked first, to show that neither the load nor applying the layout from the
    // menu clears them.
    f1->chk_neg()->setChecked(true);
    f1->chk_vz()->setChecked(true);
    lade(inhalt);

    QCOMPARE(plattform.fragen, QStringList());
    QCOMPARE(plattform.meldungen, QStringList());
    QCOMPARE(f1->ed_datum()->text(), datum);
    QCOMPARE(f1->ed_betrag()->text(), betrag);
    QCOMPARE(f1->ed_klient()->text(), klient);
    QVERIFY(f1->chk_neg()->isChecked());
    QVERIFY(f1->chk_vz()->isChecked());
    // The layout's status rule comes along: which lines are not booked yet is the file's.
    QCOMPARE(f1->formular().status.spalte, statusspalte);
    // Without a recognised layout there is no note, and the label shows only the file name.
    if (erkannt.isEmpty()) {
        QCOMPARE(f1->bankformatVermerk(), QString());
        QCOMPARE(f1->StaticText3()->text(), QStringLiteral("auszug.csv"));
        return;
    }
    const QString vermerk = u"Bankformat „" + erkannt
        + u"“ erkannt; die Spalten im Formular passen und bleiben (Ablage → Bankformat anwenden übernimmt "
          u"es).";
    QCOMPARE(f1->bankformatVermerk(), vermerk);
    // The label joins the file name and the layout with " · " and carries the full note as its
    // tooltip.
    QCOMPARE(f1->StaticText3()->text(), u"auszug.csv · " + erkannt);
    QCOMPARE(f1->StaticText3()->toolTip(), vermerk);
    Vorschau *vorschau = Vorschau::zeigen(*f1);
    const QString zusammenfassung = vorschau->zusammenfassung()->text();
    // The preview's summary opens with the same note followed by a space.
    QVERIFY2(zusammenfassung.startsWith(vermerk + u' '), qPrintable(zusammenfassung));
    delete vorschau;

    // Applied from the menu, the layout leaves the check boxes it does not name.
    f1->Event_EnableMenuItems();
    // Menü::instanz() is one shared menu. A built-in layout's entry carries its plain name,
    // without the "(eigenes)" of the user's own.
    item(Menü::instanz().AblageBankformatAnwenden(), erkannt)->trigger();
    QCOMPARE(f1->bankformatVermerk(), u"Bankformat „" + erkannt + u"“ angewandt.");
    QVERIFY(f1->chk_neg()->isChecked());
    QVERIFY(f1->chk_vz()->isChecked());
    QCOMPARE(f1->StaticText3()->text(), u"auszug.csv · " + erkannt);
}

void TstFensterBankformat::sichernUndAnwenden()
{
    Menü &menue = Menü::instanz();
    // Nothing loaded: no heading to recognise a file by.
    menue.AblageBankformatSichern()->trigger();
    QCOMPARE(plattform.meldungen, QStringList { "Zuerst Datei auswählen" });
    plattform = FakePlattform();

    // A four-column heading no layout knows, later saved as the user's own layout.
    const QByteArray eigene
        = "Tag;Wer;Wieviel;Was\n05.02.2024;Baecker;-3,20;Brot\n06.02.2024;Kino;-9,00;Film\n";
    lade(eigene);
    // The form mapped nothing: the load offered a proposal, left as it was.
    QCOMPARE(plattform.fragen.size(), 1);
    plattform = FakePlattform();
    f1->ed_datum()->setText(QStringLiteral("1"));
    f1->ed_betrag()->setText(QStringLiteral("3"));
    f1->ed_klient()->setText(QStringLiteral("2"));
    // The name is typed with spaces around it, yet the file is named "Meine Bank.bankformat", so
    // the name is trimmed.
    plattform.eingabeAntworten = { QStringLiteral(" Meine Bank ") };
    menue.AblageBankformatSichern()->trigger();
    QCOMPARE(plattform.eingaben.size(), 1);
    const QString datei = eigeneBankformateOrdner() + QStringLiteral("/Meine Bank.bankformat");
    QVERIFY(QFile::exists(datei));

    // Saved again under its name: asked before the file is replaced.
    f1->ed_komm1()->setText(QStringLiteral("4"));
    // A name differing only in case still meets the existing layout; the question names it as
    // first saved.
    plattform.eingabeAntworten = { QStringLiteral("meine bank") };
    plattform.frageAntworten = { QStringLiteral("Nein") };
    menue.AblageBankformatSichern()->trigger();
    QCOMPARE(plattform.fragen.value(0),
        QStringLiteral("Ein eigenes Bankformat „Meine Bank“ gibt es schon. Ersetzen?"));
    QFile gelesen(datei);
    QVERIFY(gelesen.open(QIODevice::ReadOnly));
    // After "Nein" the file still has the empty Komm1 from the first save, not the "4" set since.
    QVERIFY(gelesen.readAll().contains("\nKomm1:\n"));

    // From now on a file with that heading is recognised.
    plattform = FakePlattform();
    // Betrag is cleared so the form no longer fits, which lets the now-known heading be offered.
    f1->ed_betrag()->setText(QString());
    plattform.frageAntworten = { QStringLiteral("So lassen") };
    lade(eigene);
    QCOMPARE(plattform.fragen,
        QStringList { "Die Datei sieht aus wie ein Kontoauszug im Format „Meine Bank“. Spalten und "
                      "Einstellungen dafür übernehmen?" });

    // The menu lists the user's own and the built-in ones, and applies one.
    f1->Event_EnableMenuItems();
    QStringList namen;
    for (const QAction *a : menue.AblageBankformatAnwenden()->actions())
        namen << a->text();
    // The user's own layouts come first, marked "(eigenes)".
    QCOMPARE(namen.mid(0, 2), QStringList({ "Meine Bank (eigenes)", "Testbank (eigenes)" }));
    QStringList eingebaute = namen.mid(2);
    // The built-in names are sorted before the comparison, so only which ones are listed is
    // checked, not their order.
    eingebaute.sort();
    QCOMPARE(eingebaute, QStringList({ dkbName, "Lloyds und Bank of Scotland (UK)", "easybank" }));
    // Applying the saved layout brings back its Betrag column "3".
    item(menue.AblageBankformatAnwenden(), QStringLiteral("Meine Bank (eigenes)"))->trigger();
    QCOMPARE(f1->ed_betrag()->text(), QStringLiteral("3"));
    QCOMPARE(f1->bankformatVermerk(), QStringLiteral("Bankformat „Meine Bank“ angewandt."));

    // Applying another separator reads the file again with it.
    item(menue.AblageBankformatAnwenden(), QStringLiteral("Lloyds und Bank of Scotland (UK)"))->trigger();
    QCOMPARE(f1->ed_separator()->text(), QStringLiteral(","));
    QCOMPARE(f1->auszug.trennzeichen, QStringLiteral(","));
    QCOMPARE(f1->formular().datumsfolge, Datumsfolge::TagZuerst);
    QVERIFY(menue.Datumsfolgeitem(Datumsfolge::TagZuerst)->isChecked());
}

// A file that cannot be read leaves an empty table: neither the previous
// file's heading nor its layout may be saved or named for it.
void TstFensterBankformat::fehlgeschlagenesLadenVergisstDieDatei()
{
    // A successful load first, so there is a note and a heading that could wrongly outlive the
    // failed load.
    plattform.frageAntworten = { QStringLiteral("Übernehmen") };
    lade(dkb());
    QVERIFY(!f1->bankformatVermerk().isEmpty());

    plattform = FakePlattform();
    // A camt document cut off after its opening elements, which fails with one message.
    lade("<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">"
         "<BkToCstmrStmt><Stmt>");
    QCOMPARE(plattform.meldungen.size(), 1);
    QVERIFY2(plattform.meldungen.front().startsWith(u"Die Datei ist kein vollständiges camt-Dokument"),
        qPrintable(plattform.meldungen.front()));
    QVERIFY(f1->auszug.zeilen.isEmpty());
    QCOMPARE(f1->bankformatVermerk(), QString());

    plattform = FakePlattform();
    // Saving now finds no file loaded and asks for no name, since eingaben stays empty.
    Menü::instanz().AblageBankformatSichern()->trigger();
    QCOMPARE(plattform.meldungen, QStringList { "Zuerst Datei auswählen" });
    QVERIFY(plattform.eingaben.isEmpty());
}

void TstFensterBankformat::datumsfolgeInDerEinstellungsdatei()
{
    Menü &menue = Menü::instanz();
    // A new window starts on Automatisch.
    QVERIFY(menue.Datumsfolgeitem(Datumsfolge::Automatisch)->isChecked());
    menue.Datumsfolgeitem(Datumsfolge::MonatZuerst)->trigger();
    QCOMPARE(f1->formular().datumsfolge, Datumsfolge::MonatZuerst);
    // Programmende writes the settings, which then hold a "Datumsfolge:Monat zuerst" line.
    f1->Programmende();
    QVERIFY(einstellungen->inhalt().contains("\nDatumsfolge:Monat zuerst\n"));

    f1.reset();
    // The shared menu entry is put back by hand, so the check seen after reopening can only come
    // from the settings file.
    menue.Datumsfolgeitem(Datumsfolge::Automatisch)->setChecked(true);
    oeffne();
    QVERIFY(menue.Datumsfolgeitem(Datumsfolge::MonatZuerst)->isChecked());
    QCOMPARE(f1->formular().datumsfolge, Datumsfolge::MonatZuerst);
}

// An MT940 file shares the camt table and its built-in layout, and is named as what it is.
void TstFensterBankformat::mt940UnterSeinemNamen()
{
    // init copies only three layouts, so the camt layout is added here before the load.
    QVERIFY(QFile::copy(QStringLiteral(CSVIMPORT_FIXTURES "/../../packaging/bankformate/camt.bankformat"),
        ordner->filePath(QStringLiteral("Resources/Bankformate/camt.bankformat"))));
    QFile mt940(QStringLiteral(CSVIMPORT_FIXTURES "/mt940/girokonto.sta"));
    QVERIFY(mt940.open(QIODevice::ReadOnly));
    plattform.frageAntworten = { QStringLiteral("Übernehmen") };
    lade(mt940.readAll());
    QCOMPARE(f1->bankformatVermerk(), QStringLiteral("Bankformat „MT940-Datei“ erkannt und übernommen."));
    QCOMPARE(f1->auszug.anz_zeilen, 4);
    // ed_betrag here is the Textfeld enumerator made visible by `using enum`, not the widget
    // accessor.
    QCOMPARE(f1->formular().text(ed_betrag), QStringLiteral("3"));
}

// An OFX file is read into the camt table: the built-in camt layout maps
// it, named as the reader that made the table.
void TstFensterBankformat::ofxDateiMitDemCamtBankformat()
{
    QVERIFY(QFile::copy(QStringLiteral(CSVIMPORT_FIXTURES "/../../packaging/bankformate/camt.bankformat"),
        ordner->filePath(QStringLiteral("Resources/Bankformate/camt.bankformat"))));
    plattform.frageAntworten = { QStringLiteral("Übernehmen") };
    // The string is split right after the \xA4 escape, because a C++ hex escape takes every hex
    // digit that follows and "c" is one.
    lade("OFXHEADER:100\nDATA:OFXSGML\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><CURDEF>EUR<BANKACCTFROM>"
         "<ACCTID>4711</BANKACCTFROM><BANKTRANLIST><STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240304<TRNAMT>-4.50"
         "<FITID>F1<NAME>B\xC3\xA4"
         "ckerei</STMTTRN></BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></"
         "OFX>\n");
    // value(1) returns an empty string when the log is shorter, so a missing question fails the
    // comparison instead of crashing.
    QCOMPARE(plattform.protokoll.value(1),
        QStringLiteral("frage: Die Datei sieht aus wie ein Kontoauszug im Format „OFX-Datei“. Spalten und "
                       "Einstellungen dafür übernehmen?"));
    QCOMPARE(f1->bankformatVermerk(), QStringLiteral("Bankformat „OFX-Datei“ erkannt und übernommen."));
    QCOMPARE(f1->ed_betrag()->text(), QStringLiteral("3"));
    // The OFX reader fills the camt table's reference column, and the window keeps that index.
    QCOMPARE(f1->auszug.referenzspalte, int(Umsatzspalte::Referenz));
    QCOMPARE(f1->auszug.anz_zeilen, 2);
}

// QTEST_MAIN supplies main and runs the slots in order. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstFensterBankformat)
#include "tst_fenster_bankformat.moc"
