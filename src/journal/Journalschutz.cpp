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

Ergebnis<void> Journalschutz::vorbereiten(const Laufeingabe &eingabe, const QString &kontoauszug)
{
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
    // Without a journal yet every booking is new: no second evaluation.
    if (!m_journal.offen())
        return {};
    Ergebnis<Abgleich, Abgleichsfehler> abgleich = abgleichen(eingabe, m_journal);
    if (!abgleich.ok()) {
        // The column test's message comes from the run itself.
        if (abgleich.fehler().art == Abgleichsfehler::Art::Spaltentest)
            return {};
        return ohneJournal(abgleich.meldung());
    }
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
    if (!m_lauf)
        return buchungslauf(eingabe, ziel, beobachter);
    return buchungslaufMitJournal(
        eingabe, ziel, m_abgleich, m_journal, *m_lauf, m_alleUebergeben, beobachter);
}
