#pragma once

#include "statement/Statusregel.h"
#include "statement/Zeilenliste.h"

#include <QString>

// A loaded statement: what loading leaves and the booking run reads.
// Invariant: anz_zeilen == zeilen.size().
struct Kontoauszug
{
    // The cleaned lines, in file order; a line keeps its quotes only where a
    // quoted field holds the separator. Cut them with Feldschnitt.
    Zeilenliste zeilen;
    qint64 anz_zeilen = 0;
    qint64 anz_spalten = 0; // largest field count of a line holding the separator
    QString trennzeichen; // the separator in effect
    // The column (from 1) holding the bank's own reference of a booking, by
    // which the journal knows it again in another file; 0 when there is none.
    qint64 referenzspalte = 0;
    // Which lines the reader itself knows the bank has not booked (a camt
    // file's status column); a bank layout's rule in the form goes first.
    Statusregel statusregel;
};
