#include "booking/Datumsschritt.h"

#include "text/Text.h"

#include <array>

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

} // namespace

Datumsbereich datumsbereich(const Importformular &formular, const Datum &jetzt)
{
    Datumsbereich bereich { Datum(1970, 1, 1, jetzt.msekundenDesTages()), jetzt };
    bereich.von.liesText(formular.text(Textfeld::ed_datumvon));
    bereich.bis.liesText(formular.text(Textfeld::ed_datumbis));
    return bereich;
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

void valutaschritt(QStringView feld, Datum &arbeitsdatum, QString &valuta, bool tagZuerst)
{
    datumsschritt(feld, arbeitsdatum, valuta, tagZuerst);
}

bool bereichstest(
    const std::optional<Datum> &buchungsdatum, Datum &arbeitsdatum, const Datumsbereich &bereich)
{
    if (buchungsdatum)
        arbeitsdatum = buchungsdatum->tagesanfang();
    return bereich.enthaelt(arbeitsdatum);
}
