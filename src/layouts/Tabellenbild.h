#pragma once

#include "layouts/Dateiprobe.h"
#include "layouts/Zellart.h"

#include <QList>
#include <QString>
#include <QStringList>

// The first lines of a file seen as a table: which lines are bookings, which
// one is the heading above them, and what each column holds.
struct Tabellenbild
{
    QString trennzeichen;
    QList<QStringList> zellen; // each line of the probe looked at, cut into cells
    qsizetype kopfzeile = -1; // index into zellen, -1 without a heading
    QList<qsizetype> datenzeilen; // lines that hold a date and an amount

    // The kind of a column (from 0) over the booking lines: Leer when all its
    // cells are empty, Datum, Betrag or Zahl when every other cell is one
    // (Betrag: also digits alone, if one cell is an amount), Text otherwise.
    Zellart spaltenart(qsizetype spalte) const;
    // The share of the booking lines' cells of a column that are not empty
    // and read as `art` (Betrag counting digits alone too), from 0 to 1, of
    // the cells that are not empty.
    double anteil(qsizetype spalte, Zellart art) const;
    // The most cells a booking line has.
    qsizetype spaltenzahl() const;
    // The heading's cell of a column, trimmed; empty without one.
    QString ueberschrift(qsizetype spalte) const;
    // The cell of the first booking line that has one in this column.
    QString beispiel(qsizetype spalte) const;
};

// At most this many lines of a probe are looked at.
inline constexpr qsizetype bildzeilen = 300;

// A record whose quoted field spans several lines is seen joined, as loading
// joins it, in the place of its first line; the lines it took in are empty.
Tabellenbild tabellenbild(const Dateiprobe &probe, const QString &trennzeichen);

// Cells that, besides dates and amounts, hold only a balance word
// ("Anfangssaldo", "Kontostand:", "Closing balance"): no booking.
bool istSaldozeile(const QStringList &zellen);

// The separator that cuts most of the lines into the same number of
// cells: ";", "\t", "," or "|".
QString vermutetesTrennzeichen(const Dateiprobe &probe);
