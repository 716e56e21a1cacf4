#include "journal/Fingerabdruck.h"

#include <QCryptographicHash>

#include <cstring>

qint64 fingerabdruck(const QString &konto, const Buchung &buchung)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each text with its length in front, so that no two lists of texts
    // run together into the same bytes.
    const auto dazu = [&hash](QStringView text) {
        const qint64 laenge = text.size();
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&laenge), sizeof laenge));
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
    };
    const bool abgang = buchung.von_konto == konto;
    dazu(konto);
    dazu(buchung.datum);
    dazu(buchung.valuta);
    dazu(buchung.betrag);
    dazu(abgang ? u"S" : u"H");
    dazu(buchung.klient);
    dazu(buchung.kommentar);
    const QByteArray ergebnis = hash.result();
    qint64 wert = 0;
    std::memcpy(&wert, ergebnis.constData(), sizeof wert);
    return wert;
}
