/*
 * Wraps SQLite's connection, statement and transaction handles in owning classes that turn every
 * failing result code into a Fehler through Connection::fail. Statements and transactions keep a
 * reference to their Connection, which must outlive them.
 */
#include "Sqlite.h"

#include "Fehler.h"

#include <sqlite3.h>

namespace sqlite {

namespace {

    // Long enough for a second booking to wait for the first one to finish.
    constexpr int wartezeitMs = 10000;

} // namespace

void Connection::Close::operator()(sqlite3 *db) const { sqlite3_close_v2(db); }

Connection::Connection(const std::string &pfad, int flags)
    : m_pfad(pfad)
{
    sqlite3 *db = nullptr;
    const int code = sqlite3_open_v2(pfad.c_str(), &db, flags, nullptr);
    // The handle is taken over before the code is checked because SQLite may return one even when
    // opening fails, and fail then reads its message.
    m_db.reset(db);
    if (code != SQLITE_OK)
        fail(code);
    // Extended codes give finer messages, and fail masks them back to the primary code: for
    // example, 517 & 0xff is 5, SQLITE_BUSY.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, wartezeitMs);
}

void Connection::exec(const char *sql)
{
    const int code = sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        fail(code);
}

void Connection::fail(int code) const
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
        throw Fehler("Die Kontenmappe „" + m_pfad
            + "“ ist gerade von einem anderen Vorgang gesperrt; bitte erneut versuchen.");
    case SQLITE_NOTADB:
        throw Fehler("Die Datei „" + m_pfad + "“ ist keine Kontenmappe.");
    }
    const char *text = m_db ? sqlite3_errmsg(m_db.get()) : sqlite3_errstr(code);
    throw Fehler("Fehler in der Kontenmappe „" + m_pfad + "“ (SQLite: " + text + ").");
}

void Statement::Finalize::operator()(sqlite3_stmt *stmt) const { sqlite3_finalize(stmt); }

Statement::Statement(Connection &db, const char *sql)
    : m_db(db)
{
    sqlite3_stmt *stmt = nullptr;
    const int code = sqlite3_prepare_v2(db.handle(), sql, -1, &stmt, nullptr);
    m_stmt.reset(stmt);
    if (code != SQLITE_OK)
        m_db.fail(code);
}

void Statement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the text does not need to outlive the
    // statement.
    const int code
        = sqlite3_bind_text64(m_stmt.get(), index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code != SQLITE_OK)
        m_db.fail(code);
}

bool Statement::step()
{
    const int code = sqlite3_step(m_stmt.get());
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    m_db.fail(code);
}

std::string Statement::text(int spalte) const
{
    // Reading the column as a blob keeps the stored bytes unchanged, embedded NUL bytes included.
    // A NULL or empty value yields an empty string.
    const auto *daten = static_cast<const char *>(sqlite3_column_blob(m_stmt.get(), spalte));
    const int laenge = sqlite3_column_bytes(m_stmt.get(), spalte);
    return daten ? std::string(daten, static_cast<std::size_t>(laenge)) : std::string();
}

long long Statement::integer(int spalte) const { return sqlite3_column_int64(m_stmt.get(), spalte); }

Transaction::Transaction(Connection &db)
    : m_db(db)
{
    m_db.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    // This calls sqlite3_exec directly instead of exec, so the destructor never throws. If COMMIT
    // failed, m_offen is still set and the transaction is rolled back here.
    if (m_offen)
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    m_db.exec("COMMIT");
    m_offen = false;
}

} // namespace sqlite
