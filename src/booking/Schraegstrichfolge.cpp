#include "booking/Schraegstrichfolge.h"

#include "text/Datum.h"
#include "text/Text.h"

namespace {

constexpr char16_t nul = 0;

bool nurTagZuerst(QStringView text)
{
    const qint64 erster = Text::fuehrendeGanzzahl(Text::feld(text, u"/", 1));
    const qint64 zweiter = Text::fuehrendeGanzzahl(Text::feld(text, u"/", 2));
    // Above 31 the first part is no day either (a year, "2023/01/15").
    return erster >= 13 && erster <= 31 && zweiter >= 1 && zweiter <= 12;
}

} // namespace

void Schraegstrichsuche::pruefe(QStringView feld)
{
    if (m_folge == Schraegstrichfolge::TagZuerst || !feld.contains(u'/'))
        return;
    QString ohneNul;
    if (feld.contains(QChar(nul))) {
        ohneNul = Text::ersetzeAlleBytes(feld, QStringView(&nul, 1), {});
        feld = ohneNul;
    }
    // As in the date step: the time of day goes first, then the "-" rule
    // comes before the "/" rule.
    feld = Datum::ohneUhrzeit(feld);
    if (feld.contains(u'-'))
        return;
    m_folge = nurTagZuerst(feld) ? Schraegstrichfolge::TagZuerst : Schraegstrichfolge::MonatZuerst;
}

QStringView feldAn(QStringView zeile, const Feldschnitt &schnitt, qint64 spalte, QString &puffer)
{
    return schnitt.feld(zeile, spalte, puffer);
}

QString schraegstrichfolgeText(Schraegstrichfolge folge)
{
    switch (folge) {
    case Schraegstrichfolge::Keine:
        break;
    case Schraegstrichfolge::MonatZuerst:
        return QStringLiteral("Daten mit „/“ werden als Monat/Tag/Jahr gelesen.");
    case Schraegstrichfolge::TagZuerst:
        return QStringLiteral("Daten mit „/“ werden als Tag/Monat/Jahr gelesen.");
    }
    return {};
}
