#include "booking/Inhaltspruefung.h"

#include "booking/Betrag.h"
#include "booking/Datumsschritt.h"
#include "booking/Schraegstrichfolge.h"
#include "booking/Zeilenhinweis.h"
#include "text/Datum.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// The lines of one column (or of the amount and debit columns together)
// that hold no date or no amount, and the one shown as an example.
struct Befund
{
    qint64 fehlend = 0;
    qint64 zeile = 0; // from 1; 0 while there is none
    QString text; // a copy: the field may live in a buffer the next line reuses
    int rang = 2; // the lower, the better the example

    void fehlt(qint64 nummer, QStringView feld, bool ersteZeile)
    {
        ++fehlend;
        // An empty field is no example; the first line is often the heading.
        const int r = feld.trimmed().isEmpty() ? 2 : ersteZeile ? 1 : 0;
        if (r < rang) {
            rang = r;
            zeile = nummer;
            text = feld.toString();
        }
    }
};

QString beispiel(QStringView feld)
{
    constexpr qsizetype hoechstens = 40;
    QString text = feld.trimmed().toString();
    text.remove(QChar(0));
    if (text.size() > hoechstens)
        text = text.first(hoechstens - 1) + u'…';
    return text;
}

QString spalte(qint64 nummer, QStringView name)
{
    return u"Spalte " + QString::number(nummer) + u" (" + name + u')';
}

QString satz(const QString &spalten, bool mehrere, qint64 von, QStringView fehlt, const Befund &befund)
{
    QString text = spalten + (mehrere ? u" enthalten in " : u" enthält in ") + QString::number(befund.fehlend)
        + u" von " + QString::number(von) + (von == 1 ? u" Zeile " : u" Zeilen ") + fehlt;
    if (befund.zeile > 0)
        text += u", z. B. Zeile " + QString::number(befund.zeile) + u": „" + beispiel(befund.text) + u'“';
    return text + u'.';
}

} // namespace

Inhaltspruefung::Inhaltspruefung(const Spaltenzuordnung &z)
    : m_z(z)
    , m_soll(z.sollEingetragen ? z.soll : 0)
{
    qint64 betragsspalte = 0;
    for (const qint64 s : { m_z.betrag, m_soll }) {
        if (s >= 1)
            betragsspalte = betragsspalte == 0 ? s : std::min(betragsspalte, s);
    }
    m_noetig = std::max(m_z.datum, betragsspalte);
}

Ergebnis<void> Inhaltspruefung::pruefen(const Kontoauszug &auszug, const Feldschnitt &schnitt, qint64 start,
    qint64 anzahl, bool tagZuerst, const Statusregel &status, QStringView datumsform) const
{
    const bool datumGeprueft = m_z.datum >= 1;
    const bool betragGeprueft = m_z.betrag >= 1 || m_soll >= 1;
    if (m_zeilen == 0)
        return {};
    if (!datumGeprueft && !betragGeprueft)
        return Fehler { QStringLiteral("Weder eine Datums- noch eine Betragsspalte ist zugeordnet: aus "
                                       "keiner Zeile wird eine Buchung.") };
    // No line reaches both columns: then the check only asks whether any
    // line would become a booking at all.
    const bool alleZeilen = m_gezaehlt == 0;
    const qint64 von = alleZeilen ? m_zeilen : m_gezaehlt;

    Datum datum;
    // A field with quotes is read into its buffer.
    QString datumspuffer;
    QString betragspuffer;
    QString sollpuffer;
    QString zeilenpuffer; // the line at hand in UTF-16, its memory reused line after line
    QString statuspuffer;
    Befund ohneDatum;
    Befund ohneBetrag;
    qint64 gesehen = 0;
    qint64 vorgemerkt = 0;
    for (qint64 i = start; i < anzahl; ++i) {
        const QStringView zeile = auszug.zeilen.lesen(i, zeilenpuffer);
        const qint64 n = feldanzahl(zeile, schnitt, auszug.anz_spalten);
        if (!alleZeilen && n < m_noetig)
            continue;
        const auto feld = [&](qint64 s, QString &puffer) {
            return s >= 1 && s <= n ? feldAn(zeile, schnitt, s, puffer) : QStringView();
        };
        if (status.spalte >= 1 && status.laesstAus(feld(status.spalte, statuspuffer))) {
            ++vorgemerkt;
            continue;
        }
        const bool ersteZeile = ++gesehen == 1;
        const QStringView datumsfeld = feld(m_z.datum, datumspuffer);
        const QStringView betragsfeld = feld(m_z.betrag, betragspuffer);
        const QStringView sollfeld = feld(m_soll, sollpuffer);
        const bool hatDatum = datumGeprueft && m_z.datum <= n
            && (datumsform.isEmpty() ? liesKalenderdatum(datumsfeld, datum, tagZuerst)
                                     : liesDatumsform(datumsfeld, datumsform, datum));
        const bool hatBetrag = istBetrag(betragsfeld) || istBetrag(sollfeld);
        if (datumGeprueft && !hatDatum)
            ohneDatum.fehlt(i + 1, datumsfeld, ersteZeile);
        if (betragGeprueft && !hatBetrag)
            ohneBetrag.fehlt(i + 1, betragsfeld.trimmed().isEmpty() ? sollfeld : betragsfeld, ersteZeile);
        if (alleZeilen) {
            if (hatDatum || hatBetrag)
                return {};
            continue;
        }
        // Once half of the lines hold a date and an amount, none of the
        // lines still to come can make most of them fail.
        if ((!datumGeprueft || 2 * (gesehen - ohneDatum.fehlend) >= von)
            && (!betragGeprueft || 2 * (gesehen - ohneBetrag.fehlend) >= von))
            return {};
    }

    QStringList saetze;
    if (datumGeprueft && 2 * ohneDatum.fehlend > von)
        saetze << satz(spalte(m_z.datum, u"Datum"), false, von, u"kein Datum", ohneDatum);
    if (betragGeprueft && 2 * ohneBetrag.fehlend > von) {
        QStringList spalten;
        if (m_z.betrag >= 1)
            spalten << spalte(m_z.betrag, u"Betrag");
        if (m_soll >= 1)
            spalten << spalte(m_soll, u"Soll");
        saetze << satz(spalten.join(u" und "), spalten.size() > 1, von, u"keinen Betrag", ohneBetrag);
    }
    if (saetze.isEmpty())
        return {};
    // Every entry still to be booked by the bank, only the table's heading
    // left: nothing to book, and no column at fault.
    const bool keineBuchungszeile = (!datumGeprueft || ohneDatum.fehlend == gesehen)
        && (!betragGeprueft || ohneBetrag.fehlend == gesehen);
    if (vorgemerkt > 0 && keineBuchungszeile)
        return Fehler { vorgemerkt == 1
                ? QStringLiteral("Nichts zu buchen: der einzige Umsatz der Datei ist vorgemerkt, von der "
                                 "Bank noch nicht gebucht.")
                : QStringLiteral("Nichts zu buchen: alle %1 Umsätze der Datei sind vorgemerkt, von der Bank "
                                 "noch nicht gebucht.")
                      .arg(vorgemerkt) };
    return Fehler { saetze.join(u' ') };
}
