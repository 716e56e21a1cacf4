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
    schreibeDatum(arbeitsdatum, datum);
    return gelesen;
}

void valutaschritt(QStringView feld, Datum &arbeitsdatum, QString &valuta)
{
    arbeitsdatum.liesText(feld);
    schreibeDatum(arbeitsdatum, valuta);
}

bool bereichstest(
    const std::optional<Datum> &buchungsdatum, Datum &arbeitsdatum, const Datumsbereich &bereich)
{
    if (buchungsdatum)
        arbeitsdatum = buchungsdatum->tagesanfang();
    return bereich.enthaelt(arbeitsdatum);
}

void schreibeDatum(const Datum &datum, QString &ziel)
{
    // Built in place and stored at once: a record is written twice per line.
    std::array<char16_t, 32> text;
    qsizetype n = 0;
    const auto zweiStellen = [&](int zahl) {
        text[n++] = char16_t(u'0' + zahl / 10);
        text[n++] = char16_t(u'0' + zahl % 10);
    };
    qint64 jahr = 0;
    int monat = 0;
    int tag = 0;
    datum.jahrMonatTag(jahr, monat, tag);
    zweiStellen(tag);
    text[n++] = u'.';
    zweiStellen(monat);
    text[n++] = u'.';

    if (jahr < 0)
        text[n++] = u'-';
    quint64 rest = jahr < 0 ? 0 - static_cast<quint64>(jahr) : static_cast<quint64>(jahr);
    std::array<char16_t, 20> ziffern;
    qsizetype anzahl = 0;
    do {
        ziffern[anzahl++] = char16_t(u'0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    while (anzahl > 0)
        text[n++] = ziffern[--anzahl];
    ziel.resize(0);
    ziel.append(QStringView(text.data(), n));
}
