#include "booking/Betrag.h"

#include <QTest>

class TstBetrag : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void normalisieren_data();
    void normalisieren();
    void pufferWirdGanzErsetzt();
};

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
    QTest::newRow("ganze Zahl") << "12"
                                << "12"
                                << "1200";
    QTest::newRow("Punkt und Währung") << "12.50 EUR"
                                       << "12.50"
                                       << "1250";
    QTest::newRow("Null Komma fünf") << "0,5"
                                     << "0,5"
                                     << "050";
    QTest::newRow("leer") << ""
                          << ""
                          << "00";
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
    QTest::newRow("doppeltes Minus") << "--5"
                                     << "--5"
                                     << "-500";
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
    QTest::newRow("nur Gruppen") << "1.234.567"
                                 << "1.234.567"
                                 << "123456700";
    QTest::newRow("Tausender negativ") << "-1.080"
                                       << "-1.080"
                                       << "-108000";
    QTest::newRow("Tausender, Minus hinten") << "1.080-"
                                             << "1.080-"
                                             << "-108000";
    QTest::newRow("Tausender mit Komma") << "1,080"
                                         << "1,080"
                                         << "108000";
    QTest::newRow("Tausend") << "1.000"
                             << "1.000"
                             << "100000";
    QTest::newRow("Tausend Komma Null") << "1.000,0"
                                        << "1.000,0"
                                        << "100000";
    QTest::newRow("Tausend Punkt fünf") << "1,000.5"
                                        << "1,000.5"
                                        << "100050";
    QTest::newRow("vier Ziffern nach Punkt") << "1.0800"
                                             << "1.0800"
                                             << "10800";
    QTest::newRow("zwei Ziffern nach Punkt") << "10.80"
                                             << "10.80"
                                             << "1080";
}

void TstBetrag::normalisieren()
{
    QFETCH(QString, feld);
    QFETCH(QString, gereinigt);
    QFETCH(QString, normalisiert);

    QCOMPARE(Betrag_reinigen(feld), gereinigt);
    QCOMPARE(hundertstel(gereinigt), normalisiert);
}

void TstBetrag::pufferWirdGanzErsetzt()
{
    QString puffer = QStringLiteral("9999999999");
    Betrag_reinigen(u"x1,5", puffer);
    QCOMPARE(puffer, QStringLiteral("1,5"));
    hundertstel(u"-7", puffer);
    QCOMPARE(puffer, QStringLiteral("-700"));
}

QTEST_APPLESS_MAIN(TstBetrag)
#include "tst_betrag.moc"
