#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

// The import form as plain values, without widgets: what the settings file
// keeps, what a preset writes, and what a booking run reads. The window maps
// its controls onto this; the batch program fills it from the settings file.
enum class Textfeld {
    ed_datum,
    ed_betrag,
    ed_soll,
    ed_klient,
    ed_kategorie,
    ed_valuta,
    ed_komm1,
    ed_komm2,
    ed_komm3,
    ed_komm4,
    ed_soll_haben,
    ed_selbstdef,
    ed_spaltenname,
    ed_separator,
    ed_startpos,
    ed_ignore,
    ed_breite,
    ed_datumvon,
    ed_datumbis,
};

inline constexpr int anzahlTextfelder = 19;

// The control name, e.g. "ed_datum".
QString textfeldName(Textfeld feld);

// Items of pop_Encoding, by index.
enum class Zeichensatz { ISOLatin1 = 0, MacRoman, UTF8, UTF16, DOSLatin1, WindowsANSI };

struct Zeichensatzeintrag
{
    Zeichensatz zeichensatz;
    QStringView eintrag; // the item's text in pop_Encoding
    const char *iconvName; // a name glibc's and macOS's iconv both know
};

// The one list of encodings: pop_Encoding's items in their order, and what
// the statement is decoded with.
inline constexpr std::array<Zeichensatzeintrag, 6> zeichensaetze = { {
    { Zeichensatz::ISOLatin1, u"ISOLatin1", "ISO-8859-1" },
    { Zeichensatz::MacRoman, u"MacRoman", "MACINTOSH" },
    { Zeichensatz::UTF8, u"UTF-8", "UTF-8" },
    { Zeichensatz::UTF16, u"UTF-16", "UTF-16" },
    { Zeichensatz::DOSLatin1, u"DOSLatin1", "CP850" },
    { Zeichensatz::WindowsANSI, u"WindowsANSI", "CP1252" },
} };
inline constexpr int anzahlZeichensaetze = int(zeichensaetze.size());
static_assert(
    [] {
        for (int i = 0; i < anzahlZeichensaetze; ++i)
            if (static_cast<int>(zeichensaetze[i].zeichensatz) != i)
                return false;
        return true;
    }(),
    "zeichensaetze must be in the order of Zeichensatz");
// The item of pop_Encoding: "ISOLatin1", "MacRoman", "UTF-8", …
QString zeichensatzName(Zeichensatz satz);

// How the run reads dates written with "/". Automatisch: month first unless
// one of the run's dates can only be day first.
enum class Datumsfolge : quint8 { Automatisch, TagZuerst, MonatZuerst };

// A column whose text marks a line the bank has not booked, or lists for
// information only. Comes from a bank layout; the settings file has no key
// for it. Texts compare without letter case and surrounding blanks.
struct Statusregel
{
    qint64 spalte = 0; // 0: no status column
    QStringList vorgemerkt; // e.g. "Umsatz vorgemerkt"
    QStringList nurInformation;

    // Whether the status field `feld` holds one of the texts of `texte`.
    static bool nennt(QStringView feld, const QStringList &texte);
    // Whether it marks a line that is no booking of the account.
    bool laesstAus(QStringView feld) const { return nennt(feld, vorgemerkt) || nennt(feld, nurInformation); }

    bool operator==(const Statusregel &) const = default;
};

struct Importformular
{
    Importformular(); // the creation values of the window

    std::array<QString, anzahlTextfelder> texte;
    int encoding = 0; // selected index of pop_Encoding, -1 for none
    bool chk_vz = false; // "Vorzeichen umkehren"
    bool chk_neg = false; // "Nur negative Umsätze importieren"
    Datumsfolge datumsfolge = Datumsfolge::Automatisch;
    Statusregel status;

    QString &text(Textfeld feld) { return texte[static_cast<int>(feld)]; }
    const QString &text(Textfeld feld) const { return texte[static_cast<int>(feld)]; }

    bool operator==(const Importformular &) const = default;
};
