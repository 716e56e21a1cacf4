/*
 * Holds the one table that describes the nine booking fields: member, code name, message name,
 * preview heading and form. It checks at compile time that every row stands at its field's
 * position, carries that field's name and reads that member. buchungsfelder hands the table out,
 * and alsListe walks it in order to give the nine texts for the booking script.
 */
#include "booking/Buchung.h"

namespace {

using enum Feldform;

// clang-format off
constexpr std::array<Buchungsfeldangabe, anzahlBuchungsfelder> tabelle = {{
    {&Buchung::datum,           u"datum",           u"Datum",           u"Datum",           Datum},
    {&Buchung::valuta,          u"valuta",          u"Valuta",          u"Valuta",          Datum},
    {&Buchung::betrag,          u"betrag",          u"Betrag",          u"Betrag in Cent",  Hundertstel},
    {&Buchung::von_konto,       u"von_konto",       u"Von-Konto",       u"Von Konto",       Text},
    {&Buchung::an_konto,        u"an_konto",        u"An-Konto",        u"An Konto",        Text},
    {&Buchung::kategorie,       u"kategorie",       u"Kategorie",       u"Kategorie",       Text},
    {&Buchung::klient,          u"klient",          u"Klient",          u"Klient",          Text},
    {&Buchung::kommentar,       u"kommentar",       u"Kommentar",       u"Kommentar",       Zeilen},
    {&Buchung::selbstdefiniert, u"selbstdefiniert", u"Selbstdefiniert", u"Selbstdefiniert", Text},
}};
// clang-format on

// QStringView's own comparison is not constexpr.
constexpr bool gleich(QStringView a, QStringView b)
{
    // Differing sizes end the comparison at once, so the loop below never indexes past the shorter
    // view.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Each row stands where the list puts it and reads its own member, so the
// script, the preview and the dry run all get each text in its place.
#define BUCHUNG_PRUEFE(feld)                                                                                 \
    static_assert(gleich(tabelle[int(Buchungsfeld::feld)].name, u"" #feld), "row out of place: " #feld);     \
    static_assert(                                                                                           \
        tabelle[int(Buchungsfeld::feld)].text == &Buchung::feld, "row reads another member: " #feld);
// Expands to two static_asserts per field, so a moved row or one pointing at the wrong member
// stops the build.
BUCHUNGSFELDER(BUCHUNG_PRUEFE)
#undef BUCHUNG_PRUEFE

} // namespace

// Hands out a reference to the one constant table.
const std::array<Buchungsfeldangabe, anzahlBuchungsfelder> &buchungsfelder() { return tabelle; }

QStringList Buchung::alsListe() const
{
    QStringList liste;
    liste.reserve(anzahlBuchungsfelder);
    // Reads each member through the row's pointer to member, so the list follows the table's
    // order, which the checks above tie to the enum positions.
    for (const Buchungsfeldangabe &feld : tabelle)
        liste.append(this->*feld.text);
    return liste;
}
