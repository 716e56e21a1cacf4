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
};

// Every booking a send would hand over, matched against the journal of the
// same account. Twins are kept: when the statement holds a transaction k
// times and the journal j times, the first j are known and the rest new.
struct Abgleich
{
    QString fehler; // the column test's or the journal's message; then nothing was matched

    // One entry per booking, in the order the run hands them over.
    std::vector<qint64> zeilen; // the line in the statement, from 1
    std::vector<qint64> fingerabdruecke;
    std::vector<Journalstand> staende;
    std::vector<qint64> laeufe; // the run a known booking comes from, 0 for new ones

    qint64 uebergeben = 0;
    qint64 vielleicht = 0;
    Laufeintrag letzterLauf; // of the handed-over ones
    Laufeintrag unterbrochenerLauf; // of the possibly handed-over ones
    QHash<qint64, Laufeintrag> laufdaten; // every run named in `laeufe`

    qint64 anzahl() const { return qint64(staende.size()); }
    bool ok() const { return fehler.isEmpty(); }

    // What the preview shows beside a line: "bereits übergeben am 12.12.2026",
    // "vielleicht übergeben (Lauf am 12.12.2026 um 14:03 unterbrochen)", or
    // empty for a new line or one that is left out anyway.
    QString vermerk(qint64 zeile) const;

    // The question before a send; empty when every booking is new.
    QString frage() const;
};

// Evaluates the statement once and looks every booking up. A journal that
// is not open holds nothing.
Abgleich abgleichen(const Laufeingabe &eingabe, Journal &journal);
