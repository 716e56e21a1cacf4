/*
 * End-to-end tests that run csv-import-batch as a child process against a fresh account book and
 * journal, then read the bookings back from the account book. init empties the temporary folder,
 * points FINOXA_KONTENMAPPE, FINOXA_JOURNAL, XDG_CONFIG_HOME and HOME into it and creates the
 * account book with the kontenmappe tool, so every test slot starts from nothing. batch and
 * batchIn start a process with that environment and gather its status and output; senden adds the
 * fixed settings, account and January range on top of batch. auszug writes statements, gebucht and
 * mappeAendern read and alter the account book, and testdoppel builds a copy of the program whose
 * scripts are small shell scripts.
 */
#include "Kontenmappeninhalt.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <csignal>

// The journal through the real csv-import-batch, the real booking script and
// kontenmappe: every case is checked against the bookings read back from the
// account book.
class TstJournalBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before every test slot, so each slot sees an account book holding only the
    // account Girokonto and no journal.
    void init();

    void zweimalGesendetNichtsNeues();
    void ueberlappendeDateiNurDieNeuen();
    void zwillingeBeideGebucht();
    void skriptfehlerDannDerRest();
    void abgeschossenDannDerRest();
    void unbrauchbaresJournalStopptDenLauf_data();
    void unbrauchbaresJournalStopptDenLauf();
    void zweiteSendungWirdAbgewiesen();
    void ersteSendungenZugleich();

private:
    // Outcome of one process run; status stays -1 when the run timed out or did not exit normally,
    // so a comparison with 0 or 1 fails in those cases.
    struct Lauf
    {
        int status = -1;
        QString ausgabe;
        QString fehler;
    };
    // Runs the bundle's batch program with the given arguments.
    Lauf batch(const QStringList &argumente);
    // Runs the program the vector names, e.g. the batch program inside unshare.
    Lauf batchIn(const QStringList &befehl);
    // Always passes the fixture settings, account Girokonto and the range 01.01.2024 to
    // 31.01.2024; options in `mehr` go after these and before the file, which comes last.
    Lauf senden(const QString &datei, const QStringList &mehr = {});
    // A statement of one line per payee, all in January 2024.
    QString auszug(const QString &name, const QStringList &klienten);
    // The payees of the bookings in the account book, in booking order.
    QStringList gebucht();
    // Runs one SQL statement straight on the account book; true only if both opening and executing
    // succeed.
    bool mappeAendern(const char *sql);
    // A copy of the batch program in a bundle of its own whose booking
    // script only notes the payee, after `pause` seconds, in "gebucht.txt"
    // beside it; the account book lists Girokonto and Sparbuch.
    QString testdoppel(const QString &pause);

    // Holds account book, journal, config, statements and the copied bundle for one test.
    QTemporaryDir m_ordner;
    QString m_batch = QStringLiteral(CSVIMPORT_BUNDLE_MACOS "/csv-import-batch");
    QString m_mappe;
    // The environment every child process gets; filled in init.
    QProcessEnvironment m_umgebung;
};

void TstJournalBatch::init()
{
    QVERIFY(m_ordner.isValid());
    // removeRecursively deletes the folder itself, hence the mkpath; leftovers such as the journal
    // or gebucht.txt from the previous slot would otherwise change the counts checked.
    QDir(m_ordner.path()).removeRecursively();
    QDir().mkpath(m_ordner.path());
    m_mappe = m_ordner.filePath(QStringLiteral("Kontenmappe.sqlite"));
    // The child processes learn the account book and journal paths from these variables; HOME and
    // XDG_CONFIG_HOME point into the folder too, so paths derived from them fall inside it.
    m_umgebung = QProcessEnvironment::systemEnvironment();
    m_umgebung.insert(QStringLiteral("FINOXA_KONTENMAPPE"), m_mappe);
    m_umgebung.insert(
        QStringLiteral("FINOXA_JOURNAL"), m_ordner.filePath(QStringLiteral("Finoxa/Journal.sqlite")));
    m_umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), m_ordner.filePath(QStringLiteral("config")));
    m_umgebung.insert(QStringLiteral("HOME"), m_ordner.path());
    QProcess anlegen;
    anlegen.setProcessEnvironment(m_umgebung);
    anlegen.start(QStringLiteral(CSVIMPORT_BUNDLE_RESOURCES "/kontenmappe"),
        { QStringLiteral("anlegen"), QStringLiteral("Girokonto") });
    // waitForFinished without an argument waits at most 30 seconds.
    QVERIFY(anlegen.waitForFinished());
    QCOMPARE(anlegen.exitCode(), 0);
}

TstJournalBatch::Lauf TstJournalBatch::batch(const QStringList &argumente)
{
    return batchIn(QStringList { m_batch } + argumente);
}

TstJournalBatch::Lauf TstJournalBatch::batchIn(const QStringList &befehl)
{
    QProcess prozess;
    prozess.setProcessEnvironment(m_umgebung);
    // The first element is the program and the rest its arguments, so `befehl` must not be empty.
    prozess.start(befehl.first(), befehl.mid(1));
    Lauf lauf;
    // After 120 seconds the default Lauf, status -1 and no output, is returned, and the QProcess
    // destructor ends the child.
    if (!prozess.waitForFinished(120000))
        return lauf;
    // A crashed or killed process reports -1 instead of its exit code, so it cannot pass as
    // success.
    lauf.status = prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1;
    lauf.ausgabe = QString::fromUtf8(prozess.readAllStandardOutput());
    lauf.fehler = QString::fromUtf8(prozess.readAllStandardError());
    return lauf;
}

TstJournalBatch::Lauf TstJournalBatch::senden(const QString &datei, const QStringList &mehr)
{
    return batch(QStringList { QStringLiteral("--settings"),
                     QStringLiteral(CSVIMPORT_FIXTURES "/batch/einstellungen.plist"),
                     QStringLiteral("--account"), QStringLiteral("Girokonto"), QStringLiteral("--from"),
                     QStringLiteral("01.01.2024"), QStringLiteral("--to"), QStringLiteral("31.01.2024") }
        + mehr + QStringList { datei });
}

QString TstJournalBatch::auszug(const QString &name, const QStringList &klienten)
{
    // Columns as the settings file has them: date, valuta, payee, purpose, amount.
    QByteArray text = "Buchungstag;Valuta;Empfaenger;Verwendungszweck;Betrag\n";
    // Every line is dated 15.01.2024 with amount -1,00 and differs only in the payee; n payees
    // plus the heading give n+1 lines, and the heading is what the program reports as "1 keine
    // Umsatzzeile".
    for (const QString &klient : klienten) {
        text += "15.01.2024;15.01.2024;" + klient.toLatin1() + ";Einkauf;-1,00\n";
    }
    const QString pfad = m_ordner.filePath(name);
    QFile f(pfad);
    // qFatal ends the whole test program, since QVERIFY cannot be used in a function that returns
    // a value.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qFatal("Kann %s nicht schreiben", qPrintable(pfad));
    return pfad;
}

QStringList TstJournalBatch::gebucht() { return gebuchteKlienten(m_mappe); }

bool TstJournalBatch::mappeAendern(const char *sql)
{
    sqlite3 *db = nullptr;
    // && skips the statement when the open failed; sqlite3_close below runs in both cases.
    const bool ok = sqlite3_open(QFile::encodeName(m_mappe).constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

QString TstJournalBatch::testdoppel(const QString &pause)
{
    // The layout Contents/MacOS and Contents/Resources copies the real bundle; the tests rely on
    // the copy taking its scripts from the Resources folder beside its MacOS folder.
    const QString bundle = m_ordner.filePath(QStringLiteral("Testdoppel.app/Contents"));
    QDir().mkpath(bundle + u"/MacOS");
    QDir().mkpath(bundle + u"/Resources");
    const QString batch = bundle + u"/MacOS/csv-import-batch";
    // QFile::copy does not overwrite an existing file, so any old copy is removed first.
    QFile::remove(batch);
    if (!QFile::copy(m_batch, batch))
        qFatal("Kann %s nicht kopieren", qPrintable(batch));
    // Writes a shell script under the given name with a /bin/sh line in front and makes it
    // executable for its owner only.
    const auto skript = [&](const QString &name, const QByteArray &text) {
        QFile f(bundle + u"/Resources/" + name);
        if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\n" + text) < 0)
            qFatal("Kann %s nicht schreiben", qPrintable(f.fileName()));
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    skript(QStringLiteral("Kontennamen ermitteln.scpt"), "printf 'Girokonto, Sparbuch'\n");
    // Sleeps `pause` seconds, e.g. "sleep 0.2", then appends its seventh argument to gebucht.txt
    // in the folder of the script itself.
    skript(QStringLiteral("buchungViaDA3.scpt"),
        "sleep " + pause.toLatin1() + "\nprintf '%s\\n' \"$7\" >> \"$(dirname \"$0\")/gebucht.txt\"\n");
    return batch;
}

// Sending the same file again hands over nothing yet still exits 0, and the message names the date
// and file of the earlier send.
void TstJournalBatch::zweimalGesendetNichtsNeues()
{
    const QString datei = auszug(QStringLiteral("januar.csv"), { "A", "B", "C" });
    Lauf lauf = senden(datei);
    QCOMPARE(lauf.status, 0);
    QCOMPARE(
        lauf.fehler, QStringLiteral("3 Buchungen übergeben, 1 Zeile ausgelassen: 1 keine Umsatzzeile.\n"));

    lauf = senden(datei);
    QCOMPARE(lauf.status, 0);
    QVERIFY2(lauf.fehler.startsWith(
                 QStringLiteral("3 der 3 Buchungen wurden bereits übergeben (zuletzt am %1 aus „januar.csv“)")
                     .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")))),
        qPrintable(lauf.fehler));
    QVERIFY2(
        lauf.fehler.contains(QStringLiteral("3 bereits übergebene Buchungen ausgelassen.\nKeine Buchung "
                                            "übergeben: alle 3 Buchungen wurden bereits früher übergeben; ")),
        qPrintable(lauf.fehler));
    QCOMPARE(gebucht(), QStringList({ "A", "B", "C" }));

    // A dry run marks them; --allow-duplicates hands them over anyway.
    lauf = senden(datei, { QStringLiteral("--dry-run") });
    // The dry run prints one line per booking to standard output, and all three carry the mark.
    QCOMPARE(lauf.ausgabe.count(QStringLiteral("\tbereits übergeben am ")), 3);
    QVERIFY2(lauf.fehler.endsWith(QStringLiteral("0 Buchungen würden übergeben, 1 Zeile ausgelassen: 1 keine "
                                                 "Umsatzzeile.\n")),
        qPrintable(lauf.fehler));
    lauf = senden(datei, { QStringLiteral("--allow-duplicates") });
    QCOMPARE(lauf.status, 0);
    QCOMPARE(gebucht(), QStringList({ "A", "B", "C", "A", "B", "C" }));

    // Four sends but three journal entries, so one of them leaves no entry; the first two entries
    // carry the counts 3 and 0, then 0 and 3.
    const QStringList laeufe
        = batch({ QStringLiteral("--journal") }).ausgabe.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(laeufe.size(), 3);
    QVERIFY2(laeufe[0].endsWith(QStringLiteral("\tjanuar.csv\tGirokonto\t3\t0\tabgeschlossen")),
        qPrintable(laeufe[0]));
    QVERIFY2(laeufe[1].endsWith(QStringLiteral("\tjanuar.csv\tGirokonto\t0\t3\tabgeschlossen")),
        qPrintable(laeufe[1]));
}

void TstJournalBatch::ueberlappendeDateiNurDieNeuen()
{
    QCOMPARE(senden(auszug(QStringLiteral("erste.csv"), { "A", "B", "C" })).status, 0);
    // B and C are known from erste.csv, so only D and E are added, giving five bookings.
    const Lauf lauf = senden(auszug(QStringLiteral("zweite.csv"), { "B", "C", "D", "E" }));
    QCOMPARE(lauf.status, 0);
    QVERIFY2(lauf.fehler.contains(QStringLiteral("2 der 4 Buchungen wurden bereits übergeben")),
        qPrintable(lauf.fehler));
    QCOMPARE(gebucht(), QStringList({ "A", "B", "C", "D", "E" }));
}

void TstJournalBatch::zwillingeBeideGebucht()
{
    // Two identical coffees on the same day are two bookings.
    const QString datei = auszug(QStringLiteral("kaffee.csv"), { "Kaffee", "Kaffee", "Brot" });
    QCOMPARE(senden(datei).status, 0);
    QCOMPARE(gebucht(), QStringList({ "Kaffee", "Kaffee", "Brot" }));
    // The next month's file repeats one of them at its edge.
    QCOMPARE(senden(auszug(QStringLiteral("naechste.csv"), { "Kaffee", "Tee" })).status, 0);
    QCOMPARE(senden(datei).status, 0);
    QCOMPARE(gebucht(), QStringList({ "Kaffee", "Kaffee", "Brot", "Tee" }));
}

void TstJournalBatch::skriptfehlerDannDerRest()
{
    // The account book refuses the booking from line 4 for a while, as a
    // full disk would: the booking script fails there.
    QVERIFY(mappeAendern("CREATE TRIGGER voll BEFORE INSERT ON buchungen WHEN NEW.klient = 'C' "
                         "BEGIN SELECT RAISE(ABORT, 'Datenträger voll'); END"));
    const QString datei = auszug(QStringLiteral("januar.csv"), { "A", "B", "C", "D", "E" });
    Lauf lauf = senden(datei);
    QCOMPARE(lauf.status, 1);
    QVERIFY2(lauf.fehler.contains(QStringLiteral("Zeile 4")), qPrintable(lauf.fehler));
    QCOMPARE(gebucht(), QStringList({ "A", "B" }));

    // Once there is room again, the same file is simply sent again.
    QVERIFY(mappeAendern("DROP TRIGGER voll"));
    lauf = senden(datei);
    QCOMPARE(lauf.status, 0);
    // The resend skips A and B, books C, D and E, and again leaves out the heading.
    QVERIFY2(lauf.fehler.endsWith(QStringLiteral("2 bereits übergebene Buchungen ausgelassen.\n3 Buchungen "
                                                 "übergeben, 1 Zeile ausgelassen: 1 keine Umsatzzeile.\n")),
        qPrintable(lauf.fehler));
    QCOMPARE(gebucht(), QStringList({ "A", "B", "C", "D", "E" }));

    const QStringList laeufe
        = batch({ QStringLiteral("--journal") }).ausgabe.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(laeufe.size(), 2);
    // The journal lists the newest run first, so laeufe[1] is the failed first run with 2 bookings
    // handed over.
    QVERIFY2(laeufe[1].endsWith(QStringLiteral("\t2\t0\tabgebrochen")), qPrintable(laeufe[1]));
}

void TstJournalBatch::abgeschossenDannDerRest()
{
    QStringList klienten;
    // Zero-padded to three digits, from K001 to K400, so all 400 payees differ.
    for (int i = 1; i <= 400; ++i)
        klienten << QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0'));
    const QString datei = auszug(QStringLiteral("gross.csv"), klienten);

    QProcess prozess;
    prozess.setProcessEnvironment(m_umgebung);
    prozess.start(m_batch,
        { QStringLiteral("--settings"), QStringLiteral(CSVIMPORT_FIXTURES "/batch/einstellungen.plist"),
            QStringLiteral("--account"), QStringLiteral("Girokonto"), QStringLiteral("--from"),
            QStringLiteral("01.01.2024"), QStringLiteral("--to"), QStringLiteral("31.01.2024"), datei });
    QVERIFY(prozess.waitForStarted());
    QElapsedTimer uhr;
    uhr.start();
    // Polls every 5 ms until at least 20 bookings exist or 60 seconds pass, so the kill lands in
    // the middle of the run.
    while (gebucht().size() < 20 && uhr.elapsed() < 60000)
        QThread::msleep(5);
    ::kill(pid_t(prozess.processId()), SIGKILL);
    QVERIFY(prozess.waitForFinished());
    // The booking script of the moment may still finish on its own: wait
    // until the account book has been still for a second.
    for (int still = 0, vorher = -1; still < 4; QThread::msleep(250)) {
        const int jetzt = int(gebucht().size());
        still = jetzt == vorher ? still + 1 : 0;
        vorher = jetzt;
    }

    const QStringList vorher = gebucht();
    // At least 20 from the wait above, fewer than 400 because the run was cut short; the booked
    // payees must be the first ones of the file in order.
    QVERIFY(vorher.size() >= 20 && vorher.size() < 400);
    QCOMPARE(vorher, klienten.mid(0, vorher.size()));

    const Lauf lauf = senden(datei);
    QCOMPARE(lauf.status, 0);
    const bool vielleicht = lauf.fehler.contains(QStringLiteral("1 Buchung wurde vielleicht übergeben"));
    const QStringList nachher = gebucht();
    // Nothing doubled; at most the one booking the killed run may have handed
    // over is left out, and it was named.
    QCOMPARE(nachher.size(), QSet<QString>(nachher.begin(), nachher.end()).size());
    // Either all 400 arrive, or 399 when the program names one booking as maybe handed over and
    // leaves it out; that one must be the payee right after those booked before the resend.
    QVERIFY(nachher.size() == 400 || (vielleicht && nachher.size() == 399));
    if (vielleicht && nachher.size() == 399)
        QVERIFY(!nachher.contains(klienten[vorher.size()]));

    const QStringList laeufe
        = batch({ QStringLiteral("--journal") }).ausgabe.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(laeufe.size(), 2);
    // Newest first: laeufe[1] is the killed run.
    QVERIFY2(laeufe[1].endsWith(QStringLiteral("\tunterbrochen")), qPrintable(laeufe[1]));
}

void TstJournalBatch::unbrauchbaresJournalStopptDenLauf_data()
{
    // `art` chooses how the journal is spoiled, `meldung` a part of the message expected for it.
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("meldung");

    QTest::newRow("kein Journal") << "text"
                                  << "ist kein Importprotokoll";
    // The records table's root page overwritten: found before the run
    // begins, blamed on the journal alone, and left as it was.
    QTest::newRow("Einträge beschädigt") << "beschaedigt"
                                         << "Die Datei ist beschädigt.";
    // The journal's folder on a disk with no room left.
    QTest::newRow("Datenträger voll") << "voll"
                                      << "Der Datenträger ist voll.";
}

void TstJournalBatch::unbrauchbaresJournalStopptDenLauf()
{
    QFETCH(QString, art);
    QFETCH(QString, meldung);

    const QString journal = m_umgebung.value(QStringLiteral("FINOXA_JOURNAL"));
    const QString ordner = QFileInfo(journal).path();
    QVERIFY(QDir().mkpath(ordner));
    const QString datei = auszug(QStringLiteral("januar.csv"), { "A" });
    // Empty unless the "voll" case sets a command prefix.
    QStringList vorher; // the batch program runs inside what `art` needs
    if (art == u"text") {
        QFile f(journal);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kein Journal\n");
    } else if (art == u"beschaedigt") {
        // A first send creates the journal and books Z, so the table eintraege exists and its root
        // page can be looked up.
        QCOMPARE(senden(auszug(QStringLiteral("dezember.csv"), { "Z" })).status, 0);
        sqlite3 *db = nullptr;
        int seite = 0;
        QCOMPARE(sqlite3_open(QFile::encodeName(journal).constData(), &db), SQLITE_OK);
        // The callback stores the first column of the row as an int in `seite`, which stays 0 if
        // no row matches.
        sqlite3_exec(
            db, "SELECT rootpage FROM sqlite_schema WHERE name = 'eintraege'",
            [](void *ziel, int, char **werte, char **) {
                *static_cast<int *>(ziel) = QByteArray(werte[0]).toInt();
                return 0;
            },
            &seite, nullptr);
        sqlite3_close(db);
        // Page 1 holds the schema itself, so the table's root page lies past it.
        QVERIFY(seite > 1);
        QFile f(journal);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Pages are taken as 4096 bytes, so page n starts at (n-1)*4096; root page 3, for example,
        // starts at byte 8192.
        QVERIFY(f.seek((seite - 1) * 4096));
        f.write(QByteArray(4096, 'x'));
    } else {
        // A small disk of its own, filled up, in a mount namespace: no
        // root needed where user namespaces are allowed.
        QProcess probe;
        // Checks whether unshare -rm works here at all; if not, the case is skipped.
        probe.start(QStringLiteral("unshare"), { QStringLiteral("-rm"), QStringLiteral("true") });
        if (!probe.waitForFinished() || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            QSKIP("unshare -rm ist hier nicht erlaubt");
        // In the new namespace sh mounts a 64 KiB tmpfs over the journal folder ($1), fills it
        // with /dev/zero until the write fails, drops $1 with shift and execs the rest, which is
        // the batch program and its arguments; the first "sh" after the script becomes $0.
        vorher
            = { QStringLiteral("unshare"), QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                  QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$1\" && { cat /dev/zero >\"$1/voll\"; "
                                 "shift; exec \"$@\"; }"),
                  QStringLiteral("sh"), ordner };
    }
    // The journal's bytes before the runs, or empty if no file exists, to show later that the runs
    // left it as it was.
    const QByteArray inhalt = [&] {
        QFile f(journal);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QStringList gebuchtVorher = gebucht();
    const auto lauf = [&](const QStringList &mehr) {
        const QStringList argumente { QStringLiteral("--settings"),
            QStringLiteral(CSVIMPORT_FIXTURES "/batch/einstellungen.plist"), QStringLiteral("--account"),
            QStringLiteral("Girokonto"), QStringLiteral("--from"), QStringLiteral("01.01.2024"),
            QStringLiteral("--to"), QStringLiteral("31.01.2024") };
        return vorher.isEmpty()
            ? batch(argumente + mehr + QStringList { datei })
            : batchIn(vorher + QStringList { m_batch } + argumente + mehr + QStringList { datei });
    };

    // Without --allow-duplicates the run stops with status 1, names the fault, points to
    // --allow-duplicates and books nothing.
    Lauf ohne = lauf({});
    QCOMPARE(ohne.status, 1);
    QVERIFY2(ohne.fehler.contains(meldung), qPrintable(ohne.fehler));
    QVERIFY2(ohne.fehler.contains(QStringLiteral("--allow-duplicates")), qPrintable(ohne.fehler));
    QVERIFY2(!ohne.fehler.contains(QStringLiteral("Zugriffsrechte")), qPrintable(ohne.fehler));
    QVERIFY2(!ohne.fehler.contains(QStringLiteral("an Finoxa übergeben werden")), qPrintable(ohne.fehler));
    QCOMPARE(gebucht(), gebuchtVorher);

    Lauf mit = lauf({ QStringLiteral("--allow-duplicates") });
    QCOMPARE(mit.status, 0);
    QCOMPARE(gebucht(), gebuchtVorher + QStringList { "A" });
    // In the "voll" case the journal lived on the tmpfs, which vanishes with the namespace, so no
    // file is found here and the comparison is left out.
    QFile f(journal);
    if (f.open(QIODevice::ReadOnly))
        QCOMPARE(f.readAll(), inhalt);
}

// Two sends of one statement into one account at once, from two
// processes: the second is turned away at once, nothing is doubled.
void TstJournalBatch::zweiteSendungWirdAbgewiesen()
{
    // A pause of 0.2 seconds per booking makes the five bookings take about a second, time enough
    // for the second process to start.
    const QString doppel = testdoppel(QStringLiteral("0.2"));
    const QString gebuchtTxt = QFileInfo(doppel).path() + u"/../Resources/gebucht.txt";
    const QString datei = auszug(QStringLiteral("januar.csv"), { "A", "B", "C", "D", "E" });
    const QStringList argumente { QStringLiteral("--settings"),
        QStringLiteral(CSVIMPORT_FIXTURES "/batch/einstellungen.plist"), QStringLiteral("--account"),
        QStringLiteral("Girokonto"), QStringLiteral("--from"), QStringLiteral("01.01.2024"),
        QStringLiteral("--to"), QStringLiteral("31.01.2024"), datei };

    QProcess erste;
    erste.setProcessEnvironment(m_umgebung);
    erste.start(doppel, argumente);
    QVERIFY(erste.waitForStarted());
    QElapsedTimer uhr;
    uhr.start();
    // The file appears with the first booking, so the first run has begun handing over before the
    // second one starts.
    while (!QFile::exists(gebuchtTxt) && uhr.elapsed() < 60000)
        QThread::msleep(5);
    QVERIFY(QFile::exists(gebuchtTxt));

    QProcess zweite;
    zweite.setProcessEnvironment(m_umgebung);
    zweite.start(doppel, argumente);
    QVERIFY(zweite.waitForFinished(60000));
    QCOMPARE(zweite.exitCode(), 1);
    const QString fehler = QString::fromUtf8(zweite.readAllStandardError());
    QVERIFY2(fehler.startsWith(QStringLiteral("Gerade läuft eine andere Übergabe an „Girokonto“ (seit "))
            && fehler.contains(
                QStringLiteral(", Prozess %1). Bitte warten, bis sie fertig ist.").arg(erste.processId())),
        qPrintable(fehler));
    // The second process was turned away while the first one was still running.
    QVERIFY(erste.state() == QProcess::Running);

    QVERIFY(erste.waitForFinished(60000));
    QCOMPARE(erste.exitCode(), 0);
    QFile gebucht(gebuchtTxt);
    QVERIFY(gebucht.open(QIODevice::ReadOnly));
    // Exactly five lines, one per payee: the second process handed over nothing.
    QCOMPARE(gebucht.readAll(), QByteArray("A\nB\nC\nD\nE\n"));
}

// Two first sends into two accounts at once, while there is no journal yet:
// both create it, neither stops.
void TstJournalBatch::ersteSendungenZugleich()
{
    // No pause, and six rounds, since two processes starting at once hit the moment of creating
    // the journal only sometimes.
    const QString doppel = testdoppel(QStringLiteral("0"));
    const QString journal = m_umgebung.value(QStringLiteral("FINOXA_JOURNAL"));
    for (int versuch = 0; versuch < 6; ++versuch) {
        // Removing the journal folder each round makes both processes start without a journal.
        QDir(QFileInfo(journal).path()).removeRecursively();
        QList<QProcess *> prozesse;
        for (const QString &konto : { QStringLiteral("Girokonto"), QStringLiteral("Sparbuch") }) {
            // With `this` as parent the processes are freed with the test object even when a
            // QVERIFY returns early.
            auto *p = new QProcess(this);
            p->setProcessEnvironment(m_umgebung);
            p->start(doppel,
                { QStringLiteral("--settings"),
                    QStringLiteral(CSVIMPORT_FIXTURES "/batch/einstellungen.plist"),
                    QStringLiteral("--account"), konto, QStringLiteral("--from"),
                    QStringLiteral("01.01.2024"), QStringLiteral("--to"), QStringLiteral("31.01.2024"),
                    auszug(konto + u".csv", { konto }) });
            prozesse << p;
        }
        for (QProcess *p : std::as_const(prozesse)) {
            QVERIFY(p->waitForFinished(60000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            delete p;
        }
        const Lauf laeufe = batch({ QStringLiteral("--journal") });
        // One journal line per process: neither run's entry is lost.
        QCOMPARE(laeufe.ausgabe.count(u'\n'), 2);
    }
}

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TstJournalBatch)
#include "tst_journal_batch.moc"
