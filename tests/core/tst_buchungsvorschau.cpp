/*
 * Checks the booking preview and the texts around a run. Each test builds a Testlauf from
 * statement lines and form settings, then hands its eingabe to Buchungsvorschau, laufbilanz,
 * keineBuchungMeldung or buchungslauf. It compares rows, sums and German messages with fixed
 * expectations. Amounts travel as digit strings of whole cents, so "108000" is 1.080,00. Watchers
 * get lambdas that count their calls, so a test sees exactly when progress is reported and when
 * the stop question is asked. The full preview also serves as the reference that a run or a
 * partial preview must match.
 */
#include "Testlauf.h"

#include "booking/Buchungsvorschau.h"
#include "booking/Laufbilanz.h"
#include "bridge/Buchungsziel.h"

#include <QTest>

#include <optional>

using enum Testlauf::Feld;

// The preview's records and summary, money with direction, the run's
// summary in words, and a run watched from outside: progress and stop.
class TstBuchungsvorschau : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void geldbetrag_data();
    void geldbetrag();
    void richtung_data();
    void richtung();
    void zeilenUndZusammenfassung();
    void spaltentestFaellt();
    void laufbilanz_data();
    void laufbilanz();
    void keineBuchung_data();
    void keineBuchung();
    void fortschrittUndAbbruch_data();
    void fortschrittUndAbbruch();
    void vorschauBeobachten_data();
    void vorschauBeobachten();
};

// Amounts are digit strings of cents. Soll puts the U+2212 minus sign in front, while Haben and
// Keine show none. Up to 15 digits are grouped with dots, so "123456789" becomes 1.234.567,89 and
// leading zeros drop.
void TstBuchungsvorschau::geldbetrag_data()
{
    QTest::addColumn<QString>("betrag");
    QTest::addColumn<int>("richtung");
    QTest::addColumn<QString>("text");
    // The enum travels through the data table as int, because the column is declared int;
    // geldbetrag casts it back to Richtung.
    const int soll = int(Richtung::Soll), haben = int(Richtung::Haben), keine = int(Richtung::Keine);
    QTest::newRow("Soll") << "108000" << soll << "−1.080,00";
    QTest::newRow("Haben") << "108000" << haben << "1.080,00";
    QTest::newRow("ohne Richtung") << "108000" << keine << "1.080,00";
    QTest::newRow("Cent") << "5" << soll << "−0,05";
    QTest::newRow("kein Betrag") << "0000" << keine << "0,00";
    // A two-zero string is zero as well, and Soll puts no minus in front of zero.
    QTest::newRow("null im Soll") << "00" << soll << "0,00";
    QTest::newRow("Millionen") << "123456789" << haben << "1.234.567,89";
    QTest::newRow("führende Nullen") << "000123456" << haben << "1.234,56";
    QTest::newRow("15 Ziffern") << "999999999999999" << haben << "9.999.999.999.999,99";
    // What the script would receive, unchanged, when it is no number.
    QTest::newRow("Minus am Ende") << "1250-" << haben << "1250-";
    // One digit more than the 15-digit row is passed through as written, like text that is no
    // number.
    QTest::newRow("16 Ziffern") << "1000000000000000" << soll << "1000000000000000";
    QTest::newRow("leer") << "" << soll << "";
}

void TstBuchungsvorschau::geldbetrag()
{
    QFETCH(QString, betrag);
    QFETCH(int, richtung);
    QFETCH(QString, text);
    // The free function is called through :: because the slot of the same name hides it inside the
    // class.
    QCOMPARE(::geldbetrag(betrag, Richtung(richtung)), text);
}

// richtungAus compares both accounts with the one it is given, here Giro. Giro as von gives Soll
// and Giro as an gives Haben. A booking that touches Giro on neither side, whether empty or
// another account, gets Keine.
void TstBuchungsvorschau::richtung_data()
{
    QTest::addColumn<QString>("von");
    QTest::addColumn<QString>("an");
    QTest::addColumn<int>("richtung");
    QTest::newRow("Soll") << "Giro"
                          << "Unbekannt" << int(Richtung::Soll);
    QTest::newRow("Haben") << "Unbekannt"
                           << "Giro" << int(Richtung::Haben);
    QTest::newRow("leer") << ""
                          << "" << int(Richtung::Keine);
    QTest::newRow("anderes Konto") << "Spar"
                                   << "Unbekannt" << int(Richtung::Keine);
}

void TstBuchungsvorschau::richtung()
{
    QFETCH(QString, von);
    QFETCH(QString, an);
    QFETCH(int, richtung);
    Buchung buchung;
    buchung.von_konto = von;
    buchung.an_konto = an;
    QCOMPARE(int(richtungAus(buchung, u"Giro")), richtung);
}

// Six lines: the title Umsätze comes before the marker "Datum;" and is left out, the heading line
// is read as a booking, and 05.05.2024 lies before ed_datumvon. Soll is 1.080,00 + 4,50, so 108450
// cents, with the May debit counted nowhere; Haben is the salary alone, 250000.
void TstBuchungsvorschau::zeilenUndZusammenfassung()
{
    Testlauf lauf(
        {
            QStringLiteral("Umsätze"),
            QStringLiteral("Datum;Betrag;Empfänger"),
            QStringLiteral("03.06.2024;-1.080,00;Miete"),
            QStringLiteral("04.06.2024;2.500,00;Gehalt"),
            QStringLiteral("05.05.2024;-3,00;Mai"),
            QStringLiteral("06.06.2024;-4,50;Bäcker"),
        },
        { "ed_datum=1", "ed_betrag=2", "ed_klient=3", "ed_startpos=Datum;", "ed_datumvon=01.06.2024" });
    const Buchungsvorschau vorschau(lauf.eingabe);
    QCOMPARE(vorschau.spaltenfehler(), QString());

    QStringList zeilen;
    for (qint64 i = 0; i < vorschau.anzahl(); ++i) {
        // Each row is the line number, the reason for leaving it out, the shown amount, then every
        // Buchungsfeld as text, joined with |, so one compare covers all cells.
        QStringList zellen { QString::number(vorschau.zeile(i)), auslassungsText(vorschau.auslassung(i)),
            vorschau.umsatz(i) };
        for (int k = 0; k < anzahlBuchungsfelder; ++k)
            zellen << vorschau.text(i, Buchungsfeld(k)).toString();
        zeilen << zellen.join(u'|');
    }
    // The heading line holds the marker: it is read like any other line and
    // carries no date, so it counts as today, inside the range.
    // The local account book books nothing of an amount of zeros; the
    // preview says so where it is the target.
    const QString null = bleibtUngebucht(u"00") ? ungebuchterBetragText() : QStringLiteral("0,00");
    const QStringList erwartet = {
        "1|vor Datenanfang||||||||||",
        "2||" + null + "|15.06.2024|15.06.2024|00|Unbekannt|Giro|Sonstiges|Empfänger||#",
        "3||−1.080,00|03.06.2024|03.06.2024|108000|Giro|Unbekannt|Sonstiges|Miete||#",
        "4||2.500,00|04.06.2024|04.06.2024|250000|Unbekannt|Giro|Sonstiges|Gehalt||#",
        "5|außerhalb des Datumsbereichs|−3,00|05.05.2024|05.05.2024|300|Giro|Unbekannt|Sonstiges|Mai||#",
        "6||−4,50|06.06.2024|06.06.2024|450|Giro|Unbekannt|Sonstiges|Bäcker||#",
    };
    QCOMPARE(zeilen, erwartet);
    QCOMPARE(vorschau.hinweis(2), QStringView());
    QCOMPARE(vorschau.sollSumme(), 108450);
    QCOMPARE(vorschau.habenSumme(), 250000);
    // Hints are counted per line: the heading line lacks both date and amount, so 1 line holds 2
    // hints.
    QCOMPARE(vorschau.zusammenfassung(),
        QStringLiteral("4 Buchungen würden übergeben, 2 Zeilen ausgelassen: 1 vor Datenanfang, "
                       "1 außerhalb des Datumsbereichs. Soll −1.084,50, Haben 2.500,00. "
                       "1 Zeile mit Hinweis: 1 ohne Datum, 1 ohne Betrag."));

    // What the preview lists is what the run hands over.
    lauf.starten();
    // After the run the Klient column holds the four preview bookings in file order, Empfänger
    // from the heading line first.
    QCOMPARE(lauf.spalte(Klient), QStringList({ "Empfänger", "Miete", "Gehalt", "Bäcker" }));
}

// The only line has two cells but ed_betrag names column 3. The preview therefore builds no rows,
// and its summary is just the column error, which names the amount column.
void TstBuchungsvorschau::spaltentestFaellt()
{
    Testlauf lauf({ QStringLiteral("03.06.2024;-1,00") }, { "ed_datum=1", "ed_betrag=3" });
    const Buchungsvorschau vorschau(lauf.eingabe);
    QCOMPARE(vorschau.anzahl(), 0);
    QCOMPARE(vorschau.zusammenfassung(), vorschau.spaltenfehler());
    QVERIFY(vorschau.spaltenfehler().contains(u"Betrag"));
}

void TstBuchungsvorschau::laufbilanz_data()
{
    QTest::addColumn<qint64>("uebergeben");
    QTest::addColumn<QList<qint64>>("ausgelassen"); // vor Datenanfang, außerhalb, kein Soll
    QTest::addColumn<bool>("vorschau");
    QTest::addColumn<QString>("text");
    using L = QList<qint64>;
    // Counts of zero are left out of the list after the colon. The preview flag turns übergeben
    // into würde or würden übergeben, singular for one booking. In "keine", 2 + 0 + 3 gives the 5
    // lines named.
    QTest::newRow("eine, nichts ausgelassen")
        << qint64(1) << L { 0, 0, 0 } << false << "1 Buchung übergeben, keine Zeile ausgelassen.";
    QTest::newRow("eine würde") << qint64(1) << L { 0, 1, 0 } << true
                                << "1 Buchung würde übergeben, 1 Zeile ausgelassen: 1 außerhalb des "
                                   "Datumsbereichs.";
    QTest::newRow("keine") << qint64(0) << L { 2, 0, 3 } << false
                           << "0 Buchungen übergeben, 5 Zeilen ausgelassen: 2 vor Datenanfang, 3 kein "
                              "Soll-Umsatz.";
    QTest::newRow("viele würden") << qint64(12) << L { 1, 2, 3 } << true
                                  << "12 Buchungen würden übergeben, 6 Zeilen ausgelassen: 1 vor "
                                     "Datenanfang, 2 außerhalb des Datumsbereichs, 3 kein Soll-Umsatz.";
}

void TstBuchungsvorschau::laufbilanz()
{
    QFETCH(qint64, uebergeben);
    QFETCH(QList<qint64>, ausgelassen);
    QFETCH(bool, vorschau);
    QFETCH(QString, text);
    Auswertungszaehler zaehler;
    // The Keine slot holds the handed-over count, which laufbilanz also takes as its own first
    // argument.
    zaehler[Auslassung::Keine] = uebergeben;
    zaehler[Auslassung::VorDatenanfang] = ausgelassen[0];
    zaehler[Auslassung::AusserhalbDatumsbereich] = ausgelassen[1];
    zaehler[Auslassung::KeinSollUmsatz] = ausgelassen[2];
    QCOMPARE(::laufbilanz(uebergeben, zaehler, vorschau), text);
}

// When every line has the same reason, the message names that reason with the count, or with "die
// einzige Zeile". Mixed reasons are listed in brackets, and an empty statement has a text of its
// own.
void TstBuchungsvorschau::keineBuchung_data()
{
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QStringList>("formular");
    QTest::addColumn<QString>("meldung");
    const QStringList formular
        = { "ed_datum=1", "ed_betrag=2", "ed_datumvon=01.11.2026", "ed_datumbis=30.11.2026" };
    QTest::newRow("alle außerhalb")
        << QStringList { "03.06.2024;-1,00", "04.06.2024;-2,00", "05.06.2024;3,00" } << formular
        << "Keine Buchung übergeben: alle 3 Zeilen liegen außerhalb des Datumsbereichs 01.11.2026 bis "
           "30.11.2026.";
    QTest::newRow("die einzige außerhalb")
        << QStringList { "03.06.2024;-1,00" } << formular
        << "Keine Buchung übergeben: die einzige Zeile liegt außerhalb des Datumsbereichs 01.11.2026 bis "
           "30.11.2026.";
    QTest::newRow("nur Gutschriften")
        << QStringList { "03.06.2024;1,00", "04.06.2024;2,00" }
        << QStringList { "ed_datum=1", "ed_betrag=2", "chk_neg" }
        << "Keine Buchung übergeben: keine der 2 Zeilen ist ein Soll-Umsatz, und „Nur negative Umsätze "
           "importieren“ ist angekreuzt.";
    // Kopf comes before the marker, so the lower-case ed_startpos still finds the line Start.
    // Start and the credit count as no Soll, and the 2025 debit lies after ed_datumbis. Without
    // ed_datumvon the range starts at 01.01.1970.
    QTest::newRow("gemischt") << QStringList { "Kopf", "Start", "03.06.2024;1,00", "04.06.2025;-2,00" }
                              << QStringList { "ed_datum=1", "ed_betrag=2", "chk_neg", "ed_startpos=start",
                                     "ed_datumbis=31.12.2024" }
                              << "Keine Buchung übergeben: alle 4 Zeilen wurden ausgelassen (1 vor "
                                 "Datenanfang, 1 außerhalb des Datumsbereichs 01.01.1970 bis 31.12.2024, "
                                 "2 kein Soll-Umsatz).";
    QTest::newRow("leer") << QStringList {} << formular
                          << "Keine Buchung übergeben: der Kontoauszug enthält keine Zeilen.";
}

void TstBuchungsvorschau::keineBuchung()
{
    QFETCH(QStringList, zeilen);
    QFETCH(QStringList, formular);
    QFETCH(QString, meldung);
    Testlauf lauf(zeilen, formular);
    const Laufergebnis ergebnis = lauf.starten();
    // The run must have handed over nothing before its counters can feed the message.
    QCOMPARE(ergebnis.uebergeben, 0);
    QCOMPARE(keineBuchungMeldung(lauf.eingabe, ergebnis.zaehler), meldung);
}

void TstBuchungsvorschau::fortschrittUndAbbruch_data()
{
    QTest::addColumn<int>("abbruchVor"); // the booking (from 1) before which the stop comes; 0 never
    QTest::addColumn<int>("uebergeben");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("ohne Abbruch") << 0 << 3 << QString();
    QTest::newRow("vor der ersten") << 1 << 0
                                    << "Senden abgebrochen: keine Buchung wurde an Finoxa übergeben. Ein "
                                       "späteres Senden müsste mit Zeile 2 der Datei weitergehen.";
    QTest::newRow("nach einer") << 2 << 1
                                << "Senden abgebrochen: 1 Buchung wurde an Finoxa übergeben. Ein späteres "
                                   "Senden müsste mit Zeile 4 der Datei weitergehen.";
    QTest::newRow("nach zweien") << 3 << 2
                                 << "Senden abgebrochen: 2 Buchungen wurden an Finoxa übergeben. Ein "
                                    "späteres Senden müsste mit Zeile 5 der Datei weitergehen.";
}

void TstBuchungsvorschau::fortschrittUndAbbruch()
{
    QFETCH(int, abbruchVor);
    QFETCH(int, uebergeben);
    QFETCH(QString, meldung);
    // Lines 1 and 3 lie outside the range: bookings come from lines 2, 4 and 5.
    Testlauf lauf({ "03.05.2024;-1,00", "03.06.2024;-2,00", "04.05.2024;-3,00", "04.06.2024;-4,00",
                      "05.06.2024;-5,00" },
        { "ed_datum=1", "ed_betrag=2", "ed_datumvon=01.06.2024" });
    QStringList gesehen;
    int fragen = 0;
    Laufbeobachter beobachter;
    // Progress reports n/3, where 3 is the number of bookings, not lines; it comes once per
    // handed-over booking.
    beobachter.fortschritt = [&](qint64 n, qint64 m) { gesehen << QStringLiteral("%1/%2").arg(n).arg(m); };
    beobachter.abbrechen = [&] { return ++fragen == abbruchVor; };
    const Laufergebnis ergebnis = buchungslauf(lauf.eingabe, lauf.senke, beobachter);

    QCOMPARE(ergebnis.uebergeben, uebergeben);
    // The sink holds exactly as many bookings as the result reports, so nothing reaches it after
    // the stop.
    QCOMPARE(lauf.senke.buchungen.size(), uebergeben);
    QCOMPARE(ergebnis.meldung, meldung);
    QCOMPARE(ergebnis.art, abbruchVor ? Laufergebnis::Art::Abgebrochen : Laufergebnis::Art::Bestanden);
    // A stopped run's rueckgabe is "Fehler"; a completed one's is empty.
    QCOMPARE(ergebnis.rueckgabe(), abbruchVor ? QStringLiteral("Fehler") : QString());
    QStringList erwartet;
    for (int n = 1; n <= uebergeben; ++n)
        erwartet << QStringLiteral("%1/3").arg(n);
    QCOMPARE(gesehen, erwartet);
}

// abbrechen is asked after each line. The preview then keeps the lines read so far, and its
// summary says how many of the 5 it shows.
void TstBuchungsvorschau::vorschauBeobachten_data()
{
    QTest::addColumn<int>("abbruchNach"); // the line after which the stop comes; 0 never
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<QString>("zusammenfassung"); // empty: the whole preview's
    QTest::newRow("ohne Abbruch") << 0 << 5 << QString();
    QTest::newRow("nach der ersten") << 1 << 1
                                     << "Vorschau abgebrochen: Sie zeigt nur die ersten 1 von 5 Zeilen. "
                                        "„Aktualisieren“ baut sie ganz auf.";
    QTest::newRow("nach drei") << 3 << 3
                               << "Vorschau abgebrochen: Sie zeigt nur die ersten 3 von 5 Zeilen. "
                                  "„Aktualisieren“ baut sie ganz auf.";
    // A stop after the last line finds nothing left to leave out.
    QTest::newRow("nach der letzten") << 5 << 5 << QString();
}

void TstBuchungsvorschau::vorschauBeobachten()
{
    QFETCH(int, abbruchNach);
    QFETCH(int, anzahl);
    QFETCH(QString, zusammenfassung);
    Testlauf lauf(
        { "Datum;Betrag", "03.06.2024;-1,00", "04.06.2024;2,00", "05.05.2024;-3,00", "06.06.2024;-4,00" },
        { "ed_datum=1", "ed_betrag=2", "ed_startpos=Datum", "ed_datumvon=01.06.2024" });
    // ganz is built without a watcher and is the reference that every partial preview must match
    // row by row.
    const Buchungsvorschau ganz(lauf.eingabe);
    QStringList fortschritt;
    int fragen = 0;
    std::optional<Buchungsvorschau> anfang;
    int anfaenge = 0;
    Vorschaubeobachter beobachter;
    beobachter.fortschritt
        = [&](qint64 zeile, qint64 gesamt) { fortschritt << QStringLiteral("%1/%2").arg(zeile).arg(gesamt); };
    // fragen counts the calls, so the run stops after abbruchNach lines; 0 never matches.
    beobachter.abbrechen = [&] { return ++fragen == abbruchNach; };
    beobachter.ersteZeilen = 2;
    // With ersteZeilen at 2, the test expects one early preview of the first two lines; anfang
    // takes it by value and keeps it in the optional.
    beobachter.anfang = [&](Buchungsvorschau bisher) {
        ++anfaenge;
        anfang.emplace(std::move(bisher));
    };
    const Buchungsvorschau vorschau(lauf.eingabe, beobachter);

    QCOMPARE(vorschau.anzahl(), anzahl);
    QCOMPARE(vorschau.abgebrochen(), anzahl < 5);
    QCOMPARE(
        vorschau.zusammenfassung(), zusammenfassung.isEmpty() ? ganz.zusammenfassung() : zusammenfassung);
    // There is one progress call per line read, the last one being anzahl/5; every row has at
    // least one line, so last() has an element.
    QCOMPARE(fortschritt.size(), anzahl);
    QCOMPARE(fortschritt.last(), QStringLiteral("%1/5").arg(anzahl));
    // The first lines come once, before the rest, as the whole preview has them.
    QCOMPARE(anfaenge, anzahl >= 2 ? 1 : 0);
    // Compares each row of a partial preview with the same index in ganz. A stop or an early look
    // may change how many rows there are, but never their contents.
    const auto gleicheZeilen = [&](const Buchungsvorschau &teil) {
        for (qint64 i = 0; i < teil.anzahl(); ++i) {
            QCOMPARE(teil.zeile(i), ganz.zeile(i));
            QCOMPARE(teil.auslassung(i), ganz.auslassung(i));
            QCOMPARE(teil.umsatz(i), ganz.umsatz(i));
            for (int k = 0; k < anzahlBuchungsfelder; ++k)
                QCOMPARE(teil.text(i, Buchungsfeld(k)), ganz.text(i, Buchungsfeld(k)));
        }
    };
    gleicheZeilen(vorschau);
    if (anfang) {
        // The early preview holds exactly the two lines asked for, even when the run stops after
        // three.
        QCOMPARE(anfang->anzahl(), 2);
        gleicheZeilen(*anfang);
    }
}

QTEST_APPLESS_MAIN(TstBuchungsvorschau)
#include "tst_buchungsvorschau.moc"
