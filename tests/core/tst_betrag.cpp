/*
 * Checks the amount helpers from booking/Betrag.h. istBetrag decides whether a statement field
 * holds exactly one money amount. Betrag_reinigen reduces a field to digits, marks and a sign.
 * hundertstel turns that cleaned text into a signed count of hundredths, as a string. Each
 * normalisieren row runs both steps in order, and the table's cleaned column is the input to the
 * second step. The last test gives both functions an output buffer that already holds text and
 * requires each of them to replace all of it.
 */
#include "booking/Betrag.h"

#include <QTest>

// Each _data slot fills a table, and QTest runs the slot of the same name once for each of its
// rows.
class TstBetrag : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void istBetrag_data();
    void istBetrag();
    void normalisieren_data();
    void normalisieren();
    void pufferWirdGanzErsetzt();
};

// The first block of rows lists fields that must count as an amount; the second lists texts from
// the same column that must not.
void TstBetrag::istBetrag_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<bool>("betrag");

    // The non-breaking space is built on its own so that these rows hold it and not a plain blank
    // that looks the same.
    const QString nbsp = QStringLiteral("\u00A0");
    // clang-format off
    // As the banks write them.
    QTest::newRow("Komma, Euro") << "-123,45 €" << true;
    QTest::newRow("NBSP vor dem Euro") << QString("2,49" + nbsp + "€") << true;
    QTest::newRow("Tausender, NBSP, Euro") << QString("100.000,00" + nbsp + "€") << true;
    QTest::newRow("Tausender, Blank, Euro") << "-1.234,56 €" << true;
    // Apostrophes group thousands here, in both the ASCII and the typographic form, with a dot as
    // the decimal mark.
    QTest::newRow("Schweizer Tausender") << "11'373.94" << true;
    QTest::newRow("typografischer Apostroph") << "1’234.50" << true;
    QTest::newRow("Plus") << "+1,23" << true;
    QTest::newRow("Tausender negativ") << "-1.001,00" << true;
    QTest::newRow("eine Nachkommastelle") << "-10,7" << true;
    QTest::newRow("englisch") << "1,234.56" << true;
    QTest::newRow("Punkt") << "-0.16" << true;
    QTest::newRow("ganze Zahl") << "-330" << true;
    QTest::newRow("Null") << "0" << true;
    QTest::newRow("Tausender und Plus") << "+1.234,56" << true;
    QTest::newRow("Blanks gruppieren") << "+ 1 234,56 €" << true;
    // A minus after the number, with or without a blank before it, is still one sign.
    QTest::newRow("Minus hinten") << "12,50-" << true;
    QTest::newRow("Minus hinten mit Blank") << "1.080 -" << true;
    QTest::newRow("Komma am Ende") << "12," << true;
    QTest::newRow("ohne Ziffer vor dem Komma") << "-,50" << true;
    QTest::newRow("Code vorn") << "EUR 12,50" << true;
    QTest::newRow("Code hinten, klein") << "12.50 eur" << true;
    QTest::newRow("Franken") << "CHF 1'234.50" << true;
    QTest::newRow("Fr.") << "Fr. 12.50" << true;
    QTest::newRow("Dollar vorn, Minus davor") << "-$5.00" << true;
    QTest::newRow("Pfund") << "£8.99" << true;
    QTest::newRow("GBP") << "8.99 GBP" << true;
    QTest::newRow("USD") << "USD -10" << true;
    QTest::newRow("Blanks außen") << "  -5,00 " << true;
    // Builds "-1,50" with a NUL after every character, as a two-byte text read as single bytes
    // looks; the NULs must not stop it from counting as an amount.
    QString zweiByte;
    for (QChar c : QStringLiteral("-1,50"))
        zweiByte += QString(c) + QChar(0);
    QTest::newRow("NUL zwischen den Zeichen") << zweiByte << true;

    // Text in the amount column.
    QTest::newRow("leer") << "" << false;
    QTest::newRow("nur Blanks") << "   " << false;
    QTest::newRow("Straße mit Nummer") << "Weissstrasse 19" << false;
    QTest::newRow("Verwendungszweck") << "40-059254925/HDI Leben/Unser Schreiben vom 26.11.2025" << false;
    // A sign and a number followed by other words is rejected, so the text around a number matters
    // and not only the number.
    QTest::newRow("Punkte der Karte") << "+ 15.0 AMAZON.DE PUNKTE" << false;
    QTest::newRow("Datum") << "01.12.2025" << false;
    QTest::newRow("ISO-Datum") << "2025-01-01" << false;
    QTest::newRow("US-Datum") << "1/29/2026" << false;
    QTest::newRow("Uhrzeit") << "00:10:21" << false;
    QTest::newRow("IBAN") << "DE89370400440532013000" << false;
    QTest::newRow("Transaktionsnummer") << "4825794DP1572581020" << false;
    // Blank-separated groups whose last group has four digits are not a grouped amount.
    QTest::newRow("Kundennummer in Gruppen") << "225 173 7345" << false;
    QTest::newRow("Status") << "Gebucht" << false;
    // Each of these rows holds one part too many: a second number, a second sign, signs at both
    // ends, or a second currency.
    QTest::newRow("zwei Zahlen") << "12,50 13,00" << false;
    QTest::newRow("zwei Vorzeichen") << "--5" << false;
    QTest::newRow("Vorzeichen vorn und hinten") << "-12,50-" << false;
    QTest::newRow("zwei Währungen") << "€12 EUR" << false;
    QTest::newRow("nur Minus") << "-" << false;
    QTest::newRow("Minus und Komma") << "- ," << false;
    // Rules for grouping marks: repeated groups need three digits each, the two kinds of mark may
    // not alternate, and the decimal mark may not be the same character as the grouping mark.
    QTest::newRow("Gruppe zu kurz") << "12.345.67" << false;
    QTest::newRow("gemischte Gruppen") << "1.234,567.890" << false;
    QTest::newRow("Dezimalzeichen wie die Gruppe") << "1.234.5" << false;
    QTest::newRow("Minus mitten drin") << "12-50" << false;
    // Only the ASCII hyphen-minus counts as a sign; U+2212 makes the field text.
    QTest::newRow("typografisches Minus") << "\u221212,50" << false;
    QTest::newRow("Kennzeichen S") << "12,50 S" << false;
    // clang-format on
}

// The call is qualified with :: because inside the class the unqualified name istBetrag would find
// this slot and not the free function.
void TstBetrag::istBetrag()
{
    QFETCH(QString, feld);
    QFETCH(bool, betrag);
    QCOMPARE(::istBetrag(feld), betrag);
}

// Columns: the raw field, what Betrag_reinigen must return, and what hundertstel must return from
// that cleaned text. Example: "-12,5" keeps its mark through cleaning, and hundertstel pads the
// one decimal digit to two, giving "-1250".
void TstBetrag::normalisieren_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("gereinigt");
    QTest::addColumn<QString>("normalisiert");

    QTest::newRow("Tausenderpunkt und Komma") << "1.234,56"
                                              << "1.234,56"
                                              << "123456";
    QTest::newRow("negativ, eine Nachkommastelle") << "-12,5"
                                                   << "-12,5"
                                                   << "-1250";
    // A whole number gets two zero digits: 12 becomes "1200".
    QTest::newRow("ganze Zahl") << "12"
                                << "12"
                                << "1200";
    // Cleaning drops the currency code; a dot followed by two digits is the decimal mark, so 12.50
    // is 1250 hundredths.
    QTest::newRow("Punkt und Währung") << "12.50 EUR"
                                       << "12.50"
                                       << "1250";
    // The "." of "Fr." in the number made 5,50 of 550,00 and took the sign.
    QTest::newRow("Fr. vorn") << "Fr. 5.50"
                              << "5.50"
                              << "550";
    QTest::newRow("Fr. vor dem Minus") << "Fr. -5,50"
                                       << "-5,50"
                                       << "-550";
    QTest::newRow("Fr. ganze Zahl") << "Fr. 5"
                                    << "5"
                                    << "500";
    // Cleaning removes the apostrophe grouping but keeps dots and commas; "1.234,56" above keeps
    // its dot.
    QTest::newRow("Fr. Apostroph") << "Fr. 1'234.50"
                                   << "1234.50"
                                   << "123450";
    // The trailing code and the blank are removed, but the minus stays at the end of the cleaned
    // text; hundertstel moves it to the front.
    QTest::newRow("fr. hinten, Minus dahinter") << "12.50 fr. -"
                                                << "12.50-"
                                                << "-1250";
    QTest::newRow("Minus vor Fr.") << "-Fr.7"
                                   << "-7"
                                   << "-700";
    // Leading zeros are not trimmed: 0,5 becomes "050".
    QTest::newRow("Null Komma fünf") << "0,5"
                                     << "0,5"
                                     << "050";
    // Empty input still yields the two hundredths digits, "00".
    QTest::newRow("leer") << ""
                          << ""
                          << "00";
    // Blanks, the plus sign and the euro sign go; the plus adds nothing to the result.
    QTest::newRow("Blanks, Plus, Zeichen") << "+ 1 234,56 €"
                                           << "1234,56"
                                           << "123456";
    QTest::newRow("Punkt Komma eine Stelle") << "1.234,5"
                                             << "1.234,5"
                                             << "123450";
    // A mark with nothing after it: whole euros, not cents.
    QTest::newRow("Punkt am Ende") << "12."
                                   << "12."
                                   << "1200";
    QTest::newRow("Komma am Ende") << "-12,"
                                   << "-12,"
                                   << "-1200";
    QTest::newRow("Tausender, Komma am Ende") << "1.234,"
                                              << "1.234,"
                                              << "123400";
    // A lone sign keeps the sign and gets the two zero digits.
    QTest::newRow("nur Minus") << "-"
                               << "-"
                               << "-00";
    // Found by fuzzing: the marks vanished and left the sign alone.
    QTest::newRow("Minus und Komma") << "- ,"
                                     << "-,"
                                     << "-00";
    QTest::newRow("Minus und Punkt") << "-."
                                     << "-."
                                     << "-00";

    // A minus at the end is a sign, moved to the front.
    QTest::newRow("Minus hinten") << "12,50-"
                                  << "12,50-"
                                  << "-1250";
    QTest::newRow("Minus hinten mit Blank") << "12,50 -"
                                            << "12,50-"
                                            << "-1250";
    QTest::newRow("Minus vorn und hinten") << "-12,50-"
                                           << "-12,50-"
                                           << "-1250";
    // Two minus signs still make one negative value, although istBetrag rejects this field.
    QTest::newRow("doppeltes Minus") << "--5"
                                     << "--5"
                                     << "-500";
    // A minus in the middle is neither a sign nor a separator: the digits are read as the whole
    // number 1250.
    QTest::newRow("Minus mitten drin") << "12-50"
                                       << "12-50"
                                       << "125000";

    // Grouping marks: repeated, or one mark with exactly three digits after it.
    QTest::newRow("Punkte gruppieren") << "1.234.567,89"
                                       << "1.234.567,89"
                                       << "123456789";
    QTest::newRow("Kommas gruppieren") << "1,234,567.89"
                                       << "1,234,567.89"
                                       << "123456789";
    // Only grouping marks and no decimal part: 1234567 whole, so two zeros are appended.
    QTest::newRow("nur Gruppen") << "1.234.567"
                                 << "1.234.567"
                                 << "123456700";
    QTest::newRow("Tausender negativ") << "-1.080"
                                       << "-1.080"
                                       << "-108000";
    QTest::newRow("Tausender, Minus hinten") << "1.080-"
                                             << "1.080-"
                                             << "-108000";
    // A single comma followed by exactly three digits groups thousands, so this is 1080 and not
    // 1.08.
    QTest::newRow("Tausender mit Komma") << "1,080"
                                         << "1,080"
                                         << "108000";
    QTest::newRow("Tausend") << "1.000"
                             << "1.000"
                             << "100000";
    QTest::newRow("Tausend Komma Null") << "1.000,0"
                                        << "1.000,0"
                                        << "100000";
    // Commas group and the dot is the decimal mark; the single decimal digit is padded: 1000.50
    // gives "100050".
    QTest::newRow("Tausend Punkt fünf") << "1,000.5"
                                        << "1,000.5"
                                        << "100050";
    // Four digits after a single dot are not a group, so the dot is decimal: 1.08 gives "10800".
    QTest::newRow("vier Ziffern nach Punkt") << "1.0800"
                                             << "1.0800"
                                             << "10800";
    // Two digits after the dot make it decimal, unlike the three in "1.080".
    QTest::newRow("zwei Ziffern nach Punkt") << "10.80"
                                             << "10.80"
                                             << "1080";
}

// hundertstel is fed the table's cleaned text and not Betrag_reinigen's result, so each step is
// held to its own column.
void TstBetrag::normalisieren()
{
    QFETCH(QString, feld);
    QFETCH(QString, gereinigt);
    QFETCH(QString, normalisiert);

    QCOMPARE(Betrag_reinigen(feld), gereinigt);
    QCOMPARE(hundertstel(gereinigt), normalisiert);
}

// The overloads that take an output buffer must not leave old characters behind when the result is
// shorter than what was there.
void TstBetrag::pufferWirdGanzErsetzt()
{
    // Ten characters, longer than either result, so any leftover would show in the comparison.
    QString puffer = QStringLiteral("9999999999");
    Betrag_reinigen(u"x1,5", puffer);
    QCOMPARE(puffer, QStringLiteral("1,5"));
    hundertstel(u"-7", puffer);
    QCOMPARE(puffer, QStringLiteral("-700"));
}

// No application object is created; the tests need no event loop.
QTEST_APPLESS_MAIN(TstBetrag)
#include "tst_betrag.moc"
