#include "statement/UmbrocheneFelder.h"

#include "text/Text.h"

#include <map>

namespace {

constexpr qint64 hoechstensZeilen = 10;

struct Verbindung
{
    qint64 von;
    qint64 bis; // the line where the quote closes, joined as well
    QString zeile;
};

// The field count most lines have; of two as common, the larger.
qint64 haeufigsteAnzahl(const std::vector<qint64> &anzahlen)
{
    std::map<qint64, qint64> haeufigkeit;
    for (const qint64 anzahl : anzahlen)
        ++haeufigkeit[anzahl];
    qint64 beste = 0;
    qint64 besteHaeufigkeit = 0;
    for (const auto &[anzahl, wie_oft] : haeufigkeit) {
        if (wie_oft >= besteHaeufigkeit) {
            beste = anzahl;
            besteHaeufigkeit = wie_oft;
        }
    }
    return beste;
}

} // namespace

void fuegeUmbrocheneFelderZusammen(Kontoauszug &auszug, const std::vector<UngeradeZeile> &ungerade)
{
    const QString &trenner = auszug.trennzeichen;
    // Without a separator every line has one field, so the count proves nothing.
    if (ungerade.size() < 2 || trenner.isEmpty() || trenner.contains(u'"'))
        return;
    QStringList &zeilen = auszug.zeilen;
    std::vector<qint64> anzahlen(zeilen.size());
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        anzahlen[i] = Text::feldAnzahl(zeilen.at(i), trenner);
    const qint64 ziel = haeufigsteAnzahl(anzahlen);

    // Quotes pair up within a line, so the line that closes an open quote is
    // the next one with an odd number of them.
    std::vector<Verbindung> verbindungen;
    for (std::size_t k = 0; k + 1 < ungerade.size();) {
        const auto [von, stelle] = ungerade[k];
        const qint64 bis = ungerade[k + 1].zeile;
        const QStringView erste = zeilen.at(von);
        const bool feldanfang = stelle == 0
            || (stelle >= trenner.size()
                && Text::gleich(erste.sliced(stelle - trenner.size(), trenner.size()), trenner));
        if (feldanfang && bis - von < hoechstensZeilen) {
            QString verbunden = zeilen.at(von);
            for (qint64 i = von + 1; i <= bis; ++i) {
                verbunden += u' ';
                verbunden += zeilen.at(i);
            }
            if (Text::feldAnzahl(verbunden, trenner) == ziel) {
                verbindungen.push_back({ von, bis, std::move(verbunden) });
                k += 2;
                continue;
            }
        }
        ++k;
    }
    if (verbindungen.empty())
        return;

    QStringList neu;
    neu.reserve(zeilen.size());
    qint64 spalten = 0;
    const auto nimm = [&](QString zeile, qint64 anzahl) {
        neu.append(std::move(zeile));
        if (anzahl > 1)
            spalten = qMax(spalten, anzahl);
    };
    qint64 i = 0;
    for (Verbindung &v : verbindungen) {
        for (; i < v.von; ++i)
            nimm(std::move(zeilen[i]), anzahlen[i]);
        nimm(std::move(v.zeile), ziel);
        i = v.bis + 1;
    }
    for (; i < zeilen.size(); ++i)
        nimm(std::move(zeilen[i]), anzahlen[i]);
    zeilen = std::move(neu);
    auszug.anz_zeilen = zeilen.size();
    auszug.anz_spalten = spalten;
}
