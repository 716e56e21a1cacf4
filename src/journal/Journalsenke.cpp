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
    const std::size_t i = m_naechste - 1;
    return i < m_abgleich.staende.size() ? m_abgleich.staende[i] : Journalstand::Neu;
}

qint64 Journalsenke::zeile() const
{
    const std::size_t i = m_naechste - 1;
    return i < m_abgleich.zeilen.size() ? m_abgleich.zeilen[i] : 0;
}

bool Journalsenke::auslassen(const Buchung &)
{
    ++m_naechste;
    return !m_alleUebergeben && stand() != Journalstand::Neu;
}

qint64 Journalsenke::vorabAusgelassen() const
{
    return m_alleUebergeben ? 0 : m_abgleich.uebergeben + m_abgleich.vielleicht;
}

Uebergabe Journalsenke::uebergeben(const Buchung &buchung, QString &fehler)
{
    if (!m_journal)
        return m_ziel.uebergeben(buchung, fehler);

    const std::optional<qint64> eintrag
        = m_journal->vormerken(m_lauf, zeile(), m_konto, fingerabdruck(m_konto, buchung), buchung);
    if (!eintrag) {
        fehler = m_journal->fehler();
        return Uebergabe::Gescheitert;
    }
    const Uebergabe uebergabe = m_ziel.uebergeben(buchung, fehler);
    // A script that was killed may have booked: its record stays
    // "wird übergeben", so the next send asks about it.
    if (uebergabe == Uebergabe::Ungewiss)
        return uebergabe;
    if (uebergabe == Uebergabe::Gescheitert) {
        // The script said no: nothing was handed over, so the record must
        // not count as a possible duplicate.
        if (!m_journal->markieren(*eintrag, Eintragszustand::Fehlgeschlagen))
            fehler += u"\n\n" + m_journal->fehler();
        return uebergabe;
    }
    if (!m_journal->markieren(*eintrag, Eintragszustand::Uebergeben)) {
        fehler = QStringLiteral("Die Buchung wurde übergeben, aber nicht im Importprotokoll vermerkt.\n\n")
            + m_journal->fehler();
        return Uebergabe::Ungewiss;
    }
    return Uebergabe::Erfolgt;
}

Laufergebnis buchungslaufMitJournal(const Laufeingabe &eingabe, Buchungssenke &ziel, const Abgleich &abgleich,
    Journal &journal, qint64 lauf, bool alleUebergeben, const Laufbeobachter &beobachter)
{
    Journalsenke senke(ziel, abgleich, &journal, lauf, eingabe.konto, alleUebergeben);
    Laufergebnis ergebnis = buchungslauf(eingabe, senke, beobachter);
    const Laufzustand zustand = ergebnis.bestanden() ? Laufzustand::Abgeschlossen : Laufzustand::Abgebrochen;
    if (!journal.laufBeenden(lauf, zustand, ergebnis.uebergeben, ergebnis.imJournal) && ergebnis.bestanden())
        ergebnis.meldung = journal.fehler();
    return ergebnis;
}
