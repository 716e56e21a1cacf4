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

bool Journalsenke::uebergeben(const Buchung &buchung, QString &fehler)
{
    if (!m_journal)
        return m_ziel.uebergeben(buchung, fehler);

    const std::optional<qint64> eintrag
        = m_journal->vormerken(m_lauf, zeile(), m_konto, fingerabdruck(m_konto, buchung), buchung);
    if (!eintrag) {
        fehler = m_journal->fehler();
        return false;
    }
    if (!m_ziel.uebergeben(buchung, fehler)) {
        // The script said no: nothing was handed over, so the record must
        // not count as a possible duplicate.
        if (!m_journal->markieren(*eintrag, Eintragszustand::Fehlgeschlagen))
            fehler += u"\n\n" + m_journal->fehler();
        return false;
    }
    if (!m_journal->markieren(*eintrag, Eintragszustand::Uebergeben)) {
        fehler = QStringLiteral("Die Buchung wurde übergeben, aber nicht im Importprotokoll vermerkt.\n\n")
            + m_journal->fehler();
        return false;
    }
    return true;
}

Laufergebnis buchungslaufMitJournal(const Laufeingabe &eingabe, Buchungssenke &ziel, const Abgleich &abgleich,
    Journal &journal, qint64 lauf, bool alleUebergeben)
{
    Journalsenke senke(ziel, abgleich, &journal, lauf, eingabe.konto, alleUebergeben);
    Laufergebnis ergebnis = buchungslauf(eingabe, senke);
    const Laufzustand zustand = ergebnis.bestanden() ? Laufzustand::Abgeschlossen : Laufzustand::Abgebrochen;
    if (!journal.laufBeenden(lauf, zustand, ergebnis.uebergeben, ergebnis.imJournal) && ergebnis.bestanden())
        ergebnis.meldung = journal.fehler();
    return ergebnis;
}
