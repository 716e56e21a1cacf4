#include "statement/Dekodierer.h"

#include "statement/Bytetabelle.h"
#include "statement/MacRoman.h"
#include "statement/Zeichenblock.h"
#include "statement/Zeichensatz.h"

#include <QSysInfo>

#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

// iconv writes UCS-4 in the host's byte order, which is then narrowed to UTF-16
// eight characters at a time: glibc's UCS-4 output is about three times as fast
// as its UTF-16 output, and the narrowing costs little next to it.
constexpr const char *zielKodierung = ucs4Kodierung;
// glibc's UTF-8 reader gives UCS-4 and WCHAR_T code points beyond U+10FFFF
// ("\xF4\x90\x80\x80" becomes U+110000), which UTF-16 cannot hold; its UTF-32
// writer refuses them, so that they become U+FFFD byte by byte like every
// other invalid sequence. It is slower, but only the runs beyond ASCII take
// it, and loading reads the usual ones itself.
constexpr const char *utf8Ziel = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-32LE" : "UTF-32BE";

// Characters iconv writes in one go before they are narrowed.
constexpr size_t zwischenGroesse = 16 * 1024;

// How many leading bytes of a UTF-16 file decide its byte order.
constexpr qsizetype byteOrderProbe = 512;

const char *iconvName(int encoding)
{
    const bool bekannt = encoding >= 0 && encoding < anzahlZeichensaetze;
    return zeichensaetze[bekannt ? encoding : 0].iconvName;
}

iconv_t handle(void *p) { return static_cast<iconv_t>(p); }

void haengeAn(const char32_t *ucs4, qsizetype anzahl, QString &ziel)
{
    using namespace Zeichenblock;
    const qsizetype vorher = ziel.size();
    ziel.resize(vorher + 2 * anzahl); // room for a surrogate pair per character
    char16_t *const anfang = reinterpret_cast<char16_t *>(ziel.data());
    char16_t *aus = anfang + vorher;
    const char32_t *const ende = ucs4 + anzahl;
    while (ucs4 < ende) {
        if (ende - ucs4 >= breite && schmalSpeichern(ucs4, aus)) {
            ucs4 += breite;
            aus += breite;
            continue;
        }
        const char32_t c = *ucs4++;
        if (QChar::requiresSurrogates(c)) {
            *aus++ = QChar::highSurrogate(c);
            *aus++ = QChar::lowSurrogate(c);
        } else {
            *aus++ = char16_t(c);
        }
    }
    ziel.resize(aus - anfang);
}

// Appends `text` in Mac OS Roman to `ziel`; a surrogate pair is one character.
void haengeMacRomanAn(QStringView text, QByteArray &ziel)
{
    const MacRoman &satz = MacRoman::zeichen();
    const qsizetype vorher = ziel.size();
    ziel.resize(vorher + text.size());
    char *aus = ziel.data() + vorher;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        *aus++ = satz.alsByte(c);
    }
    ziel.resize(aus - ziel.constData());
}

bool istFolgebyte(unsigned char b) { return (b & 0xC0) == 0x80; }

} // namespace

Dekodierer::Dekodierer(int encoding)
    : m_zeichensatz(iconvName(encoding))
{
    const auto art = static_cast<Zeichensatz>(encoding);
    m_utf16 = art == Zeichensatz::UTF16;
    m_utf8 = art == Zeichensatz::UTF8;
    m_bomPruefen = m_utf16 || m_utf8;
    if (m_utf16) {
        // The byte order is settled once the first bytes are in; ask iconv now
        // whether it knows UTF-16 at all.
        const iconv_t probe = iconv_open(zielKodierung, "UTF-16LE");
        m_bereit = probe != reinterpret_cast<iconv_t>(-1);
        if (m_bereit)
            iconv_close(probe);
        m_byteOrderOffen = m_bereit;
    } else {
        oeffne(m_zeichensatz);
        if (m_bereit && !m_utf8)
            fuelleTabelle();
    }
}

// A byte that does not give exactly one character below U+10000 leaves the
// encoding to iconv itself, and so does one whose ASCII half differs, since
// the block copies take ASCII bytes as they are.
void Dekodierer::fuelleTabelle()
{
    const auto tabelle = bytetabelle(m_zeichensatz);
    if (!tabelle)
        return;
    for (int byte = 0; byte < 128; ++byte) {
        if ((*tabelle)[byte] != byte)
            return;
    }
    m_zeichen = *tabelle;
    const MacRoman &satz = MacRoman::zeichen();
    for (int byte = 0; byte < 256; ++byte)
        m_macRoman[byte] = satz.alsByte(m_zeichen[byte]);
    m_tabelle = true;
}

Dekodierer::~Dekodierer()
{
    if (m_iconv)
        iconv_close(handle(m_iconv));
}

void Dekodierer::oeffne(const char *von)
{
    const iconv_t cd = iconv_open(m_utf8 ? utf8Ziel : zielKodierung, von);
    m_bereit = cd != reinterpret_cast<iconv_t>(-1);
    m_iconv = m_bereit ? cd : nullptr;
}

void Dekodierer::entscheideByteOrder()
{
    const QByteArrayView anfang = QByteArrayView(m_rest).first(qMin(m_rest.size(), byteOrderProbe));
    bool little;
    if (anfang.startsWith("\xFF\xFE"))
        little = true;
    else if (anfang.startsWith("\xFE\xFF"))
        little = false;
    else {
        qsizetype geradeNullen = 0;
        qsizetype ungeradeNullen = 0;
        for (qsizetype i = 0; i < anfang.size(); ++i) {
            if (anfang[i] == '\0')
                ++(i % 2 ? ungeradeNullen : geradeNullen);
        }
        little = ungeradeNullen > geradeNullen;
    }
    // The mark, if any, decodes to U+FEFF and is dropped with the others.
    oeffne(little ? "UTF-16LE" : "UTF-16BE");
    m_byteOrderOffen = false;
}

void Dekodierer::dekodiere(QByteArrayView bytes, QString &ziel)
{
    if (!m_bereit)
        return;
    const qsizetype start = ziel.size();
    if (m_byteOrderOffen) {
        m_rest.append(bytes);
        if (m_rest.size() < byteOrderProbe)
            return;
        entscheideByteOrder();
        if (!m_bereit)
            return;
        const QByteArray anfang = std::exchange(m_rest, {});
        weiter(anfang, ziel);
    } else {
        weiter(bytes, ziel);
    }
    entferneBom(ziel, start);
}

void Dekodierer::beende(QString &ziel)
{
    if (!m_bereit)
        return;
    const qsizetype start = ziel.size();
    if (m_byteOrderOffen) {
        entscheideByteOrder();
        if (!m_bereit)
            return;
        const QByteArray anfang = std::exchange(m_rest, {});
        weiter(anfang, ziel);
    }
    if (!m_rest.isEmpty()) {
        ziel.append(QChar::ReplacementCharacter);
        m_rest.clear();
    }
    entferneBom(ziel, start);
    iconv(handle(m_iconv), nullptr, nullptr, nullptr, nullptr);
}

void Dekodierer::weiter(QByteArrayView bytes, QString &ziel)
{
    // A sequence cut by the previous chunk is at most a few bytes long: complete
    // it byte by byte, then go on with the chunk as a whole.
    while (!m_rest.isEmpty() && !bytes.isEmpty()) {
        m_rest.append(bytes.front());
        bytes = bytes.sliced(1);
        m_rest.remove(0, wandle(m_rest, ziel));
    }
    if (!m_rest.isEmpty())
        return;
    const qsizetype fertig = wandle(bytes, ziel);
    if (fertig < bytes.size())
        m_rest = bytes.sliced(fertig).toByteArray();
}

// Decodes as much of `bytes` as is complete and returns how many bytes that took.
qsizetype Dekodierer::wandle(QByteArrayView bytes, QString &ziel)
{
    if (m_tabelle) {
        wandleTabelle(bytes, ziel);
        return bytes.size();
    }
    if (m_utf8)
        return wandleUtf8(bytes, ziel);
    return wandleIconv(bytes, ziel);
}

void Dekodierer::wandleTabelle(QByteArrayView bytes, QString &ziel) const
{
    const qsizetype vorher = ziel.size();
    ziel.resize(vorher + bytes.size() + Zeichenblock::breite);
    char16_t *aus = reinterpret_cast<char16_t *>(ziel.data()) + vorher;
    const char *ein = bytes.data();
    const char *const ende = ein + bytes.size();
    while (ein < ende) {
        if (ende - ein >= Zeichenblock::breite && Zeichenblock::asciiBreit(ein, aus)) {
            ein += Zeichenblock::breite;
            aus += Zeichenblock::breite;
            continue;
        }
        *aus++ = m_zeichen[static_cast<unsigned char>(*ein++)];
    }
    ziel.resize(vorher + bytes.size());
}

// An ASCII byte is a character of its own in UTF-8 and never part of another
// one's sequence, so iconv is given the runs between ASCII bytes only. A
// sequence that such a run leaves unfinished is followed by an ASCII byte, so
// it is invalid, as iconv would find with the whole input in hand; only at
// the end of `bytes` does it wait for the next chunk.
qsizetype Dekodierer::wandleUtf8(QByteArrayView bytes, QString &ziel)
{
    using Zeichenblock::breite;
    const char *const anfang = bytes.data();
    const char *const ende = anfang + bytes.size();
    const char *ein = anfang;
    while (ein < ende) {
        const qsizetype vorher = ziel.size();
        ziel.resize(vorher + (ende - ein) + breite);
        char16_t *const start = reinterpret_cast<char16_t *>(ziel.data()) + vorher;
        char16_t *aus = start;
        while (ende - ein >= breite && Zeichenblock::asciiBreit(ein, aus)) {
            ein += breite;
            aus += breite;
        }
        while (ein < ende && static_cast<signed char>(*ein) >= 0)
            *aus++ = char16_t(*ein++);
        ziel.resize(vorher + (aus - start));
        if (ein == ende)
            break;

        const char *lauf = ein;
        while (lauf < ende && static_cast<signed char>(*lauf) < 0)
            ++lauf;
        ein += wandleIconv(QByteArrayView(ein, lauf - ein), ziel);
        if (ein < lauf) {
            if (lauf == ende)
                break;
            ziel.append(QChar::ReplacementCharacter);
            ++ein;
        }
    }
    return ein - anfang;
}

qsizetype Dekodierer::wandleIconv(QByteArrayView bytes, QString &ziel)
{
    // iconv does not write through its input pointer; the API merely lacks the const.
    char *ein = const_cast<char *>(bytes.data());
    size_t einRest = bytes.size();
    m_ucs4.resize(zwischenGroesse);
    while (einRest > 0) {
        char *aus = reinterpret_cast<char *>(m_ucs4.data());
        size_t ausRest = m_ucs4.size() * sizeof(char32_t);
        const size_t r = iconv(handle(m_iconv), &ein, &einRest, &aus, &ausRest);
        const int fehler = errno;
        const qsizetype erhalten = (aus - reinterpret_cast<char *>(m_ucs4.data())) / sizeof(char32_t);
        haengeAn(m_ucs4.data(), erhalten, ziel);
        if (r != size_t(-1))
            break;
        if (fehler == E2BIG && erhalten > 0)
            continue;
        if (fehler == EINVAL)
            break;
        // An invalid sequence: replace one code unit of the input and go on.
        ziel.append(QChar::ReplacementCharacter);
        const size_t schritt = qMin<size_t>(m_utf16 ? 2 : 1, einRest);
        ein += schritt;
        einRest -= schritt;
    }
    return bytes.size() - qsizetype(einRest);
}

void Dekodierer::entferneBom(QString &ziel, qsizetype start)
{
    if (!m_bomPruefen || ziel.size() == start)
        return;
    if (ziel.at(start) == QChar::ByteOrderMark)
        ziel.remove(start, 1);
    m_bomPruefen = false;
}

QString Dekodierer::dekodiere(QByteArrayView bytes, int encoding)
{
    Dekodierer dekodierer(encoding);
    QString text;
    dekodierer.dekodiere(bytes, text);
    dekodierer.beende(text);
    return text;
}

void Dekodierer::dekodiereMacRoman(QByteArrayView bytes, QByteArray &ziel)
{
    if (!m_bereit)
        return;
    if (m_tabelle)
        tabelleMacRoman(bytes, ziel);
    else if (m_utf8)
        utf8MacRoman(bytes, ziel);
    else
        ueberUtf16(bytes, ziel);
}

void Dekodierer::beendeMacRoman(QByteArray &ziel)
{
    m_zwischen.resize(0);
    beende(m_zwischen);
    haengeMacRomanAn(m_zwischen, ziel);
}

void Dekodierer::ueberUtf16(QByteArrayView bytes, QByteArray &ziel)
{
    m_zwischen.resize(0);
    dekodiere(bytes, m_zwischen);
    haengeMacRomanAn(m_zwischen, ziel);
}

void Dekodierer::tabelleMacRoman(QByteArrayView bytes, QByteArray &ziel)
{
    const qsizetype vorher = ziel.size();
    ziel.resize(vorher + bytes.size());
    char *aus = ziel.data() + vorher;
    const char *ein = bytes.data();
    const char *const ende = ein + bytes.size();
    // ASCII is the same in every one of them: eight bytes are copied at once,
    // and then the few others looked up.
    for (; ende - ein >= 8; ein += 8, aus += 8) {
        std::uint64_t hoch;
        std::memcpy(&hoch, ein, sizeof hoch);
        std::memcpy(aus, &hoch, sizeof hoch);
        for (hoch &= 0x8080'8080'8080'8080; hoch != 0; hoch &= hoch - 1) {
            const int i = std::countr_zero(hoch) / 8;
            aus[i] = m_macRoman[static_cast<unsigned char>(ein[i])];
        }
    }
    while (ein < ende)
        *aus++ = m_macRoman[static_cast<unsigned char>(*ein++)];
}

// ASCII and the well-formed two- and three-byte sequences, which are all a
// bank's UTF-8 usually holds, are read here; iconv, through UTF-16, reads
// the rest, so that invalid bytes become what they always become. An ASCII
// byte ends every sequence, so each detour ends with one.
void Dekodierer::utf8MacRoman(QByteArrayView bytes, QByteArray &ziel)
{
    const MacRoman &satz = MacRoman::zeichen();
    const auto *ein = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const ende = ein + bytes.size();
    const auto umweg = [&] {
        const unsigned char *bis = ein;
        while (bis < ende && *bis >= 0x80)
            ++bis;
        if (bis < ende)
            ++bis;
        ueberUtf16(QByteArrayView(ein, bis), ziel);
        ein = bis;
    };
    // A byte-order mark can only be the first character, and a sequence the
    // last chunk cut is still in m_rest.
    while ((m_bomPruefen || !m_rest.isEmpty()) && ein < ende)
        umweg();

    qsizetype geschrieben = ziel.size();
    ziel.resize(geschrieben + (ende - ein)); // never more characters than bytes
    char *aus = ziel.data() + geschrieben;
    while (ein < ende) {
        if (ende - ein >= 8 && Zeichenblock::asciiAcht(reinterpret_cast<const char *>(ein))) {
            std::memcpy(aus, ein, 8);
            ein += 8;
            aus += 8;
            continue;
        }
        const unsigned char c = *ein;
        if (c < 0x80) {
            *aus++ = char(c);
            ++ein;
        } else if (c >= 0xC2 && c <= 0xDF && ende - ein >= 2 && istFolgebyte(ein[1])) {
            *aus++ = satz.alsByte(char16_t((c & 0x1F) << 6 | (ein[1] & 0x3F)));
            ein += 2;
        } else if ((c & 0xF0) == 0xE0 && ende - ein >= 3 && istFolgebyte(ein[1]) && istFolgebyte(ein[2])
            && (c != 0xE0 || ein[1] >= 0xA0) && (c != 0xED || ein[1] < 0xA0)) {
            // Neither an overlong form nor a surrogate: both are iconv's to refuse.
            *aus++ = satz.alsByte(char16_t((c & 0x0F) << 12 | (ein[1] & 0x3F) << 6 | (ein[2] & 0x3F)));
            ein += 3;
        } else {
            ziel.resize(aus - ziel.constData());
            umweg();
            geschrieben = ziel.size();
            ziel.resize(geschrieben + (ende - ein));
            aus = ziel.data() + geschrieben;
        }
    }
    ziel.resize(aus - ziel.constData());
}
