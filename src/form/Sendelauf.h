#pragma once

#include "booking/Buchungslauf.h"
#include "bridge/Skriptbruecke.h"

#include <atomic>

class Plattform;
class QWidget;
class Sendeschutz;

// One send with progress: the booking run works in a thread of its own
// while the window goes on handling events, and a progress window shows
// which booking is being handed over and can stop the run between two.
class Sendelauf
{
public:
    // Copies the statement, so that loading another file meanwhile cannot
    // change what is being sent. The bookings go to the scripts of `skripte`.
    Sendelauf(const Laufeingabe &eingabe, const Skriptbruecke &skripte);

    // The input with the copy of the statement, for the preparation of `schutz`.
    const Laufeingabe &eingabe() const { return m_eingabe; }

    // Returns when the run has ended, normally, by a failure or stopped. The
    // run goes through `schutz`, which has been prepared for eingabe().
    Laufergebnis ausfuehren(Plattform &plattform, QWidget *eltern, Sendeschutz &schutz);
    // Stops after the booking being handed over; callable while ausfuehren runs.
    void abbrechen() { m_abbrechen = true; }

private:
    Kontoauszug m_auszug;
    Laufeingabe m_eingabe;
    Skriptbruecke m_skripte;
    std::atomic<bool> m_abbrechen = false;
};
