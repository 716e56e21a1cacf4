#include "statement/Zeilenbildner.h"

#include "statement/Zeichenblock.h"

#include <algorithm>

using namespace Zeichenblock;

namespace {

bool ohneGrossKlein(QChar c) { return c.toLower() == c && c.toUpper() == c && c.toCaseFolded() == c; }

} // namespace

Zeilenbildner::Zeilenbildner(const QString &trennzeichen)
    : m_macRoman(MacRoman::zeichen())
    , m_gewoehnlichBis(m_macRoman.durchgehendBis())
    , m_schnitt(trennzeichen)
{
    m_auszug.trennzeichen = trennzeichen;
    // A quote is gone before the fields are counted, so as a separator it is
    // never found; counting it while copying would count what is dropped.
    m_einzeln
        = trennzeichen.size() == 1 && ohneGrossKlein(trennzeichen.front()) && trennzeichen.front() != u'"';
    m_zaehlzeichen = m_einzeln ? trennzeichen.front().unicode() : u'\0';
    m_quotesWirken = !trennzeichen.isEmpty() && !trennzeichen.contains(u'"');
}

void Zeilenbildner::erwarte(qint64 gelesen, qint64 gesamt)
{
    if (gelesen <= 0 || gesamt <= gelesen)
        return;
    // At most one line per 32 bytes: a start much denser than the rest of the file
    // must not reserve a huge list. Shorter lines only let the list grow as usual.
    const double geschaetzt = double(m_auszug.zeilen.size()) * double(gesamt) / double(gelesen);
    m_auszug.zeilen.reserve(qsizetype(qMin(geschaetzt, double(gesamt / 32))));
}

void Zeilenbildner::nimmZeilen(QString &text)
{
    const char16_t *lesen = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const ende = lesen + text.size();
    if (m_lfNachCr && lesen < ende) {
        if (*lesen == u'\n')
            ++lesen;
        m_lfNachCr = false;
    }

    // Room for all of the text, and for a block stored just past its end.
    const qsizetype bedarf = m_geschrieben + (ende - lesen) + breite;
    if (bedarf > m_zeile.capacity())
        m_zeile.reserve(qMax(bedarf, 2 * m_zeile.capacity()));
    m_zeile.resize(bedarf);
    char16_t *const anfang = reinterpret_cast<char16_t *>(m_zeile.data());
    char16_t *schreiben = anfang + m_geschrieben;

    const char16_t grenze = m_gewoehnlichBis;
    const Utf16 lf = ueberall(u'\n');
    const Utf16 cr = ueberall(u'\r');
    const Utf16 quote = ueberall(u'"');
    const Utf16 ab = ueberall(grenze);
    const Utf16 trennerBlock = ueberall(m_zaehlzeichen);
    qint64 trenner = m_trenner;
    qint64 quotes = m_quotes;
    const char16_t *zeilenbeginn = lesen;
    bool offen = m_offen;
    while (true) {
        // Copy ordinary characters a block at a time; stop at the first one that needs more.
        while (ende - lesen >= breite) {
            const Utf16 b = lade(lesen);
            speichere(schreiben, b);
            const Treffer besondere((b == lf) | (b == cr) | (b >= ab));
            const Treffer getrennt(b == trennerBlock);
            const Treffer gequotet(b == quote);
            if (besondere.keiner()) {
                trenner += getrennt.anzahl();
                quotes += gequotet.anzahl();
                lesen += breite;
                schreiben += breite;
                continue;
            }
            const int n = besondere.erster();
            trenner += getrennt.anzahlVor(n);
            quotes += gequotet.anzahlVor(n);
            lesen += n;
            schreiben += n;
            break;
        }
        if (lesen == ende)
            break;

        char16_t c = *lesen++;
        if (c == u'\n' || c == u'\r') {
            zeileFertig(schreiben - anfang, trenner, quotes);
            schreiben = anfang;
            trenner = 0;
            quotes = 0;
            if (c == u'\r') {
                if (lesen == ende)
                    m_lfNachCr = true;
                else if (*lesen == u'\n')
                    ++lesen;
            }
            zeilenbeginn = lesen;
            offen = false;
        } else {
            if (c >= grenze && !m_macRoman.enthaelt(c)) {
                if (QChar::isHighSurrogate(c) && lesen < ende && QChar::isLowSurrogate(*lesen))
                    ++lesen;
                c = u'?';
            }
            *schreiben++ = c;
            trenner += c == m_zaehlzeichen;
            quotes += c == u'"';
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
    char16_t *const zeichen = reinterpret_cast<char16_t *>(m_zeile.data());
    // A quote is no blank, so the trimming stops just past the last one.
    while (laenge > 0 && (zeichen[laenge - 1] == u' ' || zeichen[laenge - 1] == u'\t')) {
        --laenge;
        trenner -= zeichen[laenge] == m_zaehlzeichen;
    }
    const qint64 index = m_auszug.zeilen.size();
    const QStringView roh(zeichen, laenge);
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
            anzahl = m_schnitt.anzahl(Feldschnitt::ohneQuotes(roh, m_ohneQuotes));
        }
    }
    if (quotes > 0 && !mitQuotes) {
        char16_t *const bis = std::remove(zeichen, zeichen + laenge, u'"');
        laenge = bis - zeichen;
    }
    QString zeile(reinterpret_cast<const QChar *>(zeichen), laenge);

    if (anzahl < 0)
        anzahl = m_einzeln ? trenner + 1 : m_schnitt.anzahl(zeile);
    if (anzahl > 1)
        m_auszug.anz_spalten = qMax(m_auszug.anz_spalten, anzahl);
    m_auszug.zeilen.append(std::move(zeile));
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
