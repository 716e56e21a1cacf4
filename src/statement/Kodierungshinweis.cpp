#include "statement/Kodierungshinweis.h"

#include "statement/Dekodierer.h"
#include "statement/Zeichenblock.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace {

// Enough lines of any statement to show its encoding, read in a moment.
constexpr qsizetype probeGroesse = 1024 * 1024;

constexpr std::array einzelbyte
    = { Zeichensatz::ISOLatin1, Zeichensatz::WindowsANSI, Zeichensatz::DOSLatin1, Zeichensatz::MacRoman };

bool istAsciiBuchstabe(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool istAsciiKlein(char c) { return c >= 'a' && c <= 'z'; }

bool istDeutsch(char16_t c) { return QStringView(u"äöüÄÖÜß").contains(QChar(c)); }

// Letters of names and words a German statement plausibly holds besides its own.
bool istGewoehnlich(char16_t c)
{
    return istDeutsch(c)
        || QStringView(u"àáâãåæçèéêëìíîïñòóôøùúûýÿÀÁÂÅÆÇÈÉÊËÌÍÎÏÑÒÓÔØÙÚÛÝ").contains(QChar(c));
}

// The high half (0x80–0xFF) of a single-byte encoding, as its decoder reads it.
struct Hochtabelle
{
    std::array<char16_t, 128> zeichen {};
};

const Hochtabelle &hochtabelle(Zeichensatz satz)
{
    static const std::array<Hochtabelle, anzahlZeichensaetze> tabellen = [] {
        std::array<Hochtabelle, anzahlZeichensaetze> t;
        for (const Zeichensatz s : einzelbyte) {
            for (int b = 0; b < 128; ++b) {
                const char byte = char(0x80 + b);
                const QString text = Dekodierer::dekodiere(QByteArrayView(&byte, 1), int(s));
                t[int(s)].zeichen[b]
                    = text.size() == 1 ? text[0].unicode() : char16_t(QChar::ReplacementCharacter);
            }
        }
        return t;
    }();
    return tabellen[int(satz)];
}

// How the high bytes of a sample read in one single-byte encoding: `falsch`
// counts characters no statement holds where they stand (control characters,
// box drawing, a sign inside a word, a capital after a small letter, a rare
// letter inside a word); `deutsch` counts German letters inside words.
struct Lesart
{
    qint64 falsch = 0;
    qint64 deutsch = 0;
};

Lesart lesart(QByteArrayView bytes, Zeichensatz satz)
{
    const Hochtabelle &tabelle = hochtabelle(satz);
    Lesart l;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // ASCII, most of any statement, eight bytes at a time.
        while (bytes.size() - i >= 8 && Zeichenblock::asciiAcht(bytes.data() + i))
            i += 8;
        if (i == bytes.size())
            break;
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80)
            continue;
        const char16_t c = tabelle.zeichen[b - 0x80];
        const QChar q(c);
        const bool links = i > 0 && istAsciiBuchstabe(bytes[i - 1]);
        const bool rechts = i + 1 < bytes.size() && istAsciiBuchstabe(bytes[i + 1]);
        const bool kleinLinks = i > 0 && istAsciiKlein(bytes[i - 1]);
        // For a sign, another high byte beside it is part of the word too.
        const bool wortLinks = links || (i > 0 && static_cast<unsigned char>(bytes[i - 1]) >= 0x80);
        const bool wortRechts
            = rechts || (i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) >= 0x80);
        const auto kategorie = q.category();
        if (c == QChar::ReplacementCharacter || kategorie == QChar::Other_Control
            || kategorie == QChar::Other_PrivateUse || (c >= 0x2500 && c <= 0x259F)) {
            ++l.falsch;
        } else if (q.isLetter()) {
            if (kleinLinks && q.isUpper())
                ++l.falsch;
            else if (istDeutsch(c) && (q.isUpper() ? links || rechts : links))
                ++l.deutsch;
            else if (!istGewoehnlich(c) && (links || rechts))
                ++l.falsch;
        } else if (wortLinks && wortRechts) {
            ++l.falsch;
        }
    }
    return l;
}

// The single-byte encoding the high bytes fit: read without a fault in it,
// with German letters, and more of them than in any other that fits.
// ISO 8859-1 and Windows-1252 read alike whenever the first fits; it is
// named then.
std::optional<Zeichensatz> passendesEinzelbyte(const std::array<Lesart, anzahlZeichensaetze> &l)
{
    std::optional<Zeichensatz> beste;
    bool eindeutig = false;
    for (const Zeichensatz s : einzelbyte) {
        if (l[int(s)].falsch > 0)
            continue;
        if (s == Zeichensatz::WindowsANSI && l[int(Zeichensatz::ISOLatin1)].falsch == 0)
            continue;
        if (!beste || l[int(s)].deutsch > l[int(*beste)].deutsch) {
            beste = s;
            eindeutig = true;
        } else if (l[int(s)].deutsch == l[int(*beste)].deutsch) {
            eindeutig = false;
        }
    }
    return eindeutig && l[int(*beste)].deutsch > 0 ? beste : std::nullopt;
}

enum class Utf8 { Ungueltig, NurAscii, Gueltig };

Utf8 pruefeUtf8(QByteArrayView bytes, bool vollstaendig)
{
    bool mehrbyte = false;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        if (n - i >= 8 && Zeichenblock::asciiAcht(bytes.data() + i)) {
            i += 8;
            continue;
        }
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int folge;
        char32_t wert;
        if (b >= 0xC2 && b <= 0xDF) {
            folge = 1;
            wert = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            folge = 2;
            wert = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            folge = 3;
            wert = b & 0x07;
        } else {
            return Utf8::Ungueltig;
        }
        if (i + folge >= n) {
            // Cut at the end of a sample: what is there must still fit.
            if (vollstaendig)
                return Utf8::Ungueltig;
            for (qsizetype k = i + 1; k < n; ++k) {
                if ((static_cast<unsigned char>(bytes[k]) & 0xC0) != 0x80)
                    return Utf8::Ungueltig;
            }
            break;
        }
        for (int k = 1; k <= folge; ++k) {
            const auto f = static_cast<unsigned char>(bytes[i + k]);
            if ((f & 0xC0) != 0x80)
                return Utf8::Ungueltig;
            wert = (wert << 6) | (f & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((folge == 2 && wert < 0x800) || (folge == 3 && (wert < 0x10000 || wert > 0x10FFFF))
            || (wert >= 0xD800 && wert <= 0xDFFF))
            return Utf8::Ungueltig;
        mehrbyte = true;
        i += folge + 1;
    }
    return mehrbyte ? Utf8::Gueltig : Utf8::NurAscii;
}

// Most code units of ASCII-range text in UTF-16 have one zero byte, always
// on the same side.
bool hatUtf16Nullen(QByteArrayView bytes)
{
    if (!bytes.contains('\0'))
        return false;
    qint64 gerade = 0;
    qint64 ungerade = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0')
            ++(i % 2 ? ungerade : gerade);
    }
    const qint64 mehr = std::max(gerade, ungerade);
    const qint64 weniger = std::min(gerade, ungerade);
    return bytes.size() >= 2 && mehr * 4 >= bytes.size() && weniger * 10 <= mehr;
}

std::optional<Zeichensatz> wennAnders(Zeichensatz passend, int eingestellt)
{
    return int(passend) == eingestellt ? std::nullopt : std::optional(passend);
}

} // namespace

std::optional<Zeichensatz> kodierungshinweis(QByteArrayView bytes, int eingestellt, bool vollstaendig)
{
    if (eingestellt < 0 || eingestellt >= anzahlZeichensaetze)
        return std::nullopt;
    const auto satz = static_cast<Zeichensatz>(eingestellt);

    if (bytes.startsWith("\xEF\xBB\xBF"))
        return wennAnders(Zeichensatz::UTF8, eingestellt);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || hatUtf16Nullen(bytes))
        return wennAnders(Zeichensatz::UTF16, eingestellt);
    // Zero bytes without the pattern of UTF-16: no text encoding fits for sure.
    if (bytes.contains('\0'))
        return std::nullopt;

    switch (pruefeUtf8(bytes, vollstaendig)) {
    case Utf8::NurAscii:
        return satz == Zeichensatz::UTF16 && !bytes.isEmpty() ? std::optional(Zeichensatz::ISOLatin1)
                                                              : std::nullopt;
    case Utf8::Gueltig:
        return wennAnders(Zeichensatz::UTF8, eingestellt);
    case Utf8::Ungueltig:
        break;
    }

    std::array<Lesart, anzahlZeichensaetze> l {};
    for (const Zeichensatz s : einzelbyte)
        l[int(s)] = lesart(bytes, s);
    const std::optional<Zeichensatz> passend = passendesEinzelbyte(l);
    if (!passend)
        return std::nullopt;
    const bool einzelbyteEingestellt = satz != Zeichensatz::UTF8 && satz != Zeichensatz::UTF16;
    // A single-byte choice that reads without a fault may be right after all.
    if (einzelbyteEingestellt && l[eingestellt].falsch == 0)
        return std::nullopt;
    return wennAnders(*passend, eingestellt);
}

std::optional<Zeichensatz> kodierungshinweisFuerDatei(
    const QString &pfad, int eingestellt, const std::function<void()> &nachDemOeffnen)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (nachDemOeffnen)
        nachDemOeffnen();
    // Read, never mapped: a file that shrinks meanwhile (a download still
    // running, a network share, a sync client) would end the program at the
    // first mapped page past its new end. One byte more tells whether the
    // probe is the whole file.
    const QByteArray probe = datei.read(probeGroesse + 1);
    const bool vollstaendig = probe.size() <= probeGroesse;
    return kodierungshinweis(QByteArrayView(probe).first(std::min<qsizetype>(probe.size(), probeGroesse)),
        eingestellt, vollstaendig);
}
