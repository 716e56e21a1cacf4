#include "booking/Betrag.h"

#include <algorithm>

namespace {

bool istZiffer(QChar c) { return c >= u'0' && c <= u'9'; }

bool istLeerraum(QChar c) { return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\u202F'; }

bool istGruppenzeichen(QChar c)
{
    return c == u'.' || c == u',' || c == u'\'' || c == u'\u2019' || c == u' ' || c == u'\u00A0'
        || c == u'\u202F';
}

bool istDezimalzeichen(QChar c) { return c == u'.' || c == u','; }

qsizetype ziffernAb(QStringView text, qsizetype i)
{
    qsizetype n = 0;
    while (i + n < text.size() && istZiffer(text[i + n]))
        ++n;
    return n;
}

// The length of the currency sign or code at the start of `text`, 0 when
// there is none.
qsizetype waehrungslaenge(QStringView text)
{
    static constexpr QStringView waehrungen[]
        = { u"EUR", u"CHF", u"USD", u"GBP", u"Fr.", u"\u20AC", u"$", u"\u00A3" };
    for (QStringView w : waehrungen) {
        if (text.startsWith(w, Qt::CaseInsensitive))
            return w.size();
    }
    return 0;
}

// Reads the number at `i`: digits, then groups of three behind one and the
// same mark ("1.234.567", "11'373"), then a decimal mark other than that
// one with its digits, which may be none ("12,"). ".5" has no digit before
// its mark. Returns false when there is no number at `i`.
bool leseZahl(QStringView text, qsizetype &i)
{
    const qsizetype vorn = ziffernAb(text, i);
    qsizetype j = i + vorn;
    QChar gruppe;
    if (vorn >= 1 && vorn <= 3) {
        while (j + 3 < text.size() && istGruppenzeichen(text[j]) && (gruppe.isNull() || text[j] == gruppe)
            && ziffernAb(text, j + 1) == 3) {
            gruppe = text[j];
            j += 4;
        }
    }
    if (j < text.size() && istDezimalzeichen(text[j]) && text[j] != gruppe) {
        const qsizetype hinten = ziffernAb(text, j + 1);
        if (vorn == 0 && hinten == 0)
            return false;
        j += 1 + hinten;
    } else if (vorn == 0) {
        return false;
    }
    i = j;
    return true;
}

} // namespace

bool istBetrag(QStringView feld)
{
    // A two-byte text read as single bytes has a NUL between its characters.
    QString ohneNul;
    // A plain loop: an amount is short, and a library search costs a call.
    if (std::find(feld.begin(), feld.end(), QChar(0)) != feld.end()) {
        ohneNul = feld.toString();
        ohneNul.remove(QChar(0));
        feld = ohneNul;
    }
    bool zahl = false;
    bool vorzeichen = false;
    bool waehrung = false;
    qsizetype i = 0;
    while (i < feld.size()) {
        const QChar c = feld[i];
        if (istLeerraum(c)) {
            ++i;
        } else if (!zahl && (istZiffer(c) || istDezimalzeichen(c))) {
            if (!leseZahl(feld, i))
                return false;
            zahl = true;
        } else if (!vorzeichen && (c == u'-' || c == u'+')) {
            vorzeichen = true;
            ++i;
        } else if (const qsizetype laenge = waehrung ? 0 : waehrungslaenge(feld.sliced(i))) {
            waehrung = true;
            i += laenge;
        } else {
            return false;
        }
    }
    return zahl;
}

void Betrag_reinigen(QStringView text, QString &ziel)
{
    // Written in place: appending character by character costs a call each.
    ziel.resize(text.size());
    QChar *aus = ziel.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (istZiffer(c) || c == u'-' || c == u'.' || c == u',')
            aus[n++] = c;
        else if ((c == u'F' || c == u'f') && text.sliced(i).startsWith(u"Fr.", Qt::CaseInsensitive))
            i += 2; // the "." of "Fr." is no decimal mark
    }
    ziel.resize(n);
}

QString Betrag_reinigen(QStringView text)
{
    QString ziel;
    Betrag_reinigen(text, ziel);
    return ziel;
}

void hundertstel(QStringView gereinigt, QString &ziel)
{
    // Built in place in one buffer: done with the library's calls, the
    // steps below cost more than the rest of a line's evaluation. Six
    // characters at most are appended.
    ziel.resize(gereinigt.size() + 7);
    char16_t *const aus = reinterpret_cast<char16_t *>(ziel.data());
    qsizetype n = 0;
    // A minus at either end is the sign ("12,50-" as some banks write a
    // debit); it is moved to the front, and no other minus survives.
    if (!gereinigt.isEmpty() && (gereinigt.front() == u'-' || gereinigt.back() == u'-'))
        aus[n++] = u'-';
    for (QChar c : gereinigt) {
        if (c != u'-')
            aus[n++] = c.unicode();
    }
    // Where `zeichen` first stands, n when nowhere.
    const auto erstes = [&](char16_t zeichen) { return qsizetype(std::find(aus, aus + n, zeichen) - aus); };
    const auto ziffer = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    const auto anhaengen = [&](QStringView text) {
        for (QChar c : text)
            aus[n++] = c.unicode();
    };

    // "1.234.567" or "-1.080": a mark that repeats, or a single one followed
    // by exactly three digits at the end, groups thousands. Read as a
    // decimal mark it would shift the amount by orders of magnitude.
    const auto gruppiert = [&](char16_t zeichen) {
        const auto anzahl = std::count(aus, aus + n, zeichen);
        if (anzahl != 1)
            return anzahl > 1;
        return erstes(zeichen) == n - 4 && ziffer(aus[n - 3]) && ziffer(aus[n - 2]) && ziffer(aus[n - 1]);
    };
    const bool punktGruppiert = gruppiert(u'.');
    const bool kommaGruppiert = gruppiert(u',');
    n = std::remove_if(aus, aus + n, [&](char16_t c) {
        return (punktGruppiert && c == u'.') || (kommaGruppiert && c == u',');
    }) - aus;

    // "12." or "12,": a mark with nothing after it has no decimals at all;
    // taken as it stands it would turn 12 euros into 12 cents.
    if (n > 0 && (aus[n - 1] == u'.' || aus[n - 1] == u','))
        anhaengen(u"00");
    if (erstes(u'.') == n && erstes(u',') == n)
        anhaengen(u"00");
    // One digit after the mark: "12,5" is 12,50.
    for (const char16_t zeichen : { u'.', u',' }) {
        const qsizetype stelle = erstes(zeichen);
        const qsizetype position = stelle < n ? stelle + 1 : 0;
        if (position == n - 1)
            aus[n++] = u'0';
    }
    for (const char16_t zeichen : { u'.', u',' }) {
        if (const qsizetype stelle = erstes(zeichen); stelle < n) {
            std::copy(aus + stelle + 1, aus + n, aus + stelle);
            --n;
        }
    }
    // Marks and a sign without any digit ("-," or "-.") would leave a bare
    // sign, and a debit an empty amount: there is no amount, as in "".
    if (std::none_of(aus, aus + n, ziffer))
        anhaengen(u"00");
    ziel.resize(n);
}

QString hundertstel(QStringView gereinigt)
{
    QString ziel;
    hundertstel(gereinigt, ziel);
    return ziel;
}
