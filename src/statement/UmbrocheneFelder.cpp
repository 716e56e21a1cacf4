#include "statement/UmbrocheneFelder.h"

#include "statement/Feldschnitt.h"
#include "text/Text.h"

#include <map>

namespace {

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

// The field count of a line in the form loading keeps it.
qint64 bereinigteAnzahl(const Feldschnitt &schnitt, QString zeile)
{
    schnitt.bereinige(zeile);
    return schnitt.anzahl(zeile);
}

// Whether the last quote of `zeile` stands where a field begins, once the
// quotes are gone.
bool letzteQuoteAmFeldanfang(QStringView zeile, const QString &trenner)
{
    const qsizetype letzte = zeile.lastIndexOf(u'"');
    QString puffer;
    const QStringView davor = Feldschnitt::ohneQuotes(zeile.first(letzte), puffer);
    return davor.isEmpty()
        || (davor.size() >= trenner.size() && Text::gleich(davor.last(trenner.size()), trenner));
}

} // namespace

void fuegeUmbrocheneFelderZusammen(Kontoauszug &auszug, const std::vector<ZeileMitQuotes> &mitQuotes)
{
    if (mitQuotes.empty())
        return;
    const Feldschnitt schnitt(auszug.trennzeichen);
    QStringList &zeilen = auszug.zeilen;
    std::vector<qint64> ungerade;
    for (const ZeileMitQuotes &z : mitQuotes) {
        if (z.ungerade)
            ungerade.push_back(z.zeile);
    }

    // Quotes pair up within a line, so the line that closes an open quote is
    // the next one with an odd number of them.
    std::vector<Verbindung> verbindungen;
    std::vector<qint64> anzahlen;
    qint64 ziel = 0;
    if (ungerade.size() >= 2) {
        anzahlen.resize(zeilen.size());
        for (qsizetype i = 0; i < zeilen.size(); ++i)
            anzahlen[i] = schnitt.anzahl(zeilen.at(i));
        for (const ZeileMitQuotes &z : mitQuotes)
            anzahlen[z.zeile] = bereinigteAnzahl(schnitt, zeilen.at(z.zeile));
        ziel = haeufigsteAnzahl(anzahlen);
    }
    for (std::size_t k = 0; k + 1 < ungerade.size();) {
        const qint64 von = ungerade[k];
        const qint64 bis = ungerade[k + 1];
        if (bis - von < umbruchHoechstensZeilen
            && letzteQuoteAmFeldanfang(zeilen.at(von), auszug.trennzeichen)) {
            QString verbunden = zeilen.at(von);
            for (qint64 i = von + 1; i <= bis; ++i) {
                verbunden += u' ';
                verbunden += zeilen.at(i);
            }
            if (bereinigteAnzahl(schnitt, verbunden) == ziel) {
                verbindungen.push_back({ von, bis, std::move(verbunden) });
                k += 2;
                continue;
            }
        }
        ++k;
    }

    for (const ZeileMitQuotes &z : mitQuotes)
        schnitt.bereinige(zeilen[z.zeile]);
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
        schnitt.bereinige(v.zeile);
        nimm(std::move(v.zeile), ziel);
        i = v.bis + 1;
    }
    for (; i < zeilen.size(); ++i)
        nimm(std::move(zeilen[i]), anzahlen[i]);
    zeilen = std::move(neu);
    auszug.anz_zeilen = zeilen.size();
    auszug.anz_spalten = spalten;
}
