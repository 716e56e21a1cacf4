#pragma once

#include "Sqlite.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The nine texts of one booking, in the order the booking script gets them:
// datum, valuta, betrag, von_konto, an_konto, kategorie, klient, kommentar,
// selbstdefiniert.
using Buchung = std::array<std::string, 9>;

// The counterpart account of every booking; it is in no account book.
inline constexpr std::string_view unbekanntesKonto = "Unbekannt";

// An account book in one SQLite file: its accounts in the order they were
// given, and the bookings in the order they were recorded, each text kept
// byte for byte.
class Kontenmappe
{
public:
    // Creates the file with these accounts; refuses when the file exists.
    static void anlegen(const std::filesystem::path &pfad, const std::vector<std::string> &konten);
    // The account book at `pfad`; nothing when there is no such file.
    static std::optional<Kontenmappe> oeffnen(const std::filesystem::path &pfad);

    std::vector<std::string> konten();
    // Records one booking in one transaction, or refuses it and writes nothing.
    void buchen(const Buchung &buchung);
    void fuerJedeBuchung(const std::function<void(const Buchung &)> &tun);

private:
    explicit Kontenmappe(sqlite::Connection db);
    bool hatKonto(const std::string &name);

    sqlite::Connection m_db;
};
