#pragma once

#include "statement/Kontoauszug.h"

#include <QtGlobal>

#include <vector>

// A line that loading keeps with its quotes until the lines are joined: one
// with an odd number of them, which may end inside a quoted field that a line
// break in the bank's export has cut (multi-line purpose texts), and one with
// quotes that may lie inside such a field.
struct ZeileMitQuotes
{
    qint64 zeile; // index in zeilen
    bool ungerade;
};

// A field cut by line breaks is joined again over at most this many lines.
inline constexpr qint64 umbruchHoechstensZeilen = 10;

// Joins each line whose last quote opens a field and is not closed with the
// following lines up to the one where the quote closes, a blank for each line
// break, when that spans at most umbruchHoechstensZeilen lines and the joined
// line then has the statement's most common field count; all other lines stay
// as they are. Then every line of `mitQuotes`, and every joined one, loses its
// quotes unless a separator stands inside a quoted field of it (Feldschnitt).
// `mitQuotes` is in line order. Keeps anz_zeilen and anz_spalten in step.
void fuegeUmbrocheneFelderZusammen(Kontoauszug &auszug, const std::vector<ZeileMitQuotes> &mitQuotes);
