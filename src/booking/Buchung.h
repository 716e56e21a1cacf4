#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

// The nine fields of a booking once, in the order the booking script takes
// them, one argument each. The record's members, the positions below and the
// checks on the table in Buchung.cpp all come from this list.
#define BUCHUNGSFELDER(X)                                                                                    \
    X(datum)                                                                                                 \
    X(valuta)                                                                                                \
    X(betrag)                                                                                                \
    X(von_konto)                                                                                             \
    X(an_konto)                                                                                              \
    X(kategorie)                                                                                             \
    X(klient)                                                                                                \
    X(kommentar)                                                                                             \
    X(selbstdefiniert)

// One booking as it is handed to the booking script.
struct Buchung
{
#define BUCHUNG_FELD(name) QString name;
    BUCHUNGSFELDER(BUCHUNG_FELD)
#undef BUCHUNG_FELD

    // The nine texts in the order the booking script takes them.
    QStringList alsListe() const;

    bool operator==(const Buchung &) const = default;
};

// Where each field stands in that order, named like the member.
enum class Buchungsfeld : int {
#define BUCHUNG_POSITION(name) name,
    BUCHUNGSFELDER(BUCHUNG_POSITION)
#undef BUCHUNG_POSITION
};

#define BUCHUNG_ZAEHLE(name) +1
inline constexpr int anzahlBuchungsfelder = 0 BUCHUNGSFELDER(BUCHUNG_ZAEHLE);
#undef BUCHUNG_ZAEHLE

// How the booking script gets a field's text.
enum class Feldform {
    Datum, // day.month.year with two-digit day and month: "05.01.2023"
    Hundertstel, // the amount in hundredths, digits only: "108000", "0000"
    Text, // as the steps leave it
    Zeilen, // parts joined by carriage returns
};

struct Buchungsfeldangabe
{
    QString Buchung::*text;
    QStringView name; // as the code and the journal's columns name it: "von_konto"
    QStringView bezeichnung; // as a message names it: "Von-Konto"
    QStringView ueberschrift; // the preview's column heading: "Von Konto"
    Feldform form;
};

const std::array<Buchungsfeldangabe, anzahlBuchungsfelder> &buchungsfelder();

inline const Buchungsfeldangabe &buchungsfeld(Buchungsfeld feld)
{
    return buchungsfelder()[std::size_t(feld)];
}
