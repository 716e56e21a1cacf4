/*
 * Tests three steps of the booking import: datumsschritt reads a date field into the working date
 * and its text, valutaschritt reads a value-date field with the booking date as fallback, and
 * datumsbereich with bereichstest decides whether a booking falls between the bounds typed into an
 * Importformular. Each test is driven by QTest data rows. The value-date and range tests first run
 * datumsschritt, so the working date they rely on is set the way an import sets it. The fixed
 * instant jetzt stands for the moment a run starts.
 */
#include "booking/Datumsschritt.h"

#include <QTest>

namespace {

// 15 June 2024 at 13:00; the fourth argument is the time of day in milliseconds, 13 × 3600 × 1000
// = 46,800,000.
const Datum jetzt(2024, 6, 15, 13 * 3600 * 1000);

// Puts a NUL after every character, so "15" becomes '1', NUL, '5', NUL; the rows built with it
// expect the date step to read through such zeros.
QString mitNul(QStringView text)
{
    QString ergebnis;
    for (QChar c : text) {
        ergebnis.append(c);
        ergebnis.append(QChar(0));
    }
    return ergebnis;
}

} // namespace

class TstDatumsschritt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void datumsschritt_data();
    void datumsschritt();
    void valutaschritt_data();
    void valutaschritt();
    void bereich_data();
    void bereich();
};

void TstDatumsschritt::datumsschritt_data()
{
    QTest::addColumn<Datum>("vorher");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("datum");

    // A previous working date on the last day of January, with a time part of 5000 ms; rows that
    // cannot be read expect its text, 31.01.2023, to come back.
    const Datum ende31(2023, 1, 31, 5000);
    QTest::newRow("TT.MM.JJJJ") << ende31 << "15.01.2023"
                                << "15.01.2023";
    QTest::newRow("T.M.JJJJ") << ende31 << "5.1.2023"
                              << "05.01.2023";
    QTest::newRow("T.M.JJ") << ende31 << "5.1.24"
                            << "05.01.2024";
    QTest::newRow("ISO") << ende31 << "2023-01-15"
                         << "15.01.2023";
    QTest::newRow("ISO kurz") << ende31 << "2023-1-5"
                              << "05.01.2023";
    QTest::newRow("ISO mit Uhrzeit") << ende31 << "2023-01-15 10:30"
                                     << "15.01.2023";
    // The expectation encodes that a minus-separated field is read year first and that
    // out-of-range parts roll over: year 15, month 1, day 2023 runs 2022 days past 1 January of
    // year 15 and lands on 15 July of year 20.
    QTest::newRow("Minus liest Jahr zuerst") << ende31 << "15-01-2023"
                                             << "15.07.20";
    // Month 13 of 2023 rolls over into January 2024.
    QTest::newRow("Minus, Monat 13") << ende31 << "2023-13-01"
                                     << "01.01.2024";
    QTest::newRow("US") << ende31 << "12/31/2023"
                        << "31.12.2023";
    QTest::newRow("US kurz") << ende31 << "1/5/23"
                             << "05.01.2023";
    QTest::newRow("US Monat zuerst") << ende31 << "01/15/23"
                                     << "15.01.2023";
    // A three-digit year stays as written; only two-digit years, as in the rows above, gain 2000.
    QTest::newRow("US dreistelliges Jahr") << ende31 << "1/5/123"
                                           << "05.01.123";
    QTest::newRow("US mit Uhrzeit") << ende31 << "01/15/2023 10:30"
                                    << "15.01.2023";
    QTest::newRow("US kurz mit Uhrzeit") << ende31 << "1/5/23 10:30"
                                         << "05.01.2023";
    QTest::newRow("TT.MM.JJJJ mit Uhrzeit") << ende31 << "15.01.2023 10:30"
                                            << "15.01.2023";
    QTest::newRow("TT.MM.JJJJ mit Sekunden") << ende31 << "15.01.2023 10:30:00"
                                             << "15.01.2023";
    QTest::newRow("ISO mit T") << ende31 << "2023-01-15T10:30"
                               << "15.01.2023";
    QTest::newRow("NUL und Uhrzeit") << ende31 << mitNul(u"15.01.2023 10:30") << "15.01.2023";
    QTest::newRow("NUL zwischen den Zeichen") << ende31 << mitNul(u"15.01.2023") << "15.01.2023";
    QTest::newRow("NUL bei ISO") << ende31 << mitNul(u"2023-01-15") << "15.01.2023";
    // Empty, unreadable and unrepresentable fields leave the working date alone and still write
    // its text, so the row shows the previous date rather than "alt".
    QTest::newRow("leer") << ende31 << ""
                          << "31.01.2023";
    QTest::newRow("unlesbar") << ende31 << "gestern"
                              << "31.01.2023";
    QTest::newRow("zu groß für jedes Datum") << ende31 << "99999999999-1-1"
                                             << "31.01.2023";

    // Year, month and day are set together: what the working date held
    // before plays no part.
    QTest::newRow("ISO nach einem 31.") << ende31 << "2024-11-04"
                                        << "04.11.2024";
    QTest::newRow("US nach einem 31.") << Datum(2024, 1, 31) << "02/28/2023"
                                       << "28.02.2023";
    QTest::newRow("US nach einem 29. Februar") << Datum(2024, 2, 29) << "11/04/2023"
                                               << "04.11.2023";
    // 30 February 2023 rolls over to 2 March, while the value-date rows below reject an impossible
    // 31 April.
    QTest::newRow("US, Tag zu groß") << ende31 << "02/30/2023"
                                     << "02.03.2023";
}

void TstDatumsschritt::datumsschritt()
{
    QFETCH(Datum, vorher);
    QFETCH(QString, feld);
    QFETCH(QString, datum);

    Datum arbeitsdatum = vorher;
    // Seeded with a value no row expects, so each row proves that the step wrote the text.
    QString text = QStringLiteral("alt");
    ::datumsschritt(feld, arbeitsdatum, text);
    QCOMPARE(text, datum);
    // The written text and the working date's own rendering must agree.
    QCOMPARE(arbeitsdatum.alsText(), datum);
}

void TstDatumsschritt::valutaschritt_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("valuta");

    QTest::newRow("Datum") << "17.01.2023"
                           << "17.01.2023";
    QTest::newRow("ISO") << "2023-01-17"
                         << "17.01.2023";
    // An empty or unreadable field yields the booking date that valutaschritt() sets first,
    // 15.01.2023.
    QTest::newRow("leer gibt Buchungsdatum") << ""
                                             << "15.01.2023";
    QTest::newRow("US") << "01/17/2023"
                        << "17.01.2023";
    QTest::newRow("ISO kurz") << "2023-1-17"
                              << "17.01.2023";
    QTest::newRow("unlesbar gibt Buchungsdatum") << "offen"
                                                 << "15.01.2023";
    QTest::newRow("mit Uhrzeit") << "17.01.2023 10:30:00"
                                 << "17.01.2023";
    QTest::newRow("zweistelliges Jahr") << "17.01.23"
                                        << "17.01.2023";
    QTest::newRow("US zweistellig") << "1/17/23"
                                    << "17.01.2023";
    // The leading numbers of something else are no value date.
    QTest::newRow("Betrag") << "-2518,71"
                            << "15.01.2023";
    QTest::newRow("Zahl und Minus") << "7-"
                                    << "15.01.2023";
    QTest::newRow("zwei Zahlen") << "1-2"
                                 << "15.01.2023";
    QTest::newRow("Text mit Minus") << "x-y"
                                    << "15.01.2023";
    // The value-date step is stricter than the date step: a five-digit year, a year at the end
    // with minus, month 13, 31 April and a three-digit year all fall back to the booking date,
    // where the date step rolls over or keeps such parts.
    QTest::newRow("fünfstelliges Jahr") << "99999-01-01"
                                        << "15.01.2023";
    QTest::newRow("Jahr hinten") << "15-01-2023"
                                 << "15.01.2023";
    QTest::newRow("Monat 13") << "2023-13-01"
                              << "15.01.2023";
    QTest::newRow("31. April") << "04/31/2023"
                               << "15.01.2023";
    QTest::newRow("dreistelliges Jahr") << "1/17/223"
                                        << "15.01.2023";
}

void TstDatumsschritt::valutaschritt()
{
    QFETCH(QString, feld);
    QFETCH(QString, valuta);

    // Starts on 1 January so that the booking date 15.01.2023 visibly comes from the date step.
    Datum arbeitsdatum(2023, 1, 1);
    QString datum;
    ::datumsschritt(u"15.01.2023", arbeitsdatum, datum);
    QString text;
    ::valutaschritt(feld, arbeitsdatum, text);
    QCOMPARE(text, valuta);
}

void TstDatumsschritt::bereich_data()
{
    QTest::addColumn<QString>("von");
    QTest::addColumn<QString>("bis");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<bool>("drin");

    // Both bounds are inclusive.
    QTest::newRow("untere Grenze") << "01.03.2023"
                                   << "31.03.2023"
                                   << "01.03.2023" << true;
    QTest::newRow("obere Grenze") << "01.03.2023"
                                  << "31.03.2023"
                                  << "31.03.2023" << true;
    QTest::newRow("Tag davor") << "01.03.2023"
                               << "31.03.2023"
                               << "28.02.2023" << false;
    QTest::newRow("Tag danach") << "01.03.2023"
                                << "31.03.2023"
                                << "01.04.2023" << false;
    QTest::newRow("kurze Form in der Maske") << "1.3.2023"
                                             << "31.3.23"
                                             << "31.03.2023" << true;
    // An empty lower bound with "Heute" as upper bound admits the run's own day, 15.06.2024, and
    // nothing after it.
    QTest::newRow("Heute: heute") << ""
                                  << "Heute"
                                  << "15.06.2024" << true;
    QTest::newRow("Heute: morgen") << ""
                                   << "Heute"
                                   << "16.06.2024" << false;
    // Without a lower bound it is 1 January 1970 at the run's time of day.
    QTest::newRow("leer: 2.1.1970") << ""
                                    << "Heute"
                                    << "02.01.1970" << true;
    QTest::newRow("leer: 1.1.1970 vor der Startuhrzeit") << ""
                                                         << "Heute"
                                                         << "01.01.1970" << false;
    QTest::newRow("leer: 1969") << ""
                                << "Heute"
                                << "31.12.1969" << false;
    QTest::newRow("bis kein Datum") << ""
                                    << "irgendwann"
                                    << "15.06.2024" << true;
    // Bound texts may carry a time of day.
    QTest::newRow("Grenzen mit Uhrzeit") << "01.03.2023 10:00"
                                         << "31.03.2023 08:00"
                                         << "31.03.2023" << true;
    QTest::newRow("noch kein Datum") << ""
                                     << "Heute"
                                     << "" << true;
    // The booking date as held, not its text read back: year 23 is no 2023.
    QTest::newRow("Jahr 23") << "01.01.2000"
                             << "Heute"
                             << "23-01-15" << false;
    QTest::newRow("Jahr 23 ohne Untergrenze") << ""
                                              << "Heute"
                                              << "23-01-15" << false;
}

void TstDatumsschritt::bereich()
{
    QFETCH(QString, von);
    QFETCH(QString, bis);
    QFETCH(QString, datum);
    QFETCH(bool, drin);

    Importformular formular;
    formular.text(Textfeld::ed_datumvon) = von;
    formular.text(Textfeld::ed_datumbis) = bis;
    // The bounds are built once from the form texts and the run's instant.
    const Datumsbereich b = datumsbereich(formular, jetzt);

    // Before any row had a date the working date stays at the start of the
    // run, which lies inside "up to now".
    Datum arbeitsdatum = jetzt;
    // Stays empty when the row has no date, standing for a row read before any date.
    std::optional<Datum> buchungsdatum;
    if (!datum.isEmpty()) {
        QString geschrieben;
        ::datumsschritt(datum, arbeitsdatum, geschrieben);
        buchungsdatum = arbeitsdatum;
        // Whatever the value-date step left there plays no part.
        arbeitsdatum = Datum(1900, 1, 1);
    }
    QCOMPARE(bereichstest(buchungsdatum, arbeitsdatum, b), drin);
    // bereichstest must have replaced the 1900 placeholder with the start of the booking day.
    if (buchungsdatum)
        QCOMPARE(arbeitsdatum, buchungsdatum->tagesanfang());
}

// Runs without creating an application object.
QTEST_APPLESS_MAIN(TstDatumsschritt)
#include "tst_datumsschritt.moc"
