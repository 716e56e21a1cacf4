#include "booking/Datumsschritt.h"

#include "text/Text.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

constexpr char16_t nul = 0;

// A two-digit year part of "M/D/YY" belongs to this century.
qint64 jahrNachSchraegstrich(QStringView jahrText)
{
    if (jahrText.size() != 2)
        return Text::fuehrendeGanzzahl(jahrText);
    const std::array<char16_t, 4> vierstellig = { u'2', u'0', jahrText[0].unicode(), jahrText[1].unicode() };
    return Text::fuehrendeGanzzahl(QStringView(vierstellig.data(), vierstellig.size()));
}

// Eight digits as "DD.MM.YYYY".
bool istPunktdatum(QStringView feld)
{
    if (feld.size() != 10 || feld[2] != u'.' || feld[5] != u'.')
        return false;
    for (qsizetype k : { 0, 1, 3, 4, 6, 7, 8, 9 }) {
        if (feld[k] < u'0' || feld[k] > u'9')
            return false;
    }
    return true;
}

// The parts of a date cut at `trenner`: exactly three, each of one to four
// ASCII digits.
bool dreiZahlteile(QStringView text, QChar trenner, std::array<QStringView, 3> &teile)
{
    for (qsizetype k = 0; k < 3; ++k) {
        const qsizetype ende = k < 2 ? text.indexOf(trenner) : text.size();
        if (ende < 1 || ende > 4)
            return false;
        teile[std::size_t(k)] = text.first(ende);
        for (const QChar c : teile[std::size_t(k)]) {
            if (c < u'0' || c > u'9')
                return false;
        }
        text = text.sliced(std::min(ende + 1, text.size()));
    }
    return true;
}

// Day and month of one or two digits that exist in that year; a year of
// `jahrStellen` digits (2: this century).
bool istKalendertag(
    QStringView jahr, QStringView monat, QStringView tag, std::initializer_list<qsizetype> jahrStellen)
{
    if (std::find(jahrStellen.begin(), jahrStellen.end(), jahr.size()) == jahrStellen.end()
        || monat.size() > 2 || tag.size() > 2)
        return false;
    const qint64 j = Text::fuehrendeGanzzahl(jahr) + (jahr.size() == 2 ? 2000 : 0);
    return QDate::isValid(int(j), int(Text::fuehrendeGanzzahl(monat)), int(Text::fuehrendeGanzzahl(tag)));
}

} // namespace

Datumsbereich datumsbereich(const Importformular &formular, const Datum &jetzt)
{
    Datumsbereich bereich { Datum(1970, 1, 1, jetzt.msekundenDesTages()), jetzt };
    bereich.von.liesText(formular.text(Textfeld::ed_datumvon));
    bereich.bis.liesText(formular.text(Textfeld::ed_datumbis));
    return bereich;
}

bool istDatumsform(QStringView form)
{
    bool jahr = false;
    bool monat = false;
    bool tag = false;
    for (qsizetype i = 0; i < form.size();) {
        const QStringView rest = form.sliced(i);
        if (rest.startsWith(u"JJJJ") || rest.startsWith(u"JJ")) {
            if (jahr)
                return false;
            jahr = true;
            i += rest.startsWith(u"JJJJ") ? 4 : 2;
        } else if (rest.startsWith(u"MM") || rest.startsWith(u"TT")) {
            bool &teil = rest.startsWith(u"MM") ? monat : tag;
            if (teil)
                return false;
            teil = true;
            i += 2;
        } else if (QStringView(u".-/ ").contains(rest.front())) {
            ++i;
        } else {
            return false;
        }
    }
    return jahr && monat && tag;
}

bool liesDatumsform(QStringView feld, QStringView form, Datum &datum)
{
    const QStringView text = Datum::ohneUhrzeit(feld.trimmed());
    qint64 jahr = -1;
    qint64 monat = -1;
    qint64 tag = -1;
    qsizetype t = 0;
    for (qsizetype i = 0; i < form.size();) {
        const QStringView rest = form.sliced(i);
        const bool vierstellig = rest.startsWith(u"JJJJ");
        if (rest.startsWith(u"JJ") || rest.startsWith(u"MM") || rest.startsWith(u"TT")) {
            const qsizetype laenge = vierstellig ? 4 : 2;
            // A one-digit month or day where a mark follows in the form.
            const bool markeFolgt = i + laenge < form.size() && !QChar(form[i + laenge]).isLetter();
            qsizetype ziffern = 0;
            while (t + ziffern < text.size() && ziffern < laenge && text[t + ziffern].isDigit())
                ++ziffern;
            if (ziffern != laenge && !(ziffern >= 1 && markeFolgt && !rest.startsWith(u"J")))
                return false;
            const qint64 wert = text.sliced(t, ziffern).toLongLong();
            if (rest.startsWith(u"J"))
                jahr = vierstellig ? wert : 2000 + wert;
            else if (rest.startsWith(u"M"))
                monat = wert;
            else
                tag = wert;
            t += ziffern;
            i += laenge;
        } else {
            if (t >= text.size() || text[t] != form[i])
                return false;
            ++t;
            ++i;
        }
    }
    if (t != text.size() || monat < 1 || monat > 12 || tag < 1 || tag > 31)
        return false;
    Datum gelesen;
    if (!gelesen.setzeJahrMonatTag(jahr, monat, tag) || gelesen.tag() != tag)
        return false;
    datum = gelesen;
    return true;
}

bool datumsschritt(QStringView feld, Datum &arbeitsdatum, QString &datum, bool tagZuerst)
{
    const bool gelesen = liesDatumsfeld(feld, arbeitsdatum, tagZuerst);
    arbeitsdatum.schreibeText(datum);
    return gelesen;
}

bool liesDatumsfeld(QStringView feld, Datum &arbeitsdatum, bool tagZuerst)
{
    // "05.01.2023", as nearly every statement writes it, needs none of the
    // steps below: no NUL, no time, no "-" and no "/".
    if (istPunktdatum(feld))
        return arbeitsdatum.liesText(feld);

    // A two-byte text read as single bytes has a NUL between its characters.
    QString ohneNul;
    QStringView text = feld;
    if (feld.contains(QChar(nul))) {
        ohneNul = Text::ersetzeAlleBytes(feld, QStringView(&nul, 1), {});
        text = ohneNul;
    }
    // The rules below read the date alone: a two-digit year of "M/D/YY" is
    // only expanded when no time follows it.
    text = Datum::ohneUhrzeit(text);

    // Year, month and day are set together, so the result never depends on
    // the date the previous row left.
    bool gelesen = true;
    if (text.contains(u'-')) {
        gelesen = arbeitsdatum.setzeJahrMonatTag(Text::fuehrendeGanzzahl(Text::feld(text, u"-", 1)),
            Text::fuehrendeGanzzahl(Text::feld(text, u"-", 2)),
            Text::fuehrendeGanzzahl(Text::feld(text, u"-", 3)));
    } else if (!arbeitsdatum.liesText(text)) {
        gelesen = text.contains(u'/')
            && arbeitsdatum.setzeJahrMonatTag(jahrNachSchraegstrich(Text::feld(text, u"/", 3)),
                Text::fuehrendeGanzzahl(Text::feld(text, u"/", tagZuerst ? 2 : 1)),
                Text::fuehrendeGanzzahl(Text::feld(text, u"/", tagZuerst ? 1 : 2)));
    }
    return gelesen;
}

bool liesKalenderdatum(QStringView feld, Datum &arbeitsdatum, bool tagZuerst)
{
    if (istPunktdatum(feld))
        return arbeitsdatum.liesText(feld);
    QString ohneNul;
    QStringView text = feld;
    if (feld.contains(QChar(nul))) {
        ohneNul = Text::ersetzeAlleBytes(feld, QStringView(&nul, 1), {});
        text = ohneNul;
    }
    text = Datum::ohneUhrzeit(text).trimmed();
    std::array<QStringView, 3> t;
    const bool kalendertag = (dreiZahlteile(text, u'.', t) && istKalendertag(t[2], t[1], t[0], { 2, 4 }))
        || (dreiZahlteile(text, u'-', t) && istKalendertag(t[0], t[1], t[2], { 4 }))
        || (dreiZahlteile(text, u'/', t)
            && istKalendertag(t[2], t[tagZuerst ? 1 : 0], t[tagZuerst ? 0 : 1], { 2, 4 }));
    // Read by the date step, so that a value date is the day it always was.
    return kalendertag && liesDatumsfeld(text, arbeitsdatum, tagZuerst);
}

void valutaschritt(QStringView feld, Datum &arbeitsdatum, QString &valuta, bool tagZuerst)
{
    liesKalenderdatum(feld, arbeitsdatum, tagZuerst);
    arbeitsdatum.schreibeText(valuta);
}

bool bereichstest(
    const std::optional<Datum> &buchungsdatum, Datum &arbeitsdatum, const Datumsbereich &bereich)
{
    if (buchungsdatum)
        arbeitsdatum = buchungsdatum->tagesanfang();
    return bereich.enthaelt(arbeitsdatum);
}
