/*
 * Turns a booking and an account into a direction, an amount text of bare digits into hundredths,
 * and hundredths into a German money text with dot-grouped euros, comma cents and a leading minus.
 * The text form parses with hundertstelWert and negates only for Soll before formatting, so a text
 * that does not parse comes back unchanged.
 */
#include "booking/Geldbetrag.h"

#include "booking/Buchungsrichtung.h"

namespace {

// Digits in groups of three: "1080" -> "1.080".
QString gruppiert(QStringView ziffern)
{
    QString text;
    text.reserve(ziffern.size() + ziffern.size() / 3);
    // A dot goes before a digit when a multiple of three digits follow it: for "1080", at i = 1
    // three digits remain, giving "1.080".
    for (qsizetype i = 0; i < ziffern.size(); ++i) {
        if (i > 0 && (ziffern.size() - i) % 3 == 0)
            text += u'.';
        text += ziffern[i];
    }
    return text;
}

} // namespace

Richtung richtungAus(const Buchung &buchung, QStringView konto)
{
    const QStringView gegen = Buchungsrichtung::gegenkonto();
    if (buchung.von_konto == konto && buchung.an_konto == gegen)
        return Richtung::Soll;
    if (buchung.von_konto == gegen && buchung.an_konto == konto)
        return Richtung::Haben;
    return Richtung::Keine;
}

std::optional<qint64> hundertstelWert(QStringView betrag)
{
    // Fifteen digits stay below 10^15, well inside qint64, so the accumulation below cannot
    // overflow.
    if (betrag.isEmpty() || betrag.size() > 15)
        return std::nullopt;
    qint64 wert = 0;
    for (QChar c : betrag) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        wert = wert * 10 + (c.unicode() - u'0');
    }
    return wert;
}

QString geldbetrag(qint64 hundertstel)
{
    const bool negativ = hundertstel < 0;
    // Through the unsigned type, so that the smallest qint64 has a magnitude too.
    const quint64 betrag = negativ ? 0 - quint64(hundertstel) : quint64(hundertstel);
    const QString euro = QString::number(betrag / 100);
    const quint64 cent = betrag % 100;
    return (negativ ? QStringLiteral("\u2212") : QString()) + gruppiert(euro) + u','
        + QChar(u'0' + int(cent / 10)) + QChar(u'0' + int(cent % 10));
}

QString geldbetrag(QStringView betrag, Richtung richtung)
{
    const std::optional<qint64> wert = hundertstelWert(betrag);
    if (!wert)
        return betrag.toString();
    return geldbetrag(richtung == Richtung::Soll ? -*wert : *wert);
}
