#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the real csv-import-batch from the bundle, with the real scripts and
// kontenmappe on a temporary account book.
class TstBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void probelaufGibtDieBuchungenAus();
    void voreinstellungNachName();
    void rueckgabewerte_data();
    void rueckgabewerte();
    void echterLaufSchreibtInDieKontenmappe();
    void unbekanntesKontoImEchtenLauf();
    void ohneKontenmappe();
    void unlesbareEigeneEinstellungen();

private:
    struct Lauf
    {
        int status = -1;
        QString ausgabe;
        QString fehler;
    };
    Lauf starte(const QString &programm, const QStringList &argumente);
    Lauf batch(const QStringList &argumente) { return starte(m_batch, argumente); }
    Lauf kontenmappe(const QStringList &argumente) { return starte(m_kontenmappe, argumente); }
    static QString fixture(const QString &name)
    {
        return QStringLiteral(CSVIMPORT_FIXTURES "/batch/") + name;
    }

    QTemporaryDir m_ordner;
    QString m_batch = QCoreApplication::applicationDirPath() + QStringLiteral("/csv-import-batch");
    QString m_kontenmappe = QStringLiteral(CSVIMPORT_BUNDLE_RESOURCES "/kontenmappe");
    QProcessEnvironment m_umgebung;
};

void TstBatch::init()
{
    QVERIFY(m_ordner.isValid());
    QDir(m_ordner.path()).removeRecursively();
    QDir().mkpath(m_ordner.path());
    m_umgebung = QProcessEnvironment::systemEnvironment();
    m_umgebung.insert(
        QStringLiteral("FINOXA_KONTENMAPPE"), m_ordner.filePath(QStringLiteral("Kontenmappe.sqlite")));
    m_umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), m_ordner.filePath(QStringLiteral("config")));
    m_umgebung.insert(QStringLiteral("HOME"), m_ordner.path());
    const Lauf angelegt = kontenmappe(
        { QStringLiteral("anlegen"), QStringLiteral("Sparkonto"), QStringLiteral("Girokonto") });
    QCOMPARE(angelegt.status, 0);
}

TstBatch::Lauf TstBatch::starte(const QString &programm, const QStringList &argumente)
{
    QProcess prozess;
    prozess.setProcessEnvironment(m_umgebung);
    prozess.start(programm, argumente);
    prozess.closeWriteChannel();
    Lauf lauf;
    if (!prozess.waitForFinished(60000)) {
        prozess.kill();
        prozess.waitForFinished();
        return lauf;
    }
    lauf.status = prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1;
    lauf.ausgabe = QString::fromUtf8(prozess.readAllStandardOutput());
    lauf.fehler = QString::fromUtf8(prozess.readAllStandardError());
    return lauf;
}

void TstBatch::probelaufGibtDieBuchungenAus()
{
    const Lauf lauf = batch({ QStringLiteral("--settings"), fixture(QStringLiteral("einstellungen.plist")),
        QStringLiteral("--from"), QStringLiteral("01.01.2024"), QStringLiteral("--to=31.01.2024"),
        QStringLiteral("--dry-run"), fixture(QStringLiteral("girokonto.csv")) });
    QCOMPARE(lauf.fehler, QStringLiteral("3 Buchungen würden übergeben.\n"));
    QFile erwartet(fixture(QStringLiteral("girokonto-januar.erwartet")));
    QVERIFY(erwartet.open(QIODevice::ReadOnly));
    QCOMPARE(lauf.ausgabe, QString::fromUtf8(erwartet.readAll()));
    QCOMPARE(lauf.status, 0);

    // A dry run hands nothing over.
    QCOMPARE(kontenmappe({ QStringLiteral("buchungen") }).ausgabe, QString());
}

void TstBatch::voreinstellungNachName()
{
    // The preset replaces separator and columns of the settings file; its name
    // is matched ignoring case, as in the window.
    const Lauf lauf = batch({ QStringLiteral("--settings"), fixture(QStringLiteral("einstellungen.plist")),
        QStringLiteral("--preset"), QStringLiteral("dkb visa"), QStringLiteral("--account"),
        QStringLiteral("Sparkonto"), QStringLiteral("--from"), QStringLiteral("01.01.2024"),
        QStringLiteral("--to"), QStringLiteral("31.01.2024"), QStringLiteral("--reverse-sign"),
        QStringLiteral("--dry-run"), fixture(QStringLiteral("kreditkarte.csv")) });
    QCOMPARE(lauf.status, 0);
    QCOMPARE(lauf.ausgabe,
        QStringLiteral(
            "15.01.2024\t16.01.2024\t2390\tUnbekannt\tSparkonto\tSonstiges\t\tBuchhandlung Weiß\t#\n"
            "10.01.2024\t11.01.2024\t1200\tSparkonto\tUnbekannt\tSonstiges\t\tGutschrift Rückgabe\t#\n"));
}

void TstBatch::rueckgabewerte_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("meldung");

    const QString einstellungen = fixture(QStringLiteral("einstellungen.plist"));
    const QString auszug = fixture(QStringLiteral("girokonto.csv"));
    // clang-format off
    QTest::newRow("Hilfe") << QStringList { QStringLiteral("--help") } << 0 << QString();
    QTest::newRow("unbekannte Option") << QStringList { QStringLiteral("--schnell"), auszug } << 2
                                       << QStringLiteral("Unbekannte Option: --schnell");
    QTest::newRow("ohne Datei") << QStringList { QStringLiteral("--dry-run") } << 2
                                << QStringLiteral("Es fehlt die Kontoauszugsdatei.");
    QTest::newRow("zwei Dateien") << QStringList { auszug, auszug } << 2 << QStringLiteral("nur eine");
    QTest::newRow("Wert fehlt") << QStringList { auszug, QStringLiteral("--account") } << 2
                                << QStringLiteral("--account braucht einen Wert");
    QTest::newRow("kein Datum")
        << QStringList { QStringLiteral("--from"), QStringLiteral("12/31/2023"), auszug } << 2
        << QStringLiteral("kein Datum");
    QTest::newRow("unbekannte Voreinstellung")
        << QStringList { QStringLiteral("--preset"), QStringLiteral("Sparbuch"), auszug } << 2
        << QStringLiteral("Unbekannte Importvoreinstellung");
    QTest::newRow("Einstellungsdatei fehlt")
        << QStringList { QStringLiteral("--settings"), QStringLiteral("/nicht/da.plist"), auszug } << 2
        << QStringLiteral("kann nicht gelesen werden");
    QTest::newRow("Kontoauszug fehlt")
        << QStringList { QStringLiteral("--settings"), einstellungen, QStringLiteral("--dry-run"),
                         QStringLiteral("/nicht/da.csv") }
        << 1 << QStringLiteral("Datei /nicht/da.csv ist nicht vorhanden");
    QTest::newRow("Spalte zu groß")
        << QStringList { QStringLiteral("--settings"), einstellungen, QStringLiteral("--preset"),
                         QStringLiteral("UBS"), QStringLiteral("--dry-run"), auszug }
        << 1 << QStringLiteral("Eintrag in Datum zu groß, so viele Spalten gibt es nicht");
    // clang-format on
}

void TstBatch::rueckgabewerte()
{
    QFETCH(QStringList, argumente);
    QFETCH(int, status);
    QFETCH(QString, meldung);

    const Lauf lauf = batch(argumente);
    QCOMPARE(lauf.status, status);
    QVERIFY2(lauf.fehler.contains(meldung), qPrintable(lauf.fehler));
    if (status == 0)
        QVERIFY(lauf.ausgabe.contains(QStringLiteral("Aufruf: csv-import-batch")));
    else
        QVERIFY(kontenmappe({ QStringLiteral("buchungen") }).ausgabe.isEmpty());
}

void TstBatch::echterLaufSchreibtInDieKontenmappe()
{
    const Lauf lauf = batch({ QStringLiteral("--settings"), fixture(QStringLiteral("einstellungen.plist")),
        QStringLiteral("--from"), QStringLiteral("01.01.2024"), QStringLiteral("--to"),
        QStringLiteral("31.01.2024"), fixture(QStringLiteral("girokonto.csv")) });
    QCOMPARE(lauf.fehler, QStringLiteral("3 Buchungen übergeben.\n"));
    QCOMPARE(lauf.status, 0);

    QFile erwartet(fixture(QStringLiteral("girokonto-januar.erwartet")));
    QVERIFY(erwartet.open(QIODevice::ReadOnly));
    QCOMPARE(kontenmappe({ QStringLiteral("buchungen") }).ausgabe, QString::fromUtf8(erwartet.readAll()));
}

void TstBatch::unbekanntesKontoImEchtenLauf()
{
    const Lauf lauf = batch({ QStringLiteral("--settings"), fixture(QStringLiteral("einstellungen.plist")),
        QStringLiteral("--account"), QStringLiteral("Depot"), fixture(QStringLiteral("girokonto.csv")) });
    QCOMPARE(lauf.status, 1);
    QVERIFY2(lauf.fehler.contains(QStringLiteral("Das Konto \"Depot\" gibt es in der Kontenmappe nicht")),
        qPrintable(lauf.fehler));
    QCOMPARE(kontenmappe({ QStringLiteral("buchungen") }).ausgabe, QString());
}

void TstBatch::ohneKontenmappe()
{
    QFile::remove(m_umgebung.value(QStringLiteral("FINOXA_KONTENMAPPE")));
    const Lauf lauf = batch({ QStringLiteral("--settings"), fixture(QStringLiteral("einstellungen.plist")),
        fixture(QStringLiteral("girokonto.csv")) });
    QCOMPARE(lauf.status, 1);
    QVERIFY2(lauf.fehler.contains(QStringLiteral("keine Kontenmappe")), qPrintable(lauf.fehler));
}

void TstBatch::unlesbareEigeneEinstellungen()
{
    // A folder where the user's settings file should be: the run must not go
    // on with every column at 0.
    QVERIFY(QDir().mkpath(m_ordner.filePath(QStringLiteral("config/csv-import.plist"))));
    const Lauf lauf = batch({ QStringLiteral("--account"), QStringLiteral("Girokonto"),
        fixture(QStringLiteral("girokonto.csv")) });
    QCOMPARE(lauf.status, 1);
    QVERIFY2(lauf.fehler.contains(QStringLiteral("kann nicht gelesen werden")), qPrintable(lauf.fehler));
    QCOMPARE(kontenmappe({ QStringLiteral("buchungen") }).ausgabe, QString());
}

QTEST_GUILESS_MAIN(TstBatch)
#include "tst_batch.moc"
