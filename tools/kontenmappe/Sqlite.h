#pragma once

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// A thin owner of SQLite's C handles. Every failure throws Fehler with
// SQLite's own message, so callers only deal with the happy path.
namespace sqlite {

class Connection
{
public:
    // Opens an existing file; `flags` are SQLite's open flags.
    Connection(const std::string &pfad, int flags);

    void exec(const char *sql);
    sqlite3 *handle() const { return m_db.get(); }
    [[noreturn]] void fail(int code) const;

private:
    struct Close
    {
        void operator()(sqlite3 *db) const;
    };
    std::string m_pfad;
    std::unique_ptr<sqlite3, Close> m_db;
};

class Statement
{
public:
    Statement(Connection &db, const char *sql);

    // Binds the text's bytes as they are; `index` counts from 1.
    void bind(int index, std::string_view text);
    // True while there is a row to read.
    bool step();
    std::string text(int spalte) const;
    long long integer(int spalte) const;

private:
    struct Finalize
    {
        void operator()(sqlite3_stmt *stmt) const;
    };
    Connection &m_db;
    std::unique_ptr<sqlite3_stmt, Finalize> m_stmt;
};

// BEGIN IMMEDIATE on construction; rolled back unless commit() was reached.
class Transaction
{
public:
    explicit Transaction(Connection &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Connection &m_db;
    bool m_offen = true;
};

} // namespace sqlite
