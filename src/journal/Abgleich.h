#pragma once

#include "booking/Auswertung.h"
#include "journal/Journal.h"

#include <QHash>
#include <QString>

#include <vector>

// Where a booking of the statement stands in the journal.
enum class Journalstand : quint8 {
    Neu,
    Uebergeben, // the journal holds it as handed over
    Vielleicht, // a run was stopped between writing it down and the script's answer
    // Not known by its texts, but an older version of the program, whose
    // rules made other texts of some lines, handed over a booking of the
    // same account, date, amount and direction.
    Aehnlich,
};

// Every booking a send would hand over, matched against the journal of the
// same account. A booking with a reference of the bank's is known by it;
// one without by its fingerprint, and twins are kept: when the statement
// holds a transaction k times and the journal j times, the first j are known
// and the rest new.
struct Abgleich
{
    // One entry per booking, in the order the run hands them over.
    std::vector<qint64> zeilen; // the line in the statement, from 1
    std::vector<qint64> fingerabdruecke;
    std::vector<QString> referenzen; // echteReferenz of each, mostly empty
    std::vector<Journalstand> staende;
    std::vector<qint64> laeufe; // the run a known booking comes from, 0 for new ones

    qint64 uebergeben = 0;
    qint64 vielleicht = 0;
    qint64 aehnlich = 0;
    Laufeintrag letzterLauf; // of the handed-over ones
    Laufeintrag unterbrochenerLauf; // of the possibly handed-over ones
    Laufeintrag aehnlicherLauf; // the latest of the older version's
    QHash<qint64, Laufeintrag> laufdaten; // every run named in `laeufe`

    qint64 anzahl() const { return qint64(staende.size()); }
    // What a run leaves out unless every booking is to go.
    qint64 bekannt() const { return uebergeben + vielleicht + aehnlich; }

    // What the preview shows beside a line: "bereits übergeben am 12.12.2026",
    // "vielleicht übergeben (Lauf am 12.12.2026 um 14:03 unterbrochen)", or
    // empty for a new line or one that is left out anyway.
    QString vermerk(qint64 zeile) const;

    // The question before a send from the window; empty when every booking
    // is new.
    QString frage() const;
    // What the batch program says about the known bookings, one sentence per
    // kind: they "werden ausgelassen" or, when duplicates are allowed,
    // "werden trotzdem übergeben".
    QStringList bericht(bool trotzdem) const;
};

// Looks every booking of a kept evaluation up. A journal that is not open
// holds nothing.
Ergebnis<Abgleich> abgleichen(const Auswertung &auswertung, Journal &journal);
// Evaluates the statement for it first; fails with the column test's message
// when the mapping does not fit.
Ergebnis<Abgleich> abgleichen(const Laufeingabe &eingabe, Journal &journal);
