/*
 * Implements the Text primitives over QStringView. Searching, replacing and field splitting match
 * case-insensitively unless the pattern holds no character with case; then they match exactly, for
 * speed. Field splitting returns views into the given text, so its results are valid only while
 * that text lives. Numbers are read by hand, character by character, with only a dot as decimal
 * point; the integer form truncates that number and clamps it. The display cut keeps surrogate
 * pairs whole at its edge, and the UTF-8 cut does the same for multi-byte sequences.
 */
#include "text/Text.h"

#include <cmath>
#include <limits>

namespace Text {

namespace {

    // A separator made only of characters without case can be searched for
    // case-sensitively, which is much faster on large statements.
    Qt::CaseSensitivity suchmodus(QStringView trenner)
    {
        for (QChar c : trenner) {
            // A character counts as caseless only if lowering, uppercasing and case folding all
            // leave it unchanged: digits, ';' and '|' pass, while 'a' fails.
            if (c.toLower() != c || c.toUpper() != c || c.toCaseFolded() != c)
                return Qt::CaseInsensitive;
        }
        return Qt::CaseSensitive;
    }

    QString ersetze(QStringView text, QStringView alt, QStringView neu, Qt::CaseSensitivity cs, bool alle)
    {
        // An empty pattern would match at von again and again without advancing, so the text comes
        // back unchanged instead.
        if (alt.isEmpty())
            return text.toString();
        QString ergebnis;
        ergebnis.reserve(text.size());
        qsizetype von = 0;
        while (true) {
            const qsizetype stelle = text.indexOf(alt, von, cs);
            if (stelle < 0)
                break;
            // This appends the text from the end of the previous match up to this match, then the
            // replacement. With alle false only the first match is replaced: "a-b-c" with "-" →
            // "+" gives "a+b-c", or "a+b+c" for all.
            ergebnis.append(text.mid(von, stelle - von));
            ergebnis.append(neu);
            von = stelle + alt.size();
            if (!alle)
                break;
        }
        // The rest after the last match, or the whole text when nothing matched.
        ergebnis.append(text.mid(von));
        return ergebnis;
    }

} // namespace

bool gleich(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

qsizetype position(QStringView text, QStringView suche)
{
    if (suche.isEmpty())
        return 0;
    // indexOf gives -1 when absent, so adding 1 yields 0 for not found and 1-based positions
    // otherwise: "b" in "abc" gives 2.
    return text.indexOf(suche, 0, suchmodus(suche)) + 1;
}

bool enthaelt(QStringView text, QStringView suche) { return position(text, suche) > 0; }

QString ersetzeErstes(QStringView text, QStringView alt, QStringView neu)
{
    return ersetze(text, alt, neu, suchmodus(alt), false);
}

QString ersetzeAlleBytes(QStringView text, QStringView alt, QStringView neu)
{
    // No case folding here, so only the exact characters of alt are replaced, at every occurrence.
    return ersetze(text, alt, neu, Qt::CaseSensitive, true);
}

QStringView feld(QStringView text, QStringView trenner, qsizetype n)
{
    if (n < 1)
        return {};
    // An empty separator never cuts: the whole text is field 1, and every later field is empty.
    if (trenner.isEmpty())
        return n == 1 ? text : QStringView();
    const Qt::CaseSensitivity cs = suchmodus(trenner);
    qsizetype von = 0;
    // This skips n-1 separators; if the text runs out first, field n does not exist. Example:
    // "a;b;c", ";", n = 2: von moves to 2, the next ';' is at 3, giving "b".
    for (qsizetype i = 1; i < n; ++i) {
        const qsizetype stelle = text.indexOf(trenner, von, cs);
        if (stelle < 0)
            return {};
        von = stelle + trenner.size();
    }
    const qsizetype ende = text.indexOf(trenner, von, cs);
    // The last field runs to the end, so "a;" has an empty second field and "" is one empty field.
    return ende < 0 ? text.mid(von) : text.mid(von, ende - von);
}

void felder(QStringView text, QStringView trenner, QList<QStringView> &ziel)
{
    // ziel is emptied first, so a reused list holds only this line's fields; each entry is a view
    // into text.
    ziel.clear();
    if (trenner.isEmpty()) {
        ziel.append(text);
        return;
    }
    const Qt::CaseSensitivity cs = suchmodus(trenner);
    if (trenner.size() == 1 && cs == Qt::CaseSensitive) {
        // Fields are short: a plain loop beats a library search per field.
        const QChar t = trenner.front();
        qsizetype von = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A trailing separator leaves von at the end, so the final sliced(von) adds an empty
            // last field, as the general path does.
            if (text[i] == t) {
                ziel.append(text.sliced(von, i - von));
                von = i + 1;
            }
        }
        ziel.append(text.sliced(von));
        return;
    }
    qsizetype von = 0;
    while (true) {
        const qsizetype stelle = text.indexOf(trenner, von, cs);
        if (stelle < 0)
            break;
        ziel.append(text.mid(von, stelle - von));
        von = stelle + trenner.size();
    }
    ziel.append(text.mid(von));
}

double fuehrendeZahl(QStringView text)
{
    qsizetype i = 0;
    // Only a leading '-' counts; a '+' or a leading blank gives 0, so " 5" reads as 0.
    const bool negativ = i < text.size() && text[i] == u'-';
    if (negativ)
        ++i;
    const auto istZiffer = [&](qsizetype k) { return k < text.size() && text[k] >= u'0' && text[k] <= u'9'; };
    if (!istZiffer(i))
        return 0.0;
    double wert = 0.0;
    while (istZiffer(i))
        wert = wert * 10.0 + (text[i++].unicode() - u'0');
    // A '.' with no digits after it still ends cleanly: "7." gives 7.
    if (i < text.size() && text[i] == u'.') {
        ++i;
        double stelle = 0.1;
        while (istZiffer(i)) {
            wert += (text[i++].unicode() - u'0') * stelle;
            stelle /= 10.0;
        }
    }
    return negativ ? -wert : wert;
}

qint64 fuehrendeGanzzahl(QStringView text)
{
    const double wert = std::trunc(fuehrendeZahl(text));
    // 2^63 is exactly representable; anything at or beyond it is clamped.
    constexpr double grenze = 9223372036854775808.0;
    // Values at or beyond ±2^63 cannot be cast to qint64 without undefined behaviour, so they map
    // to the limits; -2^63 itself equals min.
    if (wert >= grenze)
        return std::numeric_limits<qint64>::max();
    if (wert <= -grenze)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(wert);
}

QString ganzzahlAlsText(qint64 zahl) { return QString::number(zahl); }

QString anzeigeText(QStringView text)
{
    // A text of up to anzeigeZeichen characters comes back whole; a longer one is cut to at most
    // that many characters, plus '…'.
    if (text.size() <= anzeigeZeichen)
        return text.toString();
    // Half a surrogate pair would show as a box.
    const qsizetype laenge = text[anzeigeZeichen - 1].isHighSurrogate() ? anzeigeZeichen - 1 : anzeigeZeichen;
    QString anzeige = text.first(laenge).toString();
    anzeige += u'…';
    return anzeige;
}

qsizetype utf8Schnitt(QByteArrayView bytes)
{
    // This looks back at most three bytes. A lead byte (11xxxxxx) found i bytes from the end
    // starts a sequence of laenge bytes; if laenge > i, the sequence is incomplete and the cut
    // falls before it. Example: for a buffer ending in E2 82, i = 2 finds E2, laenge 3 > 2, so two
    // bytes wait.
    for (qsizetype i = 1; i <= 3 && i <= bytes.size(); ++i) {
        const uchar c = uchar(bytes[bytes.size() - i]);
        if ((c & 0xC0) == 0xC0) {
            const int laenge = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            return laenge > i ? bytes.size() - i : bytes.size();
        }
        // An ASCII byte ends any sequence, so the bytes are whole; continuation bytes (10xxxxxx)
        // keep the scan going.
        if ((c & 0x80) == 0)
            break;
    }
    return bytes.size();
}

} // namespace Text
