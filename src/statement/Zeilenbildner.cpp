#include "statement/Zeilenbildner.h"

#include "statement/Zeichenblock.h"
#include "text/Text.h"

using namespace Zeichenblock;

namespace {

bool ohneGrossKlein(QChar c) { return c.toLower() == c && c.toUpper() == c && c.toCaseFolded() == c; }

} // namespace

Zeilenbildner::Zeilenbildner(const QString &trennzeichen)
    : m_macRoman(MacRoman::zeichen())
    , m_gewoehnlichBis(m_macRoman.durchgehendBis())
{
    m_auszug.trennzeichen = trennzeichen;
    // A quote is gone before the fields are counted, so as a separator it is
    // never found; counting it while copying would count what is dropped.
    m_einzeln
        = trennzeichen.size() == 1 && ohneGrossKlein(trennzeichen.front()) && trennzeichen.front() != u'"';
    m_zaehlzeichen = m_einzeln ? trennzeichen.front().unicode() : u'\0';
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
    // Trimming at the end comes before the quotes go, so it stops just past the last quote.
    qsizetype nachQuote = m_nachQuote;
    qint64 quotes = m_quotes;
    const char16_t *zeilenbeginn = lesen;
    bool offen = m_offen;
    while (true) {
        // Copy ordinary characters a block at a time, dropping the quotes of a block
        // that holds nothing else unusual; stop at the first character that needs more.
        while (ende - lesen >= breite) {
            const Utf16 b = lade(lesen);
            speichere(schreiben, b);
            const Utf16 quoteTreffer = b == quote;
            const Utf16 harte = (b == lf) | (b == cr) | (b >= ab);
            const Treffer besondere(harte | quoteTreffer);
            const Treffer getrennt(b == trennerBlock);
            if (besondere.keiner()) {
                trenner += getrennt.anzahl();
                lesen += breite;
                schreiben += breite;
                continue;
            }
            if (Treffer(harte).keiner()) {
                trenner += getrennt.anzahl();
                quotes += Treffer(quoteTreffer).anzahl();
                for (qsizetype i = 0; i < breite; ++i) {
                    const char16_t c = lesen[i];
                    const bool istQuote = c == u'"';
                    *schreiben = c;
                    schreiben += !istQuote;
                    nachQuote = istQuote ? schreiben - anfang : nachQuote;
                }
                lesen += breite;
                continue;
            }
            const int n = besondere.erster();
            trenner += getrennt.anzahlVor(n);
            lesen += n;
            schreiben += n;
            break;
        }
        if (lesen == ende)
            break;

        char16_t c = *lesen++;
        if (c == u'\n' || c == u'\r') {
            zeileFertig(schreiben - anfang, nachQuote, trenner, quotes);
            schreiben = anfang;
            nachQuote = 0;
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
        } else if (c == u'"') {
            nachQuote = schreiben - anfang;
            ++quotes;
        } else {
            if (c >= grenze && !m_macRoman.enthaelt(c)) {
                if (QChar::isHighSurrogate(c) && lesen < ende && QChar::isLowSurrogate(*lesen))
                    ++lesen;
                c = u'?';
            }
            *schreiben++ = c;
            trenner += c == m_zaehlzeichen;
        }
    }
    m_geschrieben = schreiben - anfang;
    m_trenner = trenner;
    m_nachQuote = nachQuote;
    m_quotes = quotes;
    m_offen = offen || zeilenbeginn < ende;
    text.resize(0);
}

void Zeilenbildner::zeileFertig(qsizetype laenge, qsizetype nachQuote, qint64 trenner, qint64 quotes)
{
    if (quotes % 2 != 0)
        m_ungerade.push_back({ m_auszug.zeilen.size(), nachQuote });
    const char16_t *const zeichen = reinterpret_cast<const char16_t *>(m_zeile.constData());
    while (laenge > nachQuote && (zeichen[laenge - 1] == u' ' || zeichen[laenge - 1] == u'\t')) {
        --laenge;
        trenner -= zeichen[laenge] == m_zaehlzeichen;
    }
    QString zeile(reinterpret_cast<const QChar *>(zeichen), laenge);

    if (!m_einzeln)
        trenner = m_auszug.trennzeichen.isEmpty() ? 0 : Text::feldAnzahl(zeile, m_auszug.trennzeichen) - 1;
    if (trenner > 0)
        m_auszug.anz_spalten = qMax(m_auszug.anz_spalten, trenner + 1);
    m_auszug.zeilen.append(std::move(zeile));
}

Kontoauszug Zeilenbildner::schliesse()
{
    if (m_offen || m_auszug.zeilen.isEmpty())
        zeileFertig(m_geschrieben, m_nachQuote, m_trenner, m_quotes);
    m_auszug.anz_zeilen = m_auszug.zeilen.size();
    fuegeUmbrocheneFelderZusammen(m_auszug, m_ungerade);
    m_ungerade.clear();
    return std::exchange(m_auszug, Kontoauszug {});
}
