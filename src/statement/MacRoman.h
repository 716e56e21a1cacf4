#pragma once

#include <array>
#include <cstdint>

// The characters the Mac OS Roman character set holds. Every loaded line is
// brought into this set: a character outside it becomes one "?" (a character
// beyond U+FFFF, stored as a surrogate pair, is one character and one "?"), and
// so does U+FFFD, which decoding leaves for invalid bytes.
//
// The set is what iconv gives for the bytes 0 to 255 read as MACINTOSH, the
// same table the decoder reads "MacRoman" of pop_Encoding with, so the two
// always agree.
class MacRoman
{
public:
    static const MacRoman &zeichen();

    // False when the system's iconv lacks Mac OS Roman; the set is empty then.
    bool bereit() const { return m_bereit; }

    bool enthaelt(char16_t c) const { return (m_bits[c >> 6] >> (c & 63)) & 1; }
    // The byte that stands for `c` in Mac OS Roman; "?" for a character outside the set.
    char alsByte(char16_t c) const { return char(m_bytes[c]); }
    // The character that byte `b` stands for.
    char16_t alsZeichen(unsigned char b) const { return m_zeichen[b]; }
    // Every character below this one is in the set, so a run of them needs no lookup.
    char16_t durchgehendBis() const { return m_durchgehendBis; }

private:
    MacRoman();

    std::array<std::uint64_t, 65536 / 64> m_bits {};
    std::array<std::uint8_t, 65536> m_bytes {};
    std::array<char16_t, 256> m_zeichen {};
    char16_t m_durchgehendBis = 0;
    bool m_bereit = false;
};
