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
    for (const QChar c : text) {
        // A byte the decoder does not know must not let U+FFFD into the set.
        if (c == QChar::ReplacementCharacter || c.isSurrogate())
            continue;
        m_bits[c.unicode() >> 6] |= std::uint64_t(1) << (c.unicode() & 63);
        m_bereit = true;
    }
    while (m_durchgehendBis < 0xFFFF && enthaelt(m_durchgehendBis))
        ++m_durchgehendBis;
}
