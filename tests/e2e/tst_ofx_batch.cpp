/*
 * Sends generated OFX statements through csv-import-batch as a child process, with layout
 * detection, for the account Girokonto and the date range of January 2024, and checks the account
 * book afterwards. init gives every test a fresh folder with account book, journal and
 * configuration and creates the account through kontenmappe. ofx writes a statement and senden
 * runs the import on it, returning the exit status and standard error. One test checks the summary
 * and booked payees of a two-day file; the data-driven one sends a second, overlapping file and
 * counts that nothing is booked twice.
 */
#include "Kontenmappeninhalt.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// OFX files through the real csv-import-batch with --layout auto, the real
// booking script and kontenmappe: what the account book holds afterwards.
class TstOfxBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void eingelesenUndGebucht();
    void ueberlappendNichtsZweimal_data();
    void ueberlappendNichtsZweimal();

private:
    struct Lauf
    {
        int status = -1;
        QString fehler;
    };
    // The range 01.01.2024 to 31.01.2024 covers every day ofx can write, 1 to 31.
    Lauf senden(const QString &datei);
    // An SGML statement of January 2024, days `von` to `bis`: one purchase a
    // day, "Laden <day>", and on the 15th two equal coffees.
    QString ofx(const QString &name, int von, int bis);

    QTemporaryDir m_ordner;
    QString m_mappe;
    QProcessEnvironment m_umgebung;
};

void TstOfxBatch::init()
{
    QVERIFY(m_ordner.isValid());
    QDir(m_ordner.path()).removeRecursively();
    QDir().mkpath(m_ordner.path());
    m_mappe = m_ordner.filePath(QStringLiteral("Kontenmappe.sqlite"));
    m_umgebung = QProcessEnvironment::systemEnvironment();
    m_umgebung.insert(QStringLiteral("FINOXA_KONTENMAPPE"), m_mappe);
    m_umgebung.insert(QStringLiteral("FINOXA_JOURNAL"), m_ordner.filePath(QStringLiteral("Journal.sqlite")));
    m_umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), m_ordner.filePath(QStringLiteral("config")));
    m_umgebung.insert(QStringLiteral("HOME"), m_ordner.path());
    QProcess anlegen;
    anlegen.setProcessEnvironment(m_umgebung);
    anlegen.start(QStringLiteral(CSVIMPORT_BUNDLE_RESOURCES "/kontenmappe"),
        { QStringLiteral("anlegen"), QStringLiteral("Girokonto") });
    QVERIFY(anlegen.waitForFinished());
    QCOMPARE(anlegen.exitCode(), 0);
}

TstOfxBatch::Lauf TstOfxBatch::senden(const QString &datei)
{
    QProcess prozess;
    prozess.setProcessEnvironment(m_umgebung);
    prozess.start(QStringLiteral(CSVIMPORT_BUNDLE_MACOS "/csv-import-batch"),
        { QStringLiteral("--layout"), QStringLiteral("auto"), QStringLiteral("--account"),
            QStringLiteral("Girokonto"), QStringLiteral("--from"), QStringLiteral("01.01.2024"),
            QStringLiteral("--to"), QStringLiteral("31.01.2024"), datei });
    Lauf lauf;
    // A timeout or abnormal exit leaves status at -1, which fails every comparison with 0.
    if (!prozess.waitForFinished(120000))
        return lauf;
    lauf.status = prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1;
    lauf.fehler = QString::fromUtf8(prozess.readAllStandardError());
    return lauf;
}

QString TstOfxBatch::ofx(const QString &name, int von, int bis)
{
    QByteArray text = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\n"
                      "CHARSET:1252\nCOMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n"
                      "<OFX>\n<BANKMSGSRSV1>\n<STMTTRNRS>\n<TRNUID>1\n<STMTRS>\n<CURDEF>EUR\n"
                      "<BANKACCTFROM>\n<BANKID>10020030\n<ACCTID>4711\n<ACCTTYPE>CHECKING\n</BANKACCTFROM>\n"
                      "<BANKTRANLIST>\n";
    const auto umsatz
        = [&](int tag, const QByteArray &betrag, const QByteArray &fitid, const QByteArray &gegenpartei) {
              // DTPOSTED is 20240100 + tag, e.g. day 14 gives 20240114, followed by noon and the
              // time zone [-5:EST].
              text += "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>" + QByteArray::number(20240100 + tag)
                  + "120000[-5:EST]\n<TRNAMT>" + betrag + "\n<FITID>" + fitid + "\n<NAME>" + gegenpartei
                  + "\n</STMTTRN>\n";
          };
    // Each day's purchase costs as many whole units as its day number, e.g. day 14 is -14.00 with
    // FITID F14; von greater than bis writes no transactions.
    for (int tag = von; tag <= bis; ++tag) {
        umsatz(tag, "-" + QByteArray::number(tag) + ".00", "F" + QByteArray::number(tag),
            "Laden " + QByteArray::number(tag));
        if (tag == 15) {
            // The two coffees share date, amount and name, so only their FITIDs K1 and K2 tell
            // them apart.
            umsatz(tag, "-3.00", "K1", "Kaffee");
            umsatz(tag, "-3.00", "K2", "Kaffee");
        }
    }
    text += "</BANKTRANLIST>\n</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n";
    const QString pfad = m_ordner.filePath(name);
    QFile datei(pfad);
    // qFatal aborts the whole test run if the file cannot be written in full.
    if (!datei.open(QIODevice::WriteOnly) || datei.write(text) != text.size())
        qFatal("Kann %s nicht schreiben", qPrintable(pfad));
    return pfad;
}

void TstOfxBatch::eingelesenUndGebucht()
{
    // Days 14 and 15 give Laden 14, Laden 15 and the two coffees: four bookings, in the order they
    // were written.
    const Lauf lauf = senden(ofx(QStringLiteral("umsatz.qfx"), 14, 15));
    QCOMPARE(lauf.status, 0);
    QCOMPARE(lauf.fehler,
        QStringLiteral("Bankformat: OFX-Datei\n4 Buchungen übergeben, 1 Zeile ausgelassen: 1 keine "
                       "Umsatzzeile.\n"));
    QCOMPARE(gebuchteKlienten(m_mappe), QStringList({ "Laden 14", "Laden 15", "Kaffee", "Kaffee" }));
}

// The first file, days 1 to 20, books 20 purchases and 2 coffees, i.e. 22. Rerunning it adds 0;
// days 10 to 31 repeat 10 to 20 and the coffees and add days 21 to 31, i.e. 11.
void TstOfxBatch::ueberlappendNichtsZweimal_data()
{
    QTest::addColumn<int>("zweiteVon");
    QTest::addColumn<int>("zweiteBis");
    QTest::addColumn<int>("neu");
    QTest::newRow("dieselbe Datei noch einmal") << 1 << 20 << 0;
    QTest::newRow("Tage 10 bis 31 nach 1 bis 20") << 10 << 31 << 11;
}

void TstOfxBatch::ueberlappendNichtsZweimal()
{
    QFETCH(int, zweiteVon);
    QFETCH(int, zweiteBis);
    QFETCH(int, neu);
    QCOMPARE(senden(ofx(QStringLiteral("erste.ofx"), 1, 20)).status, 0);
    QCOMPARE(gebuchteKlienten(m_mappe).size(), 22);
    const Lauf lauf = senden(ofx(QStringLiteral("zweite.ofx"), zweiteVon, zweiteBis));
    QCOMPARE(lauf.status, 0);
    const QStringList gebucht = gebuchteKlienten(m_mappe);
    QCOMPARE(gebucht.size(), 22 + neu);
    // Both coffees once each: the FITID tells them apart and knows them again.
    QCOMPARE(gebucht.count(QStringLiteral("Kaffee")), 2);
    // Every purchase from day 1 up to the last day of the second file must be there exactly once.
    for (int tag = 1; tag <= zweiteBis; ++tag)
        QCOMPARE(gebucht.count(QStringLiteral("Laden %1").arg(tag)), 1);
}

QTEST_GUILESS_MAIN(TstOfxBatch)
#include "tst_ofx_batch.moc"
