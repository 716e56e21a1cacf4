/*
 * Tests AuszugsModell, the table model a view shows for a loaded Kontoauszug. Each line is a row,
 * its fields cut by the statement's separator are cells, and headings default to "Spalte N".
 * QAbstractItemModelTester checks the model's consistency rules alongside each test. The cases
 * cover padding of short lines, quoted fields, case-insensitive multi-character separators, empty
 * files, headings set one column at a time, the reset when another statement is set, and the cut
 * of cells longer than 1000 characters.
 */
#include "statement/AuszugsModell.h"
#include "statement/Laden.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

Kontoauszug auszugAus(const char *text, const QString &trennzeichen = QStringLiteral(";"))
{
    // Loads from bytes with ';' as the default separator and takes the value without checking, so
    // every text used here must load.
    return ladeKontoauszug(QByteArray(text), 0, trennzeichen).wert();
}

// The table as the view sees it: headings, then one line per row.
QStringList alsText(const QAbstractItemModel &modell)
{
    // The headings, joined by '|', form the first string, then come each row's cells; a model with
    // no columns gives an empty string per row.
    QStringList zeilen;
    QStringList kopf;
    for (int s = 0; s < modell.columnCount(); ++s)
        kopf.append(modell.headerData(s, Qt::Horizontal).toString());
    zeilen.append(kopf.join(u'|'));
    for (int z = 0; z < modell.rowCount(); ++z) {
        QStringList zellen;
        for (int s = 0; s < modell.columnCount(); ++s)
            zellen.append(modell.data(modell.index(z, s)).toString());
        zeilen.append(zellen.join(u'|'));
    }
    return zeilen;
}

} // namespace

class TstAuszugsModell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ohneAuszug();
    void tabelle_data();
    void tabelle();
    void ueberschriften();
    void neuerAuszugSetztZurueck();
    void langeZellen_data();
    void langeZellen();
};

void TstAuszugsModell::ohneAuszug()
{
    AuszugsModell modell;
    QAbstractItemModelTester tester(&modell, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Without a statement the model has no rows or columns, and any heading is an empty QVariant.
    QCOMPARE(modell.rowCount(), 0);
    QCOMPARE(modell.columnCount(), 0);
    QCOMPARE(modell.headerData(0, Qt::Horizontal), QVariant());
}

void TstAuszugsModell::tabelle_data()
{
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<QString>("trennzeichen");
    QTest::addColumn<QStringList>("tabelle");

    // A line with fewer fields than the widest line is padded with empty cells, and a quoted field
    // keeps its ';' but loses the quotes.
    QTest::newRow("Felder, kurze Zeile, Zeile ohne Trenner")
        << QByteArray("a;b;c\nd;e\nVorspann\n\"x;y\";z") << ";"
        << QStringList { "Spalte 1|Spalte 2|Spalte 3", "a|b|c", "d|e|", "Vorspann||", "x;y|z|" };
    // The separator "ab" also cuts at "AB": "1ab2AB3" gives 1, 2 and 3.
    QTest::newRow("Trenner aus mehreren Zeichen, Groß/klein gleich")
        << QByteArray("1ab2AB3\n4") << "ab" << QStringList { "Spalte 1|Spalte 2|Spalte 3", "1|2|3", "4||" };
    // An empty file is still one line. A file without the separator has one row per line but no
    // column, so each row reads as an empty string.
    QTest::newRow("leere Datei: eine Zeile, keine Spalte") << QByteArray() << ";" << QStringList { "", "" };
    QTest::newRow("kein Trenner: keine Spalte") << QByteArray("a\nb") << ";" << QStringList { "", "", "" };
}

void TstAuszugsModell::tabelle()
{
    QFETCH(QByteArray, datei);
    QFETCH(QString, trennzeichen);
    QFETCH(QStringList, tabelle);

    const Kontoauszug auszug = auszugAus(datei.constData(), trennzeichen);
    AuszugsModell modell;
    QAbstractItemModelTester tester(&modell, QAbstractItemModelTester::FailureReportingMode::QtTest);
    modell.setzeAuszug(&auszug);
    QCOMPARE(modell.rowCount(), auszug.anz_zeilen);
    QCOMPARE(modell.columnCount(), auszug.anz_spalten);
    QCOMPARE(alsText(modell), tabelle);
    // EditRole gives an empty QVariant; cell texts come only through the default role.
    QCOMPARE(modell.data(modell.index(0, 0), Qt::EditRole), QVariant());
}

void TstAuszugsModell::ueberschriften()
{
    const Kontoauszug auszug = auszugAus("a;b;c");
    AuszugsModell modell;
    QAbstractItemModelTester tester(&modell, QAbstractItemModelTester::FailureReportingMode::QtTest);
    modell.setzeAuszug(&auszug);
    QSignalSpy geaendert(&modell, &QAbstractItemModel::headerDataChanged);

    // Column numbers count from 1, so 3 names the column at index 2. The numbers 0 and 4 lie
    // outside a three-column statement and are ignored without a signal, so only three calls emit
    // headerDataChanged. The second setting for column 1 replaces "Datum" with "Valuta".
    modell.setzeUeberschrift(3, QStringLiteral("Betrag"));
    modell.setzeUeberschrift(1, QStringLiteral("Datum"));
    modell.setzeUeberschrift(1, QStringLiteral("Valuta"));
    modell.setzeUeberschrift(0, QStringLiteral("zu klein"));
    modell.setzeUeberschrift(4, QStringLiteral("zu gross"));

    QCOMPARE(alsText(modell).first(), QStringLiteral("Valuta|Spalte 2|Betrag"));
    QCOMPARE(geaendert.size(), 3);
    QCOMPARE(geaendert.at(0), (QVariantList { QVariant::fromValue(Qt::Horizontal), 2, 2 }));
    QCOMPARE(geaendert.at(2), (QVariantList { QVariant::fromValue(Qt::Horizontal), 0, 0 }));
}

void TstAuszugsModell::neuerAuszugSetztZurueck()
{
    const Kontoauszug zehn = auszugAus("1;2;3;4;5;6;7;8;9;10\nx");
    const Kontoauszug drei = auszugAus("a;b;c");
    AuszugsModell modell;
    QAbstractItemModelTester tester(&modell, QAbstractItemModelTester::FailureReportingMode::QtTest);
    modell.setzeAuszug(&zehn);
    modell.setzeUeberschrift(2, QStringLiteral("Datum"));
    QSignalSpy zurueckgesetzt(&modell, &QAbstractItemModel::modelReset);

    // Setting another statement resets the model once and drops the heading set for the old one:
    // column 3 reads "Spalte 3" again.
    modell.setzeAuszug(&drei);
    QCOMPARE(zurueckgesetzt.size(), 1);
    QCOMPARE(alsText(modell), (QStringList { "Spalte 1|Spalte 2|Spalte 3", "a|b|c" }));

    // A null statement empties the model.
    modell.setzeAuszug(nullptr);
    QCOMPARE(modell.rowCount(), 0);
    QCOMPARE(modell.columnCount(), 0);
}

void TstAuszugsModell::langeZellen_data()
{
    QTest::addColumn<QStringList>("felder");
    QTest::addColumn<QString>("trennzeichen");
    // The rows place long cells first, in the middle, among 100,000 fields and right at the
    // 1000-character limit, and once with an emoji whose surrogate pair straddles that limit.
    const QString zwanzigMB(20'000'000, u'z');
    QTest::newRow("ein Feld von 20 MB") << QStringList { zwanzigMB } << ";";
    QTest::newRow("20 MB, dann kurze Felder") << QStringList { "a", zwanzigMB, "b", "c" } << ";";
    QStringList viele;
    for (int i = 0; i < 100'000; ++i)
        viele << QString::number(i) + QString(i % 97 == 0 ? 5000 : i % 7, u'x');
    QTest::newRow("100.000 Felder verschiedener Länge") << viele << "aB";
    QTest::newRow("genau 1.000 Zeichen, Trenner aus zwei")
        << QStringList { QString(1000, u'k'), "y" } << "ab";
    QTest::newRow("1.001 Zeichen") << QStringList { QString(1001, u'k'), "y" } << ";";
    QTest::newRow("Emoji an der Schnittstelle")
        << QStringList { QString(999, u'k') + QStringLiteral("😀") + u'k', "y" } << ";";
}

void TstAuszugsModell::langeZellen()
{
    QFETCH(QStringList, felder);
    QFETCH(QString, trennzeichen);
    // The statement is built by hand, with the row and column counts set to match its lines.
    Kontoauszug auszug;
    // The long line sits between short ones, and is asked for twice.
    auszug.zeilen = { QStringLiteral("kurz"), felder.join(trennzeichen), QStringLiteral("x") };
    auszug.anz_zeilen = 3;
    auszug.anz_spalten = felder.size();
    auszug.trennzeichen = trennzeichen;
    AuszugsModell modell;
    modell.setzeAuszug(&auszug);

    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        // Every one of the first 300 columns is checked, then every 997th, which keeps 100,000
        // fields quick.
        for (int spalte = 0; spalte < felder.size(); spalte += spalte < 300 ? 1 : 997) {
            const QString zelle = modell.data(modell.index(1, spalte)).toString();
            const QString &feld = felder[spalte];
            // A field of up to 1000 characters, the exact-1000 row included, shows in full.
            if (feld.size() <= 1000) {
                QCOMPARE(zelle, feld);
                continue;
            }
            // A longer field shows a prefix of at most 1000 characters plus '…', never ending in a
            // lone high surrogate.
            QVERIFY2(zelle.size() <= 1001 && zelle.endsWith(u'…'), qPrintable(QString::number(spalte)));
            QVERIFY(feld.startsWith(QStringView(zelle).chopped(1)));
            QVERIFY(!zelle[zelle.size() - 2].isHighSurrogate());
        }
    }
    QCOMPARE(modell.data(modell.index(0, 0)).toString(), QStringLiteral("kurz"));
    // Row 2 holds one field, so its last column is empty unless the statement has only that one
    // column.
    QCOMPARE(modell.data(modell.index(2, felder.size() - 1)).toString(),
        felder.size() == 1 ? QStringLiteral("x") : QString());
}

QTEST_APPLESS_MAIN(TstAuszugsModell)
#include "tst_auszugsmodell.moc"
