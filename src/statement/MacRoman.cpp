#include "statement/MacRoman.h"

#include "importform/Importformular.h"
#include "statement/Dekodierer.h"

#include <QByteArray>

const MacRoman &MacRoman::zeichen()
{
    static const MacRoman satz;
    return satz;
}

MacRoman::MacRoman()
{
    QByteArray alleBytes(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        alleBytes[i] = char(i);
    const QString text = Dekodierer::dekodiere(alleBytes, int(Zeichensatz::MacRoman));
    m_bytes.fill(std::uint8_t('?'));
    // Without the decoder the lower half, ASCII in every set, still reads the same.
    for (int b = 0; b < 128; ++b) {
        m_zeichen[b] = char16_t(b);
        m_bytes[b] = std::uint8_t(b);
    }
    // One character per byte, or the decoder is not to be trusted.
    const int bekannt = text.size() == 256 ? 256 : 0;
    for (int b = 0; b < bekannt; ++b) {
        const QChar c = text.at(b);
        // A byte the decoder does not know must not let U+FFFD into the set.
        if (c == QChar::ReplacementCharacter || c.isSurrogate())
            continue;
        m_bits[c.unicode() >> 6] |= std::uint64_t(1) << (c.unicode() & 63);
        m_bytes[c.unicode()] = std::uint8_t(b);
        m_zeichen[b] = c.unicode();
        m_bereit = true;
    }
    while (m_durchgehendBis < 0xFFFF && enthaelt(m_durchgehendBis))
        ++m_durchgehendBis;
}
