#include "journal/Fingerabdruck.h"

namespace {

// FNV-1a, 64 bits: stable across runs, platforms and Qt versions, as a value
// kept on disk must be, and fast enough for a statement of 100,000 lines.
struct Fnv1a
{
    quint64 wert = 14695981039346656037ull;

    void dazu(const void *daten, qsizetype laenge)
    {
        const auto *bytes = static_cast<const unsigned char *>(daten);
        for (qsizetype i = 0; i < laenge; ++i) {
            wert ^= bytes[i];
            wert *= 1099511628211ull;
        }
    }
    // Each text with its length in front, so that no two lists of texts run
    // together into the same bytes.
    void dazu(QStringView text)
    {
        const qint64 laenge = text.size();
        dazu(&laenge, sizeof laenge);
        dazu(text.utf16(), text.size() * qsizetype(sizeof(char16_t)));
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
