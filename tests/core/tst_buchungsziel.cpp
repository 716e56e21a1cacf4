#include "bridge/Buchungsziel.h"

#include <QTest>

// The local account book skips what the program hands over for a line
// without amount; the preview says so beforehand.
class TstBuchungsziel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bleibtUngebucht_data();
    void bleibtUngebucht();
};

void TstBuchungsziel::bleibtUngebucht_data()
{
    QTest::addColumn<QString>("betrag");
    QTest::addColumn<bool>("lokal");
    QTest::addColumn<bool>("finoxa");

    QTest::newRow("Zeile ohne Betrag") << "0000" << true << false;
    QTest::newRow("leeres Betragsfeld") << "00" << true << false;
    QTest::newRow("0,00") << "000" << true << false;
    QTest::newRow("ein Cent") << "001" << false << false;
    QTest::newRow("hundert") << "10000" << false << false;
    // Refused with a message rather than skipped.
    QTest::newRow("leer") << "" << false << false;
}

void TstBuchungsziel::bleibtUngebucht()
{
    QFETCH(QString, betrag);
    QFETCH(bool, lokal);
    QFETCH(bool, finoxa);

    QCOMPARE(::bleibtUngebucht(betrag, Buchungsziel::LokaleKontenmappe), lokal);
    QCOMPARE(::bleibtUngebucht(betrag, Buchungsziel::Finoxa), finoxa);
#ifndef Q_OS_MACOS
    QCOMPARE(::bleibtUngebucht(betrag), lokal);
#endif
}

QTEST_APPLESS_MAIN(TstBuchungsziel)
#include "tst_buchungsziel.moc"
