#pragma once

#include "journal/Journalschutz.h"

class Plattform;
class QWidget;

// The journal around a send from the window: it asks once before the run
// when some bookings were handed over already, and when the journal cannot
// be used it offers to send without it or to stop.
class Sendeschutz
{
public:
    Sendeschutz(Plattform &plattform, QWidget *eltern);

    // Takes the account's lock, opens the journal, matches the statement
    // and asks. False when the send must not go on; what stopped it has
    // been shown.
    bool vorbereiten(const Laufeingabe &eingabe, const QString &kontoauszug);
    // The run itself; may be called from another thread than vorbereiten's.
    Laufergebnis laufen(
        const Laufeingabe &eingabe, Buchungssenke &ziel, const Laufbeobachter &beobachter = {})
    {
        return m_schutz.laufen(eingabe, ziel, beobachter);
    }

private:
    Plattform &m_plattform;
    QWidget *m_eltern;
    Journalschutz m_schutz;
};
