/*
 * Wraps another booking sink so that each booking handed on is first recorded in the journal and
 * then marked with its outcome. The index into the matching's parallel lists (states, lines,
 * fingerprints, references) is advanced only in auslassen, and stand, zeile and uebergeben read
 * the entry just before it, so auslassen has to be called for a booking before that booking is
 * handed over. buchungslaufMitJournal runs the booking run through such a sink and then records
 * the run's end in the journal.
 */
#include "journal/Journalsenke.h"

#include "journal/Fingerabdruck.h"

Journalsenke::Journalsenke(Buchungssenke &ziel, const Abgleich &abgleich, Journal *journal, qint64 lauf,
    QString konto, bool alleUebergeben)
    : m_ziel(ziel)
    , m_abgleich(abgleich)
    , m_journal(journal)
    , m_lauf(lauf)
    , m_konto(std::move(konto))
    , m_alleUebergeben(alleUebergeben)
{
}

Journalstand Journalsenke::stand() const
{
    // m_naechste starts at 0, so before the first auslassen the unsigned subtraction wraps to the
    // largest size_t and fails the bound check; that case, and any booking past the matching's
    // end, reads as new.
    const std::size_t i = m_naechste - 1;
    return i < m_abgleich.staende.size() ? m_abgleich.staende[i] : Journalstand::Neu;
}

qint64 Journalsenke::zeile() const
{
    // Same wrap and bound as stand(): without a matched entry the line is 0.
    const std::size_t i = m_naechste - 1;
    return i < m_abgleich.zeilen.size() ? m_abgleich.zeilen[i] : 0;
}

bool Journalsenke::auslassen(const Buchung &)
{
    ++m_naechste;
    // With alleUebergeben nothing is left out; otherwise every booking whose journal state is
    // anything but new is skipped.
    return !m_alleUebergeben && stand() != Journalstand::Neu;
}

qint64 Journalsenke::vorabAusgelassen() const { return m_alleUebergeben ? 0 : m_abgleich.bekannt(); }

Uebergabe Journalsenke::uebergeben(const Buchung &buchung, QString &fehler)
{
    // Without a journal the booking goes straight to the target, and no record is written or
    // marked.
    if (!m_journal)
        return m_ziel.uebergeben(buchung, fehler);

    const std::size_t i = m_naechste - 1;
    // A booking beyond the matching gets its fingerprint computed here and an empty reference;
    // referenzen is indexed under the same check, so it must be at least as long as
    // fingerabdruecke.
    const bool abgeglichen = i < m_abgleich.fingerabdruecke.size();
    const Ergebnis<qint64> eintrag = m_journal->vormerken(m_lauf, zeile(), m_konto,
        abgeglichen ? m_abgleich.fingerabdruecke[i] : fingerabdruck(m_konto, buchung),
        abgeglichen ? m_abgleich.referenzen[i] : QString(), buchung);
    // If the record cannot be written, the booking is not handed to the target at all.
    if (!eintrag.ok()) {
        fehler = eintrag.meldung();
        return Uebergabe::Angehalten;
    }
    const Uebergabe uebergabe = m_ziel.uebergeben(buchung, fehler);
    // A script that was killed may have booked: its record stays
    // "wird übergeben", so the next send asks about it.
    if (uebergabe == Uebergabe::Ungewiss)
        return uebergabe;
    if (uebergabe == Uebergabe::Gescheitert) {
        // The script said no: nothing was handed over, so the record must
        // not count as a possible duplicate.
        if (const Ergebnis<void> markiert
            = m_journal->markieren(eintrag.wert(), Eintragszustand::Fehlgeschlagen);
            !markiert.ok())
            fehler += u"\n\n" + markiert.meldung();
        return uebergabe;
    }
    // Here the target has already booked, so a failed mark is reported as uncertain rather than as
    // failed.
    if (const Ergebnis<void> markiert = m_journal->markieren(eintrag.wert(), Eintragszustand::Uebergeben);
        !markiert.ok()) {
        fehler = QStringLiteral("Die Buchung wurde übergeben, aber nicht im Importprotokoll vermerkt.\n\n")
            + markiert.meldung();
        return Uebergabe::Ungewiss;
    }
    return Uebergabe::Erfolgt;
}

Laufergebnis buchungslaufMitJournal(const Auswertung &auswertung, Buchungssenke &ziel,
    const Abgleich &abgleich, Journal &journal, qint64 lauf, bool alleUebergeben,
    const Laufbeobachter &beobachter)
{
    Journalsenke senke(ziel, abgleich, &journal, lauf, auswertung.konto(), alleUebergeben);
    Laufergebnis ergebnis = buchungslauf(auswertung, senke, beobachter);
    // Only a run that passed is closed as finished; any other outcome is recorded as broken off.
    const Laufzustand zustand = ergebnis.bestanden() ? Laufzustand::Abgeschlossen : Laufzustand::Abgebrochen;
    const Ergebnis<void> beendet
        = journal.laufBeenden(lauf, zustand, ergebnis.uebergeben, ergebnis.imJournal);
    // A failing run keeps its own message; this one replaces the message only when the bookings
    // themselves went through.
    if (!beendet.ok() && ergebnis.bestanden()) {
        ergebnis.meldung
            = QStringLiteral("Die Buchungen wurden übergeben und im Importprotokoll vermerkt, nur der "
                             "Lauf selbst ließ sich dort nicht abschließen: er erscheint als "
                             "„unterbrochen“.\n\n")
            + beendet.meldung();
    }
    return ergebnis;
}
