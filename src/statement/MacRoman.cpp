#include "statement/MacRoman.h"

#include "statement/Bytetabelle.h"
#include "statement/Zeichensatz.h"

#include <QChar>

const MacRoman &MacRoman::zeichen()
{
    static const MacRoman satz;
    return satz;
}

MacRoman::MacRoman()
{
    m_bytes.fill(std::uint8_t('?'));
    // Without iconv the lower half, ASCII in every set, still reads the same.
    for (int b = 0; b < 128; ++b) {
        m_zeichen[b] = char16_t(b);
        m_bytes[b] = std::uint8_t(b);
    }
    const auto tabelle = bytetabelle(zeichensaetze[std::size_t(Zeichensatz::MacRoman)].iconvName);
    for (int b = 0; tabelle && b < 256; ++b) {
        const char16_t c = (*tabelle)[b];
        // A byte iconv does not know must not let U+FFFD into the set.
        if (c == QChar::ReplacementCharacter || QChar::isSurrogate(c))
            continue;
        m_bits[c >> 6] |= std::uint64_t(1) << (c & 63);
        m_bytes[c] = std::uint8_t(b);
        m_zeichen[b] = c;
        m_bereit = true;
    }
    while (m_durchgehendBis < 0xFFFF && enthaelt(m_durchgehendBis))
        ++m_durchgehendBis;
}
