#pragma once

#include "journal/Journalschutz.h"

#include <cstdio>

// The journal in csv-import-batch: bookings already handed over are left
// out unless duplicates are allowed; a journal that cannot be used stops
// the run unless duplicates are allowed, then the run goes on without it.
class Stapeljournal
{
public:
    Stapeljournal(bool duplikateErlauben, bool probelauf, FILE *fehler);

    // Takes the account's lock, opens the journal and matches the
    // statement; for a real run also begins the run in it. False when the
    // run must not go on; what stopped it has been written.
    bool vorbereiten(const Laufeingabe &eingabe, const QString &kontoauszug);

    // The run through `ziel`. A dry run hands every booking to `ziel`;
    // `vermerk` then tells for the booking at hand what the journal knows
    // ("bereits übergeben am …"), empty for a new one.
    Laufergebnis laufen(
        const Laufeingabe &eingabe, Buchungssenke &ziel, const Laufbeobachter &beobachter = {});
    QString vermerk() const;

    // What the journal left out, for standard error; empty when nothing.
    QString zusammenfassung(const Laufergebnis &ergebnis) const;

private:
    bool m_erlauben;
    bool m_probelauf;
    FILE *m_fehler;
    Journalschutz m_schutz;
    const class Journalsenke *m_senke = nullptr;
};

// --journal: the runs, newest first, one tab-separated line each.
int journalAusgeben(FILE *ausgabe, FILE *fehler);
