/*
 * Checks how dates written with "/" are ordered. Schraegstrichsuche is fed one field at a time and
 * folge() reports the order it found. Testlauf runs whole statement lines through a form and
 * exposes the booked date and value-date columns. auswerten then derives the order again from the
 * run's input, so it can be compared with what was booked. The last case reads single fields with
 * datumsschritt and the day-first flag set.
 */
#include "Testlauf.h"
#include "booking/Datumsschritt.h"

#include <QTest>

// Both enums are used as QTest data columns and QFETCH targets, and that needs them registered as
// metatypes.
Q_DECLARE_METATYPE(Schraegstrichfolge)
Q_DECLARE_METATYPE(Datumsfolge)

namespace {

// Puts a NUL after every character, so "15" becomes 1, NUL, 5, NUL. The row that uses it expects
// the NULs not to change the verdict.
QString mitNul(QStringView text)
{
    QString ergebnis;
    for (QChar c : text)
        ergebnis += c + QChar(0);
    return ergebnis;
}

} // namespace

// "/" dates are read day first in a run where one of them can only be.
class TstSchraegstrichfolge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void erkennen_data();
    void erkennen();
    void lauf_data();
    void lauf();
    void valuta_data();
    void valuta();
    void datumsschrittTagZuerst();
};

void TstSchraegstrichfolge::erkennen_data()
{
    QTest::addColumn<QStringList>("felder");
    QTest::addColumn<Schraegstrichfolge>("folge");

    // The verdict comes from all the fields together. "01/02/2023" alone decides nothing, but the
    // 15 in "15/01/2023" cannot be a month, so the whole run is day first.
    QTest::newRow("Tag über 12") << QStringList { "01/02/2023", "15/01/2023" }
                                 << Schraegstrichfolge::TagZuerst;
    QTest::newRow("31. Dezember") << QStringList { "31/12/2023" } << Schraegstrichfolge::TagZuerst;
    // Every first part here is at most 12, so nothing forces day first and the result stays month
    // first.
    QTest::newRow("nur mehrdeutige") << QStringList { "01/02/2023", "12/11/2023" }
                                     << Schraegstrichfolge::MonatZuerst;
    // The second part, 15, cannot be a month, so this field confirms month first rather than
    // switching to day first.
    QTest::newRow("Monat zuerst, Tag über 12")
        << QStringList { "01/15/23" } << Schraegstrichfolge::MonatZuerst;
    // A four-digit first part is a year, so this field gives no evidence for day first.
    QTest::newRow("Jahr zuerst") << QStringList { "2023/01/15" } << Schraegstrichfolge::MonatZuerst;
    // Day first also needs the second part to be a valid month. 0 is not one, so the 15 in front
    // decides nothing.
    QTest::newRow("zweiter Teil 0") << QStringList { "15/0/2023" } << Schraegstrichfolge::MonatZuerst;
    // With a minus after the date, this row expects Keine despite the 15 in front. In the next row
    // the minus follows a T time and counts as a zone offset, so 13 still decides day first.
    QTest::newRow("Minus-Regel geht vor") << QStringList { "15/01/2023-10:30" } << Schraegstrichfolge::Keine;
    QTest::newRow("Uhrzeit mit negativem Versatz")
        << QStringList { "13/01/2023T10:30-05:00" } << Schraegstrichfolge::TagZuerst;
    QTest::newRow("NUL zwischen den Zeichen")
        << QStringList { mitNul(u"15/01/2023") } << Schraegstrichfolge::TagZuerst;
    // Fields with no "/" at all, including an empty one, leave the search at Keine.
    QTest::newRow("keine Schrägstriche")
        << QStringList { "15.01.2023", "Buchungstag", "" } << Schraegstrichfolge::Keine;
}

void TstSchraegstrichfolge::erkennen()
{
    QFETCH(QStringList, felder);
    QFETCH(Schraegstrichfolge, folge);

    // Each row gets a fresh search, so earlier rows cannot leave a verdict behind.
    Schraegstrichsuche suche;
    for (const QString &feld : felder)
        suche.pruefe(feld);
    QCOMPARE(suche.folge(), folge);
}

void TstSchraegstrichfolge::lauf_data()
{
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QStringList>("formular");
    QTest::addColumn<QStringList>("daten");
    QTest::addColumn<Schraegstrichfolge>("folge");

    // "3/4/23" has single-digit parts and a two-digit year. Under the day-first verdict set by
    // 15/01, it is booked as 03.04.2023.
    QTest::newRow("britische Bank") << QStringList { "15/01/2023;1", "01/02/2023;2", "3/4/23;3" }
                                    << QStringList { "ed_datum=1", "ed_betrag=2" }
                                    << QStringList { "15.01.2023", "01.02.2023", "03.04.2023" }
                                    << Schraegstrichfolge::TagZuerst;
    // The order is settled over the whole run before booking. So "01/02" and "05/03" are already
    // read day first, although the 25 only comes in the last line.
    QTest::newRow("der entscheidende Tag kommt zuletzt")
        << QStringList { "01/02/2023;1", "05/03/2023;2", "25/12/2023;3" }
        << QStringList { "ed_datum=1", "ed_betrag=2" }
        << QStringList { "01.02.2023", "05.03.2023", "25.12.2023" } << Schraegstrichfolge::TagZuerst;
    QTest::newRow("amerikanische Bank")
        << QStringList { "01/15/23;1", "02/01/23;2" } << QStringList { "ed_datum=1", "ed_betrag=2" }
        << QStringList { "15.01.2023", "01.02.2023" } << Schraegstrichfolge::MonatZuerst;
    QTest::newRow("nur mehrdeutige: Monat zuerst")
        << QStringList { "01/02/2023;1", "03/04/2023;2" } << QStringList { "ed_datum=1", "ed_betrag=2" }
        << QStringList { "02.01.2023", "04.03.2023" } << Schraegstrichfolge::MonatZuerst;
    // Only the lines from the start marker on are booked, so only they decide.
    QTest::newRow("vor dem Datenanfang zählt nicht")
        << QStringList { "15/01/2023;Auszug", "Buchungstag;Betrag", "01/02/2023;1" }
        << QStringList { "ed_datum=1", "ed_betrag=2", "ed_startpos=Buchungstag", "ed_datumbis=31.12.2023" }
        << QStringList { "02.01.2023" } << Schraegstrichfolge::MonatZuerst;
    // The verdict comes from whichever column ed_datum names, here the second, where 13 decides.
    QTest::newRow("Datumsspalte 2") << QStringList { "1;01/02/2023", "2;13/02/2023" }
                                    << QStringList { "ed_datum=2", "ed_betrag=1" }
                                    << QStringList { "01.02.2023", "13.02.2023" }
                                    << Schraegstrichfolge::TagZuerst;
    QTest::newRow("Uhrzeit mit negativem Versatz")
        << QStringList { "01/02/2023T09:00-05:00;1", "13/01/2023T10:30-05:00;2" }
        << QStringList { "ed_datum=1", "ed_betrag=2" } << QStringList { "01.02.2023", "13.01.2023" }
        << Schraegstrichfolge::TagZuerst;
    // ISO and dotted dates in the same column are booked as they are and do not change the "/"
    // verdict.
    QTest::newRow("andere Formen bleiben")
        << QStringList { "15/01/2023;1", "2023-01-16;2", "17.01.2023;3" }
        << QStringList { "ed_datum=1", "ed_betrag=2" }
        << QStringList { "15.01.2023", "16.01.2023", "17.01.2023" } << Schraegstrichfolge::TagZuerst;
}

void TstSchraegstrichfolge::lauf()
{
    QFETCH(QStringList, zeilen);
    QFETCH(QStringList, formular);
    QFETCH(QStringList, daten);
    QFETCH(Schraegstrichfolge, folge);

    // starten() must run before spalte() is read. The run's input is then reused by auswerten with
    // a predicate that returns true for each line, and the test expects the same order that
    // booking used.
    Testlauf lauf(zeilen, formular);
    QVERIFY(lauf.starten().bestanden());
    QCOMPARE(lauf.spalte(Testlauf::Datum_), daten);
    const Ergebnis<Schraegstrichfolge> gefunden
        = auswerten(lauf.eingabe, [](const Zeilenauswertung &) { return true; });
    QVERIFY(gefunden.ok());
    QCOMPARE(gefunden.wert(), folge);
}

// The value date is read by the same rules as the booking date, in the run's "/" order.
void TstSchraegstrichfolge::valuta_data()
{
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QStringList>("formular");
    QTest::addColumn<Datumsfolge>("datumsfolge");
    QTest::addColumn<QStringList>("valuta");

    // All rows share these columns: booking date in 1, value date in 2, amount in 3.
    const QStringList spalten { "ed_datum=1", "ed_valuta=2", "ed_betrag=3", "ed_datumbis=31.12.2030" };
    // The header line lies before the start marker "1/29". The 29 and 28 in the booking dates mark
    // the run as month first, so value date "1/30/2026" becomes 30.01.2026.
    QTest::newRow("Miles & More: Monat zuerst")
        << QStringList { "Voucher date;Date of receipt;Amount", "1/29/2026;1/30/2026;-0.16",
               "1/28/2026;2/2/2026;-8.44" }
        << spalten + QStringList { "ed_startpos=1/29" } << Datumsfolge::Automatisch
        << QStringList { "30.01.2026", "02.02.2026" };
    // The automatic order follows the booking-date column. Its 15/01 makes "03/02/2023" in the
    // value column read as 03.02.2023.
    QTest::newRow("Tag zuerst nach der Datumsspalte")
        << QStringList { "15/01/2023;16/01/2023;1", "01/02/2023;03/02/2023;2" } << spalten
        << Datumsfolge::Automatisch << QStringList { "16.01.2023", "03.02.2023" };
    // Every date here is ambiguous, so only the form's TagZuerst makes "03/02/2023" read day
    // first.
    QTest::newRow("Tag zuerst nach dem Formular") << QStringList { "01/02/2023;03/02/2023;1" } << spalten
                                                  << Datumsfolge::TagZuerst << QStringList { "03.02.2023" };
    // "2023-2-3 10:00" gives 03.02.2023, so single-digit ISO parts and a trailing time are
    // accepted.
    QTest::newRow("ISO mit Uhrzeit") << QStringList { "01.02.2023;2023-2-3 10:00;1" } << spalten
                                     << Datumsfolge::Automatisch << QStringList { "03.02.2023" };
    // An unreadable value date such as "offen" takes the booking date of the same line.
    QTest::newRow("unlesbar gibt das Buchungsdatum")
        << QStringList { "15/01/2023;offen;1" } << spalten << Datumsfolge::Automatisch
        << QStringList { "15.01.2023" };
}

void TstSchraegstrichfolge::valuta()
{
    QFETCH(QStringList, zeilen);
    QFETCH(QStringList, formular);
    QFETCH(Datumsfolge, datumsfolge);
    QFETCH(QStringList, valuta);

    Testlauf lauf(zeilen, formular);
    // This is set after construction but before starten(), so the run uses the chosen order.
    lauf.eingabe.formular.datumsfolge = datumsfolge;
    QVERIFY(lauf.starten().bestanden());
    QCOMPARE(lauf.spalte(Testlauf::Valuta), valuta);
}

void TstSchraegstrichfolge::datumsschrittTagZuerst()
{
    Datum arbeitsdatum(2023, 6, 1);
    QString datum;
    QVERIFY(datumsschritt(u"15/01/2023", arbeitsdatum, datum, true));
    QCOMPARE(datum, QStringLiteral("15.01.2023"));
    // With the last argument true, "1/2/23" is read as 1 February, and the two-digit year becomes
    // 2023.
    QVERIFY(datumsschritt(u"1/2/23", arbeitsdatum, datum, true));
    QCOMPARE(datum, QStringLiteral("01.02.2023"));
    // What the field does not give stays as it was, and says so.
    QVERIFY(!datumsschritt(u"Kontostand", arbeitsdatum, datum, true));
    QCOMPARE(datum, QStringLiteral("01.02.2023"));
}

// This is the test entry point, and it creates no application object.
QTEST_APPLESS_MAIN(TstSchraegstrichfolge)
#include "tst_schraegstrichfolge.moc"
