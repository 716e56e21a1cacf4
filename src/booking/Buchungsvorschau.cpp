/*
 * Builds a preview of a send from one evaluation, without handing anything over. aufnehmen appends
 * each line's nine booking texts and its note to a large text block and keeps only their offsets
 * in a Satz. It also adds bookable amounts to saturating debit and credit sums. stueck cuts a text
 * back out by those offsets, and the other methods read the kept lines, counts and sums.
 */
#include "booking/Buchungsvorschau.h"

#include "booking/Laufbilanz.h"
#include "bridge/Buchungsziel.h"

#include <QLocale>

#include <algorithm>
#include <limits>

namespace {

// Large enough that a statement needs few blocks, small enough that the
// last one wastes little.
constexpr qsizetype blockgroesse = qsizetype(1) << 20;

// A sum that stops at the largest value instead of wrapping.
void addiere(qint64 &summe, qint64 wert)
{
    // On overflow the builtin has stored a wrapped value, which is replaced by the largest qint64.
    if (__builtin_add_overflow(summe, wert, &summe))
        summe = std::numeric_limits<qint64>::max();
}

} // namespace

Buchungsvorschau::Buchungsvorschau(const Laufeingabe &eingabe, const Vorschaubeobachter &beobachter)
{
    if (eingabe.auszug) {
        // The smaller of the declared and the present line count.
        m_gesamt = std::min<qint64>(eingabe.auszug->anz_zeilen, eingabe.auszug->zeilen.size());
        m_saetze.reserve(std::size_t(m_gesamt));
    }
    const Ergebnis<Schraegstrichfolge> folge = auswerten(eingabe, [&](const Zeilenauswertung &z) {
        aufnehmen(z, eingabe.konto);
        // The equality test calls anfang once, after the line that brings the count to
        // ersteZeilen; with 0 it is never called.
        if (beobachter.anfang && anzahl() == beobachter.ersteZeilen)
            beobachter.anfang(*this);
        if (beobachter.fortschritt)
            beobachter.fortschritt(z.zeile, m_gesamt);
        // A stop request on the last line is ignored, so a preview that reached the end is never
        // marked as cancelled.
        if (beobachter.abbrechen && beobachter.abbrechen() && z.zeile < m_gesamt) {
            m_abgebrochen = true;
            return false;
        }
        return true;
    });
    m_spaltenfehler = folge.meldung();
    if (folge.ok() && !m_abgebrochen)
        m_schraegstrichfolge = folge.wert();
}

void Buchungsvorschau::aufnehmen(const Zeilenauswertung &z, QStringView konto)
{
    ++m_zaehler[z.auslassung];
    m_hinweise.zaehle(z.hinweisarten);

    Satz satz {};
    satz.zeile = z.zeile;
    satz.auslassung = z.auslassung;
    // Outside the table the run has not read the line: there is no record.
    const bool texte = mitTexten(z.auslassung);
    satz.richtung = texte ? richtungAus(z.buchung, konto) : Richtung::Keine;

    const auto &felder = buchungsfelder();
    qsizetype laenge = z.hinweis.size();
    if (texte)
        for (const Buchungsfeldangabe &feld : felder)
            laenge += (z.buchung.*feld.text).size();
    // A line's texts must fit into one block. Otherwise a new block is reserved with at least
    // 1<<20 characters, or more for a longer line, so appending never grows a block.
    if (m_bloecke.empty() || m_bloecke.back().capacity() - m_bloecke.back().size() < laenge) {
        m_bloecke.emplace_back();
        m_bloecke.back().reserve(std::max(blockgroesse, laenge));
    }
    QString &block = m_bloecke.back();
    satz.block = quint32(m_bloecke.size() - 1);
    satz.anfang = quint32(block.size());
    // ende holds running lengths from anfang: fields of 10 and 5 characters give 10 and 15, and
    // stueck(i, 1) reads 5 characters from anfang + 10. Without texts every field ends at 0, and
    // the note is still the last piece.
    for (int k = 0; k < anzahlBuchungsfelder; ++k) {
        if (texte)
            block += z.buchung.*felder[std::size_t(k)].text;
        satz.ende[std::size_t(k)] = quint32(block.size() - satz.anfang);
    }
    block += z.hinweis;
    satz.ende[anzahlBuchungsfelder] = quint32(block.size() - satz.anfang);
    m_saetze.push_back(satz);

    if (z.auslassung != Auslassung::Keine)
        return;
    // Only bookable lines with a readable amount enter the sums, by their direction.
    if (const std::optional<qint64> wert = hundertstelWert(z.buchung.betrag)) {
        if (satz.richtung == Richtung::Soll)
            addiere(m_soll, *wert);
        else if (satz.richtung == Richtung::Haben)
            addiere(m_haben, *wert);
    }
}

QStringView Buchungsvorschau::stueck(qint64 i, int k) const
{
    const Satz &satz = m_saetze[std::size_t(i)];
    const quint32 von = k == 0 ? 0 : satz.ende[std::size_t(k - 1)];
    return QStringView(m_bloecke[satz.block]).mid(satz.anfang + von, satz.ende[std::size_t(k)] - von);
}

QString Buchungsvorschau::umsatz(qint64 i) const
{
    if (!mitTexten(auslassung(i)))
        return {};
    const QStringView betrag = text(i, Buchungsfeld::betrag);
    // Only a line that would be booked shows the target's text for an amount it books nothing of.
    if (auslassung(i) == Auslassung::Keine && bleibtUngebucht(betrag))
        return ungebuchterBetragText();
    return geldbetrag(betrag, richtung(i));
}

QString Buchungsvorschau::zusammenfassung() const
{
    if (!m_spaltenfehler.isEmpty())
        return m_spaltenfehler;
    if (m_abgebrochen) {
        const QLocale deutsch(QLocale::German);
        return QStringLiteral("Vorschau abgebrochen: Sie zeigt nur die ersten %1 von %2 Zeilen. "
                              "„Aktualisieren“ baut sie ganz auf.")
            .arg(deutsch.toString(anzahl()), deutsch.toString(m_gesamt));
    }
    const qint64 buchungen = m_zaehler[Auslassung::Keine];
    QString text = laufbilanz(buchungen, m_zaehler, true);
    if (buchungen > 0)
        text += u" Soll " + geldbetrag(-m_soll) + u", Haben " + geldbetrag(m_haben) + u'.';
    if (m_hinweise.zeilen > 0)
        text += u' ' + m_hinweise.text() + u'.';
    if (const QString folge = schraegstrichfolgeText(m_schraegstrichfolge); !folge.isEmpty())
        text += u' ' + folge;
    return text;
}

qint64 Buchungsvorschau::speicherBytes() const
{
    // Counts capacities, so reserved but unused space is included.
    qint64 bytes = qint64(m_saetze.capacity() * sizeof(Satz));
    for (const QString &block : m_bloecke)
        bytes += block.capacity() * qint64(sizeof(QChar));
    return bytes;
}
