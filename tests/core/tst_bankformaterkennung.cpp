/*
 * Tests how a statement file's layout is recognised and how a recognised layout reads the file.
 * `zellart` sorts single cells into kinds, `liesDateiprobe` or `dateiprobe` takes the first lines
 * of a file, and `erkenne` matches such a sample against the built-in layouts, which are loaded
 * once and shared by every test. Helpers rewrite fixture files line by line to add, drop or
 * re-separate columns, so that the tests can check the "near" matches and the listed changes.
 * `auswertung` applies a layout, loads the statement and runs `auswerten`, turning each line into
 * a "date amount payee" string for comparison. Other tests cover user layouts, two layouts of the
 * same shape, the sample size, the file's encoding and the date order.
 */
#include "booking/Auswertung.h"
#include "layouts/Bankformatsammlung.h"
#include "layouts/Erkennung.h"
#include "statement/Laden.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds the path of a fixture statement under the fixtures' bankformate directory.
QString fixture(const QString &name) { return QStringLiteral(CSVIMPORT_FIXTURES "/bankformate/") + name; }

// The function-local static loads the built-in layouts on the first call only. Later calls return
// the same list, so indexes from `erkenne` stay valid against it. Load errors are not looked at
// here; `tst_bankformat` checks that there are none.
const QList<Bankformat> &eingebaute()
{
    static const QList<Bankformat> formate
        = ladeBankformate(QString(), QStringLiteral(CSVIMPORT_FIXTURES "/../../packaging/bankformate"))
              .formate;
    return formate;
}

QByteArray lies(const QString &name)
{
    QFile datei(fixture(name));
    // A file that cannot be opened gives an empty array, so a missing fixture fails a comparison
    // further on.
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

// The file's lines changed one by one, the line ends kept.
QByteArray jedeZeile(
    const QByteArray &inhalt, const std::function<QByteArray(qsizetype, QByteArray)> &aendern)
{
    // The split is only on '\n'. A trailing newline therefore leaves a last empty element, which
    // is passed to the callback too, and `join` restores the newline. For example, "a;b\r\nc\r\n"
    // becomes "a;b\r", "c\r" and "".
    QList<QByteArray> zeilen = inhalt.split('\n');
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        // The '\r' is cut off before the callback and put back after it, so the lambdas never see
        // it stuck to their last cell.
        const bool cr = zeilen[i].endsWith('\r');
        QByteArray zeile = aendern(i, cr ? zeilen[i].chopped(1) : zeilen[i]);
        zeilen[i] = cr ? zeile + '\r' : zeile;
    }
    return zeilen.join('\n');
}

// Cell `spalte` (from 0) of every line that has it removed, or a cell put
// before it.
QByteArray mitSpalte(
    const QByteArray &inhalt, qsizetype spalte, const QByteArray &kopf, const QByteArray &wert)
{
    // Index 0 gets `kopf` and every other line gets `wert`, so the file's heading has to be its
    // first line. For example, spalte 4 turns "a;b;c;d;e" into "a;b;c;d;Kategorie;e".
    return jedeZeile(inhalt, [&](qsizetype i, QByteArray zeile) {
        QList<QByteArray> zellen = zeile.split(';');
        // A line with no more than `spalte` cells, such as the empty one after the last newline,
        // stays unchanged.
        if (zellen.size() <= spalte)
            return zeile;
        zellen.insert(spalte, i == 0 ? kopf : wert);
        return zellen.join(';');
    });
}

QByteArray ohneSpalte(const QByteArray &inhalt, qsizetype spalte)
{
    return jedeZeile(inhalt, [&](qsizetype, QByteArray zeile) {
        // The split on ';' ignores quotes, so this only suits fixtures whose cells hold no ";".
        QList<QByteArray> zellen = zeile.split(';');
        if (zellen.size() > spalte)
            zellen.removeAt(spalte);
        return zellen.join(';');
    });
}

// The same file with "," between its cells, a cell holding one quoted.
QByteArray mitKomma(const QByteArray &inhalt)
{
    // A cell with a decimal comma such as "12,34" becomes "\"12,34\"", so that the new separator
    // does not split it.
    return jedeZeile(inhalt, [](qsizetype, QByteArray zeile) {
        QList<QByteArray> zellen = zeile.split(';');
        for (QByteArray &zelle : zellen)
            if (zelle.contains(','))
                zelle = '"' + zelle + '"';
        return zellen.join(',');
    });
}

struct Zeilenergebnis
{
    QString datum;
    // `Auslassung::Keine` marks a booked line. Any other value says why the line was left out.
    Auslassung auslassung;
    QString umsatz; // "27.02.2025 -64,00 Stadtwerke": date, signed amount, payee
};

// The evaluation of a fixture under a built-in layout, line by line.
QList<Zeilenergebnis> auswertung(const QString &datei, const QString &name)
{
    // An unknown layout name gives an empty list, which fails the caller's comparison instead of
    // dereferencing null.
    const Bankformat *format = findeBankformat(eingebaute(), name);
    if (!format)
        return {};
    Laufeingabe eingabe;
    // `wendeAn` puts the layout into the form first, because the form's encoding and the layout's
    // separator are what load the file.
    wendeAn(*format, eingabe.formular);
    const Ergebnis<Kontoauszug> auszug
        = ladeKontoauszugAusDatei(fixture(datei), eingabe.formular.encoding, format->trennzeichen());
    if (!auszug.ok())
        return {};
    // `auszug` is a local variable that is used before it goes out of scope at the end of this
    // function.
    eingabe.auszug = &auszug.wert();
    // The account name is the test's own. A booking whose `von_konto` equals it is money going
    // out.
    eingabe.konto = u"Giro"_s;
    QList<Zeilenergebnis> ergebnis;
    const bool passt = auswerten(eingabe, [&](const Zeilenauswertung &z) {
        QString betrag = z.buchung.betrag;
        // The amount comes as a digit string without a decimal mark, so a comma goes in before the
        // last two digits: "6400" becomes "64,00" and "235000" becomes "2350,00". `std::max` keeps
        // the position at 0 for shorter strings.
        betrag.insert(std::max<qsizetype>(betrag.size() - 2, 0), u',');
        if (z.buchung.von_konto == eingabe.konto)
            betrag.prepend(u'-');
        ergebnis << Zeilenergebnis { z.buchung.datum, z.auslassung,
            z.buchung.datum + u' ' + betrag + u' ' + z.buchung.klient };
        return true;
    }).ok();
    // A failed evaluation gives an empty list, just like a missing layout or an unreadable file.
    return passt ? ergebnis : QList<Zeilenergebnis> {};
}

} // namespace

// Covers recognition and reading under recognised layouts. The layout file format itself is tested
// in `tst_bankformat`.
class TstBankformaterkennung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zellart_data();
    void zellart();
    void erkennung_data();
    void erkennung();
    void gebucht_data();
    void gebucht();
    void aenderungen_data();
    void aenderungen();
    void eigenesGewinnt();
    void zweiFormen();
    void keine();
    void nahBeiMehrAlsDerHaelfte_data();
    void nahBeiMehrAlsDerHaelfte();
    void nurDerAnfang();
    void erkennungAusDatei_data();
    void erkennungAusDatei();
    void zeichensatzDerDatei();
    void ukDatumTagZuerst();
    void sparkasseVorgemerkt();
};

// Surrounding blanks do not count. A date may carry a time, but a time alone or a timestamp with
// fractions of a second is text.
void TstBankformaterkennung::zellart_data()
{
    QTest::addColumn<QString>("zelle");
    QTest::addColumn<Zellart>("art");

    QTest::newRow("leer") << u"  "_s << Zellart::Leer;
    QTest::newRow("Datum deutsch") << u"21.05.2013 "_s << Zellart::Datum;
    QTest::newRow("Datum zweistellig") << u"25.08.23"_s << Zellart::Datum;
    QTest::newRow("Datum ISO") << u"2024-02-20"_s << Zellart::Datum;
    QTest::newRow("Datum mit Uhrzeit") << u"2018-03-30T17:47:21"_s << Zellart::Datum;
    QTest::newRow("Datum mit /, Tag zuerst") << u"15/01/2024"_s << Zellart::Datum;
    QTest::newRow("Datum mit /, Monat zuerst") << u"1/29/2026"_s << Zellart::Datum;
    QTest::newRow("Uhrzeit allein") << u"09:12:00"_s << Zellart::Text;
    QTest::newRow("Zeitstempel") << u"2013-07-03-08.21.36.47192"_s << Zellart::Text;
    QTest::newRow("Zeitstempel mit Millisekunden") << u"28.06.2013 00:00:30:989"_s << Zellart::Text;
    QTest::newRow("Betrag deutsch") << u"-1.234,56"_s << Zellart::Betrag;
    QTest::newRow("Betrag mit geschütztem Blank und €") << u"2,49\u00a0€"_s << Zellart::Betrag;
    QTest::newRow("Betrag mit Tausender-Apostroph") << u"11'373.94"_s << Zellart::Betrag;
    QTest::newRow("Betrag mit Plus") << u"+1,23"_s << Zellart::Betrag;
    QTest::newRow("Betrag mit Minus dahinter") << u"9,90-"_s << Zellart::Betrag;
    // A sign is enough to make a whole number an amount. Without one, as in the next row, digits
    // alone are a `Zahl`.
    QTest::newRow("ganze Zahl mit Vorzeichen") << u"-330"_s << Zellart::Betrag;
    QTest::newRow("eine Nachkommastelle") << u"-10,7"_s << Zellart::Betrag;
    QTest::newRow("Ziffern allein") << u"1111222233330000"_s << Zellart::Zahl;
    // Five digits after the point do not make an amount.
    QTest::newRow("Wechselkurs") << u"1.18483"_s << Zellart::Text;
    QTest::newRow("Text mit Ziffern") << u"Weissstrasse 19"_s << Zellart::Text;
    QTest::newRow("IBAN") << u"DE44500105170000000001"_s << Zellart::Text;
}

void TstBankformaterkennung::zellart()
{
    QFETCH(QString, zelle);
    QFETCH(Zellart, art);
    // The `::` is needed to reach the free function, because the test slot has the same name.
    QCOMPARE(::zellart(zelle), art);
}

// `Passung::Genau` is expected where the heading matches. `Form` is expected where only the kinds
// of the cells match, as for easybank, whose file has no heading (see `erkennungAusDatei_data`).
void TstBankformaterkennung::erkennung_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Passung>("passung");

    // clang-format off
    QTest::newRow("DKB Girokonto seit 2023") << u"dkb-giro-seit-2023.csv"_s << u"DKB Girokonto (seit 2023)"_s << Passung::Genau;
    QTest::newRow("DKB Girokonto bis 2023") << u"dkb-giro-bis-2023.csv"_s << u"DKB Girokonto (bis 2023)"_s << Passung::Genau;
    QTest::newRow("DKB VISA seit 2023") << u"dkb-visa-seit-2023.csv"_s << u"DKB VISA (seit 2023)"_s << Passung::Genau;
    QTest::newRow("DKB VISA 2018") << u"dkb-visa-2018.csv"_s << u"DKB VISA (2018)"_s << Passung::Genau;
    QTest::newRow("DKB VISA 2013") << u"dkb-visa-2013.csv"_s << u"DKB VISA (2013)"_s << Passung::Genau;
    QTest::newRow("ING") << u"ing.csv"_s << u"ING"_s << Passung::Genau;
    QTest::newRow("Sparkasse") << u"sparkasse-csv-camt.csv"_s << u"Sparkasse (CSV-CAMT)"_s << Passung::Genau;
    QTest::newRow("Sparkasse MT940") << u"sparkasse-csv-mt940.csv"_s << u"Sparkasse (CSV-MT940)"_s << Passung::Genau;
    QTest::newRow("comdirect") << u"comdirect.csv"_s << u"comdirect"_s << Passung::Genau;
    QTest::newRow("Commerzbank") << u"commerzbank.csv"_s << u"Commerzbank"_s << Passung::Genau;
    QTest::newRow("VR") << u"vr.csv"_s << u"Volksbank Raiffeisenbank (VR)"_s << Passung::Genau;
    QTest::newRow("N26") << u"n26.csv"_s << u"N26"_s << Passung::Genau;
    QTest::newRow("C24") << u"c24.csv"_s << u"C24"_s << Passung::Genau;
    QTest::newRow("GLS") << u"gls.csv"_s << u"GLS Bank"_s << Passung::Genau;
    QTest::newRow("LBB Amazon VISA") << u"lbb-amazon-visa.csv"_s << u"LBB Amazon VISA"_s << Passung::Form;
    QTest::newRow("Miles & More") << u"miles-and-more.csv"_s << u"Miles & More (englisch)"_s << Passung::Genau;
    QTest::newRow("UBS seit 2023") << u"ubs-seit-2023.csv"_s << u"UBS (seit 2023)"_s << Passung::Genau;
    QTest::newRow("UBS französisch") << u"ubs-franzoesisch.csv"_s << u"UBS (französisch)"_s << Passung::Genau;
    QTest::newRow("easybank") << u"easybank.csv"_s << u"easybank"_s << Passung::Form;
    QTest::newRow("Raiffeisen") << u"raiffeisen-at.csv"_s << u"Raiffeisen (Österreich)"_s << Passung::Form;
    QTest::newRow("Livebank") << u"livebank-at.csv"_s << u"Livebank (Österreich)"_s << Passung::Genau;
    QTest::newRow("Lloyds") << u"lloyds-uk.csv"_s << u"Lloyds und Bank of Scotland (UK)"_s << Passung::Genau;
    QTest::newRow("camt-Tabelle") << u"camt.tsv"_s << u"camt (ISO 20022)"_s << Passung::Genau;
    QTest::newRow("ING ohne Saldospalte") << u"ing-ohne-saldospalte.csv"_s << u"ING (ohne Saldospalte)"_s << Passung::Genau;
    QTest::newRow("PayPal") << u"paypal.csv"_s << u"PayPal (Aktivitätsbericht)"_s << Passung::Genau;
    QTest::newRow("Targobank") << u"targobank.csv"_s << u"Targobank"_s << Passung::Form;
    QTest::newRow("Sparda Kontoumsätze") << u"sparda-kontoumsaetze.csv"_s << u"Sparda-Bank (Kontoumsätze)"_s << Passung::Genau;
    QTest::newRow("Revolut") << u"revolut.csv"_s << u"Revolut"_s << Passung::Genau;
    QTest::newRow("PostFinance") << u"postfinance.csv"_s << u"PostFinance (E-Finance)"_s << Passung::Genau;
    QTest::newRow("N26 ältere Exporte") << u"n26-alt-deutsch.csv"_s << u"N26 (ältere Exporte, deutsch)"_s << Passung::Genau;
    QTest::newRow("Commerzbank ältere Exporte") << u"commerzbank-alt.csv"_s << u"Commerzbank (ältere Exporte)"_s << Passung::Genau;
    QTest::newRow("bunq niederländisch") << u"bunq-niederlaendisch.csv"_s << u"bunq (niederländisch)"_s << Passung::Genau;
    QTest::newRow("bunq englisch") << u"bunq-englisch.csv"_s << u"bunq (englisch)"_s << Passung::Genau;
    QTest::newRow("KBC") << u"kbc.csv"_s << u"KBC (Belgien)"_s << Passung::Genau;
    QTest::newRow("Sparkasse Kreditkarte") << u"sparkasse-kreditkarte.csv"_s << u"Sparkasse (Kreditkarte)"_s << Passung::Genau;
    QTest::newRow("Rabobank") << u"rabobank.csv"_s << u"Rabobank (Niederlande)"_s << Passung::Genau;
    QTest::newRow("Monzo") << u"monzo.csv"_s << u"Monzo (UK)"_s << Passung::Genau;
    QTest::newRow("KBC Kreditkarte") << u"kbc-kreditkarte.csv"_s << u"KBC Kreditkarte (Belgien)"_s << Passung::Genau;
    QTest::newRow("Fintro") << u"fintro.csv"_s << u"Fintro (Belgien)"_s << Passung::Genau;
    QTest::newRow("ZKB englisch") << u"zkb-englisch.csv"_s << u"ZKB (englisch)"_s << Passung::Genau;
    QTest::newRow("neon") << u"neon.csv"_s << u"neon (Schweiz)"_s << Passung::Genau;
    QTest::newRow("Deutsche Bank Kreditkarte") << u"deutsche-bank-kreditkarte.csv"_s << u"Deutsche Bank Kreditkarte"_s << Passung::Genau;
    QTest::newRow("Boursorama") << u"boursorama.csv"_s << u"Boursorama Banque (Frankreich)"_s << Passung::Genau;
    QTest::newRow("SEB") << u"seb.csv"_s << u"SEB (Schweden)"_s << Passung::Genau;
    QTest::newRow("ING-DiBa Österreich") << u"ing-diba-at.csv"_s << u"ING-DiBa (Österreich)"_s << Passung::Genau;
    QTest::newRow("Oberbank") << u"oberbank.csv"_s << u"Oberbank (Österreich)"_s << Passung::Genau;
    // clang-format on
}

// `eindeutig` is required, and on failure `erkennungsText` shows what was found. `format` is an
// index into the list given to `erkenne`, here the built-in one.
void TstBankformaterkennung::erkennung()
{
    QFETCH(QString, datei);
    QFETCH(QString, name);
    QFETCH(Passung, passung);
    const Ergebnis<Dateiprobe> probe = liesDateiprobe(fixture(datei));
    QVERIFY(probe.ok());
    const Erkennung e = erkenne(probe.wert(), eingebaute());
    QVERIFY2(e.eindeutig(), qPrintable(erkennungsText(e, eingebaute())));
    QCOMPARE(eingebaute()[e.treffer.front().format].name, name);
    QCOMPARE(e.treffer.front().passung, passung);
}

// Each row lists the booked lines in the file's order, formatted as in `auswertung`: date, signed
// amount with two decimals, payee.
void TstBankformaterkennung::gebucht_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("umsaetze"); // every booked line

    // clang-format off
    QTest::newRow("ING ohne Saldospalte, Saldo im Vorspann")
        << u"ing-ohne-saldospalte.csv"_s << u"ING (ohne Saldospalte)"_s
        << QStringList { u"27.02.2025 -64,00 Stadtwerke Musterstadt"_s, u"14.02.2025 2350,00 Arbeitgeber GmbH"_s };
    // The hold moves the balance and its release moves it back: both are bookings.
    QTest::newRow("PayPal, Netto nach Gebühr")
        << u"paypal.csv"_s << u"PayPal (Aktivitätsbericht)"_s
        << QStringList { u"03.02.2025 50,00 Erika Muster"_s, u"05.02.2025 -12,90 PayPal"_s,
               u"05.02.2025 -12,90 Buchladen am Markt"_s, u"05.02.2025 12,90 PayPal"_s,
               u"09.02.2025 984,30 Flohmarkt Verkauf"_s };
    QTest::newRow("Targobank, Soll- und Habenspalte")
        << u"targobank.csv"_s << u"Targobank"_s
        << QStringList { u"03.02.2025 -64,00 Lastschrift   STADTWERKE MUSTERSTADT   DE11000000000000000001   Abschlag Februar   KD 4711"_s,
               u"04.02.2025 -4,35 Kartenzahlung   BÄCKEREI KORN   MUSTERSTADT 12345678   Kartennummer: 400000XXXXXX001X"_s,
               u"10.02.2025 2350,00 Gutschrift   ARBEITGEBER GMBH   Lohn"_s };
    // The preamble's balance line has a date and an amount, but lies before the table.
    QTest::newRow("Sparda, Saldo mit Datum im Vorspann")
        << u"sparda-kontoumsaetze.csv"_s << u"Sparda-Bank (Kontoumsätze)"_s
        << QStringList { u"04.02.2025 -4,35 BÄCKEREI KORN03.02.2025 07.12.40 EUR 4,35 GIROCARD"_s,
               u"25.02.2025 2350,00 Arbeitgeber GmbHSEPA-LOHN"_s };
    // Booked on the day it completed, not the day it started; a pending line is left out.
    QTest::newRow("Revolut, vorgemerkt ausgelassen")
        << u"revolut.csv"_s << u"Revolut"_s
        << QStringList { u"01.02.2025 200,00 Top-Up by *1234"_s, u"02.02.2025 -23,50 Pizzeria Roma, Berlin"_s };
    QTest::newRow("PostFinance, Gutschrift- und Lastschriftspalte, ISO-Datum")
        << u"postfinance.csv"_s << u"PostFinance (E-Finance)"_s
        << QStringList { u"27.02.2025 -6,40 KAUF"_s,
               u"25.02.2025 1250,00 GUTSCHRIFT VON FREMDBANK AUFTRAGGEBER: MUSTER AG BAHNHOFSTRASSE 1 8001 ZÜRICH MITTEILUNGEN: LOHN FEBRUAR"_s };
    // The amount in euros, not the one in the card's foreign currency.
    QTest::newRow("N26 ältere Exporte, Fremdwährung")
        << u"n26-alt-deutsch.csv"_s << u"N26 (ältere Exporte, deutsch)"_s
        << QStringList { u"02.10.2017 -12,90 Buchladen am Markt"_s, u"05.10.2017 450,00 Erika Muster"_s,
               u"09.10.2017 -23,17 LONDON BOOK SHOP"_s };
    QTest::newRow("Commerzbank ältere Exporte")
        << u"commerzbank-alt.csv"_s << u"Commerzbank (ältere Exporte)"_s
        << QStringList { u"02.03.2018 -4,35 "_s, u"28.02.2018 2350,00 "_s };
    // The row name marks the bunq file's amounts as using a point for thousands, yet they must
    // come out as plain "1250,00".
    QTest::newRow("bunq niederländisch, Tausenderpunkt")
        << u"bunq-niederlaendisch.csv"_s << u"bunq (niederländisch)"_s
        << QStringList { u"02.03.2018 -4,35 Bakkerij Korn"_s, u"09.03.2018 1250,00 E. MUSTER"_s };
    QTest::newRow("bunq englisch, Erstattung")
        << u"bunq-englisch.csv"_s << u"bunq (englisch)"_s
        << QStringList { u"04.02.2019 -9,99 MUSIC SERVICE"_s, u"05.02.2019 9,99 MUSIC SERVICE"_s };
    // Day first although no day is past the 12th; the bank pads its fields with blanks.
    QTest::newRow("KBC, Tag zuerst")
        << u"kbc.csv"_s << u"KBC (Belgien)"_s
        << QStringList { u"03.02.2025 -4,35 Bakkerij Korn"_s + QString(58, u' '),
               u"10.02.2025 1250,00 Werkgever NV"_s + QString(59, u' ') };
    // The voucher date, and the amount in euros after conversion.
    QTest::newRow("Sparkasse Kreditkarte, Belegdatum")
        << u"sparkasse-kreditkarte.csv"_s << u"Sparkasse (Kreditkarte)"_s
        << QStringList { u"03.02.2025 -27,38 LONDON BOOK SHOP GB"_s,
               u"10.02.2025 12,90 GUTSCHRIFT BUCHLADEN AM MARKT DE"_s };
    QTest::newRow("Rabobank, Vorzeichen und Saldo")
        << u"rabobank.csv"_s << u"Rabobank (Niederlande)"_s
        << QStringList { u"03.02.2025 -4,35 Bakkerij Korn"_s, u"25.02.2025 2350,00 Werkgever B.V."_s };
    QTest::newRow("Monzo, Zeitstempel und ganze Beträge")
        << u"monzo.csv"_s << u"Monzo (UK)"_s
        << QStringList { u"03.02.2018 -4,35 Corner Bakery"_s, u"05.02.2018 -20,00 Book Shop Paris"_s,
               u"09.02.2018 150,00 Erika Muster"_s };
    // The amount in euros, not the one in the currency spent.
    QTest::newRow("KBC Kreditkarte, Betrag in EUR")
        << u"kbc-kreditkarte.csv"_s << u"KBC Kreditkarte (Belgien)"_s
        << QStringList { u"03.02.2025 -23,98 LONDON BOOK SHOP"_s, u"10.02.2025 150,00 Betaling van zichtrekening"_s };
    // Execution date first, value date second, both day first.
    QTest::newRow("Fintro, Ausführungs- und Valutadatum")
        << u"fintro.csv"_s << u"Fintro (Belgien)"_s
        << QStringList { u"04.02.2025 -4,35 MET KAART 5555 04XX XXXX X100 1 BAKKERIJ KORN 03"_s,
               u"10.02.2025 1250,00 VAN BE00987654321098 WERKGEVER NV LOON JANUARI VALUTADATUM : 10"_s };
    QTest::newRow("ZKB englisch, Soll- und Habenspalte")
        << u"zkb-englisch.csv"_s << u"ZKB (englisch)"_s
        << QStringList { u"03.02.2025 -4,35 Debit TWINT: Bäckerei Korn"_s,
               u"25.02.2025 2350,00 Credit salary: Muster AG, Bahnhofstrasse 1, Zürich"_s };
    // The amount in francs, not the original one.
    QTest::newRow("neon, Fremdwährung")
        << u"neon.csv"_s << u"neon (Schweiz)"_s
        << QStringList { u"25.02.2025 2350,00 Muster AG"_s, u"03.02.2025 -23,98 London Book Shop"_s };
    // "- 23,98" with a blank after the sign; the closing "Saldo:" line carries an
    // amount but no date, and would be booked on the day before it.
    QTest::newRow("Deutsche Bank Kreditkarte, Saldo am Ende")
        << u"deutsche-bank-kreditkarte.csv"_s << u"Deutsche Bank Kreditkarte"_s
        << QStringList { u"03.02.2025 -23,98 LONDON BOOK SHOP LONDON"_s,
               u"10.02.2025 12,90 GUTSCHRIFT BUCHLADEN AM MARKT"_s };
    QTest::newRow("Boursorama, UTF-8 mit BOM")
        << u"boursorama.csv"_s << u"Boursorama Banque (Frankreich)"_s
        << QStringList { u"03.02.2025 -64,00 PRLV SEPA Électricité de France"_s,
               u"25.02.2025 2350,00 VIR SEPA MUSTER SARL"_s };
    // The table starts at its heading: the lines before it are the account's summary.
    QTest::newRow("SEB, Vorspann mit Saldo")
        << u"seb.csv"_s << u"SEB (Schweden)"_s
        << QStringList { u"25.02.2025 2350,00 LÖN MUSTER AB"_s, u"04.02.2025 -43,50 BAGERI KORN "_s };
    // Both columns always hold an amount, the one not meant "0,00".
    QTest::newRow("ING-DiBa Österreich, Soll und Haben mit 0,00")
        << u"ing-diba-at.csv"_s << u"ING-DiBa (Österreich)"_s
        << QStringList { u"31.12.2024 3,17 Habenzinsen"_s, u"27.01.2025 -1500,00 Auszahlung - Erika Muster"_s };
    // Payer and payee both named; the one the money goes to or comes from is either.
    QTest::newRow("Oberbank, Auftraggeber und Empfänger")
        << u"oberbank.csv"_s << u"Oberbank (Österreich)"_s
        << QStringList { u"03.02.2025 -64,00 /Stadtwerke Linz"_s, u"25.02.2025 2350,00 Muster GmbH/Erika Muster"_s };
    // clang-format on
}

// Lines that were left out are dropped, so pending or information-only lines never appear here. An
// empty list from `auswertung` fails the comparison.
void TstBankformaterkennung::gebucht()
{
    QFETCH(QString, datei);
    QFETCH(QString, name);
    QFETCH(QStringList, umsaetze);
    QStringList gebucht;
    for (const Zeilenergebnis &zeile : auswertung(datei, name))
        if (zeile.auslassung == Auslassung::Keine)
            gebucht << zeile.umsatz;
    QCOMPARE(gebucht, umsaetze);
}

// Each row changes a fixture so that it is near a layout without fitting it. The last three
// columns describe the adjusted layout: its separator, and its 1-based value-date and amount
// columns. With vr.csv, inserting at index 4 adds column 5 and moves value date 6 to 7 and amount
// 12 to 13. Removing index 5, the value date itself, empties it and moves the amount to 11.
void TstBankformaterkennung::aenderungen_data()
{
    QTest::addColumn<QString>("name"); // the layout the file was
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QStringList>("aenderungen");
    QTest::addColumn<QString>("trennzeichen"); // of what still fits
    QTest::addColumn<QString>("valuta");
    QTest::addColumn<QString>("betrag");

    const QString vr = u"Volksbank Raiffeisenbank (VR)"_s;
    const QByteArray vrDatei = lies(u"vr.csv"_s);
    QTest::newRow("Spalte hinzugefügt")
        << vr << mitSpalte(vrDatei, 4, "Kategorie", "Gesundheit")
        << QStringList { u"Spalte „Kategorie“ (Spalte 5) ist neu."_s } << u";"_s << u"7"_s << u"13"_s;
    // Index 13 is a column the layout does not map, so the mapped columns stay at 6 and 12.
    QTest::newRow("Spalte entfernt, die das Format nicht nutzt")
        << vr << ohneSpalte(vrDatei, 13) << QStringList { u"Spalte „Saldo nach Buchung“ fehlt."_s } << u";"_s
        << u"6"_s << u"12"_s;
    QTest::newRow("Spalte entfernt, die das Format nutzt")
        << vr << ohneSpalte(vrDatei, 5) << QStringList { u"Spalte „Valutadatum“ fehlt."_s } << u";"_s << u""_s
        << u"11"_s;
    QTest::newRow("Überschrift umbenannt")
        << vr << QByteArray(vrDatei).replace(";Betrag;", ";Betrag (EUR);")
        << QStringList { u"Spalte 12 heißt jetzt „Betrag (EUR)“ statt „Betrag“."_s } << u";"_s << u"6"_s
        << u"12"_s;
    QTest::newRow("Trennzeichen gewechselt")
        << vr << mitKomma(vrDatei) << QStringList { u"Das Trennzeichen ist „,“ statt „;“."_s } << u","_s
        << u"6"_s << u"12"_s;
    QTest::newRow("Vorspann eine Zeile länger")
        << u"DKB Girokonto (bis 2023)"_s
        << QByteArray(lies(u"dkb-giro-bis-2023.csv"_s))
               .replace("\n\"Von:\"", "\n\"Art:\";\"alle\";\n\"Von:\"")
        << QStringList { u"Die Kopfzeile steht in Zeile 10 statt in Zeile 9."_s } << u";"_s << u"2"_s
        << u"8"_s;
    QTest::newRow("Zeile des Vorspanns fehlt")
        << u"ING"_s << QByteArray(lies(u"ing.csv"_s)).replace("Umsatzanzeige;", "Kontoumsätze;")
        << QStringList { u"Vor der Kopfzeile fehlt die Zeile „Umsatzanzeige“."_s } << u";"_s << u"2"_s
        << u"8"_s;
}

// The changed file must give exactly one `Aehnlich` hit that lists its changes. Its adjusted
// layout must then recognise the same file on its own.
void TstBankformaterkennung::aenderungen()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, inhalt);
    QFETCH(QStringList, aenderungen);
    QFETCH(QString, trennzeichen);
    QFETCH(QString, valuta);
    QFETCH(QString, betrag);

    // `true` marks the bytes as the whole file, so the last line is kept even without a newline
    // (see `nurDerAnfang`).
    const Erkennung e = erkenne(dateiprobe(inhalt, true), eingebaute());
    // Never applied as it stands: the file is only near the layout.
    QVERIFY(!e.eindeutig());
    QCOMPARE(e.treffer.size(), 1);
    const Erkennungstreffer &t = e.treffer.front();
    QCOMPARE(eingebaute()[t.format].name, name);
    QCOMPARE(t.passung, Passung::Aehnlich);
    QCOMPARE(t.aenderungen, aenderungen);
    // The message joins the changes with single blanks after the layout's name.
    QCOMPARE(erkennungsText(e, eingebaute()),
        u"Die Datei sieht aus wie das Bankformat „"_s + name + u"“, aber: "_s + aenderungen.join(u' '));

    // What still fits reads the changed file right.
    QCOMPARE(t.angepasst.trennzeichen(), trennzeichen);
    QCOMPARE(t.angepasst.formular.text(Textfeld::ed_valuta), valuta);
    QCOMPARE(t.angepasst.formular.text(Textfeld::ed_betrag), betrag);
    QCOMPARE(erkenne(dateiprobe(inhalt, true), { t.angepasst }).eindeutig(), true);
}

// A copy of the built-in ING layout with a changed category field, marked as the user's own and
// placed first. Both fit the file alike, yet the result is still unique and names the user's copy.
void TstBankformaterkennung::eigenesGewinnt()
{
    Bankformat eigenes = *findeBankformat(eingebaute(), u"ING"_s);
    eigenes.name = u"Meine ING"_s;
    eigenes.eigenes = true;
    eigenes.formular.text(Textfeld::ed_kategorie) = u"4"_s;
    const QList<Bankformat> formate = QList<Bankformat> { eigenes } + eingebaute();
    const Erkennung e = erkenne(liesDateiprobe(fixture(u"ing.csv"_s)).wert(), formate);
    QVERIFY(e.eindeutig());
    QCOMPARE(formate[e.treffer.front().format].name, u"Meine ING"_s);
}

// The user's shape differs from easybank's "Text,Text,Datum,Datum,Betrag,Text" only in its last
// cell, `Beliebig`, so both fit the easybank file.
void TstBankformaterkennung::zweiFormen()
{
    // Another layout of the same shape, but not the same recognition: the user picks.
    Bankformat eigenes;
    eigenes.name = u"Sparbuch ohne Kopfzeile"_s;
    eigenes.eigenes = true;
    eigenes.erkennung.form = { Zellart::Text, Zellart::Text, Zellart::Datum, Zellart::Datum, Zellart::Betrag,
        Zellart::Beliebig };
    QList<Bankformat> formate = QList<Bankformat> { eigenes } + eingebaute();
    const Dateiprobe probe = liesDateiprobe(fixture(u"easybank.csv"_s)).wert();
    Erkennung e = erkenne(probe, formate);
    QCOMPARE(e.treffer.size(), 2);
    QVERIFY(!e.eindeutig());
    QCOMPARE(erkennungsText(e, formate),
        u"Die Datei passt der Form nach zu den Bankformaten „Sparbuch ohne Kopfzeile“ und „easybank“."_s);

    // With the same shape as the built-in one, only the user's own is named.
    formate.front().erkennung = findeBankformat(eingebaute(), u"easybank"_s)->erkennung;
    e = erkenne(probe, formate);
    QVERIFY(e.eindeutig());
    QCOMPARE(formate[e.treffer.front().format].name, u"Sparbuch ohne Kopfzeile"_s);
}

// A file with plain headings and two rows must match none of the built-in layouts.
void TstBankformaterkennung::keine()
{
    const Erkennung e = erkenne(
        dateiprobe("Datum;Betrag;Text\n01.02.2020;5,00;Brot\n02.02.2020;-3,00;Milch\n", true), eingebaute());
    QVERIFY(e.keine());
    QCOMPARE(erkennungsText(e, eingebaute()), u"Die Datei passt zu keinem bekannten Bankformat."_s);
}

void TstBankformaterkennung::nahBeiMehrAlsDerHaelfte_data()
{
    QTest::addColumn<QByteArray>("kopfzeile");
    QTest::addColumn<bool>("nah");

    // The layout has four headings. Three shared headings out of four columns on each side are
    // more than half.
    QTest::newRow("drei von vier") << QByteArray("Datum;Betrag;Empfänger;Notiz") << true;
    QTest::newRow("zwei von vier") << QByteArray("Datum;Betrag;Konto;Notiz") << false;
    // All of the layout's columns, but as many of the file's besides.
    QTest::newRow("vier von acht") << QByteArray("Datum;Betrag;Empfänger;Zweck;Konto;Notiz;Saldo;Kategorie")
                                   << false;
}

// A file counts as near a layout only when most of the columns of both are
// the same; otherwise it is unknown and read by what it holds.
void TstBankformaterkennung::nahBeiMehrAlsDerHaelfte()
{
    QFETCH(QByteArray, kopfzeile);
    QFETCH(bool, nah);
    Bankformat format;
    format.name = u"Vier Spalten"_s;
    format.formular.text(Textfeld::ed_separator) = u";"_s;
    format.erkennung.kopfzeile = QStringList { u"Datum"_s, u"Betrag"_s, u"Empfänger"_s, u"Zweck"_s };
    // Every row uses the same eight-cell data line, so only the heading decides.
    const Erkennung e
        = erkenne(dateiprobe(QByteArray(kopfzeile + "\n01.02.2020;5,00;a;b;c;d;e;f\n"), true), { format });
    // Any hit, including one of `Passung::Aehnlich`, counts as near. Only `keine()` means that the
    // file is unknown.
    QCOMPARE(!e.keine(), nah);
}

void TstBankformaterkennung::nurDerAnfang()
{
    // The start of a larger file: a line cut at the end is not looked at.
    const QByteArray anfang = "Kopf;Zeile\r\neins;1\r\nzwei;2\r\ndre";
    // With `false`, the unfinished "dre" after the last line end is dropped. With `true`, as on
    // the next line, it counts as a fourth line.
    const Dateiprobe probe = dateiprobe(anfang, false);
    QCOMPARE(probe.zeilen, (QStringList { u"Kopf;Zeile"_s, u"eins;1"_s, u"zwei;2"_s }));
    QCOMPARE(dateiprobe(anfang, true).zeilen.size(), 4);

    QTemporaryDir ordner;
    QFile gross(ordner.filePath(u"gross.csv"_s));
    QVERIFY(gross.open(QIODevice::WriteOnly));
    const QByteArray zeile = "01.01.2020;12,34;Ein Verwendungszweck mit ein paar Wörtern\n";
    for (int i = 0; i < 10000; ++i)
        gross.write(zeile);
    gross.close();
    // The file is read only up to `probengroesse` bytes, and only whole lines are kept, so the
    // count is that size divided by the line's byte length. The "ö" counts as two bytes.
    const Dateiprobe grosseProbe = liesDateiprobe(gross.fileName()).wert();
    QCOMPARE(grosseProbe.zeilen.size(), probengroesse / zeile.size());
    QCOMPARE(grosseProbe.zeilen.constLast(), QString::fromUtf8(zeile.chopped(1)));
    // The line's multi-byte "ö" is valid UTF-8, and the sample reports that encoding.
    QCOMPARE(grosseProbe.encoding, int(Zeichensatz::UTF8));
}

void TstBankformaterkennung::erkennungAusDatei_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("trennzeichen");
    QTest::addColumn<QString>("kopfzeile"); // cells joined by "|"
    QTest::addColumn<qint64>("nummer");
    QTest::addColumn<QString>("form");

    QTest::newRow("mit Vorspann")
        << u"dkb-visa-2018.csv"_s << u";"_s
        << u"Umsatz abgerechnet und nicht im Saldo enthalten|Wertstellung|Belegdatum|"
           u"Beschreibung|Betrag (EUR)|Ursprünglicher Betrag"_s
        << qint64(7) << QString();
    // Without a heading, the number is 0 and the form lists the kinds of the six cells.
    QTest::newRow("ohne Kopfzeile") << u"easybank.csv"_s << u";"_s << QString() << qint64(0)
                                    << u"Text,Text,Datum,Datum,Betrag,Text"_s;
}

void TstBankformaterkennung::erkennungAusDatei()
{
    QFETCH(QString, datei);
    QFETCH(QString, trennzeichen);
    QFETCH(QString, kopfzeile);
    QFETCH(qint64, nummer);
    QFETCH(QString, form);

    const Dateiprobe probe = liesDateiprobe(fixture(datei)).wert();
    Bankformat eigenes;
    eigenes.name = u"Eigenes"_s;
    // The `::` is needed to reach the free function past the slot of the same name.
    eigenes.erkennung = ::erkennungAusDatei(probe, trennzeichen);
    QCOMPARE(eigenes.erkennung.kopfzeile.join(u'|'), kopfzeile);
    QCOMPARE(eigenes.erkennung.kopfzeilennummer, nummer);
    QStringList arten;
    for (const Zellart art : eigenes.erkennung.form)
        arten << zellartName(art);
    QCOMPARE(arten.join(u','), form);
    // Saved and read back, it knows the file again.
    const Bankformat gelesen = leseBankformat(bankformatText(eigenes), u"x"_s).wert();
    QVERIFY(erkenne(probe, { gelesen }).eindeutig());
}

void TstBankformaterkennung::zeichensatzDerDatei()
{
    // `fuerDatei` gives a copy of the layout with its encoding adjusted to the sample.
    const Bankformat *comdirect = findeBankformat(eingebaute(), u"comdirect"_s);
    QCOMPARE(comdirect->formular.encoding, int(Zeichensatz::WindowsANSI));
    // The bank's own export: single bytes, as the layout says.
    QCOMPARE(fuerDatei(*comdirect, liesDateiprobe(fixture(u"comdirect.csv"_s)).wert()).formular.encoding,
        int(Zeichensatz::WindowsANSI));
    // The same file saved again as UTF-8: the bytes say so for sure.
    const QByteArray utf8 = QString::fromLatin1(lies(u"comdirect.csv"_s)).toUtf8();
    QCOMPARE(fuerDatei(*comdirect, dateiprobe(utf8, true)).formular.encoding, int(Zeichensatz::UTF8));
}

// Dates come out as day.month.year, so the second line read month first would have been
// "02.05.2024".
void TstBankformaterkennung::ukDatumTagZuerst()
{
    // Every day of the file is 12 or less: only the layout can say the order.
    const QList<Zeilenergebnis> zeilen
        = auswertung(u"lloyds-uk.csv"_s, u"Lloyds und Bank of Scotland (UK)"_s);
    QCOMPARE(zeilen.size(), 3);
    QCOMPARE(zeilen[1].datum, u"05.02.2024"_s);
    QCOMPARE(zeilen[2].datum, u"03.01.2024"_s);
}

// Four evaluated lines. The second is left out as pending and the third and fourth are booked. The
// first is not checked.
void TstBankformaterkennung::sparkasseVorgemerkt()
{
    const QList<Zeilenergebnis> zeilen = auswertung(u"sparkasse-csv-camt.csv"_s, u"Sparkasse (CSV-CAMT)"_s);
    QCOMPARE(zeilen.size(), 4);
    QCOMPARE(zeilen[1].auslassung, Auslassung::Vorgemerkt);
    QCOMPARE(zeilen[2].auslassung, Auslassung::Keine);
    QCOMPARE(zeilen[2].datum, u"07.05.2019"_s);
    QCOMPARE(zeilen[3].auslassung, Auslassung::Keine);
}

// Runs the tests without a GUI application. The `.moc` include is needed because the `Q_OBJECT`
// class is declared in this source file.
QTEST_GUILESS_MAIN(TstBankformaterkennung)
#include "tst_bankformaterkennung.moc"
