// Loading a statement: any bytes in any encoding, with any separator, give
// clean lines, the right counts, and a table model that agrees with them.
//
// Input: a header line whose first character chooses the encoding ('0' to
// '5' the items of pop_Encoding, '6' none, '7' an index past the list) and
// whose rest is the text of ed_separator; then the file.
#include "Pruefung.h"

#include "statement/AuszugsModell.h"
#include "statement/Feldschnitt.h"
#include "statement/Laden.h"
#include "text/Text.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

int encodingAus(char zeichen)
{
    const int wahl = (static_cast<unsigned char>(zeichen) - '0' + 256) % 8;
    return wahl == 6 ? -1 : wahl;
}

// Hands the bytes out a few at a time, so that line ends, multi-byte
// characters and byte-order marks fall across the reads.
class Tropfquelle : public QIODevice
{
public:
    Tropfquelle(QByteArrayView bytes, qint64 schritt)
        : m_bytes(bytes)
        , m_schritt(schritt)
    {
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *ziel, qint64 hoechstens) override
    {
        const qint64 anzahl = std::min({ hoechstens, m_schritt, qint64(m_bytes.size()) });
        std::copy_n(m_bytes.data(), anzahl, ziel);
        m_bytes = m_bytes.sliced(anzahl);
        return anzahl;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArrayView m_bytes;
    qint64 m_schritt;
};

// The fields of a line by the quote rule, one character at a time, to check
// the cut against: a field that begins with a quote runs to the quote that
// closes it, "" does not close, and every field loses its quotes.
QStringList felderNachRegel(QStringView zeile, const QString &trenner)
{
    const auto trennerAn = [&](qsizetype i) {
        return !trenner.isEmpty() && zeile.sliced(i).startsWith(trenner, Qt::CaseInsensitive);
    };
    const bool quotesWirken = !trenner.isEmpty() && !trenner.contains(u'"');
    QStringList felder;
    for (qsizetype anfang = 0;;) {
        qsizetype i = anfang;
        if (quotesWirken && i < zeile.size() && zeile[i] == u'"') {
            for (qsizetype j = i + 1; j < zeile.size(); ++j) {
                if (zeile[j] != u'"')
                    continue;
                if (j + 1 < zeile.size() && zeile[j + 1] == u'"') {
                    ++j;
                    continue;
                }
                i = j + 1;
                break;
            }
        }
        while (i < zeile.size() && !trennerAn(i))
            ++i;
        felder << zeile.sliced(anfang, i - anfang).toString().remove(u'"');
        if (i >= zeile.size())
            return felder;
        anfang = i + trenner.size();
    }
}

// Blanks at the end go before the quotes do, so `"c  "` ends in blanks; in
// every one of the six encodings a double quote leaves the byte 0x22. A line
// keeps its quotes only where they keep a separator from cutting.
void pruefeZeilen(const Kontoauszug &auszug, const QString &trennzeichen, bool mitAnfuehrungszeichen)
{
    pruefe(auszug.anz_zeilen == auszug.zeilen.size() && auszug.anz_zeilen >= 1);
    pruefe(auszug.trennzeichen == trennzeichen);
    const Feldschnitt schnitt(trennzeichen);
    qint64 spalten = 0;
    for (const QString &zeile : auszug.zeilen.alsListe()) {
        pruefe(!zeile.contains(u'\r') && !zeile.contains(u'\n'));
        pruefe(zeile.contains(u'"') == schnitt.schuetzt(zeile));
        pruefe(mitAnfuehrungszeichen || (!zeile.endsWith(u' ') && !zeile.endsWith(u'\t')));
        const qsizetype anzahl = felderNachRegel(zeile, trennzeichen).size();
        pruefe(schnitt.anzahl(zeile) == anzahl);
        if (anzahl > 1)
            spalten = std::max(spalten, qint64(anzahl));
    }
    pruefe(auszug.anz_spalten == spalten);
}

// The table shows the lines as loaded: one row per line, one column per
// field, each cell what a cell shows of the field of its line.
void pruefeModell(const Kontoauszug &auszug)
{
    AuszugsModell modell;
    modell.setzeAuszug(&auszug);
    pruefe(modell.rowCount() == auszug.anz_zeilen);
    pruefe(modell.columnCount() == auszug.anz_spalten);

    const int letzteZeile = modell.rowCount() - 1;
    const int letzteSpalte = modell.columnCount() - 1;
    for (int zeile : { 0, letzteZeile / 2, letzteZeile }) {
        const QStringList felder = felderNachRegel(auszug.zeilen.at(zeile), auszug.trennzeichen);
        for (int spalte = 0; spalte <= letzteSpalte; ++spalte) {
            if (spalte == 32)
                spalte = std::max(spalte, letzteSpalte - 1);
            const QString zelle = modell.data(modell.index(zeile, spalte)).toString();
            pruefe(zelle == (spalte < felder.size() ? Text::anzeigeText(felder[spalte]) : QString()));
        }
    }
    if (letzteSpalte >= 0)
        pruefe(modell.headerData(letzteSpalte, Qt::Horizontal).toString()
            == u"Spalte " + QString::number(letzteSpalte + 1));
}

bool gleich(const Kontoauszug &a, const Kontoauszug &b)
{
    return a.zeilen == b.zeilen && a.anz_zeilen == b.anz_zeilen && a.anz_spalten == b.anz_spalten
        && a.trennzeichen == b.trennzeichen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView eingabe(data, qsizetype(size));
    const qsizetype kopfende = eingabe.indexOf('\n');
    if (eingabe.isEmpty() || kopfende < 0)
        return 0;
    const int encoding = encodingAus(eingabe.front());
    const QString trennzeichen = trennzeichenAusEingabe(QString::fromUtf8(eingabe.sliced(1, kopfende - 1)));
    const QByteArray datei = eingabe.sliced(kopfende + 1).toByteArray();

    const Ergebnis<Kontoauszug> ergebnis = ladeKontoauszug(datei, encoding, trennzeichen);
    pruefe(ergebnis.ok());
    pruefeZeilen(ergebnis.wert(), trennzeichen, datei.contains('"'));
    pruefeModell(ergebnis.wert());

    Tropfquelle quelle(datei, 1 + qint64(size % 17));
    quelle.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const Ergebnis<Kontoauszug> getropft = ladeKontoauszug(quelle, encoding, trennzeichen);
    pruefe(getropft.ok() && gleich(getropft.wert(), ergebnis.wert()));
    return 0;
}
