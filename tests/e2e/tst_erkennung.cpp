#include "FakePlattform.h"
#include "Kontenmappeninhalt.h"
#include "TemporaereEinstellungen.h"
#include "Testkontenmappe.h"
#include "form/Fenster1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// A statement as a British-style bank writes it: day-first dates, a heading
// line and a closing balance, in UTF-8.
const QByteArray auszug = "Buchungstag;Wertstellung;Empfänger;Verwendungszweck;Betrag\n"
                          "03/01/2023;03/01/2023;Bäckerei Müller;Brötchen;-4,50\n"
                          "15/01/2023;16/01/2023;Arbeitgeber GmbH;Gehalt Januar;2.500,00\n"
                          "31/01/2023;01/02/2023;Stadtwerke;Strom;-85,00\n"
                          "Neuer Kontostand;2.410,50 EUR;\n";

} // namespace

// The real window and the real batch program on a statement that is no
// clean table: only its transactions, with their dates, reach the account
// book.
class TstErkennung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void nurDieUmsaetzeKommenAn();
    void stapelNenntDieKodierung();

private:
    QTemporaryDir m_ordner;
    std::optional<Testkontenmappe> m_mappe;
    QString m_auszug;
    TemporaereEinstellungen *m_einstellungen = nullptr;
    FakePlattform m_plattform;
};

void TstErkennung::init()
{
    m_einstellungen = new TemporaereEinstellungen;
    m_mappe.emplace(QStringList { QStringLiteral("Sparkonto"), QStringLiteral("Girokonto") });
    QVERIFY(m_mappe->angelegt());
    m_auszug = m_ordner.filePath(QStringLiteral("statement.csv"));
    QFile datei(m_auszug);
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write(auszug);
    m_plattform = FakePlattform();
}

void TstErkennung::cleanup()
{
    delete m_einstellungen;
    m_einstellungen = nullptr;
    m_mappe.reset();
}

// The heading line and the closing balance hold neither a date nor an
// amount: they are no bookings. "03/01/2023" is
// 3 January, since "15/01/2023" in the same file can only be day first.
void TstErkennung::nurDieUmsaetzeKommenAn()
{
    Fenster1 fenster(m_plattform, m_mappe->skripte());
    fenster.Event_Open();
    QCOMPARE(fenster.pop_konten()->count(), 2);
    fenster.pop_konten()->setCurrentIndex(1);
    fenster.ed_datum()->setText(QStringLiteral("1"));
    fenster.ed_klient()->setText(QStringLiteral("3"));
    fenster.ed_komm1()->setText(QStringLiteral("4"));
    fenster.ed_betrag()->setText(QStringLiteral("5"));

    m_plattform.dateiAntworten << m_auszug;
    m_plattform.frageAntworten << QStringLiteral("Neu einlesen");
    fenster.btn_datei_Action();
    QCOMPARE(m_plattform.fragen.size(), 1);
    QCOMPARE(fenster.pop_Encoding()->currentText(), QStringLiteral("UTF-8"));
    fenster.btn_save_Action();

    QCOMPARE(m_plattform.meldungen, QStringList());
    QCOMPARE(m_plattform.modal, 1);
    const QList<QStringList> erwartet = {
        { "03.01.2023", "03.01.2023", "450", "Girokonto", "Unbekannt", "Sonstiges", "Bäckerei Müller",
            "Brötchen", "#" },
        { "15.01.2023", "15.01.2023", "250000", "Unbekannt", "Girokonto", "Sonstiges", "Arbeitgeber GmbH",
            "Gehalt Januar", "#" },
        { "31.01.2023", "31.01.2023", "8500", "Girokonto", "Unbekannt", "Sonstiges", "Stadtwerke", "Strom",
            "#" },
    };
    QCOMPARE(gespeicherteBuchungen(m_mappe->pfad()), erwartet);
}

// Unattended, the batch program reads the file as set, says which encoding
// fits and how to choose it, and goes on.
void TstErkennung::stapelNenntDieKodierung()
{
    const QString einstellungen = m_ordner.filePath(QStringLiteral("einstellungen.plist"));
    QFile datei(einstellungen);
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write("Datum:1\nBetrag:5\nKlient:3\nKomm1:4\nSeparator:;\nEncoding:0\n");
    datei.close();

    QProcess batch;
    batch.start(QStringLiteral(CSVIMPORT_BUNDLE_MACOS "/csv-import-batch"),
        { QStringLiteral("--settings"), einstellungen, QStringLiteral("--account"),
            QStringLiteral("Girokonto"), QStringLiteral("--dry-run"), m_auszug });
    QVERIFY(batch.waitForFinished(60000));
    QCOMPARE(batch.exitCode(), 0);
    const QString fehler = QString::fromUtf8(batch.readAllStandardError());
    QVERIFY2(
        fehler.contains(QStringLiteral("Die Datei scheint UTF-8 kodiert zu sein; eingestellt ist ISOLatin1. "
                                       "Mit --set Encoding=2 wird sie als UTF-8 gelesen.")),
        qPrintable(fehler));
    QCOMPARE(QString::fromUtf8(batch.readAllStandardOutput()).count(u'\n'), 3);
}

QTEST_MAIN(TstErkennung)
#include "tst_erkennung.moc"
