#pragma once

#include <QRect>
#include <QStringView>

#include <array>

class Fenster1;

// The main window's controls as data: what each one is, where it sits at the
// creation size, how it follows the window edges, and its texts. The window
// creates them in this order.
enum class Steuerart { Knopf, Beschriftung, Eingabefeld, Tabelle, Klappliste, Ankreuzfeld };

struct Steuerelement
{
    QStringView name;
    Steuerart art;
    QRect ort; // left, top, width, height at the creation size
    int anker; // AnkerLayout::L | T | R | B
    int tabIndex; // keyboard focus goes in ascending order
    int schriftgroesse; // points (drawn as pixels); 0 for the system's standard size
    QStringView text; // caption, label text or initial value
    QStringView hilfe; // tool tip, empty for none
    bool rechtsbuendig = false;
    bool umbruch = false;
    void (Fenster1::*aktion)() = nullptr; // connected right after creation
};

inline constexpr int anzahlSteuerelemente = 57;

// Positions in the table, named like the controls.
namespace St {
enum : int {
    btn_quit,
    btn_save,
    btn_datei,
    StaticText1,
    StaticText2,
    StaticText3,
    StaticText5,
    Listbox1,
    ed_datum,
    Label1,
    StaticText11,
    ed_betrag,
    Label2,
    Label3,
    ed_klient,
    ed_kategorie,
    Label4,
    ed_komm1,
    Label5,
    ed_valuta,
    Label6,
    ed_komm2,
    Label7,
    Label8,
    ed_komm3,
    ed_komm4,
    Label9,
    ed_separator,
    Label10,
    StaticText51,
    ed_startpos,
    Label11,
    ed_ignore,
    Label12,
    ed_breite,
    Label13,
    chk_neg,
    PushButton1,
    StaticText21,
    pop_Encoding,
    ed_soll,
    Label14,
    Label15,
    pop_preset,
    pop_konten,
    ed_soll_haben,
    Label16,
    Label17,
    Label18,
    ed_datumvon,
    ed_datumbis,
    Spaltennamen_benennen,
    StaticText211,
    ed_selbstdef,
    StaticText2111,
    ed_spaltenname,
    chk_vz,
};
}

const std::array<Steuerelement, anzahlSteuerelemente> &fenster1Steuerelemente();

// Index of a control in the table; -1 when there is none of that name.
int steuerelementIndex(QStringView name);

// The items of pop_Encoding, by index.
const std::array<QStringView, 6> &encodingEintraege();
