#include "Kontenmappe.h"

#include "Fehler.h"
#include "Meldungstext.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Marks the file as ours, so that any other SQLite file is refused.
constexpr int kennung = 0x46784b6d; // "FxKm"
constexpr int schemaVersion = 1;

// Every booking field is stored as TEXT, the amount included, so values come back exactly as
// given. nr with AUTOINCREMENT fixes the recording order that fuerJedeBuchung reads.
const char *const schema = R"(
CREATE TABLE konten (
    nr   INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE
);
CREATE TABLE buchungen (
    nr              INTEGER PRIMARY KEY AUTOINCREMENT,
    datum           TEXT NOT NULL,
    valuta          TEXT NOT NULL,
    betrag          TEXT NOT NULL,
    von_konto       TEXT NOT NULL,
    an_konto        TEXT NOT NULL,
    kategorie       TEXT NOT NULL,
    klient          TEXT NOT NULL,
    kommentar       TEXT NOT NULL,
    selbstdefiniert TEXT NOT NULL
);
)";

void pruefeKontonamen(const std::vector<std::string> &konten)
{
    // An empty list is a calling error with status 2, while the problems found per name below give
    // status 1.
    if (konten.empty())
        throw Fehler("anlegen braucht mindestens einen Kontonamen.", aufruffehler);
    for (auto it = konten.begin(); it != konten.end(); ++it) {
        const std::string &name = *it;
        if (name.empty())
            throw Fehler("Ein Kontoname darf nicht leer sein.");
        // The program cuts the account list at ", " and reads it as one line.
        if (name.find(", ") != std::string::npos)
            throw Fehler("Der Kontoname „" + kurz(name)
                + "“ enthält „, “; das trennt in der Kontenliste zwei Konten.");
        if (name.find_first_of("\r\n") != std::string::npos)
            throw Fehler("Der Kontoname „" + kurz(name) + "“ enthält einen Zeilenumbruch.");
        // Searching only the names before the current one finds each repeat at its second
        // occurrence. For example, A, B, A fails on the third name.
        if (std::find(konten.begin(), it, name) != it)
            throw Fehler("Der Kontoname „" + kurz(name) + "“ kommt zweimal vor.");
    }
}

void einrichten(const std::filesystem::path &pfad, const std::vector<std::string> &konten)
{
    sqlite::Connection db(pfad.string(), SQLITE_OPEN_READWRITE);
    // The journal mode is set before the transaction starts because SQLite cannot switch into WAL
    // mode inside one.
    db.exec("PRAGMA journal_mode = WAL");
    sqlite::Transaction transaktion(db);
    db.exec(schema);
    // Because these are written inside the transaction, the identification becomes visible
    // together with the tables, so oeffnen never accepts a half-built file.
    db.exec(("PRAGMA application_id = " + std::to_string(kennung)).c_str());
    db.exec(("PRAGMA user_version = " + std::to_string(schemaVersion)).c_str());
    for (const std::string &name : konten) {
        sqlite::Statement einfuegen(db, "INSERT INTO konten (name) VALUES (?1)");
        einfuegen.bind(1, name);
        einfuegen.step();
    }
    transaktion.commit();
}

// SQLite's log and index files beside the account book.
void entferneBegleitdateien(const std::filesystem::path &pfad)
{
    std::error_code egal;
    std::filesystem::remove(pfad.string() + "-wal", egal);
    std::filesystem::remove(pfad.string() + "-shm", egal);
}

bool nurZiffern(const std::string &text)
{
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

void Kontenmappe::anlegen(const std::filesystem::path &pfad, const std::vector<std::string> &konten)
{
    pruefeKontonamen(konten);
    std::error_code fehler;
    // create_directories returns false both when the directory already exists and when it fails;
    // only a set error code tells the two cases apart.
    if (pfad.has_parent_path() && !std::filesystem::create_directories(pfad.parent_path(), fehler) && fehler)
        throw Fehler("Der Ordner „" + pfad.parent_path().string()
            + "“ lässt sich nicht anlegen: " + fehler.message() + ".");

    // Claiming the name atomically means an existing account book is never
    // touched, not even by two calls at once.
    const int datei = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (datei < 0) {
        if (errno == EEXIST)
            throw Fehler(
                "Unter „" + pfad.string() + "“ gibt es schon eine Kontenmappe; sie bleibt unverändert.");
        throw Fehler("Die Kontenmappe „" + pfad.string()
            + "“ lässt sich nicht anlegen: " + std::strerror(errno) + ".");
    }
    ::close(datei);

    // From here on the empty file is ours, so any failure removes it and its companion files
    // before rethrowing, leaving no half-made account book behind.
    try {
        // A log left over from a deleted account book of the same name would
        // be replayed into the new one.
        entferneBegleitdateien(pfad);
        einrichten(pfad, konten);
    } catch (...) {
        std::error_code egal;
        std::filesystem::remove(pfad, egal);
        entferneBegleitdateien(pfad);
        throw;
    }
}

std::optional<Kontenmappe> Kontenmappe::oeffnen(const std::filesystem::path &pfad)
{
    std::error_code fehler;
    // A failing existence check, for example for lack of permission on a directory, is treated
    // like a missing file.
    if (!std::filesystem::exists(pfad, fehler))
        return std::nullopt;

    // Without SQLITE_OPEN_CREATE: looking never makes an account book.
    sqlite::Connection db(pfad.string(), SQLITE_OPEN_READWRITE);
    sqlite::Statement kennungLesen(db, "PRAGMA application_id");
    sqlite::Statement versionLesen(db, "PRAGMA user_version");
    // A file that is not SQLite at all already fails inside these statements with SQLITE_NOTADB. A
    // SQLite file of another kind gets as far as the comparison and is refused here.
    if (!kennungLesen.step() || kennungLesen.integer(0) != kennung || !versionLesen.step()
        || versionLesen.integer(0) != schemaVersion)
        throw Fehler("Die Datei „" + pfad.string() + "“ ist keine Kontenmappe.");
    return Kontenmappe(std::move(db));
}

Kontenmappe::Kontenmappe(sqlite::Connection db)
    : m_db(std::move(db))
{
}

std::vector<std::string> Kontenmappe::konten()
{
    std::vector<std::string> namen;
    sqlite::Statement lesen(m_db, "SELECT name FROM konten ORDER BY nr");
    while (lesen.step())
        namen.push_back(lesen.text(0));
    return namen;
}

bool Kontenmappe::hatKonto(const std::string &name)
{
    sqlite::Statement suchen(m_db, "SELECT 1 FROM konten WHERE name = ?1");
    suchen.bind(1, name);
    return suchen.step();
}

void Kontenmappe::buchen(const Buchung &buchung)
{
    const std::string &betrag = buchung[2];
    // This is checked apart from nurZiffern, which also rejects the empty string, so that an empty
    // amount gets its own message.
    if (betrag.empty())
        throw Fehler("Nichts gebucht: Der Betrag ist leer.");
    if (!nurZiffern(betrag))
        throw Fehler("Nichts gebucht: Der Betrag „" + kurz(betrag)
            + "“ besteht nicht nur aus Ziffern (erwartet: Hundertstel ohne Vorzeichen).");

    // BEGIN IMMEDIATE takes the write lock before the account checks, so the accounts checked are
    // the ones present when the row is inserted. Any throw below is rolled back by the Transaction
    // destructor.
    sqlite::Transaction transaktion(m_db);
    const std::pair<const char *, const std::string &> konten[]
        = { { "Von-Konto", buchung[3] }, { "An-Konto", buchung[4] } };
    for (const auto &[rolle, name] : konten) {
        // The unbekanntesKonto name passes without a lookup because it is never stored in konten.
        if (name == unbekanntesKonto)
            continue;
        if (name.empty())
            throw Fehler(std::string("Nichts gebucht: Das ") + rolle + " ist leer.");
        if (!hatKonto(name))
            throw Fehler(std::string("Nichts gebucht: Das ") + rolle + " „" + kurz(name)
                + "“ steht nicht in der Kontenmappe.");
    }

    sqlite::Statement einfuegen(m_db,
        "INSERT INTO buchungen (datum, valuta, betrag, von_konto, an_konto, kategorie, "
        "klient, kommentar, selbstdefiniert) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    // SQLite parameters count from 1, so field i binds to placeholder i+1, in column order.
    for (std::size_t i = 0; i < buchung.size(); ++i)
        einfuegen.bind(static_cast<int>(i) + 1, buchung[i]);
    einfuegen.step();
    transaktion.commit();
}

void Kontenmappe::fuerJedeBuchung(const std::function<void(const Buchung &)> &tun)
{
    sqlite::Statement lesen(m_db,
        "SELECT datum, valuta, betrag, von_konto, an_konto, kategorie, klient, kommentar, "
        "selbstdefiniert FROM buchungen ORDER BY nr");
    // One array is reused and every field is overwritten per row, so the reference the callback
    // receives shows the current row only during that call.
    Buchung buchung;
    while (lesen.step()) {
        for (std::size_t i = 0; i < buchung.size(); ++i)
            buchung[i] = lesen.text(static_cast<int>(i));
        tun(buchung);
    }
}
