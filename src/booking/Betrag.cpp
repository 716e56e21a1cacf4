#include "booking/Betrag.h"

#include <algorithm>

namespace {

bool istZiffer(QChar c) { return c >= u'0' && c <= u'9'; }

// "1.234.567" or "-1.080": a mark that repeats, or a single one followed by
// exactly three digits at the end, groups thousands. Read as a decimal mark
// it would shift the amount by orders of magnitude.
bool istTausendertrenner(const QString &text, QChar zeichen)
{
    const qsizetype anzahl = text.count(zeichen);
    if (anzahl > 1)
        return true;
    if (anzahl == 0)
        return false;
    const qsizetype laenge = text.size();
    return text.indexOf(zeichen) == laenge - 4 && istZiffer(text[laenge - 3]) && istZiffer(text[laenge - 2])
        && istZiffer(text[laenge - 1]);
}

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

// Position from 1, 0 when absent: the rules below compare it with lengths.
qsizetype position(const QString &text, QChar zeichen) { return text.indexOf(zeichen) + 1; }

void entferneErstes(QString &text, QChar zeichen)
{
    const qsizetype stelle = text.indexOf(zeichen);
    if (stelle >= 0)
        text.remove(stelle, 1);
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
    for (QChar c : text) {
        if (istZiffer(c) || c == u'-' || c == u'.' || c == u',')
            aus[n++] = c;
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
    // A minus at either end is the sign ("12,50-" as some banks write a
    // debit); it is moved to the front, and no other minus survives.
    const bool negativ = !gereinigt.isEmpty() && (gereinigt.front() == u'-' || gereinigt.back() == u'-');
    ziel.resize(gereinigt.size() + 1);
    QChar *aus = ziel.data();
    qsizetype n = 0;
    if (negativ)
        aus[n++] = u'-';
    for (QChar c : gereinigt) {
        if (c != u'-')
            aus[n++] = c;
    }
    ziel.resize(n);

    const bool punktGruppiert = istTausendertrenner(ziel, u'.');
    const bool kommaGruppiert = istTausendertrenner(ziel, u',');
    if (punktGruppiert)
        ziel.remove(u'.');
    if (kommaGruppiert)
        ziel.remove(u',');

    // "12." or "12,": a mark with nothing after it has no decimals at all;
    // taken as it stands it would turn 12 euros into 12 cents.
    if (!ziel.isEmpty() && (ziel.back() == u'.' || ziel.back() == u','))
        ziel.append(u"00");
    if (!ziel.contains(u'.') && !ziel.contains(u','))
        ziel.append(u"00");
    if (position(ziel, u'.') == ziel.size() - 1)
        ziel.append(u'0');
    if (position(ziel, u',') == ziel.size() - 1)
        ziel.append(u'0');
    entferneErstes(ziel, u'.');
    entferneErstes(ziel, u',');
    // Marks and a sign without any digit ("-," or "-.") would leave a bare
    // sign, and a debit an empty amount: there is no amount, as in "".
    if (!std::any_of(ziel.cbegin(), ziel.cend(), istZiffer))
        ziel.append(u"00");
}

QString hundertstel(QStringView gereinigt)
{
    QString ziel;
    hundertstel(gereinigt, ziel);
    return ziel;
}
