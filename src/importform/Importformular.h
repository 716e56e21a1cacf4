#pragma once

#include "statement/Statusregel.h"
#include "statement/Zeichensatz.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

// The import form as plain values, without widgets: what the settings file
// keeps, what a preset writes, and what a booking run reads. The window maps
// its controls onto this; the batch program fills it from the settings file.

// The form's text fields, once, in the order of the form. Per field: its
// control; its key in the settings file and in a layout file; the key's line
// in the settings file; its line in a layout file and its place in a
// proposal ("--propose"), 0 where it has none; and the heading of the column
// it names, empty for a field that names no column. The three orders differ
// on purpose: the settings file keeps the lines older versions wrote, a layout
// and a proposal list the separator first and the columns as a file has them.
// The keys that set no text field (Encoding, Datumsfolge, …) take the places
// left free; each file's writer names them.
// clang-format off
#define IMPORTFORMULAR_TEXTFELDER(X)                                                       \
    /* control       key                 line layout propose heading */                    \
    X(ed_datum,       u"Datum",            2,  6,  4, u"Datum")                            \
    X(ed_betrag,      u"Betrag",           3,  8,  6, u"Betrag")                           \
    X(ed_soll,        u"Soll",            16,  9,  7, u"Betrag (Soll)")                    \
    X(ed_klient,      u"Klient",           4, 11,  9, u"Klient")                           \
    X(ed_kategorie,   u"Kat",              5, 12, 10, u"Kategorie")                        \
    X(ed_valuta,      u"Valuta",           6,  7,  5, u"Valuta")                           \
    X(ed_komm1,       u"Komm1",            7, 13, 11, u"Kommentar 1")                      \
    X(ed_komm2,       u"Komm2",            8, 14, 12, u"Kommentar 2")                      \
    X(ed_komm3,       u"Komm3",            9, 15, 13, u"Kommentar 3")                      \
    X(ed_komm4,       u"Komm4",           10, 16, 14, u"Kommentar 4")                      \
    X(ed_soll_haben,  u"Soll/Haben",      18, 10,  8, u"Soll/Haben")                       \
    X(ed_selbstdef,   u"Selbstdefiniert", 21,  0,  0, u"")                                 \
    X(ed_spaltenname, u"Spaltenname",     22,  0,  0, u"")                                 \
    X(ed_separator,   u"Separator",       11,  3,  1, u"")                                 \
    X(ed_startpos,    u"Startpos",        13,  4,  3, u"")                                 \
    X(ed_ignore,      u"Ignore",          12,  5,  0, u"")                                 \
    X(ed_breite,      u"Breite",          14,  0,  0, u"")                                 \
    X(ed_datumvon,    u"Datumvon",        19,  0,  0, u"")                                 \
    X(ed_datumbis,    u"Datumbis",        20,  0,  0, u"")
// clang-format on

enum class Textfeld {
#define IMPORTFORMULAR_FELD(feld, schluessel, zeile, formatzeile, vorschlagsplatz, ueberschrift) feld,
    IMPORTFORMULAR_TEXTFELDER(IMPORTFORMULAR_FELD)
#undef IMPORTFORMULAR_FELD
};

struct Textfeldeintrag
{
    Textfeld feld;
    QStringView name; // the control, "ed_datum"
    QStringView schluessel; // "Datum", without the colon
    int zeile; // in the settings file, from 1
    int formatzeile; // in a layout file, from 1; 0: not in layouts
    int vorschlagsplatz; // in a proposal, from 1; 0: not proposed
    QStringView ueberschrift; // the named column's heading; empty: no column
};

inline constexpr Textfeldeintrag textfelder[] = {
#define IMPORTFORMULAR_EINTRAG(feld, schluessel, zeile, formatzeile, vorschlagsplatz, ueberschrift)          \
    { Textfeld::feld, u"" #feld, schluessel, zeile, formatzeile, vorschlagsplatz, ueberschrift },
    IMPORTFORMULAR_TEXTFELDER(IMPORTFORMULAR_EINTRAG)
#undef IMPORTFORMULAR_EINTRAG
};

inline constexpr int anzahlTextfelder = int(std::size(textfelder));

constexpr const Textfeldeintrag &textfeldeintrag(Textfeld feld) { return textfelder[static_cast<int>(feld)]; }

// Whether the field holds a column number (or, ed_klient, several).
constexpr bool nenntSpalte(Textfeld feld) { return !textfeldeintrag(feld).ueberschrift.isEmpty(); }

// A key of the settings file, a layout file or a proposal in its place: a
// text field's (`ziel` is the caller's value for a text field), or one the
// caller handles by its own `ziel`.
template <typename Ziel> struct Schluesselplatz
{
    QStringView schluessel;
    Ziel ziel {};
    Textfeld feld {};
};

// How many text fields have a place in the column `platz` of the table.
constexpr std::size_t anzahlMitPlatz(int Textfeldeintrag::*platz)
{
    std::size_t anzahl = 0;
    for (const Textfeldeintrag &t : textfelder)
        anzahl += t.*platz > 0;
    return anzahl;
}

// Called only where a place is taken twice, left free or lies outside the
// order, which stops the build there.
void ungueltigerPlatz();

// The keys of one order from place `erster` on: the text fields with a place
// in `platz`, and the caller's `eigene` keys with theirs. `N` must be the
// count of both, so that each place is taken exactly once.
template <std::size_t N, typename Ziel = bool, std::size_t E = 0>
constexpr std::array<Schluesselplatz<Ziel>, N> nachPlatz(int Textfeldeintrag::*platz, int erster,
    Ziel textziel = {}, const std::array<std::pair<int, Schluesselplatz<Ziel>>, E> &eigene = {})
{
    std::array<Schluesselplatz<Ziel>, N> ordnung {};
    std::array<bool, N> belegt {};
    const auto setze = [&](int p, Schluesselplatz<Ziel> s) {
        const int i = p - erster;
        if (i < 0 || i >= int(N) || belegt[std::size_t(i)])
            ungueltigerPlatz();
        belegt[std::size_t(i)] = true;
        ordnung[std::size_t(i)] = s;
    };
    for (const Textfeldeintrag &t : textfelder)
        if (t.*platz > 0)
            setze(t.*platz, { t.schluessel, textziel, t.feld });
    for (const auto &[p, s] : eigene)
        setze(p, s);
    for (const bool b : belegt)
        if (!b)
            ungueltigerPlatz();
    return ordnung;
}

// The control name, e.g. "ed_datum".
QString textfeldName(Textfeld feld);
// The heading of the column the field names ("Betrag (Soll)"), or for a field
// that names none its control name.
QString spaltenueberschrift(Textfeld feld);

// How the run reads dates written with "/". Automatisch: month first unless
// one of the run's dates can only be day first.
enum class Datumsfolge : quint8 { Automatisch, TagZuerst, MonatZuerst };

struct Importformular
{
    Importformular(); // the creation values of the window

    std::array<QString, anzahlTextfelder> texte;
    int encoding = 0; // selected index of pop_Encoding, -1 for none
    bool chk_vz = false; // "Vorzeichen umkehren"
    bool chk_neg = false; // "Nur negative Umsätze importieren"
    Datumsfolge datumsfolge = Datumsfolge::Automatisch;
    Statusregel status;
    // From a bank layout only, like the status rule; the settings file has no
    // key for them. The form of the date and value-date columns ("JJJJMMTT",
    // "TT-MM-JJJJ"); empty: the run's own date rules. The indicator values
    // that mark a debit and a credit ("D", "C"); empty: only "S" is a debit.
    QString datumsformat;
    QStringList sollkennzeichen;
    QStringList habenkennzeichen;
    // The text a line of the table starts with that ends the booked table
    // (a second table's title, a footer); empty: the table runs to the end.
    QString datenende;

    QString &text(Textfeld feld) { return texte[static_cast<int>(feld)]; }
    const QString &text(Textfeld feld) const { return texte[static_cast<int>(feld)]; }

    bool operator==(const Importformular &) const = default;
};
