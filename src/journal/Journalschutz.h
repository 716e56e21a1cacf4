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

// The journal around a send: evaluates the statement once, locks the
// account, opens the journal, matches the statement, asks through the policy
// and begins the run; falls back to no journal when the policy allows it. The
// lock is held until the guard goes.
class Journalschutz
{
public:
    explicit Journalschutz(Schutzpolitik politik);

    // Fails when the send must not go on: with the column test's message
    // when the mapping does not fit; with an empty message when the policy's
    // answer stopped it, so that there is nothing more to say. The statement
    // of `eingabe` must stay as it is until the run has ended.
    Ergebnis<void> vorbereiten(const Laufeingabe &eingabe, const QString &kontoauszug);
    // The run itself, over the evaluation vorbereiten made; may be called
    // from another thread than vorbereiten's. Without a run begun (a dry run,
    // or no journal) the bare booking run. A dry run without a journal
    // evaluates `eingabe` only now, line by line.
    Laufergebnis laufen(
        const Laufeingabe &eingabe, Buchungssenke &ziel, const Laufbeobachter &beobachter = {});

    const Abgleich &abgleich() const { return m_abgleich; }
    // The evaluation kept for the send; none in a dry run without a journal.
    const Auswertung *auswertung() const { return m_auswertung ? &*m_auswertung : nullptr; }
    bool alleUebergeben() const { return m_alleUebergeben; }

private:
    Ergebnis<void> ohneJournal(const QString &grund);
    Ergebnis<void> auswerten(const Laufeingabe &eingabe);

    Schutzpolitik m_politik;
    Sendesperre m_sperre;
    Journal m_journal;
    std::optional<Auswertung> m_auswertung;
    Abgleich m_abgleich;
    std::optional<qint64> m_lauf;
    bool m_alleUebergeben = false;
};
