/*
 * Runs the built csv-import-batch with --layout auto, named layouts, --layouts and --propose, and
 * checks which bank layout is chosen or refused, which columns it reads and how it reports this.
 * init points the config, home, journal and account book variables into a fresh temporary folder
 * for each test but creates no accounts. batch runs the program with that environment and collects
 * status and output streams, probelauf prepends dry-run options to it, and schreibe writes altered
 * file contents into the folder for those runs. Recognised or sure files must exit 0 with a layout
 * or column line on standard error, while unsure columns and unknown names must exit 2 and hand
 * over nothing.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The bank layouts from the command line, through the real csv-import-batch
// of the built bundle and its built-in layouts.
class TstBatchBankformat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void erkannt_data();
    void erkannt();
    void nichtAngewandt_data();
    void nichtAngewandt();
    void unbekannt_data();
    void unbekannt();
    void beinaheErkannt();
    void allesVorgemerkt_data();
    void allesVorgemerkt();
    void nachName();
    void unbekannterName();
    void setNachDemFormat();
    void auflisten();
    void vorschlagen();

private:
    struct Lauf
    {
        int status = -1;
        QString ausgabe;
        QString fehler;
    };
    // Same as starte in TstBatch without an output file. A 60-second timeout kills the child and
    // leaves status -1, as does a crash.
    Lauf batch(const QStringList &argumente);
    // A dry run with everything dated, into one account.
    Lauf probelauf(const QStringList &argumente)
    {
        return batch(
            QStringList { u"--dry-run"_s, u"--account"_s, u"Girokonto"_s, u"--from"_s, u"01.01.2000"_s }
            + argumente);
    }
    static QString fixture(const QString &name)
    {
        return QStringLiteral(CSVIMPORT_FIXTURES "/bankformate/") + name;
    }
    // Returns an empty string if the file cannot be opened or is written short. Callers pass that
    // on unchecked as the statement path.
    QString schreibe(const QString &name, const QByteArray &inhalt)
    {
        QFile datei(m_ordner.filePath(name));
        if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size())
            return {};
        return datei.fileName();
    }

    // Emptied and recreated by init before each test and data row.
    QTemporaryDir m_ordner;
    QProcessEnvironment m_umgebung;
};

void TstBatchBankformat::init()
{
    QVERIFY(m_ordner.isValid());
    QDir(m_ordner.path()).removeRecursively();
    QDir().mkpath(m_ordner.path());
    m_umgebung = QProcessEnvironment::systemEnvironment();
    m_umgebung.insert(u"XDG_CONFIG_HOME"_s, m_ordner.filePath(u"config"_s));
    m_umgebung.insert(u"HOME"_s, m_ordner.path());
    m_umgebung.insert(u"FINOXA_JOURNAL"_s, m_ordner.filePath(u"Journal.sqlite"_s));
    m_umgebung.insert(u"FINOXA_KONTENMAPPE"_s, m_ordner.filePath(u"Kontenmappe.sqlite"_s));
}

TstBatchBankformat::Lauf TstBatchBankformat::batch(const QStringList &argumente)
{
    QProcess prozess;
    prozess.setProcessEnvironment(m_umgebung);
    prozess.start(QStringLiteral(CSVIMPORT_BUNDLE_MACOS "/csv-import-batch"), argumente);
    prozess.closeWriteChannel();
    Lauf lauf;
    if (!prozess.waitForFinished(60000)) {
        prozess.kill();
        prozess.waitForFinished();
        return lauf;
    }
    lauf.status = prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1;
    lauf.ausgabe = QString::fromUtf8(prozess.readAllStandardOutput());
    lauf.fehler = QString::fromUtf8(prozess.readAllStandardError());
    return lauf;
}

void TstBatchBankformat::erkannt_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("buchung"); // the first five fields of one dry-run line
    QTest::addColumn<QString>("zusammenfassung"); // part of the last line on stderr

    // A UK file whose day values are all 12 or less. Read day first, it gives 03.01.2024.
    // setNachDemFormat reads the same file month first as 01.03.2024.
    QTest::newRow("Tage bis 12, Tag zuerst")
        << u"lloyds-uk.csv"_s << u"Lloyds und Bank of Scotland (UK)"_s
        << u"03.01.2024\t03.01.2024\t150000\tUnbekannt\tGirokonto"_s << QString();
    QTest::newRow("vorgemerkte Zeile ausgelassen")
        << u"sparkasse-csv-camt.csv"_s << u"Sparkasse (CSV-CAMT)"_s
        << u"07.05.2019\t07.05.2019\t3180\tGirokonto\tUnbekannt"_s << u"1 vorgemerkt"_s;
    // The file has no heading, so the layout must be recognised from the values alone.
    QTest::newRow("ohne Kopfzeile, an der Form erkannt")
        << u"easybank.csv"_s << u"easybank"_s << u"02.05.2015\t04.05.2015\t4560\tGirokonto\tUnbekannt"_s
        << QString();
    // The camt reader's table through the built-in layout: a pending entry
    // must be left out by its status, whatever the reader calls it.
    QTest::newRow("camt mit vorgemerktem Umsatz")
        << u"camt-vorgemerkt.xml"_s << u"camt (ISO 20022)"_s
        << u"06.05.2024\t06.05.2024\t4990\tGirokonto\tUnbekannt"_s
        << u"2 Buchungen würden übergeben, 2 Zeilen ausgelassen: 1 keine Umsatzzeile, 1 vorgemerkt.\n"_s;
    QTest::newRow("UTF-8 mit BOM und CRLF")
        << u"vr.csv"_s << u"Volksbank Raiffeisenbank (VR)"_s
        << u"03.03.2025\t03.03.2025\t65000\tUnbekannt\tGirokonto"_s << QString();
    QTest::newRow("ohne Kopfzeile, Soll in eigener Spalte")
        << u"targobank.csv"_s << u"Targobank"_s << u"04.02.2025\t04.02.2025\t435\tGirokonto\tUnbekannt"_s
        << QString();
    QTest::newRow("Saldozeile mit Betrag ausgelassen")
        << u"deutsche-bank-kreditkarte.csv"_s << u"Deutsche Bank Kreditkarte"_s
        << u"03.02.2025\t05.02.2025\t2398\tGirokonto\tUnbekannt"_s
        << u"2 Buchungen würden übergeben, 6 Zeilen ausgelassen: 5 keine Umsatzzeile, 1 nur zur Information."_s;
}

void TstBatchBankformat::erkannt()
{
    QFETCH(QString, datei);
    QFETCH(QString, name);
    QFETCH(QString, buchung);
    QFETCH(QString, zusammenfassung);
    const Lauf lauf = probelauf({ u"--layout"_s, u"auto"_s, fixture(datei) });
    QCOMPARE(lauf.status, 0);
    // Standard error must begin with the chosen layout's name on a line of its own.
    QVERIFY2(lauf.fehler.startsWith(u"Bankformat: "_s + name + u'\n'), qPrintable(lauf.fehler));
    // The five fields must start a line: either after a newline or at the start of the output, and
    // be followed by a tab so they match whole fields.
    QVERIFY2(lauf.ausgabe.contains(u'\n' + buchung + u'\t') || lauf.ausgabe.startsWith(buchung + u'\t'),
        qPrintable(lauf.ausgabe));
    // Rows with an empty zusammenfassung pass this check always.
    QVERIFY2(lauf.fehler.contains(zusammenfassung), qPrintable(lauf.fehler));
}

void TstBatchBankformat::nichtAngewandt_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("meldung");

    // Two date columns with no heading, whose order flips between rows. The run refuses with exit
    // 2 and prints the proposed --set options instead of booking.
    QTest::newRow("kein Bankformat, Spalten unsicher")
        << QByteArray("03.01.2024;02.01.2024;Bäcker;-4,50\n03.01.2024;04.01.2024;Arbeitgeber;2.500,00\n")
        << u"Bankformat unbekannt, Spalten erkannt: Datum Spalte 1, Valuta Spalte 2, Betrag Spalte 4, Klient "
           u"Spalte 3, Kommentar 1 Spalte 3. Unsicher: Spalte 1 und Spalte 2 halten beide Daten, mal das "
           u"eine "
           u"früher, mal das andere; welches das Buchungsdatum ist, bleibt offen.\n"
           u"Es wird nichts übergeben. Die vorgeschlagenen Spalten, nach Prüfung anzugeben statt --layout "
           u"auto:\n"
           u"--set 'Separator=;' --set Encoding=2 --set Startpos= --set Datum=1 --set Valuta=2 --set "
           u"Betrag=4 "
           u"--set Soll= --set Soll/Haben= --set Klient=3 --set Kat= --set Komm1=3 --set Komm2= --set Komm3= "
           u"--set Komm4= --set Datumsfolge=automatisch\n"_s;
    QFile vr(fixture(u"vr.csv"_s));
    QVERIFY(vr.open(QIODevice::ReadOnly));
    // A near match whose columns are not sure either: which date is the
    // booking date, no heading says.
    QTest::newRow("beinahe ein Bankformat, Spalten unsicher")
        << vr.readAll()
               .replace(";Buchungstag;Valutadatum;", ";Datum;Datum 2;")
               .replace("04.03.2025;04.03.2025", "04.03.2025;05.03.2025")
               .replace("03.03.2025;03.03.2025", "03.03.2025;02.03.2025")
        << u"Die Datei sieht aus wie das Bankformat „Volksbank Raiffeisenbank (VR)“, aber: Spalte 5 heißt "
           u"jetzt „Datum“ statt „Buchungstag“. Spalte 6 heißt jetzt „Datum 2“ statt „Valutadatum“. Es wird "
           u"kein Bankformat angewandt. Ein Bankformat lässt sich "
           u"mit "
           u"--layout NAME wählen (--layouts listet sie), Spalten für die Datei schlägt --propose vor.\n"_s;
}

void TstBatchBankformat::nichtAngewandt()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, meldung);
    const Lauf lauf = probelauf({ u"--layout"_s, u"auto"_s, schreibe(u"auszug.csv"_s, inhalt) });
    // The whole of standard error is compared, and standard output must be empty.
    QCOMPARE(lauf.status, 2);
    QCOMPARE(lauf.fehler, meldung);
    QCOMPARE(lauf.ausgabe, QString());
}

// A file of a bank no layout knows, and altered copies of it as banks write
// theirs: read right under the recognised columns, or stopped with exit 2.
// Never booked wrong.
void TstBatchBankformat::unbekannt_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    // An empty list means the run must stop with exit 2.
    QTest::addColumn<QStringList>("buchungen"); // date, value date, amount, from, to; empty: stopped

    // The expected reading of every accepted variant. Amounts are in cents, and a negative amount
    // puts Girokonto first, as in "-4,50" → 450, Girokonto, Unbekannt.
    const QStringList richtig { u"02.01.2024\t02.01.2024\t450\tGirokonto\tUnbekannt"_s,
        u"03.01.2024\t04.01.2024\t250000\tUnbekannt\tGirokonto"_s,
        u"05.01.2024\t05.01.2024\t8000\tGirokonto\tUnbekannt"_s };
    QTest::newRow("unbekannte Bank") << QByteArray(
        "Buchungstag;Valuta;Empfänger;Verwendungszweck;Betrag\n"
        "02.01.2024;02.01.2024;Bäcker;Brot;-4,50\n03.01.2024;04.01.2024;Arbeitgeber;Gehalt;2.500,00\n"
        "05.01.2024;05.01.2024;Stadtwerke;Strom;-80,00\n")
                                     << richtig;
    // The running balance column must not be taken for the amount.
    QTest::newRow("Saldospalte neben dem Betrag")
        << QByteArray("Buchungstag;Valuta;Empfänger;Verwendungszweck;Betrag;Stand\n"
                      "02.01.2024;02.01.2024;Bäcker;Brot;-4,50;95,50\n"
                      "03.01.2024;04.01.2024;Arbeitgeber;Gehalt;2.500,00;2.595,50\n"
                      "05.01.2024;05.01.2024;Stadtwerke;Strom;-80,00;2.515,50\n")
        << richtig;
    // The values are swapped with the headings, so the booking date column still gives 03.01 and
    // the value date 04.01.
    QTest::newRow("Datumsspalten vertauscht") << QByteArray(
        "Valuta;Buchungstag;Empfänger;Verwendungszweck;Betrag\n"
        "02.01.2024;02.01.2024;Bäcker;Brot;-4,50\n04.01.2024;03.01.2024;Arbeitgeber;Gehalt;2.500,00\n"
        "05.01.2024;05.01.2024;Stadtwerke;Strom;-80,00\n")
                                              << richtig;
    // Unsigned debit and credit columns must give the same directions as signed amounts.
    QTest::newRow("Soll- und Habenspalte") << QByteArray(
        "Buchungstag;Valuta;Empfänger;Verwendungszweck;Soll;Haben\n"
        "02.01.2024;02.01.2024;Bäcker;Brot;4,50;\n03.01.2024;04.01.2024;Arbeitgeber;Gehalt;;2.500,00\n"
        "05.01.2024;05.01.2024;Stadtwerke;Strom;80,00;\n")
                                           << richtig;
    // Amounts carry no sign and the Art column holds values no rule names, so the run is expected
    // to stop.
    QTest::newRow("Kennzeichen mit unbekannten Werten") << QByteArray(
        "Buchungstag;Valuta;Empfänger;Verwendungszweck;Betrag;Art\n"
        "02.01.2024;02.01.2024;Bäcker;Brot;4,50;A\n03.01.2024;04.01.2024;Arbeitgeber;Gehalt;2.500,00;E\n"
        "05.01.2024;05.01.2024;Stadtwerke;Strom;80,00;A\n")
                                                        << QStringList();
    // Account and balance lines before the heading must not be read as bookings.
    QTest::newRow("Vorspann mit Saldo und Datum") << QByteArray(
        "Konto;DE12 3456 7890\nSaldo;31.01.2024;2.415,50 EUR\n\n"
        "Buchungstag;Valuta;Empfänger;Verwendungszweck;Betrag\n"
        "02.01.2024;02.01.2024;Bäcker;Brot;-4,50\n03.01.2024;04.01.2024;Arbeitgeber;Gehalt;2.500,00\n"
        "05.01.2024;05.01.2024;Stadtwerke;Strom;-80,00\n")
                                                  << richtig;
    // After a long line of spaces, the date column holds no date in the remaining rows. The run
    // must stop, not import the first rows alone.
    QTest::newRow("Datum passt nicht zu jeder Zeile") << QByteArray(
        "Buchungstag;Empfänger;Betrag\n02.01.2024;Bäcker;-4,50\n03.01.2024;Arbeitgeber;2.500,00\n"
        + QByteArray(66000, ' ') + "\nirgendwann;Stadtwerke;-80,00\nirgendwann;Stadtwerke;-80,00\n"
        + "irgendwann;Stadtwerke;-80,00\n") << QStringList();
}

void TstBatchBankformat::unbekannt()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QStringList, buchungen);
    const Lauf lauf = probelauf({ u"--layout"_s, u"auto"_s, schreibe(u"auszug.csv"_s, inhalt) });
    // Stopped: exit 2, no bookings, and a message that nothing is handed over.
    if (buchungen.isEmpty()) {
        QCOMPARE(lauf.status, 2);
        QCOMPARE(lauf.ausgabe, QString());
        QVERIFY2(lauf.fehler.contains(u"nichts übergeben"_s), qPrintable(lauf.fehler));
        return;
    }
    QCOMPARE(lauf.status, 0);
    QVERIFY2(lauf.fehler.startsWith(u"Bankformat unbekannt, Spalten erkannt: "_s), qPrintable(lauf.fehler));
    QStringList ist;
    for (const QString &zeile : lauf.ausgabe.split(u'\n', Qt::SkipEmptyParts))
        ist << zeile.section(u'\t', 0, 4);
    QCOMPARE(ist, buchungen);
}

// A file that only nearly fits a layout is read by its columns when they are
// sure, as the layout would read it.
void TstBatchBankformat::beinaheErkannt()
{
    QFile vr(fixture(u"vr.csv"_s));
    QVERIFY(vr.open(QIODevice::ReadOnly));
    const QByteArray inhalt = vr.readAll();
    // Only the amount heading is renamed. Standard error must name that difference and then fall
    // back to column detection.
    const Lauf lauf = probelauf({ u"--layout"_s, u"auto"_s,
        schreibe(u"neu.csv"_s, QByteArray(inhalt).replace(";Betrag;", ";Betrag in EUR;")) });
    QCOMPARE(lauf.status, 0);
    QVERIFY2(lauf.fehler.contains(u"„Betrag in EUR“ statt „Betrag“. Es wird kein Bankformat angewandt.\n"
                                  u"Bankformat unbekannt, Spalten erkannt: "_s),
        qPrintable(lauf.fehler));
    // The unchanged file, read with its layout, gives the lines the altered file must match.
    const Lauf bekannt = probelauf({ u"--layout"_s, u"auto"_s, schreibe(u"alt.csv"_s, inhalt) });
    QCOMPARE(bekannt.status, 0);
    QStringList ist;
    QStringList soll;
    for (const QString &zeile : lauf.ausgabe.split(u'\n', Qt::SkipEmptyParts))
        ist << zeile.section(u'\t', 0, 5);
    for (const QString &zeile : bekannt.ausgabe.split(u'\n', Qt::SkipEmptyParts))
        soll << zeile.section(u'\t', 0, 5);
    QCOMPARE(ist, soll);
}

void TstBatchBankformat::allesVorgemerkt_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("meldung");

    QFile camt(fixture(u"camt-vorgemerkt.xml"_s));
    QVERIFY(camt.open(QIODevice::ReadOnly));
    const QByteArray inhalt = camt.readAll();
    // Every booked status is turned into pending, so no entry of the camt file is booked.
    QTest::newRow("camt.052, alle vorgemerkt")
        << QByteArray(inhalt).replace("<Sts>BOOK</Sts>", "<Sts>PDNG</Sts>")
        << u"Nichts zu buchen: alle 3 Umsätze der Datei sind vorgemerkt, von der Bank noch nicht gebucht."_s;
    QFile mt940(QStringLiteral(CSVIMPORT_FIXTURES "/mt940/girokonto.sta"));
    QVERIFY(mt940.open(QIODevice::ReadOnly));
    // The MT940 fixture is relabelled as an MT942 report by its header block.
    QTest::newRow("MT942")
        << mt940.readAll().replace("{2:I940", "{2:I942")
        << u"Nichts zu buchen: alle 3 Umsätze der Datei sind vorgemerkt, von der Bank noch nicht gebucht."_s;
}

// A report of pending entries only: nothing booked, said as such, not as a
// column that holds no date.
void TstBatchBankformat::allesVorgemerkt()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, meldung);
    const Lauf lauf = probelauf({ u"--layout"_s, u"auto"_s, schreibe(u"bericht.xml"_s, inhalt) });
    QVERIFY2(lauf.fehler.contains(meldung), qPrintable(lauf.fehler));
    // All-pending must not be reported as a date column that holds no date.
    QVERIFY2(!lauf.fehler.contains(u"kein Datum"_s), qPrintable(lauf.fehler));
    QCOMPARE(lauf.ausgabe, QString());
    // Only a non-zero status is required, not a particular code.
    QCOMPARE_NE(lauf.status, 0);
}

void TstBatchBankformat::nachName()
{
    // Named, a layout applies also to a file that only nearly fits, with a word about it.
    QFile vr(fixture(u"vr.csv"_s));
    QVERIFY(vr.open(QIODevice::ReadOnly));
    // Renames one heading, so the file only nearly fits the VR layout.
    const QString datei = schreibe(u"vr.csv"_s, vr.readAll().replace(";Bemerkung;", ";Notiz;"));
    // The name is given in lower case and still matches the layout.
    const Lauf lauf = probelauf({ u"--layout"_s, u"volksbank raiffeisenbank (vr)"_s, datei });
    QCOMPARE(lauf.status, 0);
    // The warning comes first, then the usual layout line, and the layout is applied anyway.
    QVERIFY2(
        lauf.fehler.startsWith(
            u"Achtung: Die Datei sieht nicht aus wie das Bankformat \"Volksbank Raiffeisenbank (VR)\". Die "
            u"Datei sieht aus wie das Bankformat „Volksbank Raiffeisenbank (VR)“, aber: Spalte 15 heißt "
            u"jetzt "
            u"„Notiz“ statt „Bemerkung“.\nBankformat: Volksbank Raiffeisenbank (VR)\n"_s),
        qPrintable(lauf.fehler));
    QVERIFY(lauf.ausgabe.contains(u"04.03.2025\t04.03.2025\t7200\tGirokonto\tUnbekannt\t"_s));
}

void TstBatchBankformat::unbekannterName()
{
    const Lauf lauf = probelauf({ u"--layout"_s, u"Sparbuch"_s, fixture(u"ing.csv"_s) });
    // An unknown name is a usage error, with exit 2.
    QCOMPARE(lauf.status, 2);
    QVERIFY2(lauf.fehler.startsWith(u"Unbekanntes Bankformat \"Sparbuch\". Möglich sind: \""_s),
        qPrintable(lauf.fehler));
    // The list of possible names is quoted and comma-separated.
    QVERIFY(lauf.fehler.contains(u"\"C24\", "_s));
    QVERIFY(lauf.fehler.contains(u"\"ING\""_s));
}

void TstBatchBankformat::setNachDemFormat()
{
    // --set comes after the layout: here it reads the UK file month first.
    const Lauf lauf = probelauf(
        { u"--layout"_s, u"auto"_s, u"--set"_s, u"Datumsfolge=Monat zuerst"_s, fixture(u"lloyds-uk.csv"_s) });
    QCOMPARE(lauf.status, 0);
    QVERIFY2(lauf.ausgabe.contains(u"\n01.03.2024\t01.03.2024\t150000\t"_s), qPrintable(lauf.ausgabe));

    // Without --layout, an unknown date order is rejected with exit 2 and the allowed values.
    const Lauf falsch = probelauf({ u"--set"_s, u"Datumsfolge=Jahr zuerst"_s, fixture(u"lloyds-uk.csv"_s) });
    QCOMPARE(falsch.status, 2);
    QVERIFY(falsch.fehler.startsWith(u"--set Datumsfolge: \"Jahr zuerst\" gibt es nicht. Möglich sind: "
                                     u"automatisch, Tag zuerst, Monat zuerst\n"_s));
}

void TstBatchBankformat::auflisten()
{
    // An own layout file in the config folder taken from XDG_CONFIG_HOME.
    QDir().mkpath(m_ordner.filePath(u"config/csv-import-bankformate"_s));
    QFile eigenes(m_ordner.filePath(u"config/csv-import-bankformate/meins.bankformat"_s));
    QVERIFY(eigenes.open(QIODevice::WriteOnly));
    eigenes.write("Name:Mein Sparbuch\nDatum:1\nBetrag:2\n");
    eigenes.close();

    const Lauf lauf = batch({ u"--layouts"_s });
    QCOMPARE(lauf.status, 0);
    const QStringList zeilen = lauf.ausgabe.split(u'\n', Qt::SkipEmptyParts);
    // The own layout is listed first, marked as own, before the built-in ones.
    QCOMPARE(zeilen.front(), u"Mein Sparbuch (eigenes)"_s);
    QVERIFY(zeilen.contains(u"DKB Girokonto (seit 2023)"_s));
    QVERIFY(zeilen.contains(u"camt (ISO 20022)"_s));
    // Listing writes nothing to standard error.
    QCOMPARE(lauf.fehler, QString());
}

void TstBatchBankformat::vorschlagen()
{
    const Lauf lauf = batch({ u"--propose"_s, fixture(u"ing.csv"_s) });
    QCOMPARE(lauf.status, 0);
    // The proposal is one line of --set options on standard output. Its explanation, one line per
    // column with an example value, goes to standard error.
    QCOMPARE(lauf.ausgabe,
        u"--set 'Separator=;' --set Encoding=0 --set Startpos= --set Datum=1 --set Valuta=2 --set Betrag=8 "
        u"--set Soll= --set Soll/Haben= --set Klient=3 --set Kat= --set Komm1=5 --set Komm2= --set Komm3= "
        u"--set Komm4= --set Datumsfolge=automatisch\n"_s);
    QVERIFY2(
        lauf.fehler.startsWith(u"Datum: Spalte 1 „Buchung“, z.B. „29.04.2019“\n"_s), qPrintable(lauf.fehler));
    QVERIFY(lauf.fehler.contains(u"Klient: Spalte 3 „Auftraggeber/Empfänger“, z.B. „Blumen Hansen“\n"_s));

    // The options it prints read the file as proposed.
    QStringList argumente;
    // Splitting on spaces works because no proposed value contains a space. The quotes around
    // 'Separator=;' are stripped, since no shell removes them here.
    for (const QString &teil : lauf.ausgabe.trimmed().split(u' '))
        argumente << (teil.startsWith(u'\'') ? teil.mid(1).chopped(1) : teil);
    const Lauf mitVorschlag = probelauf(argumente + QStringList { fixture(u"ing.csv"_s) });
    QCOMPARE(mitVorschlag.status, 0);
    QVERIFY(mitVorschlag.ausgabe.contains(
        u"29.04.2019\t29.04.2019\t1990\tGirokonto\tUnbekannt\tSonstiges\tBlumen Hansen\t"_s));

    // A file with neither a date nor an amount column gives no proposal: exit 1 and empty output.
    const Lauf ohne = batch({ u"--propose"_s, schreibe(u"leer.csv"_s, "Name;Ort\nErika;Bonn\n") });
    QCOMPARE(ohne.status, 1);
    QCOMPARE(ohne.ausgabe, QString());
}

QTEST_GUILESS_MAIN(TstBatchBankformat)
#include "tst_batch_bankformat.moc"
