/*
 * Tests Zeilenliste, which keeps each line's text as bytes, one byte a character, in the set named
 * at the data below. Characters outside that set come back as "?". The tests cover the round trip
 * through at, lesen, bytes and alsListe, and 100,000 lines through reserve, copy and move against
 * a memory bound. They also check that a copy shares its bytes with the original until either list
 * is changed.
 */
#include "statement/Zeilenliste.h"

#include <QTest>

class TstZeilenliste : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hinUndZurueck_data();
    void hinUndZurueck();
    void vieleZeilenUndKopien();
    void kopieTeiltBisZurAenderung_data();
    void kopieTeiltBisZurAenderung();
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
    // Characters outside the set come back as "?": "Zł 中" becomes "Z? ?".
    QTest::newRow("außerhalb des Satzes") << "Zł 中" << "Z? ?" << QByteArray("Z? ?");
    // NUL and tab must survive. The explicit length 4 keeps the embedded NUL in the literal.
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
    // lesen returns the line using the caller's buffer, which is reused across calls.
    QCOMPARE(zeilen.lesen(0, puffer), u"davor");
    QCOMPARE(zeilen.lesen(1, puffer), erwartet);
    QCOMPARE(zeilen.lesen(2, puffer), u"danach");
    // Building from a QStringList must apply the same conversion as appending.
    QCOMPARE(Zeilenliste(QStringList { zeile }).alsListe(), QStringList { erwartet });
}

// Lines keep their text across many blocks, in copies and moved lists.
void TstZeilenliste::vieleZeilenUndKopien()
{
    constexpr int anzahl = 100'000;
    QStringList texte;
    qsizetype laenge = 0;
    for (int i = 0; i < anzahl; ++i) {
        // The x padding varies from 0 to 299 characters through i % 300.
        texte << QStringLiteral("%1;Bäckerei;%2").arg(i).arg(QString(i % 300, u'x'));
        laenge += texte.back().size();
    }
    // Room made first, as loading does from the file's size.
    Zeilenliste zeilen;
    // Room is reserved for the line count and the total character count.
    zeilen.reserve(anzahl, laenge);
    for (const QString &text : std::as_const(texte))
        zeilen << text;
    QCOMPARE(zeilen.size(), anzahl);

    Zeilenliste kopie = zeilen;
    Zeilenliste verschoben = std::move(zeilen);
    // zeilen is reused after the move; adding "neu" must affect neither the copy nor the moved
    // list.
    zeilen = Zeilenliste();
    zeilen << u"neu";
    QCOMPARE(kopie, verschoben);
    for (const int i : { 0, 1, 299, 50'000, anzahl - 1 }) {
        QCOMPARE(kopie.at(i), QStringLiteral("%1;Bäckerei;%2").arg(i).arg(QString(i % 300, u'x')));
        QCOMPARE(verschoben.at(i), kopie.at(i));
    }
    QCOMPARE(zeilen.alsListe(), QStringList { "neu" });
    // Asking past the end gives an empty QString.
    QCOMPARE(kopie.value(anzahl), QString());
    // One byte a character: the text takes about what it holds.
    qsizetype zeichen = 0;
    for (qsizetype i = 0; i < kopie.size(); ++i)
        zeichen += kopie.bytes(i).size();
    // The bound is the byte total, plus 16 per line (1,600,000 for 100,000 lines), plus 2 << 20 =
    // 2,097,152 bytes.
    QVERIFY(kopie.speicherBytes() < zeichen + anzahl * 16 + (2 << 20));
}

// A copy costs nothing until one of the two changes; then the change is
// that list's alone.
void TstZeilenliste::kopieTeiltBisZurAenderung_data()
{
    QTest::addColumn<int>("aenderung");
    QTest::addColumn<QStringList>("danach");
    QTest::newRow("ersetzen") << 0 << QStringList { "a;1", "ein viel längerer Text", "c;3" };
    QTest::newRow("anhängen") << 1 << QStringList { "a;1", "b;2", "c;3", "d;4" };
    QTest::newRow("leeren") << 2 << QStringList();
    QTest::newRow("Platz") << 3 << QStringList { "a;1", "b;2", "c;3" };
}

void TstZeilenliste::kopieTeiltBisZurAenderung()
{
    QFETCH(int, aenderung);
    QFETCH(QStringList, danach);
    const QStringList vorher { "a;1", "b;2", "c;3" };
    // Each change is tried on the copy and on the original, and the other side must stay
    // unchanged.
    for (const bool kopieAendern : { false, true }) {
        Zeilenliste original(vorher);
        Zeilenliste kopie = original;
        // The same data pointer shows that the copy shares the original's bytes.
        QCOMPARE(kopie.bytes(1).data(), original.bytes(1).data());
        Zeilenliste &geaendert = kopieAendern ? kopie : original;
        const Zeilenliste &andere = kopieAendern ? original : kopie;
        switch (aenderung) {
        case 0:
            geaendert.ersetzen(1, u"ein viel längerer Text");
            break;
        case 1:
            geaendert << u"d;4";
            break;
        case 2:
            geaendert.clear();
            break;
        default:
            // reserve changes no content, yet it still must leave the other list as it was.
            geaendert.reserve(1000, 100'000);
            break;
        }
        QCOMPARE(geaendert.alsListe(), danach);
        QCOMPARE(andere.alsListe(), vorher);
    }
}

QTEST_GUILESS_MAIN(TstZeilenliste)
#include "tst_zeilenliste.moc"
