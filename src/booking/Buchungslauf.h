#pragma once

#include "booking/Auswertung.h"
#include "booking/Buchung.h"

#include <QString>

// Where the records of a run go: the booking script in the program, a list
// in tests, standard output in a dry run.
class Buchungssenke
{
public:
    virtual ~Buchungssenke() = default;
    // Hands over one record. On failure returns false and sets `fehler` to a
    // description of what went wrong (with the script's error output).
    virtual bool uebergeben(const Buchung &buchung, QString &fehler) = 0;
    // Asked before each record: true leaves it out, since it was handed
    // over in an earlier run (the journal's sink).
    virtual bool auslassen(const Buchung &) { return false; }
};

struct Laufergebnis
{
    enum class Art {
        Bestanden, // every row handled
        Spaltentest, // a column number too large; nothing handed over
        Senkenfehler // a record could not be handed over; the run stopped there
    };
    Art art = Art::Bestanden;
    QString meldung; // the German message to show, empty when passed
    qint64 uebergeben = 0; // records handed over
    qint64 imJournal = 0; // records left out since an earlier run handed them over
    Auswertungszaehler zaehler; // lines seen so far, by outcome
    qint64 zeile = 0; // with Senkenfehler: the failing line, counted from 1

    bool bestanden() const { return art == Art::Bestanden; }
    // What buchung_erzeugen returns: "Fehler", or empty.
    QString rueckgabe() const;
};

Laufergebnis buchungslauf(const Laufeingabe &eingabe, Buchungssenke &senke);
