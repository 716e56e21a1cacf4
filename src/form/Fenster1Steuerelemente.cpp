/*
 * Keeps the main window's controls as one constexpr table and checks it against the
 * FENSTER1_STEUERELEMENTE list while compiling. Each row gives a control's name, kind, rectangle
 * at the creation size, anchor bits, tab index, font size, caption or initial value, tool tip,
 * alignment and wrap flags, and the Fenster1 member to connect, if any. The static_asserts made
 * from the list stop the build when a row stands at another position than its Steuerposition or
 * has another kind, so the Fenster1 accessors, which go by position, stay right. At run time
 * fenster1Steuerelemente hands out the whole table and steuerelementIndex finds a row by its name.
 */
#include "form/Fenster1Steuerelemente.h"

#include "form/AnkerLayout.h"
#include "form/Fenster1.h"

namespace {

using enum Steuerart;
// Short names for the anchor bits, so that a row reads as R | B (btn_quit, btn_save: following the
// right and bottom edges) or L | T | R | B (Listbox1: following all four edges); 0 leaves a
// control with no anchor bit set.
constexpr int L = AnkerLayout::L, T = AnkerLayout::T, R = AnkerLayout::R, B = AnkerLayout::B;

// Shown by StaticText5 in 9 points. StaticText5 and StaticText51 are the only rows whose wrap flag
// is set, because these two texts run over several lines.
constexpr QStringView hinweisText
    = u"Die Daten müssen im csv-Format (oder zumindest in einem reinen Texformat) vorliegen und diese Datei "
      u"dann mit \"Datei auswählen\" ausgewählt werden. Danach erscheint in der Listbox unten der Inhalt der "
      u"Datei. Da kann man ermitteln, in welcher Spalte welcher Datentyp ist und die Nummer der Spalte "
      u"rechts "
      u"eintragen. Danach das Konto auswählen, in das die Umsätze importiert werden sollen und dann auf \"An "
      u"Finoxa senden\" klicken.\n"
      u"Wenn in Finoxa keine Daten ankommen, stimmt etwas nicht und es wurde kein gültiger Datensatz "
      u"erzeugt.";

// A backslash is Shift-Alt-7 on a German Mac keyboard.
constexpr QStringView tabHinweis = u"\\t für Tab\nShift-alt-7 ergibt \\";

// clang-format off
constexpr std::array<Steuerelement, anzahlSteuerelemente> tabelle = {{
    {u"btn_quit", Knopf, {740, 526, 69, 20}, R | B, 0, 12, u"Ende", u"Beendet das Programm",
     false, false, &Fenster1::btn_quit_Action},
    {u"btn_save", Knopf, {592, 526, 127, 20}, R | B, 1, 12, u"An Finoxa senden",
     u"Damit werden die Buchungen an Finoxa übertragen und in die Kontenmappe importiert.",
     false, false, &Fenster1::btn_save_Action},
    {u"btn_datei", Knopf, {20, 179, 146, 20}, 0, 2, 12, u"CSV-Datei auswählen",
     u"Hiermit können Sie die zu importierende Datei auswählen.", false, false, &Fenster1::btn_datei_Action},
    {u"StaticText1", Beschriftung, {20, 14, 353, 20}, 0, 3, 12,
     u"Import von Buchungen nach Finoxa (ab Version 6.0.11)", {}},
    {u"StaticText2", Beschriftung, {20, 127, 179, 20}, 0, 5, 12, u"Konto in Finoxa Kontenmappe:", {}},
    {u"StaticText3", Beschriftung, {178, 179, 253, 20}, 0, 6, 12, {}, {}},
    {u"StaticText5", Beschriftung, {19, 36, 406, 79}, 0, 8, 9, hinweisText, {}, false, true},
    {u"Listbox1", Tabelle, {19, 276, 790, 208}, L | T | R | B, 12, 0, {}, {}},
    {u"ed_datum", Eingabefeld, {541, 36, 68, 22}, T | R, 0, 0, {}, u"Datum"},
    {u"Label1", Beschriftung, {476, 36, 60, 20}, T | R, 11, 0, u"Datum:", {}, true},
    {u"StaticText11", Beschriftung, {466, 14, 353, 20}, T | R, 12, 12, u"Hier die Spaltennummern eintragen:", {}},
    {u"ed_betrag", Eingabefeld, {541, 60, 68, 22}, T | R, 1, 0, {}, u"Betrag"},
    {u"Label2", Beschriftung, {476, 61, 60, 20}, T | R, 14, 0, u"Betrag:", {}, true},
    {u"Label3", Beschriftung, {476, 108, 60, 20}, T | R, 15, 0, u"Klient:", {}, true},
    {u"ed_klient", Eingabefeld, {541, 107, 68, 22}, T | R, 3, 0, {}, u"Klient"},
    {u"ed_kategorie", Eingabefeld, {541, 131, 68, 22}, T | R, 4, 0, {}, u"Kategorie"},
    {u"Label4", Beschriftung, {466, 132, 70, 20}, T | R, 18, 0, u"Kategorie:", {}, true},
    {u"ed_komm1", Eingabefeld, {731, 35, 68, 22}, T | R, 6, 0, {}, u"Kommentar 1"},
    {u"Label5", Beschriftung, {637, 37, 91, 20}, T | R, 20, 0, u"Kommentar1:", {}, true},
    {u"ed_valuta", Eingabefeld, {541, 155, 68, 22}, T | R, 5, 0, {}, u"Valuta"},
    {u"Label6", Beschriftung, {466, 156, 70, 20}, T | R, 22, 0, u"Valuta:", {}, true},
    {u"ed_komm2", Eingabefeld, {731, 59, 68, 22}, T | R, 7, 0, {}, u"Kommentar 2"},
    {u"Label7", Beschriftung, {637, 61, 91, 20}, T | R, 24, 0, u"Kommentar2:", {}, true},
    {u"Label8", Beschriftung, {637, 85, 91, 20}, T | R, 25, 0, u"Kommentar3:", {}, true},
    {u"ed_komm3", Eingabefeld, {731, 83, 68, 22}, R, 8, 0, {}, u"Kommentar 3"},
    {u"ed_komm4", Eingabefeld, {731, 107, 68, 22}, T | R, 9, 0, {}, u"Kommentar 4"},
    {u"Label9", Beschriftung, {637, 109, 91, 20}, T | R, 28, 0, u"Kommentar4:", {}, true},
    {u"ed_separator", Eingabefeld, {731, 155, 68, 22}, T | R, 11, 0, u";", u"Trennzeichen"},
    {u"Label10", Beschriftung, {637, 155, 91, 20}, T | R, 30, 0, u"Trennzeichen:", {}, true},
    {u"StaticText51", Beschriftung, {731, 177, 88, 27}, T | R, 31, 9, tabHinweis, {}, false, true},
    {u"ed_startpos", Eingabefeld, {249, 496, 59, 22}, L | B, 14, 0, {}, {}},
    {u"Label11", Beschriftung, {161, 496, 90, 20}, L | B, 33, 0, u"Datenanfang:",
     u"Hier kann man eine Zeichenkette angeben, ab der der Inhalt der Datei erst beachtet werden soll. Alle "
     u"Zeichen vor dem Vorkommen dieser Zeichenkette werden ignoriert."},
    {u"ed_ignore", Eingabefeld, {92, 496, 54, 22}, L | B, 13, 0, {}, {}},
    {u"Label12", Beschriftung, {20, 496, 70, 20}, L | B, 35, 0, u"Ignorieren:",
     u"Hier kann man einen Text eingeben, der beim Importieren ignoriert werden soll."},
    {u"ed_breite", Eingabefeld, {413, 496, 52, 22}, L | B, 15, 0, {}, {}},
    {u"Label13", Beschriftung, {324, 496, 90, 20}, L | B, 37, 0, u"Spaltenbreite:",
     u"Hier kann man festlegen, wie breit jede Spalte nach dem Einladen angezeigt werden soll."},
    {u"chk_neg", Ankreuzfeld, {20, 243, 246, 24}, L | T, 38, 0, u"Nur negative Umsätze importieren",
     u"Das ist bei Kreditkarten-Konten interessant, wenn man die Haben-Buchungen ignorieren möchte."},
    {u"PushButton1", Knopf, {617, 245, 159, 20}, L | T, 39, 0, u"Datei erneut einlesen",
     u"Datei erneut einlesen", false, false, &Fenster1::PushButton1_Action},
    {u"StaticText21", Beschriftung, {335, 245, 68, 20}, 0, 41, 12, u"Encoding:",
     u"Hier kann festgelegt werden, in welchem Encoding die Importdatei vorliegt."},
    {u"pop_Encoding", Klappliste, {399, 244, 187, 20}, L | T, 42, 0, {}, {}},
    {u"ed_soll", Eingabefeld, {541, 83, 68, 22}, T | R, 2, 0, {}, u"Betrag (Soll)"},
    {u"Label14", Beschriftung, {453, 84, 83, 20}, T | R, 44, 0, u"Betrag (Soll):",
     u"Wenn es eine eigene Spalte für eine Soll-Buchung gibt, kann diese hier angegeben werden.", true},
    {u"Label15", Beschriftung, {20, 525, 140, 20}, L | B, 46, 0, u"Importvoreinstellung:",
     u"Hier lassen sich einige Einstellungen passend zu bestimmten Dateien passend vornehmen"},
    {u"pop_preset", Klappliste, {158, 526, 187, 20}, L | B, 47, 0, {}, {},
     false, false, &Fenster1::pop_preset_Change},
    {u"pop_konten", Klappliste, {207, 126, 240, 20}, L | T, 48, 0, {},
     u"Hier kann das Konto aus der geöffneten Finoxa-Kontenmappe ausgewählt werden, in das importiert werden "
     u"soll."},
    {u"ed_soll_haben", Eingabefeld, {731, 131, 68, 22}, T | R, 10, 0, {}, u"Soll/Haben"},
    {u"Label16", Beschriftung, {614, 132, 114, 20}, T | R, 50, 0, u"Soll/Haben:",
     u"Wenn es in der Datei eine eigene Spalte gibt, in der festgelegt, ob der Betrag Soll oder Haben ist, "
     u"sucht das Programm in dieser Spalte nach \"S\" für \"Soll\". Andernfalls wird es als Haben-Buchung "
     u"importiert.", true},
    {u"Label17", Beschriftung, {483, 496, 79, 20}, L | B, 51, 0, u"Datum von:",
     u"Hier kann man festlegen, ab welchem Datum die Daten importiert werden."},
    {u"Label18", Beschriftung, {659, 496, 70, 20}, L | B, 52, 0, u"Datum bis:",
     u"Hier kann man festlegen, bis zu welchem Datum die Umsätze importiert werden sollen. Wenn man \"Heute\" "
     u"eingibt, wird immer das aktuelle Datum verwendet."},
    {u"ed_datumvon", Eingabefeld, {558, 496, 90, 22}, L | B, 53, 0, {}, {}},
    {u"ed_datumbis", Eingabefeld, {729, 496, 80, 22}, L | B, 54, 0, u"Heute", {}},
    {u"Spaltennamen_benennen", Knopf, {366, 525, 177, 20}, R | B, 55, 0, u"Spaltennamen benennen",
     u"Spaltennamen benennen", false, false, &Fenster1::Spaltennamen_benennen_Action},
    {u"StaticText211", Beschriftung, {448, 210, 88, 20}, T | R, 56, 12, u"Selbstdefiniert:", {}},
    {u"ed_selbstdef", Eingabefeld, {541, 208, 68, 22}, T | R, 57, 0, {}, {}},
    {u"StaticText2111", Beschriftung, {626, 210, 95, 20}, T | R, 58, 12, u"Spaltenname:", {}},
    {u"ed_spaltenname", Eingabefeld, {709, 208, 100, 22}, T | R, 59, 0, {}, {}},
    {u"chk_vz", Ankreuzfeld, {20, 224, 246, 24}, L | T, 60, 0, u"Vorzeichen umkehren", {}},
}};
// clang-format on

// QStringView's own comparison is not constexpr.
constexpr bool gleich(QStringView a, QStringView b)
{
    // A length check first, then one UTF-16 code unit after another, with no case folding. A name
    // in the table therefore passes only when spelt exactly as in the list in the header.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Each row stands where the list of controls puts it and is of the kind the
// list gives, so every accessor of Fenster1 reaches its own control.
#define FENSTER1_PRUEFE(steuer, sorte)                                                                       \
    static_assert(                                                                                           \
        gleich(tabelle[int(Steuerposition::steuer)].name, u"" #steuer), "row out of place: " #steuer);       \
    static_assert(                                                                                           \
        tabelle[int(Steuerposition::steuer)].art == Steuerart::sorte, "row of another kind: " #steuer);
// Two checks per control. For ed_datum, the ninth entry of the list, tabelle[8].name must equal
// u"ed_datum" (u"" pasted onto the stringised name) and tabelle[8].art must be Eingabefeld. A row
// left out shifts every later row and leaves a last row value-initialised with an empty name, so
// the build stops. A surplus row is too many initialisers for the array, which is sized by the
// same list.
FENSTER1_STEUERELEMENTE(FENSTER1_PRUEFE)
#undef FENSTER1_PRUEFE

} // namespace

// The table has static storage duration, so the reference a caller keeps stays valid for as long
// as the program runs.
const std::array<Steuerelement, anzahlSteuerelemente> &fenster1Steuerelemente() { return tabelle; }

// A linear search in table order using the run-time QStringView comparison. An empty or unknown
// name matches no row, because every row carries one of the non-empty names from the list.
int steuerelementIndex(QStringView name)
{
    for (int i = 0; i < anzahlSteuerelemente; ++i)
        if (tabelle[i].name == name)
            return i;
    // Reached only after all anzahlSteuerelemente rows have been compared.
    return -1;
}
