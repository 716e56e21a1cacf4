#pragma once

#include "booking/Buchungslauf.h"
#include "journal/Abgleich.h"
#include "journal/Journal.h"

#include <optional>

class Plattform;
class QWidget;

// The journal around a send from the window: it asks once before the run
// when some bookings were handed over already, and when the journal cannot
// be used it offers to send without it or to stop.
class Sendeschutz
{
public:
    Sendeschutz(Plattform &plattform, QWidget *eltern);

    // Opens the journal, matches the statement and asks. False when the
    // user chose to stop.
    bool vorbereiten(const Laufeingabe &eingabe, const QString &kontoauszug);
    // The run itself; may be called from another thread than vorbereiten's.
    Laufergebnis laufen(
        const Laufeingabe &eingabe, Buchungssenke &ziel, const Laufbeobachter &beobachter = {});

private:
    bool ohneJournal(const QString &grund);

    Plattform &m_plattform;
    QWidget *m_eltern;
    Journal m_journal;
    Abgleich m_abgleich;
    std::optional<qint64> m_lauf;
    bool m_alleUebergeben = false;
};
