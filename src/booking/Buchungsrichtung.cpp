#include "booking/Buchungsrichtung.h"

#include "booking/Betrag.h"
#include "booking/Textpuffer.h"
#include "text/Text.h"

#include <utility>

Buchungsrichtung::Buchungsrichtung(Regeln regeln)
    : m_regeln(std::move(regeln))
{
}

bool Buchungsrichtung::normalisieren(QStringView feld)
{
    // A text that is no amount gives none, as an empty field does: cleaned,
    // the digits of a street or a purpose would run together into one.
    Betrag_reinigen(istBetrag(feld) ? feld : QStringView(), m_gereinigt);
    hundertstel(m_gereinigt, m_betrag);
    return m_betrag.startsWith(u'-');
}

// The money leaves the selected account. The amount goes without its sign.
void Buchungsrichtung::alsSoll(Buchung &buchung) const
{
    const QStringView betrag = m_betrag;
    setzeText(buchung.betrag, betrag.startsWith(u'-') ? betrag.sliced(1) : betrag);
    setzeText(buchung.von_konto, m_regeln.konto);
    setzeText(buchung.an_konto, gegenkonto());
}

void Buchungsrichtung::betragsschritt(QStringView feld, QStringView spalte2, Buchung &buchung)
{
    const bool minus = normalisieren(feld);
    if (minus || Text::gleich(m_kennzeichen, u"S")) {
        alsSoll(buchung);
        return;
    }
    if (m_regeln.chk_neg)
        return;
    setzeText(buchung.betrag, m_betrag);
    if (m_regeln.finoxabuchungsliste && Text::gleich(spalte2, gegenkonto())) {
        setzeText(buchung.von_konto, m_regeln.konto);
        setzeText(buchung.an_konto, gegenkonto());
    } else {
        setzeText(buchung.von_konto, gegenkonto());
        setzeText(buchung.an_konto, m_regeln.konto);
    }
}

void Buchungsrichtung::sollschritt(QStringView feld, Buchung &buchung)
{
    if (!m_regeln.sollEingetragen || Text::fuehrendeZahl(buchung.betrag) != 0.0)
        return;
    normalisieren(feld);
    alsSoll(buchung);
}

void Buchungsrichtung::vorzeichenschritt(Buchung &buchung) const
{
    if (m_regeln.chk_vz)
        buchung.von_konto.swap(buchung.an_konto);
}
