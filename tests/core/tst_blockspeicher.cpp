#include "statement/Blockspeicher.h"

#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

class TstBlockspeicher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stueckeBleibenStehen_data();
    void stueckeBleibenStehen();
    void verschiebenUndLeeren();
    void allokator_data();
    void allokator();
};

void TstBlockspeicher::stueckeBleibenStehen_data()
{
    QTest::addColumn<qsizetype>("erwartet"); // the first block's size, 0 for none
    QTest::addColumn<qsizetype>("stueck");
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<qsizetype>("hoechstensBloecke");
    // clang-format off
    // 20 MB in pieces of 100 bytes: 64 KiB, doubled, takes ten blocks.
    QTest::newRow("ohne Erwartung") << qsizetype(0) << qsizetype(100) << 200'000 << qsizetype(10);
    QTest::newRow("erster Block aus der Dateigröße") << qsizetype(20'000'000) << qsizetype(100) << 200'000
                                                     << qsizetype(1);
    QTest::newRow("Erwartung zu klein") << qsizetype(1'000'000) << qsizetype(100) << 200'000 << qsizetype(6);
    QTest::newRow("Stücke größer als ein Block") << qsizetype(0) << qsizetype(3'000'000) << 5
                                                 << qsizetype(5);
    QTest::newRow("leere Stücke") << qsizetype(0) << qsizetype(0) << 1000 << qsizetype(1);
    // clang-format on
}

// Every piece keeps its content and its address while later ones fill new
// blocks; the blocks double, so there are few of them.
void TstBlockspeicher::stueckeBleibenStehen()
{
    QFETCH(qsizetype, erwartet);
    QFETCH(qsizetype, stueck);
    QFETCH(int, anzahl);
    QFETCH(qsizetype, hoechstensBloecke);

    Blockspeicher speicher;
    speicher.erwarte(erwartet);
    std::vector<char *> stuecke;
    for (int i = 0; i < anzahl; ++i) {
        char *const stelle = speicher.anfordern(stueck);
        QVERIFY(stelle);
        std::memset(stelle, char('a' + i % 26), std::size_t(stueck));
        stuecke.push_back(stelle);
    }
    for (int i = 0; i < anzahl; ++i) {
        const QByteArray erwartetesStueck(stueck, char('a' + i % 26));
        if (QByteArray(stuecke[i], stueck) != erwartetesStueck)
            QFAIL(qPrintable(QStringLiteral("Stück %1 verändert").arg(i)));
    }
    QVERIFY2(speicher.bloecke() <= hoechstensBloecke, qPrintable(QString::number(speicher.bloecke())));
    QVERIFY(speicher.groesse() >= stueck * anzahl);
    // Growth doubles: never much more than twice what was asked for.
    QVERIFY(
        speicher.groesse() <= 2 * std::max({ stueck * anzahl, erwartet, qsizetype(64 * 1024) }) + (4 << 20));

#ifdef Q_OS_LINUX
    // A huge page needs its boundary, or the kernel quietly uses small ones.
    const auto aufGrenze = [](const char *p) { return reinterpret_cast<std::uintptr_t>(p) % (2 << 20) == 0; };
    if (std::max(erwartet, stueck) >= (2 << 20))
        QVERIFY(aufGrenze(stuecke.front()));
#endif
}

void TstBlockspeicher::verschiebenUndLeeren()
{
    Blockspeicher speicher;
    char *const stelle = speicher.anfordern(5);
    std::memcpy(stelle, "Miete", 5);

    Blockspeicher neu(std::move(speicher));
    QCOMPARE(QByteArray(stelle, 5), QByteArray("Miete"));
    QCOMPARE(neu.bloecke(), 1);
    QCOMPARE(speicher.bloecke(), 0); // NOLINT(bugprone-use-after-move): a moved-from store is empty
    // The moved-from store is usable again.
    std::memcpy(speicher.anfordern(3), "abc", 3);
    QCOMPARE(speicher.bloecke(), 1);

    neu.leeren();
    QCOMPARE(neu.bloecke(), 0);
    QCOMPARE(neu.groesse(), 0);
}

void TstBlockspeicher::allokator_data()
{
    QTest::addColumn<qsizetype>("anzahl");
    QTest::newRow("klein") << qsizetype(100);
    QTest::newRow("knapp unter einer halben großen Seite") << qsizetype((1 << 20) / 8 - 1);
    QTest::newRow("eine halbe große Seite") << qsizetype((1 << 20) / 8);
    QTest::newRow("mehrere große Seiten") << qsizetype(3 * (2 << 20) / 8 + 1);
}

// An array in such a block keeps what it holds as it grows and is given back
// the way it was taken (AddressSanitizer sees a mismatch).
void TstBlockspeicher::allokator()
{
    QFETCH(qsizetype, anzahl);

    std::vector<qint64, Blockallokator<qint64>> werte;
    werte.reserve(std::size_t(anzahl / 2 + 1));
    for (qsizetype i = 0; i < anzahl; ++i)
        werte.push_back(i * 7);
    for (qsizetype i = 0; i < anzahl; ++i) {
        if (werte[std::size_t(i)] != i * 7)
            QFAIL(qPrintable(QStringLiteral("Wert %1 verändert").arg(i)));
    }
    std::vector<qint64, Blockallokator<qint64>> kopie = werte;
    werte.clear();
    werte.shrink_to_fit();
    QCOMPARE(kopie.size(), std::size_t(anzahl));
    QCOMPARE(kopie.back(), (anzahl - 1) * 7);
}

QTEST_GUILESS_MAIN(TstBlockspeicher)
#include "tst_blockspeicher.moc"
