/*
 * Small text helpers for the statement table: headings, one-line cells, references, account
 * numbers and reading positions.
 */
#include "statement/Umsatztabelle.h"

#include "text/Text.h"

QStringList umsatzUeberschriften()
{
    return { QStringLiteral("Buchungstag"), QStringLiteral("Valuta"), QStringLiteral("Betrag"),
        QStringLiteral("Währung"), QStringLiteral("Gegenpartei"), QStringLiteral("IBAN Gegenpartei"),
        QStringLiteral("Verwendungszweck"), QStringLiteral("Buchungstext"), QStringLiteral("Status"),
        QStringLiteral("Referenz"), QStringLiteral("Konto"), QStringLiteral("Auszug") };
}

// Each run of whitespace becomes one blank, blanks at both ends are dropped and '"' becomes '\'';
// the output is never longer than the input, so zeile grows by text.size(), is written in place
// and then truncated, and "  a \n b " appends "a b".
void haengeZelleAn(QStringView text, QString &zeile)
{
    const qsizetype anfang = zeile.size();
    zeile.resize(anfang + text.size());
    QChar *aus = zeile.data() + anfang;
    bool leer = true; // at the start, or after a blank
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!leer)
                *aus++ = u' ';
            leer = true;
            continue;
        }
        *aus++ = c == u'"' ? QChar(u'\'') : c;
        leer = false;
    }
    if (aus > zeile.data() + anfang && aus[-1] == u' ')
        --aus;
    zeile.truncate(aus - zeile.data());
}

QString einzeilig(QStringView text)
{
    QString ergebnis;
    haengeZelleAn(text, ergebnis);
    return ergebnis;
}

QString echteReferenz(QStringView referenz)
{
    const QStringView r = referenz.trimmed();
    // NONREF and NOTPROVIDED, compared with Text::gleich, count as no reference and give an empty
    // string, as a blank reference does.
    if (r.isEmpty() || Text::gleich(r, u"NONREF") || Text::gleich(r, u"NOTPROVIDED"))
        return {};
    return r.toString();
}

QString kontoOhneLeer(QStringView konto)
{
    QString text;
    text.reserve(konto.size());
    // Removes all whitespace and uppercases the rest, so "de89 3704" gives "DE893704".
    for (const QChar c : konto)
        if (!c.isSpace())
            text += c.toUpper();
    return text;
}

QString lesestelle(qint64 zeile, qint64 spalte)
{
    // A column of 0 or less gives the line alone.
    if (spalte <= 0)
        return QStringLiteral("Zeile %1").arg(zeile);
    return QStringLiteral("Zeile %1, Spalte %2").arg(zeile).arg(spalte);
}
