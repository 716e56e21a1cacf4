#include "journal/Fingerabdruck.h"

#include <QtEndian>

namespace {

// FNV-1a, 64 bits, over little-endian bytes: the same value on every
// platform and Qt version, as a value kept on disk must be. Journals written
// before the order was fixed came from little-endian machines and match.
struct Fnv1a
{
    quint64 wert = 14695981039346656037ull;

    void dazu(const unsigned char *bytes, qsizetype laenge)
    {
        for (qsizetype i = 0; i < laenge; ++i) {
            wert ^= bytes[i];
            wert *= 1099511628211ull;
        }
    }
    void dazu(quint16 zahl)
    {
        const unsigned char bytes[2]
            = { static_cast<unsigned char>(zahl), static_cast<unsigned char>(zahl >> 8) };
        dazu(bytes, 2);
    }
    // Each text with its length in front, so that no two lists of texts run
    // together into the same bytes.
    void dazu(QStringView text)
    {
        unsigned char laenge[8];
        qToLittleEndian<qint64>(text.size(), laenge);
        dazu(laenge, sizeof laenge);
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            dazu(reinterpret_cast<const unsigned char *>(text.utf16()),
                text.size() * qsizetype(sizeof(char16_t)));
        } else {
            for (const QChar c : text)
                dazu(quint16(c.unicode()));
        }
    }
};

} // namespace

qint64 fingerabdruck(const QString &konto, const Buchung &buchung)
{
    Fnv1a h;
    h.dazu(konto);
    h.dazu(buchung.datum);
    h.dazu(buchung.valuta);
    h.dazu(buchung.betrag);
    h.dazu(buchung.von_konto == konto ? u"S" : u"H");
    h.dazu(buchung.klient);
    h.dazu(buchung.kommentar);
    return qint64(h.wert);
}
