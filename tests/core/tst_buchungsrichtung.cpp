/*
 * Checks how the amount, the sign settings and the indicator settings of a single statement line
 * decide the amount digits and the direction of the handed-over record. Each data row gives form
 * entries (a column as "ed_…=n", a flag as "chk_…") and one line. The test pads that line, adds a
 * date column and runs it through Testlauf. Debit is expected as the account in Von and the
 * unknown name in An, and credit the other way round. A second test runs several lines to check
 * that an indicator carries over to following lines.
 */
#include "Testlauf.h"

#include <QRegularExpression>
#include <QTest>

using enum Testlauf::Feld;

namespace {

// The two names the expected Von and An fields are compared with.
const QString konto = QStringLiteral("Giro");
const QString unbekannt = QStringLiteral("Unbekannt");

} // namespace

class TstBuchungsrichtung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void richtung_data();
    void richtung();
    void kennzeichenGiltFuerFolgendeZeilen();
};

void TstBuchungsrichtung::richtung_data()
{
    QTest::addColumn<QStringList>("formular");
    QTest::addColumn<bool>("finoxabuchungsliste");
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("betrag");
    QTest::addColumn<QString>("von");
    QTest::addColumn<QString>("an");

    // Columns: 1 amount, 2 text, 3 indicator, 4 debit amount; 5 holds the
    // date, so that a line without an amount is still a booking line.
    const QStringList b { "ed_betrag=1" };
    // bk adds the indicator in column 3, and bs adds the debit amount in column 4.
    const QStringList bk { "ed_betrag=1", "ed_soll_haben=3" };
    const QStringList bs { "ed_betrag=1", "ed_soll=4" };
    const QString k = konto;
    const QString u = unbekannt;

    // Without an amount column the amount is "00" and the booking counts as a credit.
    QTest::newRow("Betrag-Spalte 0") << QStringList {} << false << "12,00"
                                     << "00" << u << k;
    // The thousands dot and the decimal comma are dropped, so "1.234,56" gives "123456".
    QTest::newRow("Haben") << b << false << "1.234,56"
                           << "123456" << u << k;
    QTest::newRow("Soll durch Minus") << b << false << "-1.234,56"
                                      << "123456" << k << u;
    QTest::newRow("Soll durch Minus hinten") << b << false << "12,50-"
                                             << "1250" << k << u;
    // An amount without decimals gets two zero digits: "1.080-" gives "108000", and the trailing
    // minus still marks a debit.
    QTest::newRow("Soll durch Minus hinten, Tausender") << b << false << "1.080-"
                                                        << "108000" << k << u;
    QTest::newRow("Kennzeichen S") << bk << false << "12,50;;S"
                                   << "1250" << k << u;
    QTest::newRow("Kennzeichen s") << bk << false << "12,50;;s"
                                   << "1250" << k << u;
    QTest::newRow("Kennzeichen H") << bk << false << "12,50;;H"
                                   << "1250" << u << k;
    QTest::newRow("Kennzeichen Haben") << bk << false << "12,50;;Haben"
                                       << "1250" << u << k;
    // In these rows only a bare S or s makes a debit. "Soll", a leading blank, H, "Haben" and an
    // empty indicator all give a credit.
    QTest::newRow("Kennzeichen Soll") << bk << false << "12,50;;Soll"
                                      << "1250" << u << k;
    QTest::newRow("Kennzeichen Blank S") << bk << false << "12,50;; S"
                                         << "1250" << u << k;
    QTest::newRow("Kennzeichen leer") << bk << false << "12,50;;"
                                      << "1250" << u << k;
    // Column 6 exists but is empty after padding, so the amount is "0000" and neither account is
    // set.
    QTest::newRow("Betrag fehlt in Zeile") << QStringList { "ed_betrag=6" } << false << "12,50"
                                           << "0000"
                                           << ""
                                           << "";
    // With chk_neg a credit is left out entirely. The expected values in these rows are never
    // checked.
    QTest::newRow("nur negative: positiv") << b + QStringList { "chk_neg" } << false << "12,50"
                                           << "0000"
                                           << ""
                                           << "";
    QTest::newRow("nur negative und umkehren: positiv")
        << b + QStringList { "chk_neg", "chk_vz" } << false << "12,50"
        << "0000"
        << ""
        << "";
    QTest::newRow("nur negative: negativ") << b + QStringList { "chk_neg" } << false << "-12,50"
                                           << "1250" << k << u;
    QTest::newRow("nur negative: Kennzeichen S") << bk + QStringList { "chk_neg" } << false << "12,50;;S"
                                                 << "1250" << k << u;
    // chk_vz swaps the direction, so -5 becomes a credit with amount "500".
    QTest::newRow("umkehren: negativ") << b + QStringList { "chk_vz" } << false << "-5"
                                       << "500" << u << k;
    QTest::newRow("umkehren: positiv") << b + QStringList { "chk_vz" } << false << "5"
                                       << "500" << k << u;
    QTest::newRow("umkehren ohne Betrag") << QStringList { "ed_betrag=6", "chk_vz" } << false << "5"
                                          << "0000"
                                          << ""
                                          << "";
    // The debit column is used only when the amount column is empty or zero, and it always gives a
    // debit. A nonzero amount such as 10,00 wins and stays a credit.
    QTest::newRow("Soll-Spalte bei leerem Betrag") << bs << false << ";;;-45,00"
                                                   << "4500" << k << u;
    QTest::newRow("Soll-Spalte ohne Minus") << bs << false << ";;;45,00"
                                            << "4500" << k << u;
    QTest::newRow("Soll-Spalte bei Betrag") << bs << false << "10,00;;;-45,00"
                                            << "1000" << u << k;
    QTest::newRow("Soll-Spalte bei Betrag null") << bs << false << "0,00;;;-45,00"
                                                 << "4500" << k << u;
    QTest::newRow("Soll-Spalte 0") << QStringList { "ed_betrag=1", "ed_soll=0" } << false << "0,00"
                                   << "00" << k << u;
    // Without ed_soll, the 0,00 amount alone gives "000" as a credit.
    QTest::newRow("Soll-Feld leer") << b << false << "0,00;;;-45,00"
                                    << "000" << u << k;
    QTest::newRow("Soll-Spalte, nur negative, Betrag leer")
        << bs + QStringList { "chk_neg" } << false << ";;;-45,00"
        << "4500" << k << u;
    QTest::newRow("Soll-Spalte, umkehren") << bs + QStringList { "chk_vz" } << false << ";;;-45,00"
                                           << "4500" << u << k;
    // With the booking-list flag, the text "unbekannt" or a negative amount gives a debit, and
    // other texts give a credit. Without the flag the text has no effect.
    QTest::newRow("Buchungsliste: unbekannt") << b << true << "20,00;unbekannt"
                                              << "2000" << k << u;
    QTest::newRow("Buchungsliste: anderes Konto") << b << true << "20,00;Bargeld"
                                                  << "2000" << u << k;
    QTest::newRow("Buchungsliste: negativ") << b << true << "-20,00;Bargeld"
                                            << "2000" << k << u;
    QTest::newRow("keine Buchungsliste: Unbekannt") << b << false << "20,00;Unbekannt"
                                                    << "2000" << u << k;
}

void TstBuchungsrichtung::richtung()
{
    QFETCH(QStringList, formular);
    QFETCH(bool, finoxabuchungsliste);
    QFETCH(QString, zeile);
    QFETCH(QString, betrag);
    QFETCH(QString, von);
    QFETCH(QString, an);

    QStringList felder = zeile.split(u';');
    // Padding to four fields puts the appended date in column 5. anz_spalten = 6 keeps column 6
    // present but empty.
    while (felder.size() < 4)
        felder << QString();
    Testlauf lauf({ felder.join(u';') + u";01.06.2024" }, QStringList { "ed_datum=5" } + formular);
    lauf.auszug.anz_spalten = 6;
    lauf.eingabe.finoxabuchungsliste = finoxabuchungsliste;
    QVERIFY(lauf.starten().bestanden());
    // A credit while only debits are imported is left out, not handed over.
    if (formular.contains(QStringLiteral("chk_neg")) && von.isEmpty()) {
        QCOMPARE(lauf.senke.buchungen.size(), 0);
        return;
    }
    QCOMPARE(lauf.senke.buchungen.size(), 1);
    const QStringList &buchung = lauf.senke.buchungen[0];
    QCOMPARE(buchung[Betrag], betrag);
    QCOMPARE(buchung[Von], von);
    QCOMPARE(buchung[An], an);
    static const QRegularExpression nurZiffern(QStringLiteral("^[0-9]+$"));
    // The amount must be digits only, with no sign, separator or blank.
    QVERIFY2(nurZiffern.match(buchung[Betrag]).hasMatch(), qUtf8Printable(buchung[Betrag]));
}

void TstBuchungsrichtung::kennzeichenGiltFuerFolgendeZeilen()
{
    // "7,00" and "1,00" have no indicator and keep S and H from the line above. The empty
    // indicator in "2,00;" gives a credit.
    Testlauf lauf({ "12,50;S", "7,00", "3,00;H", "1,00", "2,00;" }, { "ed_betrag=1", "ed_soll_haben=2" });
    QVERIFY(lauf.starten().bestanden());
    QCOMPARE(lauf.spalte(Von), (QStringList { konto, konto, unbekannt, unbekannt, unbekannt }));
}

QTEST_APPLESS_MAIN(TstBuchungsrichtung)
#include "tst_buchungsrichtung.moc"
