/*
 * Runs the built csv-import-batch as a child process against fixtures and temporary files, and
 * checks its exit code, standard output and standard error. Before each test, init empties one
 * temporary folder, points the account book, journal, config and home variables of a copied
 * environment into it, and creates the accounts Sparkonto and Girokonto with the bundled
 * kontenmappe script. starte runs any program with that environment and gathers status and both
 * output streams into a Lauf; batch and kontenmappe are thin wrappers over it. Many tests end by
 * listing the account book's bookings, to show that a dry run or a failing run wrote nothing.
 * Data-driven tests fill rows in a _data slot that the matching slot then fetches.
 */
#include "Sonderdatei.h"
#include "Zipdatei.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the real csv-import-batch from the built bundle, with the real scripts
// and kontenmappe on a temporary account book.
class TstBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init before each test function and before each of its data rows, so every row
    // starts from an empty folder and a new account book.
    void init();

    void probelaufGibtDieBuchungenAus_data();
    void probelaufGibtDieBuchungenAus();
    void voreinstellungNachName();
    void einzelneEinstellungen();
    void rueckgabewerte_data();
    void rueckgabewerte();
    void echterLaufSchreibtInDieKontenmappe();
    void zusammenfassung_data();
    void zusammenfassung();
    void unbekanntesKontoImEchtenLauf();
    void ohneKontenmappe();
    void unlesbareEigeneEinstellungen_data();
    void unlesbareEigeneEinstellungen();
    void probelaufInVolleAusgabe_data();
    void probelaufInVolleAusgabe();
    void camtDatei_data();
    void camtDatei();
    void bankexporte_data();
    void bankexporte();

private:
    // One finished run. The default status of -1 stays when the process timed out or did not exit
    // normally, so every status comparison in the tests then fails.
    struct Lauf
    {
        int status = -1;
        QString ausgabe;
        QString fehler;
    };
    // With a non-empty ausgabedatei, standard output goes to that file, so the returned ausgabe
    // stays empty.
    Lauf starte(const QString &programm, const QStringList &argumente, const QString &ausgabedatei = {});
    Lauf batch(const QStringList &argumente, const QString &ausgabedatei = {})
    {
        return starte(m_batch, argumente, ausgabedatei);
    }
    // Runs the bundled kontenmappe script with the same environment, so it reads and writes the
    // same temporary account book as the batch run.
    Lauf kontenmappe(const QStringList &argumente) { return starte(m_kontenmappe, argumente); }
    // Path under the compile-time CSVIMPORT_FIXTURES folder, subfolder batch.
    static QString fixture(const QString &name)
    {
        return QStringLiteral(CSVIMPORT_FIXTURES "/batch/") + name;
    }

    // Reused by all tests: init deletes and recreates it, so anything a test leaves here is gone
    // before the next test or data row.
    QTemporaryDir m_ordner;
    // A second folder that init never clears. The FIFO made in rueckgabewerte_data lives here,
    // because init runs between that _data slot and each of its rows and would delete it from
    // m_ordner.
    QTemporaryDir m_sonderdateien;
    QString m_batch = QStringLiteral(CSVIMPORT_BUNDLE_MACOS "/csv-import-batch");
    QString m_kontenmappe = QStringLiteral(CSVIMPORT_BUNDLE_RESOURCES "/kontenmappe");
    // Rebuilt in init from the system environment with the test paths laid over it. starte passes
    // it to every child process.
    QProcessEnvironment m_umgebung;
};

void TstBatch::init()
{
    QVERIFY(m_ordner.isValid());
    // removeRecursively also removes the folder itself, so mkpath on the next line has to recreate
    // it.
    QDir(m_ordner.path()).removeRecursively();
    QDir().mkpath(m_ordner.path());
    m_umgebung = QProcessEnvironment::systemEnvironment();
    // The program and kontenmappe find the account book through this variable, and ohneKontenmappe
    // deletes the file by reading the same value back.
    m_umgebung.insert(
        QStringLiteral("FINOXA_KONTENMAPPE"), m_ordner.filePath(QStringLiteral("Kontenmappe.sqlite")));
    // Own settings are looked up under XDG_CONFIG_HOME, as unlesbareEigeneEinstellungen shows with
    // config/csv-import.plist. Moving it and HOME here keeps files outside the test folder out of
    // the runs.
    m_umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), m_ordner.filePath(QStringLiteral("config")));
    m_umgebung.insert(QStringLiteral("HOME"), m_ordner.path());
    m_umgebung.insert(QStringLiteral("FINOXA_JOURNAL"), m_ordner.filePath(QStringLiteral("Journal.sqlite")));
    // Only these two accounts exist. A run with any other --account, such as Depot, is expected to
    // fail when it books.
    const Lauf angelegt = kontenmappe(
        { QStringLiteral("anlegen"), QStringLiteral("Sparkonto"), QStringLiteral("Girokonto") });
    QCOMPARE(angelegt.status, 0);
}

TstBatch::Lauf TstBatch::starte(
    const QString &programm, const QStringList &argumente, const QString &ausgabedatei)
{
    QProcess prozess;
    prozess.setProcessEnvironment(m_umgebung);
    if (!ausgabedatei.isEmpty())
        prozess.setStandardOutputFile(ausgabedatei);
    // Closing the write channel gives the child end-of-file on standard input at once instead of
    // an open pipe that never ends.
    prozess.start(programm, argumente);
    prozess.closeWriteChannel();
    Lauf lauf;
    // After 60 seconds the child is killed and reaped, and the default Lauf with status -1 and
    // empty texts is returned.
    if (!prozess.waitForFinished(60000)) {
        prozess.kill();
        prozess.waitForFinished();
        return lauf;
    }
    // A crash is mapped to -1, so it cannot pass as exit code 0.
    lauf.status = prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1;
    // Both streams are read only after exit. Qt buffers them during the run, and they are decoded
    // as UTF-8.
    lauf.ausgabe = QString::fromUtf8(prozess.readAllStandardOutput());
    lauf.fehler = QString::fromUtf8(prozess.readAllStandardError());
    return lauf;
}

// One row runs the executable inside the bundle, the other runs it through a symbolic link in a
// separate bin folder.
void TstBatch::probelaufGibtDieBuchungenAus_data()
{
    QTest::addColumn<bool>("ueberVerknuepfung");
    QTest::newRow("im Bundle") << false;
    // As installed: bin/csv-import-batch links into the bundle, and the
    // account-names script is still found beside the real executable.
    QTest::newRow("über eine Verknüpfung") << true;
}

void TstBatch::probelaufGibtDieBuchungenAus()
{
    QFETCH(bool, ueberVerknuepfung);
    QString programm = m_batch;
    if (ueberVerknuepfung) {
        QVERIFY(QDir().mkpath(m_ordner.filePath(QStringLiteral("bin"))));
        programm = m_ordner.filePath(QStringLiteral("bin/csv-import-batch"));
        // A symbolic link in the temporary folder pointing at the bundle's executable.
        QVERIFY(QFile::link(m_batch, programm));
    }
    // --to=31.01.2024 uses the joined form while --from takes its value as the next argument, so
    // both spellings are covered in one run.
    const Lauf lauf = starte(programm,
        { QStringLiteral("--settings"), fixture(QStringLiteral("einstellungen.plist")),
            QStringLiteral("--from"), QStringLiteral("01.01.2024"), QStringLiteral("--to=31.01.2024"),
            QStringLiteral("--dry-run"), fixture(QStringLiteral("girokonto.csv")) });
    // The fixture has 5 lines: 3 January bookings plus 1 line outside the date range plus 1 line
    // that is no booking make 3 + 2 = 5.
    QCOMPARE(lauf.fehler,
        QStringLiteral(
            "3 Buchungen würden übergeben, 2 Zeilen ausgelassen: 1 außerhalb des Datumsbereichs, 1 keine "
            "Umsatzzeile.\n"));
    QFile erwartet(fixture(QStringLiteral("girokonto-januar.erwartet")));
    QVERIFY(erwartet.open(QIODevice::ReadOnly));
    // Byte-exact comparison with the fixture. echterLaufSchreibtInDieKontenmappe compares the
    // account book listing with the same file.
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
    // Amounts are whole cents, with no sign. Which of the two accounts stands in the fourth and
    // which in the fifth field depends on the direction of each row.
    QCOMPARE(lauf.ausgabe,
        QStringLiteral(
            "15.01.2024\t16.01.2024\t2390\tUnbekannt\tSparkonto\tSonstiges\t\tBuchhandlung Weiß\t#\n"
            "10.01.2024\t11.01.2024\t1200\tSparkonto\tUnbekannt\tSonstiges\t\tGutschrift Rückgabe\t#\n"));
}

void TstBatch::einzelneEinstellungen()
{
    // The whole import on the command line, without any settings file.
    const Lauf lauf = batch({ QStringLiteral("--set"), QStringLiteral("Datum=1"), QStringLiteral("--set"),
        QStringLiteral("Betrag=5"), QStringLiteral("--set=Klient=3"), QStringLiteral("--set"),
        QStringLiteral("komm1=4"), QStringLiteral("--set"), QStringLiteral("Valuta=2"),
        QStringLiteral("--set"), QStringLiteral("Datumvon=01.01.2024"), QStringLiteral("--to"),
        QStringLiteral("31.01.2024"), QStringLiteral("--account"), QStringLiteral("Girokonto"),
        QStringLiteral("--dry-run"), fixture(QStringLiteral("girokonto.csv")) });
    QFile erwartet(fixture(QStringLiteral("girokonto-januar.erwartet")));
    QVERIFY(erwartet.open(QIODevice::ReadOnly));
    // Same expected output as the run with einstellungen.plist, so these --set values and
    // --account together read the file as that settings file does.
    QCOMPARE(lauf.ausgabe, QString::fromUtf8(erwartet.readAll()));
    QCOMPARE(lauf.status, 0);

    // After the settings file and the preset: here the payee and comment
    // columns of the file are swapped, and one booking is left.
    const Lauf danach = batch({ QStringLiteral("--settings"), fixture(QStringLiteral("einstellungen.plist")),
        QStringLiteral("--set"), QStringLiteral("Klient=4"), QStringLiteral("--set"),
        QStringLiteral("Komm1=3"), QStringLiteral("--from"), QStringLiteral("15.01.2024"),
        QStringLiteral("--to"), QStringLiteral("15.01.2024"), QStringLiteral("--dry-run"),
        fixture(QStringLiteral("girokonto.csv")) });
    // Only the 15 January row is in range. Its payee and comment fields come out swapped against
    // the plist mapping, because the --set values override it.
    QCOMPARE(danach.ausgabe,
        QStringLiteral("15.01.2024\t15.01.2024\t245000\tUnbekannt\tGirokonto\tSonstiges\tGehalt\tArbeitgeber "
                       "AG\t#\n"));
    // 1 booking + 3 outside the range + 1 non-booking line = the fixture's 5 lines.
    QCOMPARE(danach.fehler,
        QStringLiteral("1 Buchung würde übergeben, 4 Zeilen ausgelassen: 3 außerhalb des Datumsbereichs, 1 "
                       "keine Umsatzzeile.\n"));
    QCOMPARE(danach.status, 0);
}

void TstBatch::rueckgabewerte_data()
{
    // Exit codes seen across the rows: 0 for help, version and success; 2 for faults in arguments,
    // options or the settings file; 1 for faults in reading the statement.
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("meldung"); // part of the standard error
    QTest::addColumn<QString>("ausgabe"); // part of the standard output

    const QString einstellungen = fixture(QStringLiteral("einstellungen.plist"));
    const QString auszug = fixture(QStringLiteral("girokonto.csv"));
    const QString aufruf = QStringLiteral("Aufruf: csv-import-batch");
    // An empty meldung or ausgabe is contained in any string, so rows that leave them out check
    // nothing on that stream.
    const auto zeile = [](const char *name, const QStringList &argumente, int status, const QString &meldung,
                           const QString &ausgabe = {}) {
        QTest::newRow(name) << argumente << status << meldung << ausgabe;
    };
    zeile("Hilfe", { QStringLiteral("--help") }, 0, {}, QStringLiteral("--set SCHLÜSSEL=WERT"));
    // -h is taken as help even with a statement file after it, and the file is not read.
    zeile("-h ist Hilfe, kein Dateiname", { QStringLiteral("-h"), auszug }, 0, {}, aufruf);
    zeile("Version", { QStringLiteral("--version") }, 0, {}, QStringLiteral("csv-import-batch 1.2.1\n"));
    zeile("unbekannte Option", { QStringLiteral("--schnell"), auszug }, 2,
        QStringLiteral("Unbekannte Option: --schnell\n") + aufruf);
    zeile("unbekannte kurze Option", { QStringLiteral("-x"), auszug }, 2,
        QStringLiteral("Unbekannte Option: -x"));
    zeile(
        "ohne Datei", { QStringLiteral("--dry-run") }, 2, QStringLiteral("Es fehlt die Kontoauszugsdatei."));
    // A second positional argument is rejected instead of being imported.
    zeile("zwei Dateien", { auszug, auszug }, 2, QStringLiteral("nur eine"));
    zeile("Wert fehlt", { auszug, QStringLiteral("--account") }, 2,
        QStringLiteral("Die Option --account braucht einen Wert.\n") + aufruf);
    zeile("Schalter mit Wert", { QStringLiteral("--dry-run=ja"), auszug }, 2,
        QStringLiteral("Die Option --dry-run nimmt keinen Wert."));
    zeile("--set ohne =", { QStringLiteral("--set"), QStringLiteral("Datum"), auszug }, 2,
        QStringLiteral("--set erwartet SCHLÜSSEL=WERT"));
    zeile("--set unbekannter Schlüssel", { QStringLiteral("--set"), QStringLiteral("Spalte=2"), auszug }, 2,
        QStringLiteral("\"Spalte\" ist kein Schlüssel der Einstellungsdatei"));
    // Month-first dates are refused on the command line with exit 2.
    zeile("kein Datum", { QStringLiteral("--from"), QStringLiteral("12/31/2023"), auszug }, 2,
        QStringLiteral("kein Datum"));
    zeile("unbekannte Voreinstellung", { QStringLiteral("--preset"), QStringLiteral("Sparbuch"), auszug }, 2,
        QStringLiteral("Unbekannte Importvoreinstellung"));
    zeile("Einstellungsdatei fehlt",
        { QStringLiteral("--settings"), QStringLiteral("/nicht/da.plist"), auszug }, 2,
        QStringLiteral("kann nicht gelesen werden"));
    // A first run: nothing says where date and amount are.
    for (const bool probelauf : { false, true }) {
        // The same message is expected with and without --dry-run, so this check comes before any
        // difference between dry and real runs.
        QStringList argumente { QStringLiteral("--account"), QStringLiteral("Girokonto"), auszug };
        if (probelauf)
            argumente.prepend(QStringLiteral("--dry-run"));
        zeile(probelauf ? "weder Datum noch Betrag, Probelauf" : "weder Datum noch Betrag", argumente, 2,
            QStringLiteral("Weder eine Datums- noch eine Betragsspalte ist zugeordnet"));
    }
    // Without a date column and without a date range, all 4 booking lines pass. Only the 1 line
    // that is no booking is left out.
    zeile("Betrag allein genügt",
        { QStringLiteral("--set"), QStringLiteral("Betrag=5"), QStringLiteral("--account"),
            QStringLiteral("Girokonto"), QStringLiteral("--dry-run"), auszug },
        0, QStringLiteral("4 Buchungen würden übergeben, 1 Zeile ausgelassen: 1 keine Umsatzzeile."));
    zeile("Kontoauszug fehlt",
        { QStringLiteral("--settings"), einstellungen, QStringLiteral("--dry-run"),
            QStringLiteral("/nicht/da.csv") },
        1, QStringLiteral("Datei /nicht/da.csv ist nicht vorhanden"));
    // The UBS preset maps Datum to a column the fixture does not have. This is found while
    // reading, hence exit 1 and not 2.
    zeile("Spalte zu groß",
        { QStringLiteral("--settings"), einstellungen, QStringLiteral("--preset"), QStringLiteral("UBS"),
            QStringLiteral("--dry-run"), auszug },
        1, QStringLiteral("Eintrag in Datum zu groß, so viele Spalten gibt es nicht"));
    // Opened, a pipe would wait for a writer and /dev/zero fill the memory.
    const QString fifo = m_sonderdateien.filePath(QStringLiteral("auszug.fifo"));
    // Created here at data time, in the folder that init leaves alone. Each row below then refers
    // to this path.
    QVERIFY(legeFifoAn(fifo));
    for (const QString &sonderdatei : { fifo, QStringLiteral("/dev/zero") }) {
        // addRow formats the path into the row name, giving one row per special file.
        QTest::addRow("Kontoauszug %s", qPrintable(sonderdatei))
            << QStringList { QStringLiteral("--settings"), einstellungen, QStringLiteral("--dry-run"),
                   sonderdatei }
            << 1
            << QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: Sie ist keine gewöhnliche Datei.")
                   .arg(sonderdatei)
            << QString();
    }
    // The same FIFO as settings file gives exit 2, against exit 1 when it is the statement.
    zeile("Einstellungsdatei ist ein FIFO", { QStringLiteral("--settings"), fifo, auszug }, 2,
        QStringLiteral("Die Einstellungsdatei %1 kann nicht gelesen werden").arg(fifo));
}

void TstBatch::rueckgabewerte()
{
    QFETCH(QStringList, argumente);
    QFETCH(int, status);
    QFETCH(QString, meldung);
    QFETCH(QString, ausgabe);

    const Lauf lauf = batch(argumente);
    QCOMPARE(lauf.status, status);
    QVERIFY2(lauf.fehler.contains(meldung), qPrintable(lauf.fehler));
    QVERIFY2(lauf.ausgabe.contains(ausgabe), qPrintable(lauf.ausgabe));
    // Every row, the successful dry run included, must leave the account book without bookings.
    QVERIFY(kontenmappe({ QStringLiteral("buchungen") }).ausgabe.isEmpty());
}

void TstBatch::echterLaufSchreibtInDieKontenmappe()
{
    const Lauf lauf = batch({ QStringLiteral("--settings"), fixture(QStringLiteral("einstellungen.plist")),
        QStringLiteral("--from"), QStringLiteral("01.01.2024"), QStringLiteral("--to"),
        QStringLiteral("31.01.2024"), fixture(QStringLiteral("girokonto.csv")) });
    // Without --dry-run the summary says the bookings were handed over, instead of that they would
    // be.
    QCOMPARE(lauf.fehler,
        QStringLiteral("3 Buchungen übergeben, 2 Zeilen ausgelassen: 1 außerhalb des Datumsbereichs, 1 keine "
                       "Umsatzzeile.\n"));
    QCOMPARE(lauf.status, 0);

    QFile erwartet(fixture(QStringLiteral("girokonto-januar.erwartet")));
    QVERIFY(erwartet.open(QIODevice::ReadOnly));
    // The account book now lists exactly what the dry run printed for the same arguments, so
    // dry-run output and the stored bookings match line for line.
    QCOMPARE(kontenmappe({ QStringLiteral("buchungen") }).ausgabe, QString::fromUtf8(erwartet.readAll()));
}

void TstBatch::zusammenfassung_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<QString>("fehler");
    // Counted as newline characters on standard output, one per printed booking.
    QTest::addColumn<int>("zeilen"); // lines on standard output
    // --only-negative drops the one credit in range: 2 + 1 outside the range + 1 not a debit + 1
    // non-booking line = 5.
    QTest::newRow("nur Soll, Probelauf")
        << QStringList { QStringLiteral("--from=01.01.2024"), QStringLiteral("--to=31.01.2024"),
               QStringLiteral("--only-negative"), QStringLiteral("--dry-run") }
        << "2 Buchungen würden übergeben, 3 Zeilen ausgelassen: 1 außerhalb des Datumsbereichs, 1 kein "
           "Soll-Umsatz, 1 keine Umsatzzeile.\n"
        << 2;
    QTest::newRow("eine, Probelauf") << QStringList { QStringLiteral("--from=15.01.2024"),
        QStringLiteral("--to=15.01.2024"), QStringLiteral("--dry-run") }
                                     << "1 Buchung würde übergeben, 4 Zeilen ausgelassen: 3 außerhalb des "
                                        "Datumsbereichs, 1 keine Umsatzzeile.\n"
                                     << 1;
    // A real run that books nothing still exits 0. It uses a separate wording that names the range
    // and counts all 5 lines as left out.
    QTest::newRow("keine, echter Lauf")
        << QStringList { QStringLiteral("--from=01.03.2024"), QStringLiteral("--to=31.03.2024") }
        << "Keine Buchung übergeben: alle 5 Zeilen wurden ausgelassen (4 außerhalb des Datumsbereichs "
           "01.03.2024 bis 31.03.2024, 1 keine Umsatzzeile).\n"
        << 0;
}

void TstBatch::zusammenfassung()
{
    QFETCH(QStringList, argumente);
    QFETCH(QString, fehler);
    QFETCH(int, zeilen);
    // The settings file comes first and the statement last, with the row's options between them.
    const Lauf lauf
        = batch(QStringList { QStringLiteral("--settings"), fixture(QStringLiteral("einstellungen.plist")) }
            + argumente + QStringList { fixture(QStringLiteral("girokonto.csv")) });
    QCOMPARE(lauf.status, 0);
    QCOMPARE(lauf.fehler, fehler);
    // Left-out lines are counted, never printed as bookings.
    QCOMPARE(lauf.ausgabe.count(u'\n'), zeilen);
    // Also holds for the real-run row, because it handed over nothing.
    QCOMPARE(kontenmappe({ QStringLiteral("buchungen") }).ausgabe, QString());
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
    // Reads the path from the environment, so it is the same file that init had the account book
    // created in.
    QFile::remove(m_umgebung.value(QStringLiteral("FINOXA_KONTENMAPPE")));
    const Lauf lauf = batch({ QStringLiteral("--settings"), fixture(QStringLiteral("einstellungen.plist")),
        fixture(QStringLiteral("girokonto.csv")) });
    QCOMPARE(lauf.status, 1);
    QVERIFY2(lauf.fehler.contains(QStringLiteral("keine Kontenmappe")), qPrintable(lauf.fehler));
    // The hint names a kontenmappe anlegen command with the account to create.
    QVERIFY2(
        lauf.fehler.contains(QStringLiteral("/kontenmappe anlegen \"Girokonto\"")), qPrintable(lauf.fehler));
}

void TstBatch::unlesbareEigeneEinstellungen_data()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("Ordner") << QStringLiteral("Ordner");
    // Opened, a pipe would wait for a writer and /dev/zero fill the memory.
    QTest::newRow("FIFO") << QStringLiteral("FIFO");
    QTest::newRow("Verweis auf /dev/zero") << QStringLiteral("/dev/zero");
}

// Each kind replaces the own settings file at the path the program reads through XDG_CONFIG_HOME.
// The run must stop with exit 1, name that path, and book nothing.
void TstBatch::unlesbareEigeneEinstellungen()
{
    // The run must not go on with every column at 0.
    QFETCH(QString, art);
    const QString pfad = m_ordner.filePath(QStringLiteral("config/csv-import.plist"));
    if (art == u"Ordner") {
        // mkpath on the file path itself leaves a folder where a file is looked for.
        QVERIFY(QDir().mkpath(pfad));
    } else {
        QVERIFY(QDir().mkpath(m_ordner.filePath(QStringLiteral("config"))));
        // For the /dev/zero row, art is the link target, so the settings path becomes a symbolic
        // link to that device.
        QVERIFY(art == u"FIFO" ? legeFifoAn(pfad) : QFile::link(art, pfad));
    }
    const Lauf lauf = batch({ QStringLiteral("--account"), QStringLiteral("Girokonto"),
        fixture(QStringLiteral("girokonto.csv")) });
    QCOMPARE(lauf.status, 1);
    QVERIFY2(lauf.fehler.contains(QStringLiteral("kann nicht gelesen werden")), qPrintable(lauf.fehler));
    QVERIFY2(lauf.fehler.contains(pfad), qPrintable(lauf.fehler));
    QCOMPARE(kontenmappe({ QStringLiteral("buchungen") }).ausgabe, QString());
}

void TstBatch::probelaufInVolleAusgabe_data()
{
    QTest::addColumn<int>("wiederholungen");
    // Few lines fail only on the last flush, many already during the run.
    QTest::newRow("3 Buchungen") << 1;
    QTest::newRow("300 Buchungen") << 100;
}

void TstBatch::probelaufInVolleAusgabe()
{
    QFETCH(int, wiederholungen);
#ifndef Q_OS_LINUX
    QSKIP("/dev/full, eine stets volle Ausgabe, gibt es nur unter Linux.");
#endif
    QFile vorlage(fixture(QStringLiteral("girokonto.csv")));
    QVERIFY(vorlage.open(QIODevice::ReadOnly));
    const QList<QByteArray> zeilen = vorlage.readAll().split('\n');
    QFile auszug(m_ordner.filePath(QStringLiteral("auszug.csv")));
    QVERIFY(auszug.open(QIODevice::WriteOnly));
    auszug.write(zeilen[0] + '\n');
    for (int i = 0; i < wiederholungen; ++i)
        auszug.write(zeilen.mid(1, 3).join('\n') + '\n');
    auszug.close();

    // Standard output goes to /dev/full, where every write fails as if the disk were full. The run
    // must report incomplete output and exit 1 instead of 0.
    const Lauf lauf = batch({ QStringLiteral("--settings"), fixture(QStringLiteral("einstellungen.plist")),
                                QStringLiteral("--from"), QStringLiteral("01.01.2024"),
                                QStringLiteral("--dry-run"), auszug.fileName() },
        QStringLiteral("/dev/full"));
    QCOMPARE(lauf.fehler,
        QStringLiteral(
            "Die Ausgabe konnte nicht geschrieben werden und ist unvollständig. Der Datenträger ist "
            "voll.\n"));
    QCOMPARE(lauf.status, 1);
}

void TstBatch::camtDatei_data()
{
    // Any other value is taken as a fixture name.
    QTest::addColumn<QString>("datei"); // a fixture, or "zip" for a zip of two days
    QTest::addColumn<QStringList>("optionen");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("buchungen");
    QTest::addColumn<QStringList>("meldungen");
    const QString de = "DE02120300000000202051";
    const QString ch = "CH9300762011623852957";
    // Expected dry-run lines, tab-separated: date, value date, amount in cents, from, to,
    // category, payee, comment, and a closing #.
    const QString stadtwerke
        = "01.03.2024\t01.03.2024\t4250\tGirokonto\tUnbekannt\tSonstiges\tStadtwerke Köln\t"
          "Abschlag März\t#";
    const QString anna = "01.03.2024\t01.03.2024\t2000\tUnbekannt\tGirokonto\tSonstiges\tAnna Muster\t\t#";
    const QString zweiKonten = "camt-zwei-konten.xml";
    QTest::newRow("mehrere Konten ohne --iban")
        << zweiKonten << QStringList() << 2 << QStringList()
        << QStringList { "Die Datei enthält Umsätze mehrerer Konten: " + de + ", " + ch
               + ". Welches gelesen wird, sagt --iban IBAN." };
    // --iban may contain spaces and still matches the unspaced IBAN in the file. A balance
    // mismatch and a pending entry are reported on standard error, yet the run exits 0.
    QTest::newRow("ein Konto daraus, vorgemerkte ausgelassen, Salden geprüft")
        << zweiKonten << QStringList { "--iban", "DE02 1203 0000 0000 2020 51" } << 0
        << QStringList { stadtwerke }
        << QStringList {
               "Der Kontoauszug vom 01.03.2024 geht nicht auf: Anfangssaldo 100,00 + Umsätze \u221242,50 "
               "≠ Endsaldo 50,00.",
               "1 vorgemerkt"
           };
    QTest::newRow("das andere Konto")
        << zweiKonten << QStringList { "--iban", ch } << 0 << QStringList { anna } << QStringList();
    // An IBAN not in the file gives exit 2 and lists the IBANs found.
    QTest::newRow("ein Konto, das die Datei nicht hat")
        << zweiKonten << QStringList { "--iban", "DE99" } << 2 << QStringList()
        << QStringList { "Die Datei enthält keine Umsätze des Kontos DE99, sondern: " + de + ", " + ch };
    // The second day is a copy of the first with its dates moved on by one day.
    QTest::newRow("ZIP mit zwei Tagen")
        << "zip" << QStringList { "--iban", ch } << 0
        << QStringList { anna, QString(anna).replace("01.03.", "02.03.") } << QStringList();
    // --iban with a CSV file is a usage error.
    QTest::newRow("--iban bei einer CSV-Datei")
        << "girokonto.csv" << QStringList { "--iban", ch } << 2 << QStringList()
        << QStringList {
               "--iban gilt nur für camt-, MT940- und OFX-Dateien und ZIP-Dateien mit camt-Dateien."
           };
}

void TstBatch::camtDatei()
{
    QFETCH(QString, datei);
    QFETCH(QStringList, optionen);
    QFETCH(int, status);
    QFETCH(QStringList, buchungen);
    QFETCH(QStringList, meldungen);
    QString pfad = fixture(datei);
    // Builds the zip in the temporary folder: the moved copy for 02.03 is placed first and the
    // original second, while the expected bookings list 01.03 first.
    if (datei == "zip") {
        QFile vorlage(fixture("camt-zwei-konten.xml"));
        QVERIFY(vorlage.open(QIODevice::ReadOnly));
        const QByteArray ersterTag = vorlage.readAll();
        pfad = m_ordner.filePath("camtPacket.zip");
        QFile zip(pfad);
        QVERIFY(zip.open(QIODevice::WriteOnly));
        zip.write(
            zipMit({ { "camt_02.03.2024.xml", QByteArray(ersterTag).replace("2024-03-01", "2024-03-02") },
                { "camt_01.03.2024.xml", ersterTag } }));
    }
    // The mapping as the built-in camt layout gives it.
    const Lauf lauf
        = batch(QStringList { "--set", "Datum=1", "--set", "Valuta=2", "--set", "Betrag=3", "--set",
                    "Klient=5", "--set", "Komm1=7", "--account", "Girokonto", "--dry-run" }
            + optionen + QStringList { pfad });
    // No statement file under test sets these, so the mapping is given in full on the command
    // line.
    QCOMPARE(lauf.status, status);
    // The heading line is no booking; whether the evaluation says so is not this test's concern.
    QStringList ausgegeben = lauf.ausgabe.split(u'\n', Qt::SkipEmptyParts);
    // Only the heading row is dropped, found by its payee heading between tabs.
    ausgegeben.removeIf([](const QString &zeile) { return zeile.contains("\tGegenpartei\t"); });
    QCOMPARE(ausgegeben, buchungen);
    // An empty meldungen list checks nothing on standard error.
    for (const QString &meldung : meldungen)
        QVERIFY2(lauf.fehler.contains(meldung), qPrintable(lauf.fehler));
}

void TstBatch::bankexporte_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<int>("status");
    // Compared as a suffix, so earlier lines such as a layout line are not part of the check.
    QTest::addColumn<QString>("fehler"); // the end of the standard error
    QTest::addColumn<QStringList>("ausgabe"); // the first field of each dry-run line

    // Passed with every preset or manual mapping here, as the exports are read as UTF-8.
    const QString utf8 = QStringLiteral("Encoding=2");
    // A preset whose layout does not fit: nothing is booked, the run fails.
    QTest::newRow("VR-Voreinstellung, VR-Export")
        << "vr-2025.csv" << QStringList { "--preset", "VR", "--set", utf8 } << 1
        << "Spalte 4 (Datum) enthält in 4 von 4 Zeilen kein Datum, z. B. Zeile 2: „VR Bank“. Spalte 11 "
           "(Betrag) "
           "enthält in 4 von 4 Zeilen keinen Betrag, z. B. Zeile 2: „Rate“.\n"
        << QStringList {};
    QTest::newRow("DKB VISA, Export seit 2023")
        << "dkb-visa-2023.csv" << QStringList { "--preset", "dkb visa", "--set", utf8 } << 1
        << "Spalte 3 (Datum) enthält in 4 von 4 Zeilen kein Datum, z. B. Zeile 6: „Gebucht“. Spalte 5 "
           "(Betrag) "
           "enthält in 4 von 4 Zeilen keinen Betrag, z. B. Zeile 6: „Lastschrift“.\n"
        << QStringList {};
    // The same VR export read with a manual mapping succeeds: 3 bookings and 1 non-booking line.
    QTest::newRow("VR-Export von Hand")
        << "vr-2025.csv"
        << QStringList { "--set", utf8, "--set", "Datum=5", "--set", "Valuta=6", "--set", "Betrag=12",
               "--dry-run" }
        << 0 << "3 Buchungen würden übergeben, 1 Zeile ausgelassen: 1 keine Umsatzzeile.\n"
        << QStringList { "01.12.2025", "02.12.2025", "03.12.2025" };
    // Preamble, heading, blank lines and the closing balance are no bookings.
    QTest::newRow("comdirect von Hand")
        << "comdirect.csv"
        << QStringList { "--set", utf8, "--set", "Datum=1", "--set", "Valuta=2", "--set", "Betrag=5", "--set",
               "Komm1=4", "--dry-run" }
        << 0 << "2 Buchungen würden übergeben, 14 Zeilen ausgelassen: 14 keine Umsatzzeile.\n"
        << QStringList { "21.05.2024", "17.05.2024" };
    // LBB VISA imports debits only; either state of the box can be chosen after it.
    QTest::newRow("LBB VISA")
        << "lbb-visa.csv" << QStringList { "--preset", "LBB VISA", "--dry-run" } << 0
        << "2 Buchungen würden übergeben, 3 Zeilen ausgelassen: 2 kein Soll-Umsatz, 1 keine Umsatzzeile.\n"
        << QStringList { "02.01.2024", "07.01.2024" };
    // --no-only-negative after the preset takes back its debits-only setting. The row without an
    // amount is then reported by number, and the two credits are booked as well.
    QTest::newRow("LBB VISA mit Gutschriften")
        << "lbb-visa.csv" << QStringList { "--preset", "LBB VISA", "--no-only-negative", "--dry-run" } << 0
        << "Zeile 5: kein Betrag\n4 Buchungen würden übergeben, 1 Zeile ausgelassen: 1 keine Umsatzzeile.\n"
        << QStringList { "02.01.2024", "05.01.2024", "07.01.2024", "08.01.2024" };
    // The first --no-only-negative is overridden by the preset, which --only-negative then
    // confirms, so the result equals the plain LBB VISA row.
    QTest::newRow("die letzte Angabe gilt")
        << "lbb-visa.csv"
        << QStringList { "--no-only-negative", "--preset", "LBB VISA", "--only-negative", "--no-reverse-sign",
               "--dry-run" }
        << 0
        << "2 Buchungen würden übergeben, 3 Zeilen ausgelassen: 2 kein Soll-Umsatz, 1 keine Umsatzzeile.\n"
        << QStringList { "02.01.2024", "07.01.2024" };
}

void TstBatch::bankexporte()
{
    QFETCH(QString, datei);
    QFETCH(QStringList, argumente);
    QFETCH(int, status);
    QFETCH(QString, fehler);
    QFETCH(QStringList, ausgabe);

    // Girokonto is prepended as account and the fixture appended last.
    const Lauf lauf = batch(QStringList { QStringLiteral("--account"), QStringLiteral("Girokonto") }
        + argumente + QStringList { fixture(datei) });
    QCOMPARE(lauf.status, status);
    QVERIFY2(lauf.fehler.endsWith(fehler), qPrintable(lauf.fehler));
    QStringList daten;
    for (const QString &zeile : lauf.ausgabe.split(u'\n', Qt::SkipEmptyParts))
        daten << zeile.section(u'\t', 0, 0);
    QCOMPARE(daten, ausgabe);
    // The account book stays empty for every row, real runs included.
    QCOMPARE(kontenmappe({ QStringLiteral("buchungen") }).ausgabe, QString());
}

QTEST_GUILESS_MAIN(TstBatch)
#include "tst_batch.moc"
