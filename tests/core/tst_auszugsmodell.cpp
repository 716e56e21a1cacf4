#include "statement/AuszugsModell.h"
#include "statement/Laden.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

Kontoauszug auszugAus(const char *text, const QString &trennzeichen = QStringLiteral(";"))
{
    return ladeKontoauszug(QByteArray(text), 0, trennzeichen).auszug;
}

// The table as the view sees it: headings, then one line per row.
QStringList alsText(const QAbstractItemModel &modell)
{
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
};

void TstAuszugsModell::ohneAuszug()
{
    AuszugsModell modell;
    QAbstractItemModelTester tester(&modell, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(modell.rowCount(), 0);
    QCOMPARE(modell.columnCount(), 0);
    QCOMPARE(modell.headerData(0, Qt::Horizontal), QVariant());
}

void TstAuszugsModell::tabelle_data()
{
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<QString>("trennzeichen");
    QTest::addColumn<QStringList>("tabelle");

    QTest::newRow("Felder, kurze Zeile, Zeile ohne Trenner")
        << QByteArray("a;b;c\nd;e\nVorspann\n\"x;y\";z") << ";"
        << QStringList { "Spalte 1|Spalte 2|Spalte 3", "a|b|c", "d|e|", "Vorspann||", "x|y|z" };
    QTest::newRow("Trenner aus mehreren Zeichen, Groß/klein gleich")
        << QByteArray("1ab2AB3\n4") << "ab" << QStringList { "Spalte 1|Spalte 2|Spalte 3", "1|2|3", "4||" };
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
    QCOMPARE(modell.data(modell.index(0, 0), Qt::EditRole), QVariant());
}

void TstAuszugsModell::ueberschriften()
{
    const Kontoauszug auszug = auszugAus("a;b;c");
    AuszugsModell modell;
    QAbstractItemModelTester tester(&modell, QAbstractItemModelTester::FailureReportingMode::QtTest);
    modell.setzeAuszug(&auszug);
    QSignalSpy geaendert(&modell, &QAbstractItemModel::headerDataChanged);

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

    modell.setzeAuszug(&drei);
    QCOMPARE(zurueckgesetzt.size(), 1);
    QCOMPARE(alsText(modell), (QStringList { "Spalte 1|Spalte 2|Spalte 3", "a|b|c" }));

    modell.setzeAuszug(nullptr);
    QCOMPARE(modell.rowCount(), 0);
    QCOMPARE(modell.columnCount(), 0);
}

QTEST_APPLESS_MAIN(TstAuszugsModell)
#include "tst_auszugsmodell.moc"
