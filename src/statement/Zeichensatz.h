#pragma once

#include <QString>
#include <QStringView>

#include <array>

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
inline QString zeichensatzName(Zeichensatz satz)
{
    return zeichensaetze[std::size_t(satz)].eintrag.toString();
}
