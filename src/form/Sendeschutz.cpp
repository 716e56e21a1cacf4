#include "form/Sendeschutz.h"

#include "form/Plattform.h"
#include "journal/Journalsenke.h"

Sendeschutz::Sendeschutz(Plattform &plattform, QWidget *eltern)
    : m_plattform(plattform)
    , m_eltern(eltern)
{
}

bool Sendeschutz::ohneJournal(const QString &grund)
{
    m_journal.oeffnen({}, Journal::Zugriff::Lesen);
    m_abgleich = {};
    m_lauf.reset();
    const int antwort = m_plattform.frage(m_eltern,
        grund
            + QStringLiteral("\n\nOhne Importprotokoll wird nicht erkannt, welche Buchungen schon übergeben "
                             "wurden, und dieser Lauf wird nicht vermerkt."),
        { QStringLiteral("Ohne Schutz übergeben"), QStringLiteral("Abbrechen") }, 1);
    return antwort == 0;
}

bool Sendeschutz::vorbereiten(const Laufeingabe &eingabe, const QString &kontoauszug)
{
    if (!m_journal.oeffnen(journalPfad(), Journal::Zugriff::Schreiben))
        return ohneJournal(m_journal.fehler());
    m_abgleich = abgleichen(eingabe, m_journal);
    // The column test's message comes from the run itself.
    if (!m_abgleich.ok() && !m_journal.fehler().isEmpty())
        return ohneJournal(m_journal.fehler());

    if (const QString frage = m_abgleich.frage(); !frage.isEmpty()) {
        const int antwort = m_plattform.frage(m_eltern, frage,
            { QStringLiteral("Nur neue übergeben"), QStringLiteral("Alle übergeben"),
                QStringLiteral("Abbrechen") },
            0);
        if (antwort == 2)
            return false;
        m_alleUebergeben = antwort == 1;
    }
    m_lauf = m_journal.laufBeginnen(laufkopf(kontoauszug, eingabe.konto));
    if (!m_lauf)
        return ohneJournal(m_journal.fehler());
    return true;
}

Laufergebnis Sendeschutz::laufen(
    const Laufeingabe &eingabe, Buchungssenke &ziel, const Laufbeobachter &beobachter)
{
    if (!m_lauf)
        return buchungslauf(eingabe, ziel, beobachter);
    return buchungslaufMitJournal(
        eingabe, ziel, m_abgleich, m_journal, *m_lauf, m_alleUebergeben, beobachter);
}
