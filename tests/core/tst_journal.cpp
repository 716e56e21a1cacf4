/*
 * Tests the import journal: an SQLite file that records, for each account, every run and every
 * booking handed over. Using it, a later send of overlapping statements can tell new bookings from
 * ones handed over, possibly handed over, or alike ones written by the older schema. Before each
 * test, init() gives a fresh journal open for writing. senden() follows the real path: evaluate
 * the lines, abgleichen against the journal, laufBeginnen, then buchungslaufMitJournal into a
 * recording sink, collecting what reached the sink. Other tests build files directly with sqlite3
 * (version 1 schemas, foreign databases, overwritten pages, triggers that abort writes) and check
 * refusal, migration, messages, fingerprints and the per-account send lock.
 */
#include "Testlauf.h"

#include "journal/Abgleich.h"
#include "journal/Fingerabdruck.h"
#include "journal/Journalsenke.h"
#include "journal/Sendesperre.h"
#include "statement/Umsatztabelle.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

// Maps columns 1, 2 and 3 to date, amount and client, so every test line reads
// "date;amount;client". senden, legeVersion1An and each Testlauf use the same mapping, so the
// fingerprints they compute agree.
const QStringList formular { QStringLiteral("ed_datum=1"), QStringLiteral("ed_betrag=2"),
    QStringLiteral("ed_klient=3") };

// "U" handed over, "V" perhaps, "A" alike an older version's, "N" new: one
// letter per booking.
QString staende(const Abgleich &a)
{
    QString text;
    // The letters follow a.staende in booking order, so the string has one letter per booking;
    // "UVN" describes three.
    for (Journalstand s : a.staende) {
        switch (s) {
        case Journalstand::Neu:
            text += u'N';
            break;
        case Journalstand::Uebergeben:
            text += u'U';
            break;
        case Journalstand::Vielleicht:
            text += u'V';
            break;
        case Journalstand::Aehnlich:
            text += u'A';
            break;
        }
    }
    return text;
}

// Unwraps abgleichen. A failed comparison ends the whole test binary through qFatal, since no
// Abgleich can be returned.
Abgleich abgeglichen(const Laufeingabe &eingabe, Journal &journal)
{
    Ergebnis<Abgleich> abgleich = abgleichen(eingabe, journal);
    if (!abgleich.ok())
        qFatal("%s", qUtf8Printable(abgleich.meldung()));
    return std::move(abgleich).wert();
}

// Opens the file with plain sqlite3, as a second connection beside any Journal that holds it open,
// runs the statements and logs SQLite's error text on failure. The handle is closed on every path,
// because sqlite3_open can hand one back even when it fails.
bool sql(const QString &pfad, const QByteArray &anweisungen)
{
    sqlite3 *db = nullptr;
    // The statements run only when the open succeeded.
    const bool ok = sqlite3_open(QFile::encodeName(pfad).constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, anweisungen.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        qWarning("%s", sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok;
}

// A journal as version 1 of the program left it: its tables, one run per
// list of lines, every booking handed over.
bool legeVersion1An(const QString &pfad, const QList<QStringList> &laeufe)
{
    // The tables and index of user_version 1. eintraege has no version and referenz columns;
    // versionEinsWirdUmgestellt checks that opening the file adds them.
    QByteArray anweisungen = R"(
CREATE TABLE laeufe (id INTEGER PRIMARY KEY, zeit TEXT NOT NULL, datei TEXT NOT NULL, groesse INTEGER NOT NULL,
    hash TEXT NOT NULL, konto TEXT NOT NULL, zustand INTEGER NOT NULL DEFAULT 0,
    uebergeben INTEGER NOT NULL DEFAULT 0, ausgelassen INTEGER NOT NULL DEFAULT 0);
CREATE TABLE eintraege (id INTEGER PRIMARY KEY, lauf INTEGER NOT NULL REFERENCES laeufe(id),
    zeile INTEGER NOT NULL, konto TEXT NOT NULL, fingerabdruck INTEGER NOT NULL, zustand INTEGER NOT NULL,
    datum TEXT NOT NULL, valuta TEXT NOT NULL, betrag TEXT NOT NULL, von_konto TEXT NOT NULL,
    an_konto TEXT NOT NULL, kategorie TEXT NOT NULL, klient TEXT NOT NULL, kommentar TEXT NOT NULL,
    selbstdefiniert TEXT NOT NULL);
CREATE INDEX eintraege_abgleich ON eintraege (konto, fingerabdruck, zustand, lauf);
PRAGMA application_id = 1182288492;
PRAGMA user_version = 1;
)";
    // Run ids are written as l + 1, so each entry's lauf column refers to its run before anything
    // is inserted. Every run row carries the file name 'alt.csv', which vorVersion2Aehnliche later
    // expects in the report.
    for (qsizetype l = 0; l < laeufe.size(); ++l) {
        anweisungen += "INSERT INTO laeufe VALUES (" + QByteArray::number(l + 1)
            + ", '2025-11-03T09:15:00.000Z', 'alt.csv', 1, 'ab', 'Giro', 1, 0, 0);";
        // The lines are evaluated the way a current run evaluates them, so the stored fingerprints
        // and texts are what this code computes for the same bookings.
        Testlauf lauf(laeufe[l], formular);
        (void)auswerten(lauf.eingabe, [&](const Zeilenauswertung &z) {
            anweisungen
                += "INSERT INTO eintraege (lauf, zeile, konto, fingerabdruck, zustand, datum, valuta, "
                   "betrag, von_konto, an_konto, kategorie, klient, kommentar, selbstdefiniert) VALUES ("
                + QByteArray::number(l + 1) + ", " + QByteArray::number(z.zeile) + ", 'Giro', "
                + QByteArray::number(fingerabdruck(lauf.eingabe.konto, z.buchung)) + ", 1";
            // The booking's texts go in as SQL string literals in alsListe order, which must match
            // the column list from datum to selbstdefiniert.
            for (const QString &text : z.buchung.alsListe())
                anweisungen += ", '" + text.toUtf8() + '\'';
            anweisungen += ");";
            return true;
        });
    }
    return sql(pfad, anweisungen);
}

// Raw bytes for before-and-after comparison; a file that cannot be opened reads as empty.
QByteArray dateiinhalt(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Every slot runs after init(). The temporary folder is shared by all slots and removed with the
// test object, so the journal's path is reused from slot to slot.
class TstJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt calls this before each test function.
    void init();

    void abgleich_data();
    void abgleich();
    void erneutesSendenUebergibtNurDenRest();
    void unlesbareDateienBleibenUnveraendert_data();
    void unlesbareDateienBleibenUnveraendert();
    void lesenOhneJournalFindetNichts();
    void frageUndVermerk();
    void laeufeNeuesteZuerst();
    void versionEinsWirdUmgestellt();
    void vorVersion2Aehnliche_data();
    void vorVersion2Aehnliche();
    void referenz_data();
    void referenz();
    void echteReferenz_data();
    void echteReferenz();
    void vermerkNichtGeschrieben();
    void beschaedigtImLauf();
    void meldungen_data();
    void meldungen();
    void fingerabdruckFest();
    void sperre();

private:
    // Sends the lines through the journal into a recording sink.
    Laufergebnis senden(const QStringList &zeilen, bool alle = false, int scheitertBei = -1,
        const QString &konto = QStringLiteral("Giro"), Uebergabe ausgang = Uebergabe::Gescheitert);

    // Lives as long as the test object; every file a test creates goes into it.
    QTemporaryDir m_ordner;
    QString m_pfad;
    // The reference column given to each send's statement. It is 0 unless referenz sets it, and
    // init() resets it.
    qint64 m_referenzspalte = 0;
    // Opened for writing by init(); some tests close it or reopen it on another file.
    Journal m_journal;
    // Every booking that reached a sink in any senden call of the current test, in order.
    QList<QStringList> m_uebergeben;
};

void TstJournal::init()
{
    // The journal lies in a subfolder that does not exist at first, so opening for writing must
    // create the folder.
    m_pfad = m_ordner.filePath(QStringLiteral("Finoxa/Journal.sqlite"));
    // The main file and its WAL and shared-memory files are removed, so no journal from the
    // previous slot carries over.
    for (const char *rest : { "", "-wal", "-shm" })
        QFile::remove(m_pfad + QLatin1StringView(rest));
    const Ergebnis<void> geoeffnet = m_journal.oeffnen(m_pfad, Journal::Zugriff::Schreiben);
    QVERIFY2(geoeffnet.ok(), qPrintable(geoeffnet.meldung()));
    m_uebergeben.clear();
    m_referenzspalte = 0;
}

Laufergebnis TstJournal::senden(
    const QStringList &zeilen, bool alle, int scheitertBei, const QString &konto, Uebergabe ausgang)
{
    Testlauf lauf(zeilen, formular);
    lauf.eingabe.konto = konto;
    lauf.senke.scheitertBeiAufruf = scheitertBei;
    lauf.senke.ausgang = ausgang;
    // The reference column is set on the statement before evaluation, so the bookings carry
    // references when referenz sets one.
    lauf.auszug.referenzspalte = m_referenzspalte;
    const Ergebnis<Auswertung> auswertung = Auswertung::auswerten(lauf.eingabe);
    if (!auswertung.ok())
        qFatal("%s", qUtf8Printable(auswertung.meldung()));
    // The comparison runs before laufBeginnen, so it sees only earlier runs, never the one about
    // to begin.
    Ergebnis<Abgleich> abgleich = abgleichen(auswertung.wert(), m_journal);
    if (!abgleich.ok())
        qFatal("%s", qUtf8Printable(abgleich.meldung()));
    // Every run is recorded with the same file name, size and hash; only the account varies with
    // the argument.
    const Ergebnis<qint64> id = m_journal.laufBeginnen({ QStringLiteral("auszug.csv"), 1, "ab", konto });
    if (!id.ok())
        qFatal("%s", qUtf8Printable(id.meldung()));
    const Laufergebnis ergebnis
        = buchungslaufMitJournal(auswertung.wert(), lauf.senke, abgleich.wert(), m_journal, id.wert(), alle);
    m_uebergeben += lauf.senke.buchungen;
    return ergebnis;
}

void TstJournal::abgleich_data()
{
    // Each earlier run must pass; the interrupted lines are then sent one at a time and stopped
    // while being handed over.
    QTest::addColumn<QList<QStringList>>("frueher"); // runs that went through
    QTest::addColumn<QStringList>("unterbrochen"); // written down, never marked
    QTest::addColumn<QStringList>("jetzt");
    QTest::addColumn<QString>("erwartet");

    const QString a = QStringLiteral("01.03.2024;-3,50;Bäcker");
    const QString b = QStringLiteral("02.03.2024;-12,00;Tankstelle");
    const QString c = QStringLiteral("03.03.2024;2.000,00;Gehalt");
    const QString d = QStringLiteral("04.03.2024;-8,00;Kino");

    QTest::newRow("leeres Journal") << QList<QStringList> {} << QStringList {} << QStringList { a, b }
                                    << "NN";
    QTest::newRow("erneut gesendet") << QList<QStringList> { { a, b, c } } << QStringList {}
                                     << QStringList { a, b, c } << "UUU";
    // The earlier run held a and b; now b is found again (U) while c and d are new.
    QTest::newRow("Überlappung am Rand")
        << QList<QStringList> { { a, b } } << QStringList {} << QStringList { b, c, d } << "UNN";
    QTest::newRow("Zwillinge beim ersten Mal")
        << QList<QStringList> {} << QStringList {} << QStringList { a, a } << "NN";
    // Matches count one for one: the single earlier a covers only the first a now, so the second a
    // is new.
    QTest::newRow("Zwillinge: einer war schon da")
        << QList<QStringList> { { a } } << QStringList {} << QStringList { a, b, a } << "UNN";
    QTest::newRow("Zwillinge in einem früheren Lauf")
        << QList<QStringList> { { a, a } } << QStringList {} << QStringList { a, a, a } << "UUN";
    // The second send of the same line was left out, so the journal holds it once.
    QTest::newRow("zweimal gesendet, einmal übergeben")
        << QList<QStringList> { { a }, { a } } << QStringList {} << QStringList { a, a } << "UN";
    QTest::newRow("unterbrochen") << QList<QStringList> { { a } } << QStringList { b }
                                  << QStringList { a, b, c } << "UVN";
    // One a was handed over and one interrupted; now the first a is matched to the handed-over
    // entry, the second to the interrupted one, and the third is new.
    QTest::newRow("unterbrochen zählt nach den übergebenen")
        << QList<QStringList> { { a } } << QStringList { a } << QStringList { a, a, a } << "UVN";
    // The category and the user-defined text do not tell two transactions apart.
    QTest::newRow("nur die Kategorie anders") << QList<QStringList> { { a + u";Lebensmittel" } }
                                              << QStringList {} << QStringList { a + u";Sonstiges" } << "U";
    QTest::newRow("anderer Betrag ist neu")
        << QList<QStringList> { { a } } << QStringList {}
        << QStringList { QStringLiteral("01.03.2024;-3,60;Bäcker") } << "N";
    QTest::newRow("andere Richtung ist neu")
        << QList<QStringList> { { a } } << QStringList {}
        << QStringList { QStringLiteral("01.03.2024;3,50;Bäcker") } << "N";
}

void TstJournal::abgleich()
{
    QFETCH(QList<QStringList>, frueher);
    QFETCH(QStringList, unterbrochen);
    QFETCH(QStringList, jetzt);
    QFETCH(QString, erwartet);

    for (const QStringList &zeilen : frueher)
        QVERIFY(senden(zeilen).bestanden());
    // A script killed or timed out while it ran: the run stops there, and
    // its booking stays "wird übergeben".
    for (const QString &zeile : unterbrochen)
        QCOMPARE(senden({ zeile }, true, 0, QStringLiteral("Giro"), Uebergabe::Ungewiss).art,
            Laufergebnis::Art::Ungewiss);

    Testlauf lauf(jetzt, formular);
    const Abgleich abgleich = abgeglichen(lauf.eingabe, m_journal);
    QCOMPARE(staende(abgleich), erwartet);
    QCOMPARE(abgleich.uebergeben, erwartet.count(u'U'));
    QCOMPARE(abgleich.vielleicht, erwartet.count(u'V'));

    // Another account holds none of them.
    lauf.eingabe.konto = QStringLiteral("Sparbuch");
    QCOMPARE(staende(abgeglichen(lauf.eingabe, m_journal)), QString(erwartet.size(), u'N'));
}

void TstJournal::erneutesSendenUebergibtNurDenRest()
{
    const QStringList zeilen { QStringLiteral("01.03.2024;-1;A"), QStringLiteral("02.03.2024;-2;B"),
        QStringLiteral("03.03.2024;-3;C"), QStringLiteral("03.03.2024;-3;C") };

    // The script fails on the third booking: the first two are in.
    Laufergebnis ergebnis = senden(zeilen, false, 2);
    QCOMPARE(ergebnis.art, Laufergebnis::Art::Senkenfehler);
    QCOMPARE(ergebnis.uebergeben, 2);

    // The failed one is not a possible duplicate; the rest goes through.
    ergebnis = senden(zeilen);
    QVERIFY(ergebnis.bestanden());
    QCOMPARE(ergebnis.uebergeben, 2);
    QCOMPARE(ergebnis.imJournal, 2);
    QCOMPARE(m_uebergeben.size(), 4);
    // Both twins C reach the sink, in positions 2 and 3 after the first run's A and B.
    QCOMPARE(m_uebergeben[2][Testlauf::Klient], QStringLiteral("C"));
    QCOMPARE(m_uebergeben[3][Testlauf::Klient], QStringLiteral("C"));

    // Once more: nothing new. "Alle übergeben" hands over everything again.
    ergebnis = senden(zeilen);
    QCOMPARE(ergebnis.uebergeben, 0);
    QCOMPARE(ergebnis.imJournal, 4);
    // With alle set, all four go over again and none is counted as already in the journal.
    ergebnis = senden(zeilen, true);
    QCOMPARE(ergebnis.uebergeben, 4);
    QCOMPARE(ergebnis.imJournal, 0);

    const Ergebnis<QList<Laufeintrag>> gelesen = m_journal.laeufe();
    QVERIFY(gelesen.ok());
    // Runs are listed newest first. last() is the first, aborted send with its 2 bookings; at(1)
    // is the third send, which left out 4; first() is the completed send with alle.
    const QList<Laufeintrag> *laeufe = &gelesen.wert();
    QCOMPARE(laeufe->size(), 4);
    QCOMPARE(laeufe->last().zustand, Laufzustand::Abgebrochen);
    QCOMPARE(laeufe->last().uebergeben, 2);
    QCOMPARE(laeufe->at(1).ausgelassen, 4);
    QCOMPARE(laeufe->first().zustand, Laufzustand::Abgeschlossen);
}

void TstJournal::unlesbareDateienBleibenUnveraendert_data()
{
    // Three kinds of file: a fresh SQLite file made by the given statements; a text file, when sql
    // and wurzel are empty; or a real journal whose named table's or index's root page is
    // overwritten.
    QTest::addColumn<QByteArray>("sql"); // run on a fresh SQLite file; empty: text
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("wurzel"); // of a journal with a record, its root page overwritten

    QTest::newRow("Textdatei") << QByteArray() << QStringLiteral("ist kein Importprotokoll") << QString();
    QTest::newRow("fremde SQLite-Datei") << QByteArray("CREATE TABLE kunden (name TEXT)")
                                         << QStringLiteral("ist kein Importprotokoll") << QString();
    // A file with the journal's application id and user_version 3 must be reported as written by a
    // newer version.
    QTest::newRow("neuere Version") << QByteArray(
        "PRAGMA application_id = 1182288492; PRAGMA user_version = 3; CREATE TABLE neu (x)")
                                    << QStringLiteral("von einer neueren Version") << QString();
    // Found before the first booking, and nothing written into it: the run
    // used to begin in it and fail only at the booking's record.
    const QString beschaedigt = QStringLiteral("Die Datei ist beschädigt. Bitte sie umbenennen");
    QTest::newRow("Einträge beschädigt") << QByteArray() << beschaedigt << QStringLiteral("eintraege");
    QTest::newRow("Läufe beschädigt") << QByteArray() << beschaedigt << QStringLiteral("laeufe");
    QTest::newRow("Abgleich beschädigt")
        << QByteArray() << beschaedigt << QStringLiteral("eintraege_abgleich");
}

void TstJournal::unlesbareDateienBleibenUnveraendert()
{
    QFETCH(QByteArray, sql);
    QFETCH(QString, meldung);
    QFETCH(QString, wurzel);

    const QString pfad = m_ordner.filePath(QStringLiteral("fremd.sqlite"));
    QFile::remove(pfad);
    // The inner block ends the Journal, closing its connection before the file's bytes are
    // changed.
    if (!wurzel.isEmpty()) {
        {
            Journal journal;
            QVERIFY(journal.oeffnen(pfad, Journal::Zugriff::Schreiben).ok());
            const Ergebnis<qint64> lauf = journal.laufBeginnen({ "a.csv", 1, "ab", "Giro" });
            QVERIFY(lauf.ok());
            // One entry is written, so eintraege holds a row.
            QVERIFY(journal.vormerken(lauf.wert(), 2, "Giro", 7, {}, Buchung {}).ok());
        }
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(pfad).constData(), &db), SQLITE_OK);
        sqlite3_stmt *a = nullptr;
        // Looks up the root page of the table or index named by wurzel.
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?1", -1, &a, nullptr);
        const QByteArray name = wurzel.toUtf8();
        sqlite3_bind_text(a, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        QCOMPARE(sqlite3_step(a), SQLITE_ROW);
        const qint64 seite = sqlite3_column_int64(a, 0);
        sqlite3_finalize(a);
        sqlite3_close(db);
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Page n begins at byte (n - 1) × 4096, assuming SQLite's 4096-byte default page size;
        // root page 3 would be overwritten from byte 8192.
        QVERIFY(f.seek((seite - 1) * 4096));
        f.write(QByteArray(4096, 'x'));
    } else if (sql.isEmpty()) {
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Datum;Betrag\n01.03.2024;3,50\n");
    } else {
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(pfad).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Taken before either mode opens the file, so the final comparison covers both attempts.
    const QByteArray vorher = dateiinhalt(pfad);

    // Both modes must refuse, leave the journal closed, and name both the cause and the path.
    for (Journal::Zugriff zugriff : { Journal::Zugriff::Lesen, Journal::Zugriff::Schreiben }) {
        Journal journal;
        const Ergebnis<void> geoeffnet = journal.oeffnen(pfad, zugriff);
        QVERIFY(!geoeffnet.ok());
        QVERIFY(!journal.offen());
        QVERIFY2(geoeffnet.meldung().contains(meldung), qPrintable(geoeffnet.meldung()));
        QVERIFY2(geoeffnet.meldung().contains(pfad), qPrintable(geoeffnet.meldung()));
    }
    // Byte for byte unchanged: neither mode may write to, migrate or repair a file it refuses.
    QCOMPARE(dateiinhalt(pfad), vorher);
}

void TstJournal::lesenOhneJournalFindetNichts()
{
    // A dry run reads; it creates no journal.
    const QString pfad = m_ordner.filePath(QStringLiteral("nie/angelegt.sqlite"));
    Journal journal;
    // Opening a missing path for reading succeeds but leaves the journal closed; the comparison
    // then finds every booking new.
    QVERIFY(journal.oeffnen(pfad, Journal::Zugriff::Lesen).ok());
    QVERIFY(!journal.offen());
    Testlauf lauf({ QStringLiteral("01.03.2024;-1;A") }, formular);
    QCOMPARE(staende(abgeglichen(lauf.eingabe, journal)), QStringLiteral("N"));
    QVERIFY(!QFile::exists(pfad));

    // Nor does an empty file, left by a first write that never happened.
    const QString leer = m_ordner.filePath(QStringLiteral("leer.sqlite"));
    // The file is created empty; reading it is accepted, every booking is new and no runs are
    // listed.
    QFile(leer).open(QIODevice::WriteOnly);
    QVERIFY(journal.oeffnen(leer, Journal::Zugriff::Lesen).ok());
    QCOMPARE(staende(abgeglichen(lauf.eingabe, journal)), QStringLiteral("N"));
    const Ergebnis<QList<Laufeintrag>> laeufe = journal.laeufe();
    QVERIFY(laeufe.ok());
    QCOMPARE(laeufe.wert().size(), 0);
}

void TstJournal::frageUndVermerk()
{
    const QStringList zeilen { QStringLiteral("Datum;Betrag;Klient"), QStringLiteral("01.03.2024;-1;A"),
        QStringLiteral("02.03.2024;-2;B") };
    // Sends the heading and A; the heading is no booking, so only A is recorded.
    QVERIFY(senden(zeilen.mid(0, 2)).bestanden());

    Testlauf lauf(zeilen, formular);
    Abgleich abgleich = abgeglichen(lauf.eingabe, m_journal);
    // The run has just happened, so its date is today.
    const QString heute = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    // One of the two bookings, A, was handed over. vermerk takes a line number: 2 is A, 3 is B,
    // still new, and 4 is past the end; both of the latter give an empty note.
    QCOMPARE(abgleich.frage(),
        QStringLiteral("1 der 2 Buchungen wurde bereits übergeben (zuletzt am %1 aus „auszug.csv“).")
            .arg(heute));
    QCOMPARE(abgleich.vermerk(2), QStringLiteral("bereits übergeben am %1").arg(heute));
    QCOMPARE(abgleich.vermerk(3), QString());
    QCOMPARE(abgleich.vermerk(4), QString());

    // The heading line is no booking: lines 2 and 3 are.
    abgleich.staende = { Journalstand::Neu, Journalstand::Vielleicht };
    abgleich.uebergeben = 0;
    abgleich.vielleicht = 1;
    abgleich.unterbrochenerLauf = abgleich.laufdaten.value(abgleich.laeufe[0]);
    abgleich.laeufe[1] = abgleich.laeufe[0];
    QVERIFY2(abgleich.frage().startsWith(
                 QStringLiteral("1 Buchung wurde vielleicht übergeben: der Lauf am %1 um ").arg(heute)),
        qPrintable(abgleich.frage()));
    QVERIFY(abgleich.vermerk(3).startsWith(QStringLiteral("vielleicht übergeben (Lauf am %1 um").arg(heute)));
}

void TstJournal::laeufeNeuesteZuerst()
{
    // Two completed runs on different accounts, then a run that is begun but never ended.
    QVERIFY(senden({ QStringLiteral("01.03.2024;-1;A") }).bestanden());
    QVERIFY(senden({ QStringLiteral("01.03.2024;-1;A") }, false, -1, QStringLiteral("Sparbuch")).bestanden());
    // A run that was killed: begun, never ended.
    QVERIFY(m_journal.laufBeginnen({ QStringLiteral("weg.csv"), 9, "cd", QStringLiteral("Giro") }).ok());

    // What another process reads, while this one still holds the file open.
    Journal leser;
    // A second Journal reading the same file while m_journal still has it open for writing.
    QVERIFY(leser.oeffnen(m_pfad, Journal::Zugriff::Lesen).ok());
    const Ergebnis<QList<Laufeintrag>> gelesen = leser.laeufe();
    QVERIFY(gelesen.ok());
    const QList<Laufeintrag> *laeufe = &gelesen.wert();
    // Newest first: the unfinished run reads "unterbrochen", the second send on its account comes
    // next, and the first send, completed within the last ten minutes, comes last.
    QCOMPARE(laeufe->size(), 3);
    QCOMPARE(laeufe->at(0).datei, QStringLiteral("weg.csv"));
    QCOMPARE(laufzustandText(laeufe->at(0).zustand), QStringLiteral("unterbrochen"));
    QCOMPARE(laeufe->at(1).konto, QStringLiteral("Sparbuch"));
    QCOMPARE(laeufe->at(1).uebergeben, 1);
    QCOMPARE(laufzustandText(laeufe->at(2).zustand), QStringLiteral("abgeschlossen"));
    QVERIFY(qAbs(laeufe->at(2).zeit.secsTo(QDateTime::currentDateTime())) < 600);
}

void TstJournal::versionEinsWirdUmgestellt()
{
    const QString a = QStringLiteral("01.03.2024;-3,50;Bäcker");
    const QString b = QStringLiteral("02.03.2024;-12,00;Tankstelle");
    // Each access mode gets its own version 1 file, so each mode migrates or reads a fresh copy.
    for (Journal::Zugriff zugriff : { Journal::Zugriff::Lesen, Journal::Zugriff::Schreiben }) {
        const QString pfad = m_ordner.filePath(QStringLiteral("v1-%1.sqlite").arg(int(zugriff)));
        QVERIFY(legeVersion1An(pfad, { { a, b } }));

        Journal journal;
        const Ergebnis<void> geoeffnet = journal.oeffnen(pfad, zugriff);
        QVERIFY2(geoeffnet.ok(), qPrintable(geoeffnet.meldung()));
        Testlauf lauf({ a, b, QStringLiteral("03.03.2024;-8,00;Kino") }, formular);
        const Abgleich abgleich = abgeglichen(lauf.eingabe, journal);
        // Both version 1 bookings are recognised as handed over, and the last run's file name
        // comes from the old rows.
        QCOMPARE(staende(abgleich), QStringLiteral("UUN"));
        QCOMPARE(abgleich.letzterLauf.datei, QStringLiteral("alt.csv"));
    }
    // The file now has this version's schema and takes new records.
    Journal journal;
    // Reopens the file made in the mode whose value is 0 and writes one new entry into it.
    const QString pfad = m_ordner.filePath(QStringLiteral("v1-0.sqlite"));
    QVERIFY(journal.oeffnen(pfad, Journal::Zugriff::Schreiben).ok());
    const Ergebnis<qint64> lauf
        = journal.laufBeginnen({ QStringLiteral("neu.csv"), 1, "ab", QStringLiteral("Giro") });
    QVERIFY(lauf.ok());
    QVERIFY(journal.vormerken(lauf.wert(), 1, QStringLiteral("Giro"), 42, QStringLiteral("R1"), {}).ok());
    // Opening an empty path for reading closes the file before raw sqlite3 reads it; the result is
    // dropped.
    journal.oeffnen({}, Journal::Zugriff::Lesen).ok();
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(pfad).constData(), &db), SQLITE_OK);
    sqlite3_stmt *a2 = nullptr;
    // ifnull shows a missing reference as "-", and the subquery orders entries by id, so the two
    // migrated entries come before the new one.
    QCOMPARE(sqlite3_prepare_v2(db,
                 "SELECT (SELECT user_version FROM pragma_user_version), group_concat(version), "
                 "group_concat(ifnull(referenz, '-')) FROM (SELECT * FROM eintraege ORDER BY id)",
                 -1, &a2, nullptr),
        SQLITE_OK);
    QCOMPARE(sqlite3_step(a2), SQLITE_ROW);
    QCOMPARE(sqlite3_column_int(a2, 0), Journal::schemaversion);
    // The two migrated entries are marked version 1; the entry this code writes is marked 2.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(a2, 1))), QByteArray("1,1,2"));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(a2, 2))), QByteArray("-,-,R1"));
    sqlite3_finalize(a2);
    sqlite3_close(db);
}

void TstJournal::vorVersion2Aehnliche_data()
{
    QTest::addColumn<QStringList>("alt"); // handed over by version 1
    QTest::addColumn<QStringList>("neu"); // handed over by this version since
    QTest::addColumn<QStringList>("jetzt");
    // "A" marks a booking alike one written by version 1: same account, day, amount and direction,
    // but other texts. It is asked about, never handed over unasked.
    QTest::addColumn<QString>("erwartet"); // "A": alike a booking of version 1

    const QString a = QStringLiteral("01.03.2024;-3,50;Bäcker");
    // The same booking as this version reads it: other texts.
    const QString a2 = QStringLiteral("01.03.2024;-3,50;Bäcker Filiale 7");
    const QString b = QStringLiteral("02.03.2024;-12,00;Tankstelle");

    QTest::newRow("andere Texte") << QStringList { a } << QStringList {} << QStringList { a2 } << "A";
    // The exact a uses up the only old entry, so a2 finds nothing left to be alike and is new.
    QTest::newRow("gleiche Texte: schon erkannt")
        << QStringList { a } << QStringList {} << QStringList { a, a2 } << "UN";
    // With two old entries, one matches a exactly and the other is alike a2.
    QTest::newRow("zwei alte, eine erkannt")
        << QStringList { a, a } << QStringList {} << QStringList { a, a2 } << "UA";
    QTest::newRow("anderer Betrag") << QStringList { a } << QStringList {}
                                    << QStringList { QStringLiteral("01.03.2024;-3,60;Bäcker") } << "N";
    QTest::newRow("andere Richtung") << QStringList { a } << QStringList {}
                                     << QStringList { QStringLiteral("01.03.2024;3,50;Bäcker") } << "N";
    QTest::newRow("anderer Tag") << QStringList { a } << QStringList {}
                                 << QStringList { QStringLiteral("02.03.2024;-3,50;Bäcker") } << "N";
    // Entries written by this code never count as alike: b and "Tanke" differ in text, so the
    // booking is new.
    QTest::newRow("neue Einträge zählen nicht")
        << QStringList {} << QStringList { b } << QStringList { QStringLiteral("02.03.2024;-12,00;Tanke") }
        << "N";
    QTest::newRow("alt und neu") << QStringList { a } << QStringList { b } << QStringList { b, a2 } << "UA";
}

void TstJournal::vorVersion2Aehnliche()
{
    QFETCH(QStringList, alt);
    QFETCH(QStringList, neu);
    QFETCH(QStringList, jetzt);
    QFETCH(QString, erwartet);

    // Closes m_journal by opening an empty path, so the files can be replaced underneath it.
    m_journal.oeffnen({}, Journal::Zugriff::Lesen).ok();
    for (const char *rest : { "", "-wal", "-shm" })
        QFile::remove(m_pfad + QLatin1StringView(rest));
    QVERIFY(legeVersion1An(m_pfad, alt.isEmpty() ? QList<QStringList> {} : QList<QStringList> { alt }));
    // Reopening for writing migrates the version 1 file before any send.
    QVERIFY(m_journal.oeffnen(m_pfad, Journal::Zugriff::Schreiben).ok());
    if (!neu.isEmpty())
        QVERIFY(senden(neu).bestanden());

    const Laufergebnis ergebnis = senden(jetzt);
    QVERIFY(ergebnis.bestanden());
    // Asked about, never handed over unasked.
    QCOMPARE(ergebnis.uebergeben, erwartet.count(u'N'));
    Testlauf lauf(jetzt, formular);
    const Abgleich abgleich = abgeglichen(lauf.eingabe, m_journal);
    // Bookings handed over by this send now match by their texts and read U, so they are set back
    // to N before the comparison with erwartet.
    QString ohneDieseSendung = staende(abgleich);
    // What this send handed over is now known by its texts.
    for (qsizetype i = 0; i < erwartet.size(); ++i) {
        if (erwartet[i] == u'N')
            ohneDieseSendung[i] = u'N';
    }
    QCOMPARE(ohneDieseSendung, erwartet);
    if (erwartet.contains(u'A')) {
        QVERIFY2(abgleich.frage().contains(QStringLiteral("vielleicht schon übergeben: eine ältere Version")),
            qPrintable(abgleich.frage()));
        QVERIFY2(abgleich.bericht(false).last().endsWith(u"aus „alt.csv“) und wird ausgelassen."),
            qPrintable(abgleich.bericht(false).join(u'|')));
    }
}

void TstJournal::referenz_data()
{
    // The reference column is 4: each line's fourth field is its reference.
    QTest::addColumn<QList<QStringList>>("frueher");
    QTest::addColumn<QStringList>("jetzt");
    QTest::addColumn<QString>("erwartet");

    // The intraday report of a day, then that day's statement: the same
    // postings, one of them with other texts, one more.
    QTest::newRow("052, dann 053") << QList<QStringList> { { "01.03.2024;-3,50;Bäcker;2024030100017",
        "01.03.2024;-12,00;Tank;2024030100018" } }
                                   << QStringList { "01.03.2024;-3,50;Bäckerei Korn GmbH;2024030100017",
                                          "01.03.2024;-12,00;Tank;2024030100018",
                                          "01.03.2024;-8,00;Kino;2024030100019" }
                                   << "UUN";
    // A reference names one booking: its texts do not make it another.
    QTest::newRow("gleiche Texte, andere Referenz") << QList<QStringList> { { "01.03.2024;-3,50;Bäcker;A1" } }
                                                    << QStringList { "01.03.2024;-3,50;Bäcker;A2" } << "N";
    // Placeholder references count as none, so matching falls back on the texts; the days differ,
    // so both are new. The lower-case " nonref " is treated the same.
    QTest::newRow("Platzhalter: keine falschen Doppelten")
        << QList<QStringList> { { "01.03.2024;-3,50;Bäcker;NONREF", "02.03.2024;-1,00;Kiosk;NONREF" } }
        << QStringList { "03.03.2024;-3,50;Bäcker;NONREF", "04.03.2024;-1,00;Kiosk; nonref " } << "NN";
    // NOTPROVIDED, NONREF and an empty reference all count as none, so the identical texts match
    // once: U, then N for the twin.
    QTest::newRow("Platzhalter: Zwillinge wie bisher")
        << QList<QStringList> { { "01.03.2024;-3,50;Bäcker;NOTPROVIDED" } }
        << QStringList { "01.03.2024;-3,50;Bäcker;NONREF", "01.03.2024;-3,50;Bäcker;" } << "UN";
}

void TstJournal::referenz()
{
    QFETCH(QList<QStringList>, frueher);
    QFETCH(QStringList, jetzt);
    QFETCH(QString, erwartet);

    // Set before the earlier sends, so their entries are recorded with references.
    m_referenzspalte = 4;
    for (const QStringList &zeilen : frueher)
        QVERIFY(senden(zeilen).bestanden());
    Testlauf lauf(jetzt, formular);
    lauf.auszug.referenzspalte = 4;
    QCOMPARE(staende(abgeglichen(lauf.eingabe, m_journal)), erwartet);
    const Laufergebnis ergebnis = senden(jetzt);
    // Only the bookings that compared as new are handed over.
    QCOMPARE(ergebnis.uebergeben, erwartet.count(u'N'));
}

void TstJournal::echteReferenz_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("referenz");

    // Blanks are trimmed from a real reference.
    QTest::newRow("Referenz") << " 2024030100017 "
                              << "2024030100017";
    QTest::newRow("leer") << "  "
                          << "";
    QTest::newRow("NONREF") << "NONREF"
                            << "";
    QTest::newRow("klein") << " nonref"
                           << "";
    QTest::newRow("NOTPROVIDED") << "NotProvided"
                                 << "";
    // Only the exact placeholder words count as none, in any case; "NONREF1" stays a reference.
    QTest::newRow("nur ähnlich") << "NONREF1"
                                 << "NONREF1";
}

void TstJournal::echteReferenz()
{
    QFETCH(QString, text);
    QFETCH(QString, referenz);
    QCOMPARE(::echteReferenz(text), referenz);
}

void TstJournal::vermerkNichtGeschrieben()
{
    const QStringList zeilen { QStringLiteral("01.03.2024;-1;A"), QStringLiteral("02.03.2024;-2;B") };
    // The journal refuses every mark, as a full disk would.
    QVERIFY(sql(m_pfad,
        "CREATE TRIGGER kein_vermerk BEFORE UPDATE OF zustand ON eintraege BEGIN SELECT RAISE(ABORT, "
        "'voll'); "
        "END"));
    const Laufergebnis ergebnis = senden(zeilen);
    QCOMPARE(ergebnis.art, Laufergebnis::Art::Ungewiss);
    QCOMPARE(ergebnis.zeile, 1);
    QVERIFY2(ergebnis.meldung.contains(QStringLiteral("übergeben, aber nicht im Importprotokoll vermerkt")),
        qPrintable(ergebnis.meldung));
    QCOMPARE(m_uebergeben.size(), 1);

    // The booking that went over unmarked is asked about next time.
    QVERIFY(sql(m_pfad, "DROP TRIGGER kein_vermerk"));
    Testlauf lauf(zeilen, formular);
    // Once marks work again, the unmarked first booking is only possibly handed over, and the
    // second is new.
    QCOMPARE(staende(abgeglichen(lauf.eingabe, m_journal)), QStringLiteral("VN"));
}

void TstJournal::beschaedigtImLauf()
{
    const QStringList zeilen { QStringLiteral("01.03.2024;-1;A"), QStringLiteral("02.03.2024;-2;B") };
    QVERIFY(senden(zeilen.mid(0, 1)).bestanden());
    // Damaged while the journal is open: the records table's root page is
    // overwritten on disk, and another writer makes the send read its pages
    // afresh at its next write.
    QVERIFY(sql(m_pfad, "PRAGMA wal_checkpoint(TRUNCATE)"));
    int seite = 0;
    {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(m_pfad).constData(), &db);
        sqlite3_stmt *a = nullptr;
        sqlite3_prepare_v2(
            db, "SELECT rootpage FROM sqlite_schema WHERE name = 'eintraege'", -1, &a, nullptr);
        // If no row is found, seite stays 0 and the check below fails.
        if (sqlite3_step(a) == SQLITE_ROW)
            seite = sqlite3_column_int(a, 0);
        sqlite3_finalize(a);
        sqlite3_close(db);
    }
    // Page 1 holds the database header and schema; the root page of eintraege must lie beyond it.
    QVERIFY(seite > 1);
    QFile f(m_pfad);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek((seite - 1) * 4096));
    f.write(QByteArray(4096, 'x'));
    f.close();
    // A write through another connection, so the send's connection reads its pages afresh.
    QVERIFY(sql(m_pfad, "UPDATE laeufe SET datei = datei"));

    const Laufergebnis ergebnis = senden(zeilen);
    QCOMPARE(ergebnis.art, Laufergebnis::Art::Senkenfehler);
    QVERIFY2(
        ergebnis.meldung.contains(QStringLiteral("Die Datei ist beschädigt.")), qPrintable(ergebnis.meldung));
    // The message reports the damaged file, not the phrase about handing bookings over.
    QVERIFY2(!ergebnis.meldung.contains(QStringLiteral("an Finoxa übergeben werden")),
        qPrintable(ergebnis.meldung));
    // Nothing from this send reached the sink.
    QCOMPARE(m_uebergeben.size(), 1);
    // Nothing more went into it: the run's end was not written either.
    const Ergebnis<QList<Laufeintrag>> laeufe = m_journal.laeufe();
    QVERIFY(laeufe.ok());
    // The newest run stays in its running state, because its end could not be written.
    QCOMPARE(laeufe.wert().first().zustand, Laufzustand::Laeuft);
}

void TstJournal::meldungen_data()
{
    // Each row gives an SQLite result code, the activity under way and a fragment the German
    // message must hold.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("was");
    QTest::addColumn<QString>("erwartet");

    const int lesen = int(Journaltaetigkeit::Lesen);
    const int schreiben = int(Journaltaetigkeit::Schreiben);
    // Even while reading, a full disk is reported as a failure to write.
    QTest::newRow("voll beim Lesen")
        << SQLITE_FULL << lesen << "kann nicht geschrieben werden. Der Datenträger ist voll. Bitte Platz";
    QTest::newRow("schreibgeschützt")
        << SQLITE_READONLY << schreiben
        << "kann nicht geschrieben werden. Die Datei oder ihr Ordner ist schreibgeschützt.";
    // The extended code SQLITE_IOERR_FSYNC gets the disk read-or-write error text.
    QTest::newRow("Ein-/Ausgabe") << SQLITE_IOERR_FSYNC << schreiben
                                  << "kann nicht geschrieben werden. Der Datenträger meldet einen Lese- oder "
                                     "Schreibfehler.";
    QTest::newRow("beschädigt")
        << SQLITE_CORRUPT << lesen
        << "kann nicht gelesen werden. Die Datei ist beschädigt. Bitte sie umbenennen";
    QTest::newRow("gesperrt") << SQLITE_BUSY << schreiben
                              << "Ein anderes Programm hält die Datei zu lange gesperrt.";
    QTest::newRow("unbekannt") << SQLITE_ERROR << int(Journaltaetigkeit::Anlegen)
                               << "kann nicht angelegt werden. Bitte noch einmal versuchen.";
}

void TstJournal::meldungen()
{
    QFETCH(int, code);
    QFETCH(int, was);
    QFETCH(QString, erwartet);

    // SQLite's own English description of the code, which the message must carry once, at its end.
    const QString englisch = QString::fromUtf8(sqlite3_errstr(code));
    const QString meldung
        = journalmeldung(QStringLiteral("/a/J.sqlite"), Journaltaetigkeit(was), code, englisch);
    QVERIFY2(meldung.startsWith(QStringLiteral("Das Importprotokoll „/a/J.sqlite“ ")), qPrintable(meldung));
    QVERIFY2(meldung.contains(erwartet), qPrintable(meldung));
    // SQLite's words only in parentheses, at the end.
    QVERIFY2(meldung.endsWith(QStringLiteral(" (SQLite: %1)").arg(englisch)), qPrintable(meldung));
    QCOMPARE(meldung.count(englisch), 1);
}

void TstJournal::fingerabdruckFest()
{
    // Kept on disk: the value must not change with the platform or a release.
    Buchung b;
    b.datum = QStringLiteral("01.03.2024");
    b.betrag = QStringLiteral("350");
    b.von_konto = QStringLiteral("Giro");
    b.an_konto = QStringLiteral("Unbekannt");
    b.klient = QStringLiteral("Bäcker €");
    b.kommentar = QStringLiteral("Brot\rBrötchen");
    QCOMPARE(fingerabdruck(QStringLiteral("Giro"), b), Q_INT64_C(7914582879763166045));
}

void TstJournal::sperre()
{
    const QString journal = m_ordner.filePath(QStringLiteral("Sperre/Journal.sqlite"));
    // Both locks are taken in this one process, so the refusal below depends on the lock file, not
    // on a second process.
    Sendesperre erste;
    QVERIFY(erste.nehmen(journal, QStringLiteral("Girokonto")).ok());

    Sendesperre zweite;
    const Ergebnis<void, Sperrfehler> besetzt = zweite.nehmen(journal, QStringLiteral("Girokonto"));
    QVERIFY(!besetzt.ok());
    QVERIFY(besetzt.fehler().besetzt);
    const QRegularExpression muster(QStringLiteral(
        "^Gerade läuft eine andere Übergabe an „Girokonto“ \\(seit \\d\\d:\\d\\d, Prozess %1\\)\\. "
        "Bitte warten, bis sie fertig ist\\.$")
                                        .arg(QCoreApplication::applicationPid()));
    QVERIFY2(muster.match(besetzt.meldung()).hasMatch(), qPrintable(besetzt.meldung()));
    // Another account is not held up.
    QVERIFY(zweite.nehmen(journal, QStringLiteral("Sparbuch")).ok());

    // A lock whose process is gone is taken over.
    const QStringList dateien = QDir(QFileInfo(journal).path()).entryList({ QStringLiteral("*.sperre-*") });
    // One lock file for each account.
    QCOMPARE(dateien.size(), 2);
    erste.freigeben();
    zweite.freigeben();
    // One lock file is rewritten with other content after both locks are freed; both accounts must
    // then be taken again.
    QFile verwaist(QFileInfo(journal).path() + u'/' + dateien.first());
    QVERIFY(verwaist.open(QIODevice::WriteOnly));
    verwaist.write("2147480000\ncsv-import-batch\n\n");
    verwaist.close();
    QVERIFY(erste.nehmen(journal, QStringLiteral("Girokonto")).ok());
    QVERIFY(zweite.nehmen(journal, QStringLiteral("Sparbuch")).ok());

    // A lock whose owner has not written its id yet names no process
    // (it once said "Prozess 0").
    erste.freigeben();
    // The lock file's path: the journal's path, ".sperre-" and the first 16 hex digits of the
    // SHA-256 of the account name.
    const QString girokonto = journal + u".sperre-"
        + QString::fromLatin1(
            QCryptographicHash::hash("Girokonto", QCryptographicHash::Sha256).toHex().left(16));
    // An empty lock file still blocks, and the message names no process.
    QFile leer(girokonto);
    QVERIFY(leer.open(QIODevice::WriteOnly));
    leer.close();
    const Ergebnis<void, Sperrfehler> ohneId = erste.nehmen(journal, QStringLiteral("Girokonto"));
    QVERIFY(!ohneId.ok());
    QVERIFY(ohneId.fehler().besetzt);
    QVERIFY2(QRegularExpression(QStringLiteral("^Gerade läuft eine andere Übergabe an „Girokonto“ \\(seit "
                                               "\\d\\d:\\d\\d\\)\\. Bitte warten"))
                 .match(ohneId.meldung())
                 .hasMatch(),
        qPrintable(ohneId.meldung()));
}

// Creates a QCoreApplication without any GUI before the tests run, so applicationPid works in
// sperre.
QTEST_GUILESS_MAIN(TstJournal)
#include "tst_journal.moc"
