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

// Every control once, in the order the window creates them: its name and its
// kind. The positions below, the accessors of Fenster1 and the checks on the
// table in the .cpp all come from this list, so a control can be neither
// misplaced nor read as another kind.
#define FENSTER1_STEUERELEMENTE(X)                                                                           \
    X(btn_quit, Knopf)                                                                                       \
    X(btn_save, Knopf)                                                                                       \
    X(btn_datei, Knopf)                                                                                      \
    X(StaticText1, Beschriftung)                                                                             \
    X(StaticText2, Beschriftung)                                                                             \
    X(StaticText3, Beschriftung)                                                                             \
    X(StaticText5, Beschriftung)                                                                             \
    X(Listbox1, Tabelle)                                                                                     \
    X(ed_datum, Eingabefeld)                                                                                 \
    X(Label1, Beschriftung)                                                                                  \
    X(StaticText11, Beschriftung)                                                                            \
    X(ed_betrag, Eingabefeld)                                                                                \
    X(Label2, Beschriftung)                                                                                  \
    X(Label3, Beschriftung)                                                                                  \
    X(ed_klient, Eingabefeld)                                                                                \
    X(ed_kategorie, Eingabefeld)                                                                             \
    X(Label4, Beschriftung)                                                                                  \
    X(ed_komm1, Eingabefeld)                                                                                 \
    X(Label5, Beschriftung)                                                                                  \
    X(ed_valuta, Eingabefeld)                                                                                \
    X(Label6, Beschriftung)                                                                                  \
    X(ed_komm2, Eingabefeld)                                                                                 \
    X(Label7, Beschriftung)                                                                                  \
    X(Label8, Beschriftung)                                                                                  \
    X(ed_komm3, Eingabefeld)                                                                                 \
    X(ed_komm4, Eingabefeld)                                                                                 \
    X(Label9, Beschriftung)                                                                                  \
    X(ed_separator, Eingabefeld)                                                                             \
    X(Label10, Beschriftung)                                                                                 \
    X(StaticText51, Beschriftung)                                                                            \
    X(ed_startpos, Eingabefeld)                                                                              \
    X(Label11, Beschriftung)                                                                                 \
    X(ed_ignore, Eingabefeld)                                                                                \
    X(Label12, Beschriftung)                                                                                 \
    X(ed_breite, Eingabefeld)                                                                                \
    X(Label13, Beschriftung)                                                                                 \
    X(chk_neg, Ankreuzfeld)                                                                                  \
    X(PushButton1, Knopf)                                                                                    \
    X(StaticText21, Beschriftung)                                                                            \
    X(pop_Encoding, Klappliste)                                                                              \
    X(ed_soll, Eingabefeld)                                                                                  \
    X(Label14, Beschriftung)                                                                                 \
    X(Label15, Beschriftung)                                                                                 \
    X(pop_preset, Klappliste)                                                                                \
    X(pop_konten, Klappliste)                                                                                \
    X(ed_soll_haben, Eingabefeld)                                                                            \
    X(Label16, Beschriftung)                                                                                 \
    X(Label17, Beschriftung)                                                                                 \
    X(Label18, Beschriftung)                                                                                 \
    X(ed_datumvon, Eingabefeld)                                                                              \
    X(ed_datumbis, Eingabefeld)                                                                              \
    X(Spaltennamen_benennen, Knopf)                                                                          \
    X(StaticText211, Beschriftung)                                                                           \
    X(ed_selbstdef, Eingabefeld)                                                                             \
    X(StaticText2111, Beschriftung)                                                                          \
    X(ed_spaltenname, Eingabefeld)                                                                           \
    X(chk_vz, Ankreuzfeld)

// Where each control stands in the table, named like the control.
enum class Steuerposition : int {
#define FENSTER1_POSITION(name, art) name,
    FENSTER1_STEUERELEMENTE(FENSTER1_POSITION)
#undef FENSTER1_POSITION
};

#define FENSTER1_ZAEHLE(name, art) +1
inline constexpr int anzahlSteuerelemente = 0 FENSTER1_STEUERELEMENTE(FENSTER1_ZAEHLE);
#undef FENSTER1_ZAEHLE

const std::array<Steuerelement, anzahlSteuerelemente> &fenster1Steuerelemente();

// Index of a control in the table; -1 when there is none of that name.
int steuerelementIndex(QStringView name);
