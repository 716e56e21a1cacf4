#pragma once

#include "importform/Importformular.h"
#include "text/Datum.h"

#include <QString>
#include <QStringView>

// The booking run's dates. One working date goes through the whole run: the
// date step, the value-date step and the range test read and replace it, so
// a row whose date cannot be read takes the date the previous row left.

// Both bounds inclusive.
struct Datumsbereich
{
    Datum von;
    Datum bis;

    bool enthaelt(const Datum &datum) const { return !(datum < von) && !(bis < datum); }
};

// From ed_datumvon and ed_datumbis. A lower bound that is no date is
// 1 January 1970 at jetzt's time of day; an upper bound that is no date
// ("Heute") is jetzt.
Datumsbereich datumsbereich(const Importformular &formular, const Datum &jetzt);

// Reads the date column (NUL characters removed; "Y-M-D" by its numbers,
// a date text, or "M/D/Y") into the working date and writes it to `datum`.
void datumsschritt(QStringView feld, Datum &arbeitsdatum, QString &datum);
// Reads the value-date column as a date text into the working date and
// writes it to `valuta`; a value date that cannot be read gives the date the
// working date holds.
void valutaschritt(QStringView feld, Datum &arbeitsdatum, QString &valuta);
// Reads `datum` back into the working date and tests it against the range.
bool bereichstest(QStringView datum, Datum &arbeitsdatum, const Datumsbereich &bereich);
