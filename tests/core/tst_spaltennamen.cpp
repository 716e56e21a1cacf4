/*
 * Checks `spaltennamen`, which lists (column, name) pairs for the form's column fields, keeping
 * only columns within a given column count. It also checks `spaltenbreite`, which turns a width
 * text into a pixel width with a default and an upper bound.
 */
#include "importform/Spaltennamen.h"

#include <QTest>

using Namen = QList<QPair<int, QString>>;

class TstSpaltennamen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void spaltennamen_data();
    void spaltennamen();
    void alleElfInDieserReihenfolge();
    void spaltenbreite_data();
    void spaltenbreite();
};

void TstSpaltennamen::spaltennamen_data()
{
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("betrag");
    QTest::addColumn<QString>("valuta");
    QTest::addColumn<qint64>("spaltenzahl");
    QTest::addColumn<Namen>("namen");

    // Unset fields (empty text) produce no entry.
    QTest::newRow("Datum 1, Betrag 3") << "1"
                                       << "3"
                                       << "" << qint64(5) << Namen { { 1, "Datum" }, { 3, "Betrag" } };
    // Two fields naming the same column both appear; Betrag comes before Valuta.
    QTest::newRow("Betrag und Valuta in 12: Valuta zuletzt")
        << ""
        << "12"
        << "12" << qint64(12) << Namen { { 12, "Betrag" }, { 12, "Valuta" } };
    // Only the leading whole number counts: "2.7" gives 2 and "3,5" gives 3.
    QTest::newRow("2.7 ist 2, 3,5 ist 3") << "2.7"
                                          << "3,5"
                                          << "" << qint64(5) << Namen { { 2, "Datum" }, { 3, "Betrag" } };
    // Column 9 exceeds the 8 columns and is dropped, while the other two fields still count.
    QTest::newRow("zu groß, die anderen gelten")
        << "9"
        << "2"
        << "8" << qint64(8) << Namen { { 2, "Betrag" }, { 8, "Valuta" } };
    // Zero, negative and non-numeric entries all produce no entry.
    QTest::newRow("0, negativ, keine Zahl") << "0"
                                            << "-2"
                                            << "x1" << qint64(5) << Namen {};
    QTest::newRow("keine Spalten") << "1"
                                   << "2"
                                   << "3" << qint64(0) << Namen {};
    // A number far past any integer range, with a column count past 32 bits, still produces no
    // entry.
    QTest::newRow("riesige Zahl") << "99999999999999999999"
                                  << ""
                                  << "" << qint64(4'000'000'000) << Namen {};
}

void TstSpaltennamen::spaltennamen()
{
    QFETCH(QString, datum);
    QFETCH(QString, betrag);
    QFETCH(QString, valuta);
    QFETCH(qint64, spaltenzahl);
    QFETCH(Namen, namen);

    Importformular formular;
    formular.text(Textfeld::ed_datum) = datum;
    formular.text(Textfeld::ed_betrag) = betrag;
    formular.text(Textfeld::ed_valuta) = valuta;
    QCOMPARE(::spaltennamen(formular, spaltenzahl), namen);
}

// The eleven fields get columns 11 down to 1. The expected list follows the field order, not
// column order. `ed_selbstdef` also holds "1", yet the expected list has no entry of its own for
// it.
void TstSpaltennamen::alleElfInDieserReihenfolge()
{
    Importformular formular;
    const Textfeld felder[] = { Textfeld::ed_datum, Textfeld::ed_betrag, Textfeld::ed_soll,
        Textfeld::ed_klient, Textfeld::ed_kategorie, Textfeld::ed_valuta, Textfeld::ed_komm1,
        Textfeld::ed_komm2, Textfeld::ed_komm3, Textfeld::ed_komm4, Textfeld::ed_soll_haben };
    int spalte = 11;
    for (const Textfeld feld : felder)
        formular.text(feld) = QString::number(spalte--);
    formular.text(Textfeld::ed_selbstdef) = QStringLiteral("1");

    const Namen erwartet { { 11, "Datum" }, { 10, "Betrag" }, { 9, "Betrag (Soll)" }, { 8, "Klient" },
        { 7, "Kategorie" }, { 6, "Valuta" }, { 5, "Kommentar 1" }, { 4, "Kommentar 2" }, { 3, "Kommentar 3" },
        { 2, "Kommentar 4" }, { 1, "Soll/Haben" } };
    QCOMPARE(::spaltennamen(formular, 11), erwartet);
}

void TstSpaltennamen::spaltenbreite_data()
{
    QTest::addColumn<QString>("breite");
    QTest::addColumn<int>("erwartet");

    // Empty, non-numeric, zero and negative widths fall back to 150. A fraction is cut off (80.6
    // gives 80), and a huge width is capped at 10000.
    QTest::newRow("leer: 150") << "" << 150;
    QTest::newRow("80") << "80" << 80;
    QTest::newRow("80.6") << "80.6" << 80;
    QTest::newRow("keine Zahl: 150") << "breit" << 150;
    QTest::newRow("0: 150") << "0" << 150;
    QTest::newRow("negativ: 150") << "-40" << 150;
    QTest::newRow("riesig: begrenzt") << "99999999999" << 10000;
}

void TstSpaltennamen::spaltenbreite()
{
    QFETCH(QString, breite);
    QFETCH(int, erwartet);
    QCOMPARE(::spaltenbreite(breite), erwartet);
}

QTEST_APPLESS_MAIN(TstSpaltennamen)
#include "tst_spaltennamen.moc"
