#pragma once

#include "booking/Buchungslauf.h"
#include "journal/Abgleich.h"
#include "journal/Journal.h"
#include "journal/Sendesperre.h"

#include <functional>
#include <optional>

enum class Schutzantwort { NurNeue, Alle, Abbrechen };

// What the window and the batch program decide in their own way.
struct Schutzpolitik
{
    // A dry run reads the journal, if there is one, and takes no lock.
    bool probelauf = false;
    // The journal cannot be used (`grund` says why): true sends without it.
    std::function<bool(const QString &grund)> ohneJournal;
    // Some bookings are known to the journal.
    std::function<Schutzantwort(const Abgleich &abgleich)> bekannte;
};

// The journal around a send: locks the account, opens the journal, matches
// the statement, asks through the policy and begins the run; falls back to
// no journal when the policy allows it. The lock is held until the guard
// goes.
class Journalschutz
{
public:
    explicit Journalschutz(Schutzpolitik politik);

    // Fails when the send must not go on; the message is empty when the
    // policy's answer stopped it, so that there is nothing more to say.
    Ergebnis<void> vorbereiten(const Laufeingabe &eingabe, const QString &kontoauszug);
    // The run itself; may be called from another thread than vorbereiten's.
    // Without a run begun (a dry run, or no journal) the bare booking run.
    Laufergebnis laufen(
        const Laufeingabe &eingabe, Buchungssenke &ziel, const Laufbeobachter &beobachter = {});

    const Abgleich &abgleich() const { return m_abgleich; }
    bool alleUebergeben() const { return m_alleUebergeben; }

private:
    Ergebnis<void> ohneJournal(const QString &grund);

    Schutzpolitik m_politik;
    Sendesperre m_sperre;
    Journal m_journal;
    Abgleich m_abgleich;
    std::optional<qint64> m_lauf;
    bool m_alleUebergeben = false;
};
