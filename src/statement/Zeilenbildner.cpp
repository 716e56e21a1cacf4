#include "statement/Zeilenbildner.h"

#include "statement/MacRoman.h"
#include "statement/Zeichenblock.h"

#include <cstring>

using namespace Zeichenblock;

namespace {

bool ohneGrossKlein(QChar c) { return c.toLower() == c && c.toUpper() == c && c.toCaseFolded() == c; }

// Drops the quotes of `laenge` bytes in place, moving the stretches between
// them; returns the length left.
qsizetype ohneQuotes(char *zeichen, qsizetype laenge)
{
    char *const ende = zeichen + laenge;
    char *schreiben = static_cast<char *>(std::memchr(zeichen, '"', std::size_t(laenge)));
    if (!schreiben)
        return laenge;
    for (char *lesen = schreiben + 1; lesen < ende;) {
        char *quote = static_cast<char *>(std::memchr(lesen, '"', std::size_t(ende - lesen)));
        if (!quote)
            quote = ende;
        std::memmove(schreiben, lesen, std::size_t(quote - lesen));
        schreiben += quote - lesen;
        lesen = quote + 1;
    }
    return schreiben - zeichen;
}

} // namespace

Zeilenbildner::Zeilenbildner(const QString &trennzeichen)
    : m_schnitt(trennzeichen)
{
    m_auszug.trennzeichen = trennzeichen;
    // A quote is gone before the fields are counted, so as a separator it is
    // never found; counting it while copying would count what is dropped. A
    // character outside the Mac OS Roman set is never found either.
    const MacRoman &satz = MacRoman::zeichen();
    m_einzeln = trennzeichen.size() == 1 && ohneGrossKlein(trennzeichen.front())
        && trennzeichen.front() != u'"' && satz.enthaelt(trennzeichen.front().unicode());
    m_zaehlbyte = m_einzeln ? satz.alsByte(trennzeichen.front().unicode()) : '\0';
    m_quotesWirken = !trennzeichen.isEmpty() && !trennzeichen.contains(u'"');
}

void Zeilenbildner::erwarte(qint64 gelesen, qint64 gesamt)
{
    if (gelesen <= 0 || gesamt <= gelesen)
        return;
    // At most one line per 32 bytes: a start much denser than the rest of the file
    // must not reserve a huge list. Shorter lines only let the list grow as usual.
    const double geschaetzt = double(m_auszug.zeilen.size()) * double(gesamt) / double(gelesen);
    // One byte per character: the text takes no more than the file, minus its line ends.
    m_auszug.zeilen.reserve(qsizetype(qMin(geschaetzt, double(gesamt / 32))), gesamt);
}

void Zeilenbildner::nimmZeilen(QByteArray &text)
{
    const char *lesen = text.constData();
    const char *const ende = lesen + text.size();
    if (m_lfNachCr && lesen < ende) {
        if (*lesen == '\n')
            ++lesen;
        m_lfNachCr = false;
    }

    // Room for all of the text, and for a block stored just past its end.
    const qsizetype bedarf = m_geschrieben + (ende - lesen) + byteBreite;
    if (bedarf > m_zeile.capacity())
        m_zeile.reserve(qMax(bedarf, 2 * m_zeile.capacity()));
    m_zeile.resize(bedarf);
    char *const anfang = m_zeile.data();
    char *schreiben = anfang + m_geschrieben;

    const Byteblock lf = ueberallByte('\n');
    const Byteblock cr = ueberallByte('\r');
    const Byteblock quote = ueberallByte('"');
    const Byteblock trennerBlock = ueberallByte(m_zaehlbyte);
    qint64 trenner = m_trenner;
    qint64 quotes = m_quotes;
    const char *zeilenbeginn = lesen;
    bool offen = m_offen;
    while (true) {
        // Copy ordinary bytes a block at a time; stop at the first line end.
        while (ende - lesen >= byteBreite) {
            const Byteblock b = ladeBytes(lesen);
            speichereBytes(schreiben, b);
            const Bytetreffer zeilenende((b == lf) | (b == cr));
            const Bytetreffer getrennt(b == trennerBlock);
            const Bytetreffer gequotet(b == quote);
            if (zeilenende.keiner()) {
                trenner += getrennt.anzahl();
                quotes += gequotet.anzahl();
                lesen += byteBreite;
                schreiben += byteBreite;
                continue;
            }
            const int n = zeilenende.erster();
            trenner += getrennt.anzahlVor(n);
            quotes += gequotet.anzahlVor(n);
            lesen += n;
            schreiben += n;
            break;
        }
        if (lesen == ende)
            break;

        const char c = *lesen++;
        if (c == '\n' || c == '\r') {
            zeileFertig(schreiben - anfang, trenner, quotes);
            schreiben = anfang;
            trenner = 0;
            quotes = 0;
            if (c == '\r') {
                if (lesen == ende)
                    m_lfNachCr = true;
                else if (*lesen == '\n')
                    ++lesen;
            }
            zeilenbeginn = lesen;
            offen = false;
        } else {
            *schreiben++ = c;
            trenner += c == m_zaehlbyte;
            quotes += c == '"';
        }
    }
    m_geschrieben = schreiben - anfang;
    m_trenner = trenner;
    m_quotes = quotes;
    m_offen = offen || zeilenbeginn < ende;
    text.resize(0);
}

void Zeilenbildner::zeileFertig(qsizetype laenge, qint64 trenner, qint64 quotes)
{
    char *const zeichen = m_zeile.data();
    // A quote is no blank, so the trimming stops just past the last one.
    while (laenge > 0 && (zeichen[laenge - 1] == ' ' || zeichen[laenge - 1] == '\t')) {
        --laenge;
        trenner -= zeichen[laenge] == m_zaehlbyte;
    }
    const qint64 index = m_auszug.zeilen.size();
    const QByteArrayView roh(zeichen, laenge);
    bool mitQuotes = false;
    qint64 anzahl = -1;
    if (quotes > 0 && m_quotesWirken) {
        // A line that may belong to a field a line break has cut keeps its
        // quotes until the lines are joined; so does one whose quotes keep a
        // separator from cutting.
        const bool ungerade = quotes % 2 != 0;
        const bool dazwischen = m_letzteUngerade >= 0 && index - m_letzteUngerade < umbruchHoechstensZeilen;
        if (ungerade || dazwischen) {
            m_mitQuotes.push_back({ index, ungerade });
            m_letzteUngerade = ungerade ? index : m_letzteUngerade;
            mitQuotes = true;
        }
        if (m_schnitt.schuetzt(roh)) {
            mitQuotes = true;
            anzahl = m_schnitt.anzahl(roh);
        } else if (mitQuotes && !m_einzeln) {
            m_ohneQuotes.resize(0);
            m_ohneQuotes.append(roh);
            m_ohneQuotes.resize(ohneQuotes(m_ohneQuotes.data(), m_ohneQuotes.size()));
            anzahl = m_schnitt.anzahl(QByteArrayView(m_ohneQuotes));
        }
    }
    if (quotes > 0 && !mitQuotes)
        laenge = ohneQuotes(zeichen, laenge);
    const QByteArrayView zeile(zeichen, laenge);

    if (anzahl < 0)
        anzahl = m_einzeln ? trenner + 1 : m_schnitt.anzahl(zeile);
    if (anzahl > 1)
        m_auszug.anz_spalten = qMax(m_auszug.anz_spalten, anzahl);
    m_auszug.zeilen.appendBytes(zeile);
}

Kontoauszug Zeilenbildner::schliesse()
{
    if (m_offen || m_auszug.zeilen.isEmpty())
        zeileFertig(m_geschrieben, m_trenner, m_quotes);
    m_auszug.anz_zeilen = m_auszug.zeilen.size();
    fuegeUmbrocheneFelderZusammen(m_auszug, m_mitQuotes);
    m_mitQuotes.clear();
    return std::exchange(m_auszug, Kontoauszug {});
}
