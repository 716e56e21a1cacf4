/*
 * Tests the per-line notes of auswerten, the Hinweiszaehler summary, and haeufigsteFeldanzahl.
 * Each row builds a Kontoauszug from plain lines with auszugAus, and a form from "field=value"
 * strings with formularAus. Both go into a Laufeingabe, and the callback collects each line's note
 * text and counts its kinds. A date note depends on earlier lines, and a field-count note depends
 * on the most common field count across all lines.
 */
#include "Laufaufbau.h"
#include "booking/Auswertung.h"

#include <QTest>

// The notes of the evaluation: what looks wrong with a line, without
// changing what is handed over.
class TstZeilenhinweis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hinweise_data();
    void hinweise();
    void haeufigsteFeldanzahl_data();
    void haeufigsteFeldanzahl();
};

void TstZeilenhinweis::hinweise_data()
{
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QStringList>("formular");
    QTest::addColumn<QStringList>("hinweise"); // one per line
    QTest::addColumn<QString>("zusammenfassung");

    // A line without a readable date gets the previous line's date if an earlier line had one,
    // otherwise today's.
    const QString vorzeile = QStringLiteral("kein Datum – erhält das Datum der Vorzeile");
    const QString heute = QStringLiteral("kein Datum – erhält das heutige Datum");
    // The heading line is still evaluated and, coming before any date, gets today's date. The most
    // common field count is 3, so "Kontostand;1.234,56" (2 fields) and the empty line (1) also get
    // a count note. This gives 3 lines, each without date and amount, 2 of them with another field
    // count.
    QTest::newRow("Kopfzeile, Kontostand und Leerzeile")
        << QStringList { "Kontoauszug Girokonto", "Buchungstag;Empfänger;Betrag", "02.01.2023;Bäcker;-4,50",
               "03.01.2023;Miete;-850,00", "Kontostand;1.234,56", "" }
        << QStringList { "ed_datum=1", "ed_klient=2", "ed_betrag=3", "ed_startpos=Buchungstag" }
        << QStringList { "", heute + "; kein Betrag", "", "", vorzeile + "; kein Betrag; 2 statt 3 Felder",
               vorzeile + "; kein Betrag; 1 statt 3 Felder" }
        << "3 Zeilen mit Hinweis: 3 ohne Datum, 3 ohne Betrag, 2 mit anderer Feldanzahl";
    // "gestern" comes before any date, so it gets today's date. "morgen" follows 01.02.2023, so it
    // gets the previous date. "2023-02-03" is read as a date.
    QTest::newRow("ungelesenes Datum nach einem gelesenen")
        << QStringList { "gestern;1,00", "01.02.2023;2,00", "morgen;3,00", "2023-02-03;4,00" }
        << QStringList { "ed_datum=1", "ed_betrag=2" } << QStringList { heute, "", vorzeile, "" }
        << "2 Zeilen mit Hinweis: 2 ohne Datum";
    // If the amount column is empty, the amount comes from the debit column: "03.01.2023;;45,00"
    // needs no note. "04.01.2023;;" has neither, and "EUR;-" parses in neither column.
    QTest::newRow("Betrag aus der Soll-Spalte")
        << QStringList { "02.01.2023;12,00;", "03.01.2023;;45,00", "04.01.2023;;", "05.01.2023;EUR;-" }
        << QStringList { "ed_datum=1", "ed_betrag=2", "ed_soll=3" }
        << QStringList { "", "", "kein Betrag", "kein Betrag" } << "2 Zeilen mit Hinweis: 2 ohne Betrag";
    // Without ed_soll in the form, the 45,00 in column 3 is not used.
    QTest::newRow("Soll-Spalte nicht eingetragen")
        << QStringList { "02.01.2023;;45,00", "03.01.2023;1;" } << QStringList { "ed_datum=1", "ed_betrag=2" }
        << QStringList { "kein Betrag", "" } << "1 Zeile mit Hinweis: 1 ohne Betrag";
    // The date column is past the end of the first line: its date text
    // stays empty.
    QTest::newRow("Zeile ohne Datumsspalte")
        << QStringList { "5,00;Anfang", "6,00;x;01.02.2023", "7,00;y;02.02.2023", "8,00" }
        << QStringList { "ed_datum=3", "ed_betrag=1" }
        << QStringList { "kein Datum – wird ohne Datum übergeben; 2 statt 3 Felder", "", "",
               vorzeile + "; 1 statt 3 Felder" }
        << "2 Zeilen mit Hinweis: 2 ohne Datum, 2 mit anderer Feldanzahl";
    // Two lines each have 2 and 3 fields. The tie goes to the larger count, so the 2-field lines
    // get the note.
    QTest::newRow("zwei gleich häufige Feldanzahlen")
        << QStringList { "01.02.2023;1", "02.02.2023;2", "03.02.2023;3;x", "04.02.2023;4;y" }
        << QStringList { "ed_datum=1", "ed_betrag=2" }
        << QStringList { "2 statt 3 Felder", "2 statt 3 Felder", "", "" }
        << "2 Zeilen mit Hinweis: 2 mit anderer Feldanzahl";
    // "Weissstrasse 19" holds digits but is not read as an amount, while "1.234,56 €" is.
    QTest::newRow("Text in der Betragsspalte")
        << QStringList { "01.02.2023;-4,50", "02.02.2023;Weissstrasse 19", "03.02.2023;1.234,56 €" }
        << QStringList { "ed_datum=1", "ed_betrag=2" } << QStringList { "", "kein Betrag", "" }
        << "1 Zeile mit Hinweis: 1 ohne Betrag";
}

void TstZeilenhinweis::hinweise()
{
    QFETCH(QStringList, zeilen);
    QFETCH(QStringList, formular);
    QFETCH(QStringList, hinweise);
    QFETCH(QString, zusammenfassung);

    const Kontoauszug auszug = auszugAus(zeilen);
    Laufeingabe eingabe;
    eingabe.formular = formularAus(formular);
    eingabe.auszug = &auszug;
    eingabe.konto = QStringLiteral("Giro");
    // A fixed jetzt keeps the "today's date" cases independent of the clock.
    eingabe.jetzt = Datum(2024, 6, 15);

    QStringList gefunden;
    Hinweiszaehler zaehler;
    int widersprueche = 0; // kinds without a text or the other way round
    // The callback returns true for every line, and an empty meldung is expected for the whole
    // run.
    QCOMPARE(auswerten(eingabe,
                 [&](const Zeilenauswertung &z) {
                     gefunden << z.hinweis;
                     // Counts lines where the kinds and the text disagree about whether there is a
                     // note.
                     widersprueche += z.hinweisarten.leer() != z.hinweis.isEmpty();
                     zaehler.zaehle(z.hinweisarten);
                     return true;
                 })
                 .meldung(),
        QString());
    QCOMPARE(gefunden, hinweise);
    QCOMPARE(widersprueche, 0);
    QCOMPARE(zaehler.text(), zusammenfassung);
}

void TstZeilenhinweis::haeufigsteFeldanzahl_data()
{
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QString>("trennzeichen");
    QTest::addColumn<qint64>("erwartet");

    QTest::newRow("Vorspann und Buchungen")
        << QStringList { "Konto;123", "", "a;b;c", "d;e;f", "g;h" } << ";" << qint64(3);
    // On a tie, the larger count wins.
    QTest::newRow("Gleichstand: die größere") << QStringList { "a;b", "c;d;e" } << ";" << qint64(3);
    QTest::newRow("langer Trenner") << QStringList { "a<>b<>c", "d<>e<>f", "g<>h" } << "<>" << qint64(3);
    // The separator matches regardless of case, so "axbXc" splits into three fields.
    QTest::newRow("Buchstabe als Trenner, groß und klein")
        << QStringList { "axbXc", "dxexf", "g" } << "x" << qint64(3);
    // 40 semicolons give 41 fields.
    QTest::newRow("lange Zeilen") << QStringList { QString(40, u';'), QString(40, u';'), ";" } << ";"
                                  << qint64(41);
    // With no separator in any line, the result is 0, not 1.
    QTest::newRow("ohne Trenner") << QStringList { "abc", "def" } << ";" << qint64(0);
}

void TstZeilenhinweis::haeufigsteFeldanzahl()
{
    QFETCH(QStringList, zeilen);
    QFETCH(QString, trennzeichen);
    QFETCH(qint64, erwartet);

    const Kontoauszug auszug = auszugAus(zeilen, trennzeichen);
    // The second argument limits the count to the first anz_zeilen lines, here all of them.
    QCOMPARE(::haeufigsteFeldanzahl(auszug, auszug.anz_zeilen), erwartet);
}

QTEST_APPLESS_MAIN(TstZeilenhinweis)
#include "tst_zeilenhinweis.moc"
