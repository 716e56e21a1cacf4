/*
 * Drives a real form window against a fake platform and a fake script runner to check how a
 * statement file is chosen, read, shown and reread. Each test gets fresh temporary settings, a
 * fresh platform whose queued answers stand in for file dialogs and questions, and a fresh
 * temporary folder where schreibe places the files. The platform's protocol records dialogs,
 * messages and questions in order, so most tests compare it with the exact sequence the window
 * must produce. tabelle and pruefeStimmigkeit read the view's model back to check that what is
 * shown matches the statement's stored rows and counts.
 */
#include "FakePlattform.h"
#include "FakeSkriptausfuehrer.h"
#include "Sonderdatei.h"
#include "TemporaereEinstellungen.h"
#include "form/Fenster1.h"

#include <QDir>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Choosing and loading a statement file, the table that shows it, column
// headings, presets and the menu command "Öffnen".
class TstFensterLaden : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void btnDateiLaedt();
    void spaltenbreite_data();
    void spaltenbreite();
    void abgebrochenerDialogBehaeltTabelle();
    void dialogMitFehlenderDatei();
    void fehlendeDateiBeimLaden();
    void unlesbareDatei_data();
    void unlesbareDatei();
    void erneutEinlesen();
    void spaltennamen();
    void spaltennamenOhneDatei();
    void voreinstellungOhneDatei();
    void voreinstellungLaedt();
    void befehlOeffnen();
    void beispielauszug();
    void camtDatei();

private:
    // Writes the bytes into the test folder and returns the full path. The path is returned even
    // when the open fails, so the load under test reports the problem itself.
    QString schreibe(const QString &name, const QByteArray &inhalt);
    // Rows of the table as the user sees them, cells joined by "|".
    QStringList tabelle() const;
    // Checks that the stored row count matches the stored lines and that the view's model has
    // exactly those rows and the stored column count; called after loads and failed loads alike.
    void pruefeStimmigkeit() const;

    // All four pointers are recreated in init and released in cleanup, so no state carries over
    // between test functions.
    std::unique_ptr<TemporaereEinstellungen> einstellungen;
    std::unique_ptr<FakeSkriptausfuehrer> skripte;
    FakePlattform plattform;
    std::unique_ptr<Fenster1> f1;
    std::unique_ptr<QTemporaryDir> ordner;
};

void TstFensterLaden::init()
{
    // The settings and the script fake come first: the window is built from the script fake's
    // bridge.
    einstellungen = std::make_unique<TemporaereEinstellungen>();
    skripte = std::make_unique<FakeSkriptausfuehrer>();
    skripte->kontennamen = QStringLiteral("Girokonto");
    ordner = std::make_unique<QTemporaryDir>();
    // The platform is a plain member, not a pointer; assigning a fresh one drops the previous
    // test's queued answers, protocol and counters.
    plattform = FakePlattform();
    f1 = std::make_unique<Fenster1>(plattform, skripte->bruecke());
    f1->show();
    // QVERIFY in init ends init early on failure, so later steps only run on an exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(f1.get()));
    f1->Event_Open();
}

void TstFensterLaden::cleanup()
{
    // The window goes first, before the script fake whose bridge it was given and before the
    // folder holding the files it read.
    f1.reset();
    skripte.reset();
    ordner.reset();
    einstellungen.reset();
}

QString TstFensterLaden::schreibe(const QString &name, const QByteArray &inhalt)
{
    const QString pfad = ordner->filePath(name);
    QFile datei(pfad);
    // On a failed open nothing is written and no error is raised here.
    if (datei.open(QIODevice::WriteOnly))
        datei.write(inhalt);
    return pfad;
}

QStringList TstFensterLaden::tabelle() const
{
    // An index past a row's cells yields an empty string from toString, so short rows show
    // trailing empty cells, e.g. "Kopf||" for three columns.
    const QAbstractItemModel *modell = f1->Listbox1()->model();
    QStringList zeilen;
    for (int r = 0; r < modell->rowCount(); ++r) {
        QStringList zellen;
        for (int c = 0; c < modell->columnCount(); ++c)
            zellen.append(modell->index(r, c).data().toString());
        zeilen.append(zellen.join(u'|'));
    }
    return zeilen;
}

void TstFensterLaden::pruefeStimmigkeit() const
{
    const QAbstractItemModel *modell = f1->Listbox1()->model();
    // The count field and the line list are kept separately, so they can disagree; this catches
    // that.
    QCOMPARE(f1->auszug.anz_zeilen, f1->auszug.zeilen.size());
    QCOMPARE(modell->rowCount(), f1->auszug.anz_zeilen);
    QCOMPARE(modell->columnCount(), f1->auszug.anz_spalten);
}

void TstFensterLaden::btnDateiLaedt()
{
    // The file name holds a non-ASCII letter, the header fields are quoted and the later rows are
    // shorter than the header.
    const QString pfad
        = schreibe(QStringLiteral("umsätze.csv"), "\"Datum\";\"Betrag\";\"Text\"\n1.2.;-3,50\nKopf\n");
    plattform.dateiAntworten = { pfad };
    QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);

    QCOMPARE(plattform.protokoll, QStringList({ "dialog" }));
    QCOMPARE(f1->f, pfad);
    QCOMPARE(f1->StaticText3()->text(), QStringLiteral("umsätze.csv"));
    // The quotes are gone from the stored header line: "\"Datum\";..." is kept as
    // "Datum;Betrag;Text".
    QCOMPARE(f1->auszug.zeilen.alsListe(), QStringList({ "Datum;Betrag;Text", "1.2.;-3,50", "Kopf" }));
    // The column count comes from the widest row, the three-field header; the other two rows have
    // two and one fields.
    QCOMPARE(f1->auszug.anz_spalten, 3);
    QCOMPARE(f1->auszug.trennzeichen, QStringLiteral(";"));
    pruefeStimmigkeit();
    // Missing cells are shown empty: "1.2.;-3,50" becomes "1.2.|-3,50|".
    QCOMPARE(tabelle(), QStringList({ "Datum|Betrag|Text", "1.2.|-3,50|", "Kopf||" }));
    const QAbstractItemModel *modell = f1->Listbox1()->model();
    // Default headings count from 1 while the model's sections count from 0: section 2 reads
    // "Spalte 3".
    QCOMPARE(modell->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Spalte 1"));
    QCOMPARE(modell->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Spalte 3"));
    QCOMPARE(f1->Listbox1()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
}

void TstFensterLaden::spaltenbreite_data()
{
    QTest::addColumn<QString>("breite");
    QTest::addColumn<int>("erwartet");
    // An empty field and a non-number both fall back to 150 pixels; only a number is used.
    QTest::newRow("leer") << "" << 150;
    QTest::newRow("80") << "80" << 80;
    QTest::newRow("keine Zahl") << "breit" << 150;
}

void TstFensterLaden::spaltenbreite()
{
    QFETCH(QString, breite);
    QFETCH(int, erwartet);
    f1->ed_breite()->setText(breite);
    plattform.dateiAntworten = { schreibe(QStringLiteral("a.csv"), "a;b;c\n") };
    QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);
    // Every column gets the same width, not just the first.
    for (int spalte = 0; spalte < 3; ++spalte)
        QCOMPARE(f1->Listbox1()->columnWidth(spalte), erwartet);
}

void TstFensterLaden::abgebrochenerDialogBehaeltTabelle()
{
    // Two queued answers: the file for the first click, then a null string for the second dialog,
    // which the expected protocol answers with "Zuerst Datei auswählen".
    plattform.dateiAntworten = { schreibe(QStringLiteral("a.csv"), "a;b\nc;d\n"), QString() };
    QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);
    QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);

    QCOMPARE(plattform.protokoll, QStringList({ "dialog", "dialog", "meldung: Zuerst Datei auswählen" }));
    // The chosen path is cleared, yet the label and the table still show the earlier file.
    QVERIFY(f1->f.isEmpty());
    QCOMPARE(f1->StaticText3()->text(), QStringLiteral("a.csv"));
    QCOMPARE(tabelle(), QStringList({ "a|b", "c|d" }));
    pruefeStimmigkeit();

    // Reading again without a chosen file repeats the message but opens no dialog, so the dialog
    // count stays 2.
    QTest::mouseClick(f1->PushButton1(), Qt::LeftButton);
    QCOMPARE(plattform.meldungen, QStringList({ "Zuerst Datei auswählen", "Zuerst Datei auswählen" }));
    QCOMPARE(plattform.dialoge, 2);
}

void TstFensterLaden::dialogMitFehlenderDatei()
{
    // The path is in the test folder but never written, so the dialog returns a file that does not
    // exist.
    const QString weg = ordner->filePath(QStringLiteral("weg.csv"));
    plattform.dateiAntworten = { weg };
    QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);
    QCOMPARE(plattform.protokoll, QStringList({ "dialog", "meldung: Zuerst Datei auswählen" }));
    QCOMPARE(f1->f, weg);
    // The path is kept as chosen, but nothing is loaded.
    QCOMPARE(f1->auszug.anz_zeilen, 0);
}

void TstFensterLaden::fehlendeDateiBeimLaden()
{
    const QString pfad = schreibe(QStringLiteral("a.csv"), "a;b\nc;d\n");
    plattform.dateiAntworten = { pfad };
    QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);
    QVERIFY(QFile::remove(pfad));
    // An upper-case "\T" is set here; the check below shows it is also taken as a tab.
    f1->ed_separator()->setText(QStringLiteral("\\T"));

    QTest::mouseClick(f1->PushButton1(), Qt::LeftButton);
    QCOMPARE(plattform.meldungen,
        QStringList({ "Datei " + QDir::toNativeSeparators(pfad) + " ist nicht vorhanden" }));
    // The separator from the field is taken over even though the read itself fails.
    QCOMPARE(f1->auszug.trennzeichen, QStringLiteral("\t"));
    // Unlike an unreadable file, a missing one leaves the earlier rows and column count in place.
    QCOMPARE(f1->auszug.zeilen.alsListe(), QStringList({ "a;b", "c;d" }));
    QCOMPARE(tabelle(), QStringList({ "a|b", "c|d" }));
    QCOMPARE(f1->auszug.anz_spalten, 2);
}

void TstFensterLaden::unlesbareDatei_data()
{
    QTest::addColumn<QString>("art");
    // A folder exists but reads as no file.
    QTest::newRow("Ordner") << QStringLiteral("Ordner");
    // Opened, a pipe would freeze the window and /dev/zero fill the memory.
    QTest::newRow("FIFO") << QStringLiteral("FIFO");
    QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero");
}

void TstFensterLaden::unlesbareDatei()
{
    QFETCH(QString, art);
    // A file is loaded first, so the test can see that the failed read empties the table.
    plattform.dateiAntworten = { schreibe(QStringLiteral("a.csv"), "a;b\n") };
    QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);
    QString pfad = ordner->filePath(QStringLiteral("mappe.csv"));
    if (art == u"Ordner")
        QVERIFY(QDir().mkpath(pfad));
    else if (art == u"FIFO")
        QVERIFY(legeFifoAn(pfad));
    else
        pfad = art;
    plattform.dateiAntworten = { pfad };

    {
        const FifoWaechter waechter(pfad);
        QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);
    }
    // Exactly one message, naming the path in native separators, so each of the three cases is
    // reported once.
    QCOMPARE(plattform.meldungen.size(), 1);
    QVERIFY2(
        plattform.meldungen[0].contains(QDir::toNativeSeparators(pfad)), qPrintable(plattform.meldungen[0]));
    // Here the earlier content is dropped, in contrast with the missing-file case above.
    QVERIFY(f1->auszug.zeilen.isEmpty());
    QCOMPARE(f1->auszug.anz_zeilen, 0);
    QCOMPARE(f1->auszug.anz_spalten, 0);
    pruefeStimmigkeit();
}

void TstFensterLaden::erneutEinlesen()
{
    const QString pfad = schreibe(QStringLiteral("a.csv"), "a,b;c\nd,e\n");
    plattform.dateiAntworten = { pfad };
    QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);
    QCOMPARE(f1->auszug.anz_spalten, 2);

    f1->ed_separator()->setText(QStringLiteral(","));
    // The second row now has four comma fields; the read button rereads the same path with the new
    // separator and no dialog.
    schreibe(QStringLiteral("a.csv"), "a,b;c\nd,e,f,g\n");
    QTest::mouseClick(f1->PushButton1(), Qt::LeftButton);
    QCOMPARE(plattform.dialoge, 1);
    QCOMPARE(f1->auszug.anz_spalten, 4);
    // The first row splits only at commas, keeping "b;c" together, and is padded to four cells.
    QCOMPARE(tabelle(), QStringList({ "a|b;c||", "d|e|f|g" }));
    pruefeStimmigkeit();
}

void TstFensterLaden::spaltennamen()
{
    plattform.dateiAntworten = { schreibe(QStringLiteral("a.csv"), "1;2;3;4;5\n") };
    QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);
    // Five columns: date 1, amount 3, valuta 9 (past the last column), debit/credit 5.
    f1->ed_datum()->setText(QStringLiteral("1"));
    f1->ed_betrag()->setText(QStringLiteral("3"));
    f1->ed_valuta()->setText(QStringLiteral("9"));
    f1->ed_soll_haben()->setText(QStringLiteral("5"));

    auto ueberschriften = [this] {
        QStringList u;
        const QAbstractItemModel *modell = f1->Listbox1()->model();
        for (int c = 0; c < modell->columnCount(); ++c)
            u.append(modell->headerData(c, Qt::Horizontal).toString());
        return u;
    };
    QTest::mouseClick(f1->Spaltennamen_benennen(), Qt::LeftButton);
    // Column 9 does not exist, so no "Valuta" heading appears and nothing is reported.
    QCOMPARE(ueberschriften(), QStringList({ "Datum", "Spalte 2", "Betrag", "Spalte 4", "Soll/Haben" }));

    f1->ed_datum()->setText(QStringLiteral("2"));
    QTest::mouseClick(f1->Spaltennamen_benennen(), Qt::LeftButton);
    // Naming again only adds: column 1 keeps "Datum" although the date field now says 2.
    QCOMPARE(ueberschriften(), QStringList({ "Datum", "Datum", "Betrag", "Spalte 4", "Soll/Haben" }));

    // Reading again resets every heading to "Spalte N", again without a message.
    QTest::mouseClick(f1->PushButton1(), Qt::LeftButton);
    QCOMPARE(ueberschriften(), QStringList({ "Spalte 1", "Spalte 2", "Spalte 3", "Spalte 4", "Spalte 5" }));
    QCOMPARE(plattform.meldungen, QStringList());
}

void TstFensterLaden::spaltennamenOhneDatei()
{
    f1->ed_datum()->setText(QStringLiteral("1"));
    QTest::mouseClick(f1->Spaltennamen_benennen(), Qt::LeftButton);
    // With nothing loaded, naming columns opens no dialog and shows no message.
    QCOMPARE(plattform.protokoll, QStringList());
}

void TstFensterLaden::voreinstellungOhneDatei()
{
    plattform.dateiAntworten = { schreibe(QStringLiteral("a.csv"), "a;b\n") };
    QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);
    f1->ed_startpos()->setText(QStringLiteral("Buchungstag"));
    f1->ed_ignore()->setText(QStringLiteral("bleibt"));

    // Choosing this preset fills the form and opens a file dialog at once; the one queued answer
    // was used by the earlier click, and the protocol shows "Keine Datei ausgewählt".
    f1->pop_preset()->setCurrentText(QStringLiteral("LBB VISA"));
    QCOMPARE(plattform.protokoll, QStringList({ "dialog", "dialog", "meldung: Keine Datei ausgewählt" }));
    QVERIFY(f1->f.isEmpty());
    // The preset fills date 3 and amount 7, empties the start field, leaves the ignore field alone
    // and turns on negation, while the table from a.csv stays.
    QCOMPARE(f1->ed_datum()->text(), QStringLiteral("3"));
    QCOMPARE(f1->ed_betrag()->text(), QStringLiteral("7"));
    QVERIFY(f1->ed_startpos()->text().isEmpty());
    QCOMPARE(f1->ed_ignore()->text(), QStringLiteral("bleibt"));
    QVERIFY(f1->chk_neg()->isChecked());
    QVERIFY(!f1->finoxabuchungsliste);
    QCOMPARE(tabelle(), QStringList({ "a|b" }));

    plattform.protokoll.clear();
    f1->pop_preset()->setCurrentText(QStringLiteral("Finoxa-Buchungsliste"));
    QVERIFY(f1->finoxabuchungsliste);
    QVERIFY(f1->chk_neg()->isChecked());
    // The field shows the separator escaped as "\t", two characters, not a tab.
    QCOMPARE(f1->ed_separator()->text(), QStringLiteral("\\t"));
    QCOMPARE(plattform.protokoll, QStringList({ "dialog", "meldung: Keine Datei ausgewählt" }));

    plattform.protokoll.clear();
    // This preset opens no dialog and leaves the separator field as the previous preset set it.
    f1->pop_preset()->setCurrentText(QStringLiteral("Selbstdefiniert"));
    QVERIFY(!f1->finoxabuchungsliste);
    QCOMPARE(f1->ed_separator()->text(), QStringLiteral("\\t"));
    QCOMPARE(plattform.protokoll, QStringList());
}

void TstFensterLaden::voreinstellungLaedt()
{
    plattform.dateiAntworten = { schreibe(QStringLiteral("liste.txt"), "a\tb\tc\n") };
    // The ";" set here is overridden: the preset reads the tab-separated file with a tab.
    f1->ed_separator()->setText(QStringLiteral(";"));
    f1->pop_preset()->setCurrentText(QStringLiteral("Transaktionsliste"));
    QCOMPARE(plattform.protokoll, QStringList({ "dialog" }));
    QCOMPARE(f1->auszug.trennzeichen, QStringLiteral("\t"));
    QCOMPARE(tabelle(), QStringList({ "a|b|c" }));
}

void TstFensterLaden::befehlOeffnen()
{
    // The window's menu handlers act only while it is in front.
    QVERIFY(QTest::qWaitForWindowActive(f1.get()));
    // Ctrl+O with no file chosen only reports and opens no dialog.
    QTest::keyClick(f1.get(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(plattform.protokoll, QStringList({ "meldung: Zuerst Datei auswählen" }));

    const QString pfad = schreibe(QStringLiteral("a.csv"), "a;b\n");
    plattform.dateiAntworten = { pfad };
    QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);
    // The file is rewritten after loading; Ctrl+O then rereads the chosen path without a dialog
    // and shows the new three columns.
    schreibe(QStringLiteral("a.csv"), "x;y;z\n");
    plattform.protokoll.clear();
    QTest::keyClick(f1.get(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(plattform.protokoll, QStringList());
    QCOMPARE(tabelle(), QStringList({ "x|y|z" }));
}

void TstFensterLaden::beispielauszug()
{
    const QString beispiel
        = QStringLiteral(CSVIMPORT_FIXTURES "/../../docs/beispiel/kontoauszug-beispiel.csv");
    plattform.dateiAntworten = { beispiel };
    // The single queued answer accepts the form's proposal.
    plattform.frageAntworten = { QStringLiteral("Übernehmen") };
    QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);
    // The form maps nothing yet: the columns are proposed, with the
    // encoding. Its euro signs are Windows-1252; ISO 8859-1, the form's
    // default, has none.
    QCOMPARE(plattform.protokoll.size(), 2);
    QVERIFY2(plattform.protokoll[1].startsWith(u"frage: Die Datei passt zu keinem bekannten Bankformat, und "
                                               u"im Formular sind noch keine Spalten eingetragen."),
        qPrintable(plattform.protokoll[1]));
    QCOMPARE(f1->pop_Encoding()->currentIndex(), 5);
    // The sample gives 7 rows and 11 columns.
    QCOMPARE(f1->auszug.anz_zeilen, 7);
    QCOMPARE(f1->auszug.anz_spalten, 11);
    pruefeStimmigkeit();
    // Row 2, column 5 holds umlauts, which show correctly only when read with the proposed
    // encoding.
    QCOMPARE(f1->Listbox1()->model()->index(2, 5).data().toString(), QStringLiteral("Bäckerei Kühn"));

    // For the picture in the docs: CSVIMPORT_BILDSCHIRMFOTO=file.png.
    const QString foto = qEnvironmentVariable("CSVIMPORT_BILDSCHIRMFOTO");
    // Without the variable this block is skipped; with it the form is filled, reread, its columns
    // named and the window image saved, and a failed save fails the test.
    if (!foto.isEmpty()) {
        f1->ed_datum()->setText(QStringLiteral("2"));
        f1->ed_valuta()->setText(QStringLiteral("3"));
        f1->ed_klient()->setText(QStringLiteral("6"));
        f1->ed_komm1()->setText(QStringLiteral("5"));
        f1->ed_komm2()->setText(QStringLiteral("4"));
        f1->ed_betrag()->setText(QStringLiteral("9"));
        f1->ed_breite()->setText(QStringLiteral("110"));
        f1->pop_Encoding()->setCurrentIndex(5);
        QTest::mouseClick(f1->PushButton1(), Qt::LeftButton);
        QTest::mouseClick(f1->Spaltennamen_benennen(), Qt::LeftButton);
        QVERIFY(f1->grab().save(foto));
    }
}

void TstFensterLaden::camtDatei()
{
    // Two accounts in one camt.053 in ISO 8859-1, the second one's balances off.
    const auto stmt = [](const char *iban, const char *bal, const char *ntry) {
        // Each statement's Id is "S-" plus its IBAN; that value comes back in the last table
        // column.
        return QStringLiteral("<Stmt><Id>S-%1</Id><Acct><Id><IBAN>%1</IBAN></Id></Acct>%2%3</Stmt>")
            .arg(QString::fromLatin1(iban), QString::fromLatin1(bal), QString::fromLatin1(ntry));
    };
    // The first account has no balances and one credit. The second opens at 10 credit, closes at 0
    // and has one 2.5 debit: 10 − 2,50 = 7,50, not 0, hence the balance message.
    const QString xml = u"<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.04\"><BkToCstmrStmt>"
        + stmt(
            "DE02120300000000202051", "", "<Ntry><Amt Ccy=\"EUR\">1</Amt><CdtDbtInd>CRDT</CdtDbtInd></Ntry>")
        + stmt("CH9300762011623852957",
            "<Bal><Tp><CdOrPrtry><Cd>OPBD</Cd></CdOrPrtry></Tp><Amt "
            "Ccy=\"CHF\">10</Amt><CdtDbtInd>CRDT</CdtDbtInd>"
            "<Dt><Dt>2024-03-01</Dt></Dt></Bal><Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp>"
            "<Amt Ccy=\"CHF\">0</Amt><CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2024-03-01</Dt></Dt></Bal>",
            "<Ntry><Amt "
            "Ccy=\"CHF\">2.5</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>2024-03-01</Dt>"
            "</BookgDt><NtryDtls><TxDtls><RltdPties><Cdtr><Nm>Bäckerei Zürich</Nm></Cdtr></RltdPties>"
            "</TxDtls></NtryDtls></Ntry>")
        + u"</BkToCstmrStmt></Document>";
    // The text is written as Latin-1 bytes, so the umlauts are single bytes.
    const QString pfad = schreibe(QStringLiteral("auszug.xml"), xml.toLatin1());
    f1->pop_Encoding()->setCurrentIndex(int(Zeichensatz::WindowsANSI));
    plattform.dateiAntworten = { pfad };
    // The queued answer picks the second account by its IBAN button.
    plattform.frageAntworten = { QStringLiteral("CH9300762011623852957") };
    QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);

    // Asked which account, told of the balance; the set encoding plays no part.
    QCOMPARE(plattform.protokoll,
        QStringList(
            { "dialog", "frage: Die Datei enthält Umsätze mehrerer Konten. Welches soll gelesen werden?",
                "meldung: Der Kontoauszug vom 01.03.2024 geht nicht auf: Anfangssaldo 10,00 + Umsätze "
                "\u22122,50 ≠ "
                "Endsaldo 0,00." }));
    // One button per IBAN plus "Abbrechen"; the first IBAN carries a leading "*".
    QCOMPARE(plattform.knoepfeJeFrage,
        QList<QStringList>({ { "*DE02120300000000202051", "CH9300762011623852957", "Abbrechen" } }));
    // Twelve columns; the DBIT entry is shown as -2,50, BOOK as "gebucht", and the empty fields
    // stay empty.
    QCOMPARE(tabelle(),
        QStringList({ "Buchungstag|Valuta|Betrag|Währung|Gegenpartei|IBAN Gegenpartei|Verwendungszweck|"
                      "Buchungstext|Status|Referenz|Konto|Auszug",
            "2024-03-01||-2,50|CHF|Bäckerei "
            "Zürich||||gebucht||CH9300762011623852957|S-CH9300762011623852957" }));
    // Counting from 0, column 10 is "Konto" in the heading row above.
    QCOMPARE(f1->auszug.referenzspalte, 10);
    pruefeStimmigkeit();

    // Cancelled, the table stays as it was.
    plattform.protokoll.clear();
    // Reading again asks again; with no queued answer left, the question is cancelled.
    QTest::mouseClick(f1->PushButton1(), Qt::LeftButton);
    QCOMPARE(plattform.protokoll,
        QStringList({ "frage: Die Datei enthält Umsätze mehrerer Konten. Welches soll gelesen werden?" }));
    QCOMPARE(tabelle().size(), 2);
    // The tab separator set by the XML import survives the cancelled reread.
    QCOMPARE(f1->auszug.trennzeichen, QStringLiteral("\t"));
    pruefeStimmigkeit();
}

QTEST_MAIN(TstFensterLaden)
#include "tst_fenster_laden.moc"
