/*
 * Runs csv-import-batch as a separate process on MT940 statements, with the layout detected
 * automatically, against an account book and journal kept in a temporary folder that is emptied
 * before every test. init creates the account Girokonto through the bundled kontenmappe tool.
 * batch starts the import with fixed layout and account arguments and collects exit status and
 * both output streams. datei writes a generated statement into the same folder. The dry run reads
 * the rows printed on standard output, and the data-driven journal test sends two statements in
 * turn and compares the payees the account book holds afterwards.
 */
#include "Kontenmappeninhalt.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// MT940 files through the real csv-import-batch with --layout auto, the real
// booking script and kontenmappe, the journal on a file of its own.
class TstMt940Batch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void probelaufMitLayoutAuto();
    void journal_data();
    void journal();

private:
    // status stays -1 when the process does not end within two minutes or does not exit normally,
    // so a caller's comparison with 0 fails either way.
    struct Lauf
    {
        int status = -1;
        QString ausgabe;
        QString fehler;
    };
    Lauf batch(const QStringList &argumente);
    // A statement of account 12030000/1020304050 with one debit per entry
    // of `umsaetze` ("day;payee;bank reference"), each with the same EREF+.
    QString datei(const QString &name, const QString &monat, const QStringList &umsaetze);

    QTemporaryDir m_ordner;
    QString m_mappe;
    QProcessEnvironment m_umgebung;
};

void TstMt940Batch::init()
{
    QVERIFY(m_ordner.isValid());
    // The QTemporaryDir lives as long as the test object, so emptying and recreating it gives
    // every test function and every data row a fresh account book and journal.
    QDir(m_ordner.path()).removeRecursively();
    QDir().mkpath(m_ordner.path());
    m_mappe = m_ordner.filePath(QStringLiteral("Kontenmappe.sqlite"));
    m_umgebung = QProcessEnvironment::systemEnvironment();
    m_umgebung.insert(QStringLiteral("FINOXA_KONTENMAPPE"), m_mappe);
    m_umgebung.insert(QStringLiteral("FINOXA_JOURNAL"), m_ordner.filePath(QStringLiteral("Journal.sqlite")));
    // HOME and XDG_CONFIG_HOME point into the folder as well, so configuration the child processes
    // look up there starts out empty.
    m_umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), m_ordner.filePath(QStringLiteral("config")));
    m_umgebung.insert(QStringLiteral("HOME"), m_ordner.path());
    QProcess anlegen;
    anlegen.setProcessEnvironment(m_umgebung);
    anlegen.start(QStringLiteral(CSVIMPORT_BUNDLE_RESOURCES "/kontenmappe"),
        { QStringLiteral("anlegen"), QStringLiteral("Girokonto") });
    // waitForFinished without an argument waits at most 30 seconds for the account to be created.
    QVERIFY(anlegen.waitForFinished());
    QCOMPARE(anlegen.exitCode(), 0);
}

TstMt940Batch::Lauf TstMt940Batch::batch(const QStringList &argumente)
{
    QProcess prozess;
    prozess.setProcessEnvironment(m_umgebung);
    // The fixed arguments come first and the caller's, such as --dry-run and file paths, after
    // them.
    prozess.start(QStringLiteral(CSVIMPORT_BUNDLE_MACOS "/csv-import-batch"),
        QStringList { "--layout", "auto", "--account", "Girokonto" } + argumente);
    Lauf lauf;
    // On timeout the default Lauf is returned with empty texts, and the QProcess destructor ends
    // the still running process.
    if (!prozess.waitForFinished(120000))
        return lauf;
    lauf.status = prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1;
    lauf.ausgabe = QString::fromUtf8(prozess.readAllStandardOutput());
    lauf.fehler = QString::fromUtf8(prozess.readAllStandardError());
    return lauf;
}

QString TstMt940Batch::datei(const QString &name, const QString &monat, const QStringList &umsaetze)
{
    // Opening balance is a credit of 1000,00 on the first of the month; monat must be two digits
    // because it is pasted verbatim into every date.
    QByteArray text = ":20:STARTUMSE\n:25:12030000/1020304050\n:28C:" + monat.toLatin1() + "/001\n:60F:C24"
        + monat.toLatin1() + "01EUR1000,00\n";
    // The running balance in cents, starting from the opening 1000,00.
    qint64 cent = 100000;
    for (const QString &umsatz : umsaetze) {
        const QStringList teile = umsatz.split(u';');
        // Each entry is expected as three ';'-separated fields and the day as two digits, e.g.
        // "10" in month "03" gives "240310".
        const QByteArray tag = "24" + monat.toLatin1() + teile[0].toLatin1();
        // The value date is YYMMDD and the entry date MMDD, which is the same text without the
        // leading "24", e.g. "240310" then "0310"; every entry debits 12,34.
        text += ":61:" + tag + tag.sliced(2) + "D12,34NDDTNONREF//" + teile[2].toLatin1() + "\n"
            + ":86:105?00FOLGELASTSCHRIFT?20EREF+ABSCHLAG-2024?21SVWZ+Abschlag?32" + teile[1].toLatin1()
            + "\n";
        cent -= 1234;
    }
    // The closing balance on the 28th is what remains after the debits, e.g. three entries give
    // 100000 − 3702 = 96298 cents, written "962,98"; the cents are padded so 5 becomes "05".
    text += ":62F:C24" + monat.toLatin1() + "28EUR" + QByteArray::number(cent / 100) + ','
        + QByteArray::number(cent % 100).rightJustified(2, '0') + "\n-\n";
    const QString pfad = m_ordner.filePath(name);
    QFile f(pfad);
    // qFatal aborts the whole test run, not just this test, if the file cannot be written in full.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qFatal("Kann %s nicht schreiben", qPrintable(pfad));
    return pfad;
}

void TstMt940Batch::probelaufMitLayoutAuto()
{
    const Lauf lauf = batch({ "--dry-run", QStringLiteral(CSVIMPORT_FIXTURES "/mt940/girokonto.sta") });
    QCOMPARE(lauf.status, 0);
    QVERIFY2(lauf.fehler.startsWith("Bankformat: MT940-Datei\n"), qPrintable(lauf.fehler));
    QVERIFY2(lauf.fehler.contains("3 Buchungen würden übergeben"), qPrintable(lauf.fehler));
    QStringList ausgabe = lauf.ausgabe.split(u'\n', Qt::SkipEmptyParts);
    // The heading row is recognised by its Gegenpartei column and dropped before the booking rows
    // are counted.
    ausgabe.removeIf([](const QString &zeile) { return zeile.contains("\tGegenpartei\t"); });
    QCOMPARE(ausgabe.size(), 3);
    // Date, amount in cents, payee and purpose as the camt layout maps the table.
    QVERIFY2(ausgabe[0].startsWith("01.03.2024\t01.03.2024\t4250\t"), qPrintable(ausgabe[0]));
    QVERIFY2(ausgabe[0].contains("\tStadtwerke Koeln\tAbschlag Maerz\\rFOLGELASTSCHRIFT\t"),
        qPrintable(ausgabe[0]));
    // 200000 cents is 2000,00.
    QVERIFY2(ausgabe[1].contains("\t200000\t"), qPrintable(ausgabe[1]));
    QVERIFY2(ausgabe[2].startsWith("05.03.2024\t05.03.2024\t990\t"), qPrintable(ausgabe[2]));
}

// Per row: the entries of the first file, which is always month 03, the entries of the second
// file, its month, and the payees expected in the account book afterwards, order included.
void TstMt940Batch::journal_data()
{
    QTest::addColumn<QStringList>("erste");
    QTest::addColumn<QStringList>("zweite");
    QTest::addColumn<QString>("monatZwei");
    QTest::addColumn<QStringList>("gebucht");

    // All generated entries share one EREF+, so the rows show that a repeated booking is
    // recognised by the bank reference and not by the EREF+ or by date and amount alone.
    const QStringList anfang { "01;A;REF-A", "10;B;REF-B", "20;C;REF-C" };
    QTest::newRow("dieselbe Datei zweimal") << anfang << anfang << "03" << QStringList { "A", "B", "C" };
    QTest::newRow("überlappend: 1.–20., dann 10.–28.")
        << anfang << QStringList { "10;B;REF-B", "20;C;REF-C", "28;D;REF-D" } << "03"
        << QStringList { "A", "B", "C", "D" };
    // The payer's end-to-end reference is the same every month; the bank's is not.
    QTest::newRow("gleiche EREF+ in zwei Monaten")
        << QStringList { "15;Stadtwerke;REF-MAERZ" } << QStringList { "15;Stadtwerke;REF-APRIL" } << "04"
        << QStringList { "Stadtwerke", "Stadtwerke" };
    // Alike in all but the bank's reference: two bookings, not one seen twice.
    QTest::newRow("gleicher Tag und Betrag, andere Bankreferenz")
        << QStringList { "15;Stadtwerke;REF-1" } << QStringList { "15;Stadtwerke;REF-2" } << "03"
        << QStringList { "Stadtwerke", "Stadtwerke" };
}

void TstMt940Batch::journal()
{
    QFETCH(QStringList, erste);
    QFETCH(QStringList, zweite);
    QFETCH(QString, monatZwei);
    QFETCH(QStringList, gebucht);
    // Both runs share the journal and account book of this row; the second file gets its own name
    // so the first stays on disk.
    const Lauf eins = batch({ datei("eins.sta", "03", erste) });
    QVERIFY2(eins.status == 0, qPrintable(eins.fehler));
    const Lauf zwei = batch({ datei("zwei.sta", monatZwei, zweite) });
    QVERIFY2(zwei.status == 0, qPrintable(zwei.fehler));
    QCOMPARE(gebuchteKlienten(m_mappe), gebucht);
}

// Runs without a widget application, since everything happens in child processes.
QTEST_GUILESS_MAIN(TstMt940Batch)
#include "tst_mt940_batch.moc"
