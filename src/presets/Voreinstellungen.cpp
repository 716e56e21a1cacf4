/*
 * Keeps a table of ready-made mappings, each row built by `zeile` from a field-order array and a
 * list of values of equal length, which the compiler checks. `findeVoreinstellung` walks the table
 * in order and returns a pointer into a function-local static list, so the pointer stays valid for
 * the rest of the run. `wendeAn` then copies that row into the form. The menu items in
 * `voreinstellungsEintraege` are listed apart from the table and found in it by key with case
 * ignored, so "StarMoney-CSV" finds the row "Starmoney-CSV" and "Selbstdefiniert" finds none.
 */
#include "presets/Voreinstellungen.h"

#include "text/Text.h"

#include <array>

namespace {

using enum Textfeld;

// The booking list writes ed_klient last and clears ed_ignore; the
// transaction list leaves ed_klient alone; the bank formats leave ed_ignore
// alone and set chk_neg.
constexpr std::array buchungslisteFelder = { ed_separator, ed_startpos, ed_datum, ed_betrag, ed_soll,
    ed_komm1, ed_komm2, ed_komm3, ed_komm4, ed_valuta, ed_kategorie, ed_soll_haben, ed_klient, ed_ignore };
constexpr std::array transaktionslisteFelder = { ed_separator, ed_startpos, ed_datum, ed_betrag, ed_soll,
    ed_komm1, ed_komm2, ed_komm3, ed_komm4, ed_valuta, ed_kategorie, ed_soll_haben, ed_ignore };
constexpr std::array bankFelder = { ed_separator, ed_startpos, ed_datum, ed_betrag, ed_soll, ed_komm1,
    ed_komm2, ed_komm3, ed_komm4, ed_valuta, ed_klient, ed_kategorie, ed_soll_haben };

// N comes from the field array and M from the braced value list. For example, the booking list has
// 14 fields and needs exactly 14 values.
template <std::size_t N, std::size_t M>
Voreinstellung zeile(const char16_t *schluessel, const std::array<Textfeld, N> &reihenfolge,
    const char16_t *const (&werte)[M], std::optional<bool> chk_neg = {}, bool finoxabuchungsliste = false)
{
    static_assert(N == M, "one value per field");
    // Fields are filled in declaration order: the key, an empty field list, the optional chk_neg,
    // then the booking-list flag.
    Voreinstellung v { QString::fromUtf16(schluessel), {}, chk_neg, finoxabuchungsliste };
    for (std::size_t i = 0; i < N; ++i)
        v.felder.append({ reihenfolge[i], QString::fromUtf16(werte[i]) });
    return v;
}

// Rows in the order they are matched, values in the order of their field
// list. "\\t" is the two characters backslash and t, which loading turns
// into a tab.
const QList<Voreinstellung> &tabelle()
{
    // Built once, on the first call. In the rows below, LBB VISA's trailing `true` sets chk_neg.
    // Finoxa instead passes `{}` for chk_neg and `true` for the booking-list flag.
    static const QList<Voreinstellung> zeilen = {
        zeile(u"Finoxa-Buchungsliste", buchungslisteFelder,
            { u"\\t", u"", u"8", u"3", u"", u"11", u"", u"", u"", u"15", u"4", u"", u"12", u"" }, {}, true),
        zeile(u"Transaktionsliste", transaktionslisteFelder,
            { u"\\t", u"", u"3", u"5", u"", u"4", u"", u"", u"", u"2", u"", u"", u"" }),
        zeile(u"LBB VISA", bankFelder,
            { u";", u"", u"3", u"7", u"", u"4", u"", u"", u"", u"2", u"", u"", u"" }, true),
        zeile(u"DKB VISA", bankFelder,
            { u";", u"", u"3", u"5", u"", u"4", u"", u"", u"", u"2", u"", u"", u"" }, false),
        zeile(u"MilesAndMore", bankFelder,
            { u";", u"", u"4", u"13", u"", u"6", u"", u"", u"", u"5", u"7", u"", u"14" }, false),
        zeile(u"Bank of Scotland", bankFelder,
            { u";", u"", u"1", u"4", u"3", u"2", u"", u"", u"", u"", u"", u"", u"" }, false),
        zeile(u"UBS", bankFelder,
            { u";", u"", u"11", u"12", u"18", u"13", u"14", u"15", u"", u"12", u"", u"", u"" }, false),
        zeile(u"VR", bankFelder, { u";", u"", u"4", u"11", u"", u"9", u"", u"", u"", u"5", u"6", u"10", u"" },
            false),
        zeile(u"Starmoney-CSV", bankFelder,
            { u";", u"", u"4", u"1", u"", u"27", u"28", u"29", u"30", u"41", u"7", u"8", u"" }, false),
    };
    return zeilen;
}

} // namespace

QStringList voreinstellungsEintraege()
{
    return { QStringLiteral("Selbstdefiniert"), QStringLiteral("Finoxa-Buchungsliste"),
        QStringLiteral("Transaktionsliste"), QStringLiteral("StarMoney-CSV"),
        QStringLiteral("Bank of Scotland"), QStringLiteral("MilesAndMore"), QStringLiteral("LBB VISA"),
        QStringLiteral("DKB VISA"), QStringLiteral("UBS"), QStringLiteral("VR") };
}

const Voreinstellung *findeVoreinstellung(QStringView eintrag)
{
    for (const Voreinstellung &v : tabelle()) {
        if (Text::gleich(v.schluessel, eintrag))
            return &v;
    }
    return nullptr;
}

void wendeAn(const Voreinstellung &voreinstellung, Importformular &formular)
{
    // An empty value overwrites too, so a row clears a field that it lists with "".
    for (const auto &[feld, wert] : voreinstellung.felder)
        formular.text(feld) = wert;
    // An unset optional keeps the form's chk_neg, as the two list rows do.
    if (voreinstellung.chk_neg)
        formular.chk_neg = *voreinstellung.chk_neg;
}
