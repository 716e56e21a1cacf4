#include "journal/Journalschutz.h"

#include "journal/Journalsenke.h"

Journalschutz::Journalschutz(Schutzpolitik politik)
    : m_politik(std::move(politik))
{
}

Ergebnis<void> Journalschutz::ohneJournal(const QString &grund)
{
    (void)m_journal.oeffnen({}, Journal::Zugriff::Lesen);
    m_abgleich = {};
    m_lauf.reset();
    if (m_politik.ohneJournal && m_politik.ohneJournal(grund))
        return {};
    return Fehler {};
}

Ergebnis<void> Journalschutz::auswerten(const Laufeingabe &eingabe)
{
    Ergebnis<Auswertung> auswertung = Auswertung::auswerten(eingabe);
    if (!auswertung.ok())
        return Fehler { auswertung.meldung() };
    m_auswertung = std::move(auswertung).wert();
    return {};
}

Ergebnis<void> Journalschutz::vorbereiten(const Laufeingabe &eingabe, const QString &kontoauszug)
{
    // First, so that a mapping that does not fit is said before anything
    // about the journal; the matching, the progress and the run all read
    // this one evaluation.
    if (!m_politik.probelauf) {
        if (const Ergebnis<void> ausgewertet = auswerten(eingabe); !ausgewertet.ok())
            return ausgewertet;
    }
    const QString pfad = journalPfad();
    // From the matching to the run's end: a second send into the account
    // would match against a journal this one is still writing.
    if (!m_politik.probelauf) {
        if (const Ergebnis<void, Sperrfehler> gesperrt = m_sperre.nehmen(pfad, eingabe.konto);
            !gesperrt.ok()) {
            if (gesperrt.fehler().besetzt)
                return Fehler { gesperrt.meldung() };
            return ohneJournal(gesperrt.meldung());
        }
    }
    if (const Ergebnis<void> geoeffnet = m_journal.oeffnen(
            pfad, m_politik.probelauf ? Journal::Zugriff::Lesen : Journal::Zugriff::Schreiben);
        !geoeffnet.ok())
        return ohneJournal(geoeffnet.meldung());
    // Without a journal yet every booking is new.
    if (!m_journal.offen())
        return {};
    // A dry run keeps an evaluation only for the matching.
    if (!m_auswertung) {
        if (const Ergebnis<void> ausgewertet = auswerten(eingabe); !ausgewertet.ok())
            return ausgewertet;
    }
    Ergebnis<Abgleich> abgleich = abgleichen(*m_auswertung, m_journal);
    if (!abgleich.ok())
        return ohneJournal(abgleich.meldung());
    m_abgleich = std::move(abgleich).wert();
    if (m_abgleich.bekannt() > 0 && m_politik.bekannte) {
        const Schutzantwort antwort = m_politik.bekannte(m_abgleich);
        if (antwort == Schutzantwort::Abbrechen)
            return Fehler {};
        m_alleUebergeben = antwort == Schutzantwort::Alle;
    }
    if (m_politik.probelauf)
        return {};
    const Ergebnis<qint64> lauf = m_journal.laufBeginnen(laufkopf(kontoauszug, eingabe.konto));
    if (!lauf.ok())
        return ohneJournal(lauf.meldung());
    m_lauf = lauf.wert();
    return {};
}

Laufergebnis Journalschutz::laufen(
    const Laufeingabe &eingabe, Buchungssenke &ziel, const Laufbeobachter &beobachter)
{
    if (m_lauf)
        return buchungslaufMitJournal(
            *m_auswertung, ziel, m_abgleich, m_journal, *m_lauf, m_alleUebergeben, beobachter);
    if (m_auswertung)
        return buchungslauf(*m_auswertung, ziel, beobachter);
    return buchungslauf(eingabe, ziel, beobachter);
}
