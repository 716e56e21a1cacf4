#pragma once

#include "statement/Kontoauszug.h"

#include <QtGlobal>

#include <vector>

// A cleaned line that held an odd number of double quotes: it may end inside
// a quoted field that a line break in the bank's export has cut (multi-line
// purpose texts).
struct UngeradeZeile
{
    qint64 zeile; // index in zeilen
    qsizetype quoteStelle; // where its last quote stood in the cleaned line
};

// Joins each line whose last quote opens a field and is not closed with the
// following lines up to the one where the quote closes, a blank for each line
// break, when that spans at most ten lines and the joined line then has the
// statement's most common field count; all other lines stay as they are.
// `ungerade` lists the lines with an odd number of quotes, in order; without
// two of them nothing changes. Keeps anz_zeilen and anz_spalten in step.
void fuegeUmbrocheneFelderZusammen(Kontoauszug &auszug, const std::vector<UngeradeZeile> &ungerade);
