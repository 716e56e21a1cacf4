#include "journal/Journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <sqlite3.h>

namespace {

// Tells our journal apart from any other SQLite file at its path.
constexpr int anwendungskennung = 0x46784a6c;

// Version 1 as it was first written; every journal, new or old, is brought
// from there to the current version by the steps below, so that a new one
// and an updated one are alike.
const char *const schema1 = R"(
CREATE TABLE laeufe (
    id INTEGER PRIMARY KEY,
    zeit TEXT NOT NULL,
    datei TEXT NOT NULL,
    groesse INTEGER NOT NULL,
    hash TEXT NOT NULL,
    konto TEXT NOT NULL,
    zustand INTEGER NOT NULL DEFAULT 0,
    uebergeben INTEGER NOT NULL DEFAULT 0,
    ausgelassen INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE eintraege (
    id INTEGER PRIMARY KEY,
    lauf INTEGER NOT NULL REFERENCES laeufe(id),
    zeile INTEGER NOT NULL,
    konto TEXT NOT NULL,
    fingerabdruck INTEGER NOT NULL,
    zustand INTEGER NOT NULL,
    datum TEXT NOT NULL,
    valuta TEXT NOT NULL,
    betrag TEXT NOT NULL,
    von_konto TEXT NOT NULL,
    an_konto TEXT NOT NULL,
    kategorie TEXT NOT NULL,
    klient TEXT NOT NULL,
    kommentar TEXT NOT NULL,
    selbstdefiniert TEXT NOT NULL
);
-- Covers the matching: no row is read from the table itself. A mark moves
-- its entry within the leaf the record's insert has just written.
CREATE INDEX eintraege_abgleich ON eintraege (konto, fingerabdruck, zustand, lauf);
)";

struct Umstellung
{
    int nach; // the version the step leads to
    const char *sql;
};

// One step per version, in order. A step runs inside the transaction that
// sets the new version, so a journal is never left between two.
const Umstellung umstellungen[] = {
    // The bank's own reference; the version an entry was written by, so
    // that records whose texts were made by older rules can be told (old
    // rows read the default without being rewritten). Both indexes are
    // partial: a CSV statement's records, with no reference and written by
    // this version, add nothing to them.
    { 2, R"(
ALTER TABLE eintraege ADD COLUMN referenz TEXT;
ALTER TABLE eintraege ADD COLUMN version INTEGER NOT NULL DEFAULT 1;
CREATE INDEX eintraege_referenz ON eintraege (konto, referenz) WHERE referenz IS NOT NULL;
CREATE INDEX eintraege_vor_version2 ON eintraege (konto, datum, betrag) WHERE version < 2;
)" },
};
static_assert(std::size(umstellungen) == Journal::schemaversion - 1);

struct Kopf
{
    int kennung = 0;
    int version = 0;
    int objekte = 0;

    bool leer() const { return kennung == 0 && version == 0 && objekte == 0; }
};

bool liesZahl(sqlite3 *db, const char *sql, int &wert)
{
    sqlite3_stmt *a = nullptr;
    const bool ok
        = sqlite3_prepare_v2(db, sql, -1, &a, nullptr) == SQLITE_OK && sqlite3_step(a) == SQLITE_ROW;
    if (ok)
        wert = sqlite3_column_int(a, 0);
    sqlite3_finalize(a);
    return ok;
}

bool liesKopf(sqlite3 *db, Kopf &kopf)
{
    return liesZahl(db, "PRAGMA application_id", kopf.kennung)
        && liesZahl(db, "PRAGMA user_version", kopf.version)
        && liesZahl(db, "SELECT count(*) FROM sqlite_schema", kopf.objekte);
}

// The header in one read transaction: another process creating the journal
// meanwhile would otherwise show half of it (its tables, but no id yet),
// which looks like a foreign file. On failure the transaction stays open
// with its error; closing the connection ends it.
bool liesKopfAufEinmal(sqlite3 *db, Kopf &kopf)
{
    return sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK && liesKopf(db, kopf)
        && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

QString journalPfad()
{
    const QByteArray eigener = qgetenv("FINOXA_JOURNAL");
    if (!eigener.isEmpty())
        return QFile::decodeName(eigener);
    // GenericDataLocation: $XDG_DATA_HOME or ~/.local/share, on macOS
    // ~/Library/Application Support.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Finoxa/CSV-Import-Journal.sqlite");
}

Journal::~Journal() { schliessen(); }

void Journal::schliessen()
{
    for (const auto &[sql, a] : m_anweisungen)
        sqlite3_finalize(a);
    m_anweisungen.clear();
    sqlite3_close(m_db);
    m_db = nullptr;
    m_vorVersion2 = false;
    m_beschaedigt.reset();
}

Fehler Journal::sqlFehler(Journaltaetigkeit was)
{
    const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_CANTOPEN;
    Fehler fehler { journalmeldung(
        m_pfad, was, code, m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString()) };
    if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB)
        m_beschaedigt = fehler;
    return fehler;
}

std::optional<Fehler> Journal::nichtSchreiben() const { return m_beschaedigt; }

Ergebnis<void> Journal::wurzelnLesen()
{
    // The last entry of each: a few pages, however large the journal.
    int zahl = 0;
    for (const char *sql : { "SELECT max(id) IS NULL FROM laeufe", "SELECT max(id) IS NULL FROM eintraege",
             "SELECT max(konto) IS NULL FROM eintraege INDEXED BY eintraege_abgleich" }) {
        if (!liesZahl(m_db, sql, zahl))
            return sqlFehler(Journaltaetigkeit::Lesen);
    }
    return {};
}

Fehler Journal::fremdeDatei() const
{
    return { QStringLiteral(
        "Die Datei „%1“ ist kein Importprotokoll von Finoxa CSV-Import. Sie bleibt, wie sie "
        "ist.")
                 .arg(m_pfad) };
}

bool Journal::ausfuehren(const char *sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Journal::inWal()
{
    // Switching a new file to WAL needs it alone for a moment, and SQLite
    // does not wait for that: two first sends at once try again for a while.
    for (int versuch = 0; versuch < 100; ++versuch) {
        if (ausfuehren("PRAGMA journal_mode = WAL"))
            return true;
        if ((sqlite3_errcode(m_db) & 0xff) != SQLITE_BUSY)
            return false;
        QThread::msleep(50);
    }
    return false;
}

Ergebnis<void> Journal::oeffnen(const QString &pfad, Zugriff zugriff)
{
    schliessen();
    m_pfad = pfad;
    const bool schreiben = zugriff == Zugriff::Schreiben;
    if (!schreiben && !QFileInfo::exists(pfad))
        return {};
    if (schreiben && !QDir().mkpath(QFileInfo(pfad).absolutePath())) {
        return Fehler { QStringLiteral("Das Importprotokoll „%1“ kann nicht angelegt werden. Der Ordner „%2“ "
                                       "lässt sich nicht anlegen. %3")
                            .arg(pfad, QFileInfo(pfad).absolutePath(),
                                datentraegerVoll(pfad)
                                    ? QStringLiteral(
                                        "Der Datenträger ist voll. Bitte Platz schaffen und dann "
                                        "noch einmal versuchen.")
                                    : QStringLiteral("Bitte die Zugriffsrechte prüfen.")) };
    }
    const int flags = schreiben ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(QFile::encodeName(pfad).constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        const Fehler fehler = sqlFehler(Journaltaetigkeit::Oeffnen);
        schliessen();
        return fehler;
    }
    sqlite3_busy_timeout(m_db, 5000);
    Ergebnis<void> ergebnis = pruefenOderAnlegen(schreiben);
    if (!ergebnis.ok())
        schliessen();
    return ergebnis;
}

Ergebnis<void> Journal::pruefenOderAnlegen(bool schreiben)
{
    Kopf kopf;
    if (!liesKopfAufEinmal(m_db, kopf)) {
        if (sqlite3_errcode(m_db) == SQLITE_NOTADB)
            return fremdeDatei();
        return sqlFehler(Journaltaetigkeit::Lesen);
    }
    if (!kopf.leer() && kopf.kennung != anwendungskennung)
        return fremdeDatei();
    if (kopf.version > schemaversion) {
        return Fehler { QStringLiteral(
            "Das Importprotokoll „%1“ stammt von einer neueren Version von Finoxa "
            "CSV-Import und kann hier nicht gelesen werden. Es bleibt, wie es ist.")
                            .arg(m_pfad) };
    }
    // An empty file (a journal whose first write never happened) holds
    // nothing; reading treats it as no journal at all.
    if (!schreiben && kopf.leer()) {
        schliessen();
        return {};
    }
    // Found damaged before anything is written into it, it stays as it is.
    if (!kopf.leer()) {
        if (Ergebnis<void> gelesen = wurzelnLesen(); !gelesen.ok())
            return gelesen;
    }
    if (!schreiben && kopf.version < schemaversion) {
        // Reading an older journal brings it up to date first: the queries
        // know only the current schema.
        const QString pfad = m_pfad;
        sqlite3_close(m_db);
        m_db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(pfad).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK)
            return sqlFehler(Journaltaetigkeit::Umstellen);
        sqlite3_busy_timeout(m_db, 5000);
        schreiben = true;
    }
    if (schreiben) {
        // FULL: a record counts only once it is on disk, so that a power
        // cut cannot lose the mark written before a booking. With SQLite's
        // 2 MB page cache a send's cost per booking grew with the journal:
        // 32 MB keep the pages a send touches in memory.
        if (!inWal() || !ausfuehren("PRAGMA synchronous = FULL") || !ausfuehren("PRAGMA cache_size = -32768"))
            return sqlFehler(Journaltaetigkeit::Schreiben);
        if (kopf.version < schemaversion) {
            if (Ergebnis<void> angelegt = anlegenOderUmstellen(); !angelegt.ok())
                return angelegt;
        }
    }
    int alt = 0;
    if (!liesZahl(m_db, "SELECT EXISTS (SELECT 1 FROM eintraege WHERE version < 2)", alt))
        return sqlFehler(Journaltaetigkeit::Lesen);
    m_vorVersion2 = alt != 0;
    return {};
}

Ergebnis<void> Journal::anlegenOderUmstellen()
{
    if (!ausfuehren("BEGIN IMMEDIATE"))
        return sqlFehler(Journaltaetigkeit::Anlegen);
    // Looked at again under the write lock: another process may have
    // created or updated the journal since it was first read.
    Kopf kopf;
    const auto abbrechen = [this](Ergebnis<void> ergebnis) {
        ausfuehren("ROLLBACK");
        return ergebnis;
    };
    if (!liesKopf(m_db, kopf))
        return abbrechen(sqlFehler(Journaltaetigkeit::Lesen));
    if (!kopf.leer() && kopf.kennung != anwendungskennung)
        return abbrechen(fremdeDatei());
    const Journaltaetigkeit was = kopf.leer() ? Journaltaetigkeit::Anlegen : Journaltaetigkeit::Umstellen;
    if (kopf.leer()) {
        const QByteArray anlegen = QByteArray(schema1) + "PRAGMA application_id = "
            + QByteArray::number(anwendungskennung) + ";PRAGMA user_version = 1;";
        if (!ausfuehren(anlegen.constData()))
            return abbrechen(sqlFehler(was));
        kopf.version = 1;
    }
    for (const Umstellung &schritt : umstellungen) {
        if (schritt.nach <= kopf.version)
            continue;
        const QByteArray sql
            = QByteArray(schritt.sql) + "PRAGMA user_version = " + QByteArray::number(schritt.nach) + ';';
        if (!ausfuehren(sql.constData()))
            return abbrechen(sqlFehler(was));
    }
    if (!ausfuehren("COMMIT"))
        return abbrechen(sqlFehler(was));
    return {};
}
