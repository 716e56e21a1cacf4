/*
 * Tests the layout proposal. schlageVor takes a Dateiprobe read from a bank CSV and proposes
 * separator, date order and the columns for date, value date, amount, debit, payee and first
 * comment. Fixture files lie under CSVIMPORT_FIXTURES, and eingebaute loads the shipped bank
 * formats once into a function-local static shared by all tests. ohneZweiBanken drops two formats
 * so that a file no longer recognised uniquely must still get the columns of its shipped format.
 * The remaining tests feed inline samples to check an empty proposal and the list of settings
 * keys.
 */
#include "layouts/Bankformatsammlung.h"
#include "layouts/Erkennung.h"
#include "layouts/Vorschlag.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString fixture(const QString &name) { return QStringLiteral(CSVIMPORT_FIXTURES "/bankformate/") + name; }

const QList<Bankformat> &eingebaute()
{
    // Built on the first call only. Each later call returns the same list without reading the
    // directory again.
    static const QList<Bankformat> formate
        = ladeBankformate(QString(), QStringLiteral(CSVIMPORT_FIXTURES "/../../packaging/bankformate"))
              .formate;
    return formate;
}

} // namespace

class TstVorschlag : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vorschlag_data();
    void vorschlag();
    void ohneZweiBanken_data();
    void ohneZweiBanken();
    void keineBuchungszeile();
    void alsEinstellungen();
};

// Column values are 1-based column numbers as text, and an empty value means no column. "4,5"
// joins two columns for the payee.
void TstVorschlag::vorschlag_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("trennzeichen");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("valuta");
    QTest::addColumn<QString>("betrag");
    QTest::addColumn<QString>("soll");
    QTest::addColumn<QString>("klient");
    QTest::addColumn<QString>("komm1");
    QTest::addColumn<Datumsfolge>("folge");

    // clang-format off
    //                                                                     sep        datum    valuta   betrag    soll     klient    komm1
    QTest::newRow("Vorspann, Verwendungszweck") << u"ing.csv"_s << u";"_s << u"1"_s << u"2"_s << u"8"_s << u""_s << u"3"_s << u"5"_s << Datumsfolge::Automatisch;
    QTest::newRow("zwei Spalten für den Klienten") << u"dkb-giro-seit-2023.csv"_s << u";"_s << u"1"_s << u"2"_s << u"9"_s << u""_s << u"4,5"_s << u"6"_s << Datumsfolge::Automatisch;
    // This file has no value-date column and keeps debits in column 6, apart from the amount in
    // column 7. The date order stays Automatisch.
    QTest::newRow("Soll und Haben, Tage bis 12") << u"lloyds-uk.csv"_s << u","_s << u"1"_s << u""_s << u"7"_s << u"6"_s << u"5"_s << u"2"_s << Datumsfolge::Automatisch;
    // The only row expecting MonatZuerst. Payee and comment both come from column 3.
    QTest::newRow("zweimal Amount, Monat zuerst") << u"miles-and-more.csv"_s << u";"_s << u"1"_s << u"2"_s << u"7"_s << u""_s << u"3"_s << u"3"_s << Datumsfolge::MonatZuerst;
    // Without a heading row, the columns are still found from the data lines.
    QTest::newRow("ohne Kopfzeile") << u"easybank.csv"_s << u";"_s << u"3"_s << u"4"_s << u"5"_s << u""_s << u"2"_s << u"2"_s << Datumsfolge::Automatisch;
    QTest::newRow("Komma, Anführungszeichen") << u"c24.csv"_s << u","_s << u"2"_s << u""_s << u"4"_s << u""_s << u"5"_s << u"8"_s << Datumsfolge::Automatisch;
    QTest::newRow("Uhrzeitspalte ist kein Datum") << u"livebank-at.csv"_s << u";"_s << u"3"_s << u"4"_s << u"8"_s << u""_s << u"10"_s << u"9"_s << Datumsfolge::Automatisch;
    QTest::newRow("Handelszeit und Buchungsdatum") << u"ubs-seit-2023.csv"_s << u";"_s << u"3"_s << u"4"_s << u"7"_s << u"6"_s << u"11"_s << u"11"_s << Datumsfolge::Automatisch;
    // Here the value date (2) comes before the booking date (3) in the file.
    QTest::newRow("Beschreibung als Klient") << u"dkb-visa-2018.csv"_s << u";"_s << u"3"_s << u"2"_s << u"5"_s << u""_s << u"4"_s << u"4"_s << Datumsfolge::Automatisch;
    // clang-format on
}

void TstVorschlag::vorschlag()
{
    QFETCH(QString, datei);
    QFETCH(QString, trennzeichen);
    QFETCH(QString, datum);
    QFETCH(QString, valuta);
    QFETCH(QString, betrag);
    QFETCH(QString, soll);
    QFETCH(QString, klient);
    QFETCH(QString, komm1);
    QFETCH(Datumsfolge, folge);

    const Vorschlag v = schlageVor(liesDateiprobe(fixture(datei)).wert());
    const Importformular &f = v.formular;
    QCOMPARE(f.text(Textfeld::ed_separator), trennzeichen);
    QCOMPARE(f.text(Textfeld::ed_datum), datum);
    QCOMPARE(f.text(Textfeld::ed_valuta), valuta);
    QCOMPARE(f.text(Textfeld::ed_betrag), betrag);
    QCOMPARE(f.text(Textfeld::ed_soll), soll);
    QCOMPARE(f.text(Textfeld::ed_klient), klient);
    QCOMPARE(f.text(Textfeld::ed_komm1), komm1);
    QCOMPARE(f.datumsfolge, folge);
}

void TstVorschlag::ohneZweiBanken_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("name");
    QTest::newRow("ING") << u"ing.csv"_s << u"ING"_s;
    QTest::newRow("VR") << u"vr.csv"_s << u"Volksbank Raiffeisenbank (VR)"_s;
}

void TstVorschlag::ohneZweiBanken()
{
    QFETCH(QString, datei);
    QFETCH(QString, name);

    // Both layouts taken out of the set: the file is one never seen.
    QList<Bankformat> ohne;
    for (const Bankformat &format : eingebaute())
        if (format.name != u"ING" && format.name != u"Volksbank Raiffeisenbank (VR)")
            ohne << format;
    // The size drop of exactly two confirms that both names exist in the shipped set.
    QCOMPARE(ohne.size(), eingebaute().size() - 2);
    const Dateiprobe probe = liesDateiprobe(fixture(datei)).wert();
    // eindeutig is false, so recognition against the reduced set gives no single match and the
    // proposal has to come from the data alone.
    QVERIFY(!erkenne(probe, ohne).eindeutig());

    // The shipped format serves as the reference answer, but only date, amount, payee and encoding
    // are compared with it.
    const Importformular &bank = findeBankformat(eingebaute(), name)->formular;
    const Vorschlag v = schlageVor(probe);
    for (const Textfeld feld : { Textfeld::ed_datum, Textfeld::ed_betrag, Textfeld::ed_klient })
        QCOMPARE(v.formular.text(feld), bank.text(feld));
    QCOMPARE(v.formular.encoding, bank.encoding);

    // Each proposed column names its heading and an example.
    const Vorschlagsspalte &datum = v.spalten.front();
    QCOMPARE(datum.feld, Textfeld::ed_datum);
    QVERIFY(!datum.ueberschrift.isEmpty());
    QVERIFY(!datum.beispiel.isEmpty());
}

void TstVorschlag::keineBuchungszeile()
{
    // The sample has no date or amount column, so the proposal is empty and ed_datum stays empty.
    const Vorschlag v = schlageVor(dateiprobe("Name;Wohnort\nErika;Berlin\nMax;Bonn\n", true));
    QVERIFY(v.leer());
    QCOMPARE(v.formular.text(Textfeld::ed_datum), QString());
}

void TstVorschlag::alsEinstellungen()
{
    const Vorschlag v = schlageVor(dateiprobe("Date,Description,Amount\n"
                                              "13/02/2024,Corner Shop,-3.20\n"
                                              "01/02/2024,Employer Ltd,100.00\n",
        true));
    QStringList zeilen;
    // vorschlagsEinstellungen returns key and value pairs in a fixed order, and the expected list
    // below pins that order.
    for (const auto &[schluessel, wert] : vorschlagsEinstellungen(v))
        zeilen << schluessel + u'=' + wert;
    // Every column key, so that nothing of an earlier mapping stays; a day
    // above 12 says how the column's "/" dates are written.
    QCOMPARE(zeilen,
        (QStringList { u"Separator=,"_s, u"Encoding=0"_s, u"Startpos="_s, u"Datum=1"_s, u"Valuta="_s,
            u"Betrag=3"_s, u"Soll="_s, u"Soll/Haben="_s, u"Klient=2"_s, u"Kat="_s, u"Komm1=2"_s, u"Komm2="_s,
            u"Komm3="_s, u"Komm4="_s, u"Datumsfolge=Tag zuerst"_s }));
}

QTEST_GUILESS_MAIN(TstVorschlag)
#include "tst_vorschlag.moc"
