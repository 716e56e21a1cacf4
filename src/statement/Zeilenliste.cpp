/*
 * Converts lines between UTF-16 and Mac OS Roman bytes and keeps them in a list whose data several
 * copies can share. Each line is an Ort, a pointer and a length into the Blockspeicher of the same
 * Daten, so the pointers are valid only while that Daten lives. Every change goes through
 * eigene(), which first gives this list its own copy through abkoppeln() when another list shares
 * the data. Reading widens a line's bytes back into a buffer the caller supplies.
 */
#include "statement/Zeilenliste.h"

#include "statement/MacRoman.h"
#include "statement/Zeichenblock.h"

#include <cstring>

using namespace Zeichenblock;

// `ziel` must have room for text.size() bytes: each UTF-16 unit becomes exactly one byte.
void alsMacRoman(QStringView text, char *ziel)
{
    using Bytes = std::uint8_t __attribute__((vector_size(breite)));
    const MacRoman &satz = MacRoman::zeichen();
    const char16_t *zeichen = text.utf16();
    const char16_t *const ende = zeichen + text.size();
    const Utf16 ascii = ueberall(0x80);
    while (zeichen < ende) {
        // Eight ASCII characters at a time: the same bytes in every set.
        if (ende - zeichen >= breite) {
            const Utf16 block = lade(zeichen);
            // A lane at or above 0x80 is not ASCII; then only that one character goes through the
            // table, and the next turn tries a whole block again, so ten ASCII characters take one
            // block of eight and two single steps.
            if (Treffer(block >= ascii).keiner()) {
                const Bytes schmal = __builtin_convertvector(block, Bytes);
                std::memcpy(ziel, &schmal, sizeof schmal);
                zeichen += breite;
                ziel += breite;
                continue;
            }
        }
        *ziel++ = satz.alsByte(*zeichen++);
    }
}

// Each byte becomes one UTF-16 unit, so `ziel` needs bytes.size() units.
void ausMacRoman(QByteArrayView bytes, char16_t *ziel)
{
    using Breit = std::uint16_t __attribute__((vector_size(2 * byteBreite)));
    const MacRoman &satz = MacRoman::zeichen();
    const char *b = bytes.data();
    const char *const ende = b + bytes.size();
    // Sixteen bytes widened at once, as ASCII; the few others are then looked up.
    for (; ende - b >= byteBreite; b += byteBreite, ziel += byteBreite) {
        const Breit breit = __builtin_convertvector(ladeBytes(b), Breit);
        std::memcpy(ziel, &breit, sizeof breit);
        std::uint64_t hoch[2];
        std::memcpy(hoch, b, sizeof hoch);
        for (int haelfte = 0; haelfte < 2; ++haelfte) {
            // Only bytes with the high bit set need the table; `bits &= bits - 1` clears the
            // lowest such bit, and its bit index divided by eight gives the byte: bit 31 in the
            // second half is byte 8 + 3 = 11.
            for (std::uint64_t bits = hoch[haelfte] & 0x8080'8080'8080'8080; bits != 0; bits &= bits - 1) {
                const int i = 8 * haelfte + std::countr_zero(bits) / 8;
                ziel[i] = satz.alsZeichen(static_cast<unsigned char>(b[i]));
            }
        }
    }
    // Fewer than sixteen bytes are left; each goes through the table.
    while (b < ende)
        *ziel++ = satz.alsZeichen(static_cast<unsigned char>(*b++));
}

Zeilenliste::Zeilenliste(const QStringList &zeilen)
{
    // One byte per character, so the characters add up to the bytes to reserve.
    qsizetype bytes = 0;
    for (const QString &zeile : zeilen)
        bytes += zeile.size();
    reserve(zeilen.size(), bytes);
    for (const QString &zeile : zeilen)
        append(zeile);
}

// Copies every line into blocks of its own, because an Ort points into the shared blocks and a
// change there would show in every list that shares them; the order of the lines stays.
Zeilenliste::Daten &Zeilenliste::abkoppeln()
{
    if (!m_daten) {
        m_daten = std::make_shared<Daten>();
    } else if (m_daten.use_count() > 1) {
        auto eigen = std::make_shared<Daten>();
        eigen->orte.reserve(m_daten->orte.size());
        eigen->texte.erwarte(textBytes());
        for (const Ort &ort : m_daten->orte) {
            char *const ziel = eigen->texte.anfordern(ort.laenge);
            std::memcpy(ziel, ort.anfang, std::size_t(ort.laenge));
            eigen->orte.push_back({ ziel, ort.laenge });
        }
        m_daten = std::move(eigen);
    }
    return *m_daten;
}

QStringView Zeilenliste::lesen(qsizetype i, QString &puffer) const
{
    const QByteArrayView zeile = bytes(i);
    // Keeps the buffer's capacity: the next line of about the same length needs no allocation.
    puffer.resize(zeile.size());
    // The buffer was just resized to the line's length, so the view covers exactly the widened
    // characters.
    char16_t *const ziel = reinterpret_cast<char16_t *>(puffer.data());
    ausMacRoman(zeile, ziel);
    return QStringView(ziel, zeile.size());
}

QString Zeilenliste::at(qsizetype i) const
{
    QString text;
    lesen(i, text);
    return text;
}

QStringList Zeilenliste::alsListe() const
{
    QStringList liste;
    liste.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        liste.append(at(i));
    return liste;
}

void Zeilenliste::append(QStringView zeile)
{
    Daten &d = eigene();
    char *const ziel = d.texte.anfordern(zeile.size());
    alsMacRoman(zeile, ziel);
    d.orte.push_back({ ziel, zeile.size() });
}

void Zeilenliste::appendBytes(QByteArrayView zeile)
{
    Daten &d = eigene();
    char *const ziel = d.texte.anfordern(zeile.size());
    std::memcpy(ziel, zeile.data(), std::size_t(zeile.size()));
    d.orte.push_back({ ziel, zeile.size() });
}

void Zeilenliste::ersetzen(qsizetype i, QStringView zeile)
{
    Daten &d = eigene();
    Ort &ort = d.orte[std::size_t(i)];
    // A line no longer than the old one reuses its place; a longer one gets fresh room, and the
    // old bytes stay unused in their block until the data goes.
    if (zeile.size() > ort.laenge)
        ort.anfang = d.texte.anfordern(zeile.size());
    alsMacRoman(zeile, ort.anfang);
    ort.laenge = zeile.size();
}

void Zeilenliste::reserve(qsizetype zeilen, qsizetype bytes)
{
    Daten &d = eigene();
    d.orte.reserve(std::size_t(zeilen));
    if (bytes > 0)
        d.texte.erwarte(bytes);
}

// Lines another list still shares stay its own; otherwise their blocks go.
void Zeilenliste::clear() { m_daten.reset(); }

// Counts only the lines' characters, not the blocks' unused room nor the index; speicherBytes()
// gives those.
qsizetype Zeilenliste::textBytes() const
{
    qsizetype bytes = 0;
    if (m_daten)
        for (const Ort &ort : m_daten->orte)
            bytes += ort.laenge;
    return bytes;
}

qsizetype Zeilenliste::speicherBytes() const
{
    return m_daten ? m_daten->texte.groesse() + qsizetype(m_daten->orte.capacity() * sizeof(Ort)) : 0;
}

// Compares by content, line by line, so two lists with separate data but equal bytes are equal.
bool Zeilenliste::operator==(const Zeilenliste &andere) const
{
    if (size() != andere.size())
        return false;
    for (qsizetype i = 0; i < size(); ++i) {
        if (bytes(i) != andere.bytes(i))
            return false;
    }
    return true;
}
