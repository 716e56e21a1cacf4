/*
 * Cuts a statement line into fields by the separator given to the constructor, honouring quoted
 * fields, for lines in UTF-16 and for lines still in Mac OS Roman bytes. The constructor sorts the
 * separator once: a single character without letter case is searched for directly, and also as a
 * byte when Mac OS Roman has it; any other separator goes through QStringView::indexOf in the
 * chosen case mode. Counting and cutting first try ohneQuotesJederTrenner, one pass that reports
 * every separator until a quote turns up, and otherwise walk the line field by field with
 * feldende. Fields that had quotes are copied without them into a caller's buffer, reserved
 * beforehand so views already handed out stay valid.
 */
#include "statement/Feldschnitt.h"

#include "statement/MacRoman.h"
#include "statement/Zeichenblock.h"
#include "statement/Zeilenliste.h"

#include <algorithm>
#include <cstring>

namespace {

// True for characters such as ';', ',' or a tab; one letter in the separator makes the whole
// search case-insensitive.
bool ohneGrossKlein(QChar c) { return c.toLower() == c && c.toUpper() == c && c.toCaseFolded() == c; }

// The first `c` in `zeile` from `von` on, or the line's length. Fields are
// short and this runs for every field of a statement: eight characters at a
// time, without a library call per field.
qsizetype finde(QStringView zeile, qsizetype von, char16_t c)
{
    using namespace Zeichenblock;
    const char16_t *const zeichen = zeile.utf16();
    const qsizetype laenge = zeile.size();
    const Utf16 gesucht = ueberall(c);
    qsizetype i = von;
    // Runs only while a whole block lies ahead, so the load never reads past the line; a shorter
    // tail goes to the plain loop below.
    for (; laenge - i >= breite; i += breite) {
        const Treffer treffer(lade(zeichen + i) == gesucht);
        if (!treffer.keiner())
            return i + treffer.erster();
    }
    for (; i < laenge; ++i) {
        if (zeichen[i] == c)
            return i;
    }
    // The length means "not found", so callers compare the result with the line's size, not with
    // -1.
    return laenge;
}

qsizetype finde(QByteArrayView zeile, qsizetype von, char c)
{
    const void *const stelle = std::memchr(zeile.data() + von, c, std::size_t(zeile.size() - von));
    return stelle ? static_cast<const char *>(stelle) - zeile.data() : zeile.size();
}

// The quote that closes a field opened just before `von`: the next one that
// is not doubled; -1 when none does in the line.
template <typename Zeile> qsizetype schlussquote(Zeile zeile, qsizetype von)
{
    while (true) {
        const qsizetype stelle = finde(zeile, von, u'"');
        if (stelle == zeile.size())
            return -1;
        if (stelle + 1 == zeile.size() || zeile[stelle + 1] != u'"')
            return stelle;
        // Skips both halves of a doubled quote. Example: in `"a""b",c` with `von` 1, the quote at
        // 2 is followed by one at 3, so the search goes on from 4 and returns 5.
        von = stelle + 2;
    }
}

// Feldschnitt's rules where the separator is the single character `trenner`
// (a QChar's unit or a Mac OS Roman byte).
template <typename Zeile, typename Zeichen>
qsizetype feldendeEinzeln(Zeile zeile, qsizetype von, Zeichen trenner)
{
    if (von < zeile.size() && zeile[von] == u'"') {
        const qsizetype schluss = schlussquote(zeile, von + 1);
        if (schluss >= 0)
            return finde(zeile, schluss + 1, trenner);
    }
    return finde(zeile, von, trenner);
}

template <typename Zeile, typename Zeichen> qsizetype anzahlEinzeln(Zeile zeile, Zeichen trenner)
{
    // Starts at one: a line without a separator, even an empty one, is one field.
    qsizetype anzahl = 1;
    for (qsizetype ende = feldendeEinzeln(zeile, 0, trenner); ende < zeile.size(); ++anzahl)
        ende = feldendeEinzeln(zeile, ende + 1, trenner);
    return anzahl;
}

// Loading asks this of every line with quotes, so it hops from quote to
// quote: outside quoted fields every separator cuts, so a quote begins a
// field exactly when the separator stands just before it.
template <typename Zeile, typename Zeichen> bool schuetztEinzeln(Zeile zeile, Zeichen trenner)
{
    for (qsizetype von = 0;;) {
        const qsizetype quote = finde(zeile, von, Zeichen('"'));
        if (quote == zeile.size())
            return false;
        const qsizetype schluss
            = quote == 0 || zeile[quote - 1] == trenner ? schlussquote(zeile, quote + 1) : -1;
        if (schluss < 0) {
            von = quote + 1;
            continue;
        }
        // Example: `x,"a,b",y` opens at 2 after a comma and closes at 6; the comma found at 4 lies
        // inside, so the quotes matter.
        if (finde(zeile.first(schluss), quote + 1, trenner) < schluss)
            return true;
        von = schluss + 1;
    }
}

qsizetype anzahlBytes(QByteArrayView zeile, char c)
{
    using namespace Zeichenblock;
    const char *p = zeile.data();
    const char *const ende = p + zeile.size();
    const Byteblock gesucht = ueberallByte(c);
    qsizetype anzahl = 0;
    for (; ende - p >= byteBreite; p += byteBreite)
        anzahl += Bytetreffer(ladeBytes(p) == gesucht).anzahl();
    for (; p < ende; ++p)
        anzahl += *p == c;
    return anzahl;
}

// Appends `text` without its quotes to `puffer`, which has room for it, so
// that views of what it held before stay valid.
QStringView anhaengenOhneQuotes(QStringView text, QString &puffer)
{
    const qsizetype anfang = puffer.size();
    for (const QChar c : text) {
        // Doubled quotes are dropped as well: `"a""b"` becomes `ab`.
        if (c != u'"')
            puffer.append(c);
    }
    return QStringView(puffer).sliced(anfang);
}

} // namespace

// Quotes can protect only when the separator is not empty and holds no quote; a separator with a
// quote in it cuts wherever it stands.
Feldschnitt::Feldschnitt(const QString &trennzeichen)
    : m_trenner(trennzeichen)
    , m_suchmodus(Qt::CaseSensitive)
    , m_quotes(!trennzeichen.isEmpty() && !trennzeichen.contains(u'"'))
{
    if (!std::all_of(trennzeichen.cbegin(), trennzeichen.cend(), ohneGrossKlein))
        m_suchmodus = Qt::CaseInsensitive;
    // A single character with case needs case-insensitive matching, which the direct search cannot
    // do.
    m_einzeln = trennzeichen.size() == 1 && m_suchmodus == Qt::CaseSensitive;
    m_zeichen = m_einzeln ? trennzeichen.front().unicode() : u'\0';
    m_byteweise = m_einzeln && MacRoman::zeichen().enthaelt(m_zeichen);
    m_byte = m_byteweise ? MacRoman::zeichen().alsByte(m_zeichen) : '\0';
}

qsizetype Feldschnitt::trennerAb(QStringView zeile, qsizetype von) const
{
    // An empty separator never cuts: the whole line is one field.
    if (m_trenner.isEmpty())
        return zeile.size();
    if (m_einzeln)
        return finde(zeile, von, m_zeichen);
    const qsizetype stelle = zeile.indexOf(m_trenner, von, m_suchmodus);
    return stelle < 0 ? zeile.size() : stelle;
}

qsizetype Feldschnitt::feldende(QStringView zeile, qsizetype von) const
{
    if (m_quotes && von < zeile.size() && zeile[von] == u'"') {
        const qsizetype schluss = schlussquote(zeile, von + 1);
        if (schluss >= 0)
            return trennerAb(zeile, schluss + 1);
    }
    return trennerAb(zeile, von);
}

qsizetype Feldschnitt::feldanfang(QStringView zeile, qsizetype n, qsizetype ab, qsizetype von) const
{
    if (n < ab)
        return -1;
    // Example: `a;b;c` with n 3 and the defaults: the first field ends at 1, so `von` becomes 2;
    // the second ends at 3, so `von` becomes 4.
    for (qsizetype i = ab; i < n; ++i) {
        const qsizetype ende = feldende(zeile, von);
        if (ende >= zeile.size())
            return -1;
        von = ende + m_trenner.size();
    }
    return von;
}

qsizetype Feldschnitt::einfacheAnzahl(QStringView zeile) const
{
    if (m_einzeln) {
        using namespace Zeichenblock;
        const char16_t *p = zeile.utf16();
        const char16_t *const ende = p + zeile.size();
        const Utf16 trenner = ueberall(m_zeichen);
        qsizetype anzahl = 1;
        for (; ende - p >= breite; p += breite)
            anzahl += Treffer(lade(p) == trenner).anzahl();
        for (; p < ende; ++p)
            anzahl += *p == m_zeichen;
        return anzahl;
    }
    qsizetype anzahl = 1;
    // Each match skips the separator's full length, so "--" in "a---b" is found once, at 1, giving
    // two fields.
    for (qsizetype von = 0; (von = zeile.indexOf(m_trenner, von, m_suchmodus)) >= 0; von += m_trenner.size())
        ++anzahl;
    return anzahl;
}

qsizetype Feldschnitt::anzahl(QStringView zeile) const
{
    if (m_trenner.isEmpty())
        return 1;
    // If a quote comes first, this count is dropped and the walk below counts again.
    if (m_einzeln && m_quotes) {
        qsizetype anzahl = 1;
        if (ohneQuotesJederTrenner(zeile, [&](qsizetype) {
                ++anzahl;
                return false;
            }))
            return anzahl;
    } else if (!m_quotes || finde(zeile, 0, u'"') == zeile.size()) {
        return einfacheAnzahl(zeile);
    }
    qsizetype anzahl = 1;
    for (qsizetype ende = feldende(zeile, 0); ende < zeile.size(); ++anzahl)
        ende = feldende(zeile, ende + m_trenner.size());
    return anzahl;
}

QStringView Feldschnitt::feld(QStringView zeile, qsizetype n, QString &puffer) const
{
    if (n < 1)
        return {};
    if (m_einzeln && m_quotes) {
        qsizetype gezaehlt = 1;
        qsizetype von = n == 1 ? 0 : -1;
        qsizetype bis = zeile.size();
        const bool ohneQuotes = ohneQuotesJederTrenner(zeile, [&](qsizetype stelle) {
            // Example: `a;b;c` with n 2: the separator at 1 brings the count to 2, so the field
            // starts at 2; the one at 3 brings it to 3, ends the field there and stops, giving
            // "b".
            if (++gezaehlt == n) {
                von = stelle + 1;
                return false;
            }
            if (gezaehlt < n)
                return false;
            bis = stelle;
            return true;
        });
        if (ohneQuotes)
            return von < 0 ? QStringView() : zeile.sliced(von, bis - von);
    }
    const qsizetype anfang = feldanfang(zeile, n);
    if (anfang < 0)
        return {};
    return ohneQuotes(zeile.sliced(anfang, feldende(zeile, anfang) - anfang), puffer);
}

void Feldschnitt::felder(
    QStringView zeile, qsizetype hoechstens, std::vector<QStringView> &ziel, QString &puffer) const
{
    ziel.clear();
    if (hoechstens < 1)
        return;
    if (m_einzeln && m_quotes) {
        qsizetype von = 0;
        const bool ohneQuotes = ohneQuotesJederTrenner(zeile, [&](qsizetype stelle) {
            ziel.push_back(zeile.sliced(von, stelle - von));
            von = stelle + 1;
            return qsizetype(ziel.size()) >= hoechstens;
        });
        if (ohneQuotes) {
            if (qsizetype(ziel.size()) < hoechstens)
                ziel.push_back(zeile.sliced(von));
            return;
        }
        // Fields of blocks scanned before the quote are dropped, and the walk below cuts the line
        // afresh.
        ziel.clear();
    }
    const bool mitQuotes = zeile.contains(u'"');
    if (mitQuotes) {
        // The unquoted fields together never exceed the line, so appending never reallocates and
        // earlier views into `puffer` stay valid.
        puffer.resize(0);
        puffer.reserve(zeile.size());
    }
    qsizetype von = 0;
    while (true) {
        const qsizetype ende = feldende(zeile, von);
        const QStringView roh = zeile.sliced(von, ende - von);
        ziel.push_back(mitQuotes && roh.contains(u'"') ? anhaengenOhneQuotes(roh, puffer) : roh);
        if (ende >= zeile.size() || qsizetype(ziel.size()) >= hoechstens)
            return;
        von = ende + m_trenner.size();
    }
}

// Where no quote stands before them, every separator cuts: they are found in
// one pass over the line, eight characters at a time, as the booking run
// needs for every line. `stelle` is called with each position in turn until
// it returns true; false when a quote came first, and the caller must cut as
// quotes demand.
template <typename Stelle> bool Feldschnitt::ohneQuotesJederTrenner(QStringView zeile, Stelle stelle) const
{
    using namespace Zeichenblock;
    const char16_t *const zeichen = zeile.utf16();
    const qsizetype laenge = zeile.size();
    const Utf16 trenner = ueberall(m_zeichen);
    const Utf16 quote = ueberall(u'"');
    // The last characters are padded to a whole block with one that is
    // neither, so that one loop, with one call of `stelle`, does all.
    char16_t rest[breite];
    // The fill differs from both the separator and the quote, so padded places never match.
    const char16_t fuellung = m_zeichen == u'a' ? u'b' : u'a';
    for (qsizetype i = 0; i < laenge; i += breite) {
        const char16_t *block = zeichen + i;
        if (laenge - i < breite) {
            std::fill(std::copy(block, zeichen + laenge, rest), rest + breite, fuellung);
            block = rest;
        }
        const Utf16 b = lade(block);
        // The block is rejected before any of its separators is reported, even one that stands
        // before the quote.
        if (!Treffer(b == quote).keiner())
            return false;
        // Clearing the lowest bit visits matches from left to right; the bit's index divided by 8
        // gives the character, so bit 16 means the third.
        for (std::uint64_t bits = einBitJeTreffer(b == trenner); bits != 0; bits &= bits - 1) {
            if (stelle(i + std::countr_zero(bits) / 8))
                return true;
        }
    }
    return true;
}

bool Feldschnitt::schuetzt(QStringView zeile) const
{
    if (!m_quotes)
        return false;
    if (m_einzeln)
        return schuetztEinzeln(zeile, m_zeichen);
    if (!zeile.contains(u'"'))
        return false;
    for (qsizetype von = 0;;) {
        if (von < zeile.size() && zeile[von] == u'"') {
            const qsizetype schluss = schlussquote(zeile, von + 1);
            if (schluss >= 0 && trennerAb(zeile, von + 1) < schluss)
                return true;
        }
        const qsizetype ende = feldende(zeile, von);
        if (ende >= zeile.size())
            return false;
        von = ende + m_trenner.size();
    }
}

qsizetype Feldschnitt::anzahl(QByteArrayView zeile) const
{
    // Without a byte form of the separator, the line is put into UTF-16, one unit per byte, and
    // counted there.
    if (!m_byteweise) {
        QString text(zeile.size(), Qt::Uninitialized);
        ausMacRoman(zeile, reinterpret_cast<char16_t *>(text.data()));
        return anzahl(QStringView(text));
    }
    if (!m_quotes || !zeile.contains('"'))
        return anzahlBytes(zeile, m_byte) + 1;
    return anzahlEinzeln(zeile, m_byte);
}

bool Feldschnitt::schuetzt(QByteArrayView zeile) const
{
    if (!m_quotes)
        return false;
    if (m_byteweise)
        return schuetztEinzeln(zeile, m_byte);
    QString text(zeile.size(), Qt::Uninitialized);
    ausMacRoman(zeile, reinterpret_cast<char16_t *>(text.data()));
    return schuetzt(QStringView(text));
}

void Feldschnitt::bereinige(QString &zeile) const
{
    // Quotes that protect no separator do not change the cut, so they go: `"a";b` is kept as
    // `a;b`.
    if (zeile.contains(u'"') && !schuetzt(zeile))
        zeile.remove(u'"');
}

QStringView Feldschnitt::ohneQuotes(QStringView text, QString &puffer)
{
    if (finde(text, 0, u'"') == text.size())
        return text;
    // Reusing `puffer` invalidates views that an earlier call left pointing into it.
    puffer.resize(0);
    puffer.reserve(text.size());
    return anhaengenOhneQuotes(text, puffer);
}
