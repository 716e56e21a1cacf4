#include "statement/Zeilenliste.h"

#include <QTest>

class TstZeilenliste : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hinUndZurueck_data();
    void hinUndZurueck();
    void vieleZeilenUndKopien();
};

void TstZeilenliste::hinUndZurueck_data()
{
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("erwartet");
    QTest::addColumn<QByteArray>("bytes"); // in Mac OS Roman
    // clang-format off
    QTest::newRow("leer") << "" << "" << QByteArray();
    QTest::newRow("ASCII über acht Zeichen") << "05.01.2023;Miete;-850,00" << "05.01.2023;Miete;-850,00"
                                             << QByteArray("05.01.2023;Miete;-850,00");
    QTest::newRow("Umlaute, Euro, Ligatur") << "Müller € ß ﬁ" << "Müller € ß ﬁ"
                                            << QByteArray("M\x9Fller \xDB \xA7 \xDE");
    QTest::newRow("außerhalb des Satzes") << "Zł 中" << "Z? ?" << QByteArray("Z? ?");
    QTest::newRow("NUL und Tab") << QStringView(u"a\0\tb", 4).toString() << QStringView(u"a\0\tb", 4).toString() << QByteArray("a\0\tb", 4);
    // clang-format on
}

void TstZeilenliste::hinUndZurueck()
{
    QFETCH(QString, zeile);
    QFETCH(QString, erwartet);
    QFETCH(QByteArray, bytes);

    Zeilenliste zeilen;
    zeilen << u"davor" << zeile << u"danach";
    QCOMPARE(zeilen.size(), 3);
    QCOMPARE(zeilen.bytes(1).toByteArray(), bytes);
    QCOMPARE(zeilen.at(1), erwartet);
    // The buffer serves a longer line, then a shorter one.
    QString puffer;
    QCOMPARE(zeilen.lesen(0, puffer), u"davor");
    QCOMPARE(zeilen.lesen(1, puffer), erwartet);
    QCOMPARE(zeilen.lesen(2, puffer), u"danach");
    QCOMPARE(Zeilenliste(QStringList { zeile }).alsListe(), QStringList { erwartet });
}

// Lines keep their text across many blocks; a copy is a copy of its own.
void TstZeilenliste::vieleZeilenUndKopien()
{
    Zeilenliste zeilen;
    constexpr int anzahl = 100'000;
    for (int i = 0; i < anzahl; ++i)
        zeilen << QStringLiteral("%1;Bäckerei;%2").arg(i).arg(QString(i % 300, u'x'));
    QCOMPARE(zeilen.size(), anzahl);

    Zeilenliste kopie = zeilen;
    Zeilenliste verschoben = std::move(zeilen);
    zeilen = Zeilenliste();
    zeilen << u"neu";
    QCOMPARE(kopie, verschoben);
    for (const int i : { 0, 1, 299, 50'000, anzahl - 1 }) {
        QCOMPARE(kopie.at(i), QStringLiteral("%1;Bäckerei;%2").arg(i).arg(QString(i % 300, u'x')));
        QCOMPARE(verschoben.at(i), kopie.at(i));
    }
    QCOMPARE(zeilen.alsListe(), QStringList { "neu" });
    QCOMPARE(kopie.value(anzahl), QString());
    // One byte a character: the text takes about what it holds.
    qsizetype zeichen = 0;
    for (qsizetype i = 0; i < kopie.size(); ++i)
        zeichen += kopie.bytes(i).size();
    QVERIFY(kopie.speicherBytes() < zeichen + anzahl * 16 + (2 << 20));
}

QTEST_GUILESS_MAIN(TstZeilenliste)
#include "tst_zeilenliste.moc"
