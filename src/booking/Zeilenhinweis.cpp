/*
 * Flags odd lines of a statement and counts the flags. Feldanzahlen finds the most frequent field
 * count, which Zeilenpruefung then takes as the norm. Each line's check yields flags and a German
 * note, and Hinweiszaehler tallies lines and flags for a summary. A line counts as having an
 * amount when either amount field holds any digit.
 */
#include "booking/Zeilenhinweis.h"

#include "statement/Feldschnitt.h"

#include <algorithm>

namespace {

bool hatZiffer(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString anzahlText(qint64 anzahl, QStringView was) { return QString::number(anzahl) + u' ' + was; }

} // namespace

void Hinweiszaehler::zaehle(Hinweisarten arten)
{
    if (arten.leer())
        return;
    ++zeilen;
    // A line with several flags adds one to zeilen but one to each flag's count, so the parts can
    // sum above the line count.
    for (std::size_t i = 0; i < anzahlHinweisarten; ++i) {
        if (arten.hat(Hinweisart(i)))
            ++anzahl[i];
    }
}

QString Hinweiszaehler::text() const
{
    if (zeilen == 0)
        return {};
    QStringList teile;
    if (const qint64 n = (*this)[Hinweisart::KeinDatum])
        teile << anzahlText(n, u"ohne Datum");
    if (const qint64 n = (*this)[Hinweisart::KeinBetrag])
        teile << anzahlText(n, u"ohne Betrag");
    if (const qint64 n = (*this)[Hinweisart::Feldanzahl])
        teile << anzahlText(n, u"mit anderer Feldanzahl");
    if (const qint64 n = (*this)[Hinweisart::TextZuLang])
        teile << anzahlText(n, u"mit zu langem Text");
    return anzahlText(zeilen, zeilen == 1 ? u"Zeile mit Hinweis: " : u"Zeilen mit Hinweis: ")
        + teile.join(QStringLiteral(", "));
}

// Field counts above the statement's column count are capped, so longer lines compare equal to it.
qint64 feldanzahl(QStringView zeile, const Feldschnitt &schnitt, qint64 anz_spalten)
{
    return std::min<qint64>(anz_spalten, schnitt.anzahl(zeile));
}

void Feldanzahlen::uebertrage()
{
    // Adds the pending m_folge to the frequency of m_wert and clears it; haeufigste calls this
    // first so the last pending count is included.
    if (m_folge > 0)
        m_haeufigkeit[m_wert] += m_folge;
    m_folge = 0;
}

qint64 Feldanzahlen::haeufigste()
{
    uebertrage();
    qint64 beste = 0;
    qint64 besteHaeufigkeit = 0;
    for (auto it = m_haeufigkeit.cbegin(); it != m_haeufigkeit.cend(); ++it) {
        // Ties go to the larger field count: with 4 and 6 each seen 10 times, 6 wins; with no
        // lines the result is 0.
        if (it.value() > besteHaeufigkeit || (it.value() == besteHaeufigkeit && it.key() > beste)) {
            beste = it.key();
            besteHaeufigkeit = it.value();
        }
    }
    return beste;
}

qint64 haeufigsteFeldanzahl(const Kontoauszug &auszug, qint64 anzahl)
{
    const Feldschnitt schnitt(auszug.trennzeichen);
    Feldanzahlen feldanzahlen;
    for (qint64 i = 0; i < anzahl; ++i)
        feldanzahlen.zaehle(feldanzahl(auszug.zeilen.at(i), schnitt, auszug.anz_spalten));
    return feldanzahlen.haeufigste();
}

Zeilenpruefung::Zeilenpruefung(qint64 haeufigsteFeldanzahl)
    : m_haeufigste(haeufigsteFeldanzahl)
{
}

Zeilenhinweis Zeilenpruefung::pruefe(
    bool datumGelesen, QStringView datum, QStringView betrag, QStringView soll, qint64 feldanzahl)
{
    Zeilenhinweis hinweis;
    if (!datumGelesen)
        hinweis.arten.setze(Hinweisart::KeinDatum);
    if (!hatZiffer(betrag) && !hatZiffer(soll))
        hinweis.arten.setze(Hinweisart::KeinBetrag);
    if (feldanzahl != m_haeufigste)
        hinweis.arten.setze(Hinweisart::Feldanzahl);

    // The state is read before the update, so the note tells whether an earlier line had a date,
    // not this one.
    const bool frueherGelesen = m_datumGelesen;
    m_datumGelesen = m_datumGelesen || datumGelesen;
    if (hinweis.arten.leer())
        return hinweis;

    QStringList teile;
    if (hinweis.arten.hat(Hinweisart::KeinDatum)) {
        // Without a date column in the line the date text is the previous
        // line's, empty before any line had one.
        if (datum.isEmpty())
            teile << QStringLiteral("kein Datum – wird ohne Datum übergeben");
        else if (frueherGelesen)
            teile << QStringLiteral("kein Datum – erhält das Datum der Vorzeile");
        else
            teile << QStringLiteral("kein Datum – erhält das heutige Datum");
    }
    if (hinweis.arten.hat(Hinweisart::KeinBetrag))
        teile << QStringLiteral("kein Betrag");
    // With 7 fields where 9 are usual, the part reads "7 statt 9 Felder".
    if (hinweis.arten.hat(Hinweisart::Feldanzahl))
        teile << QString::number(feldanzahl) + u" statt " + QString::number(m_haeufigste) + u" Felder";
    hinweis.text = teile.join(QStringLiteral("; "));
    return hinweis;
}
