#pragma once

#include "layouts/Bankformat.h"
#include "layouts/Dateiprobe.h"

#include <QList>
#include <QString>
#include <QStringList>

// Which layout a loaded file has, from its first lines.

enum class Passung : quint8 {
    Genau, // heading (and preamble, where the layout names one) as the layout has them
    Form, // no heading: field count and kinds of the columns fit
    Aehnlich, // most of it fits, but something changed: never applied unasked
};

struct Erkennungstreffer
{
    qsizetype format = -1; // index into the layouts searched
    Passung passung = Passung::Genau;
    qint64 kopfzeile = 0; // the file's heading line (from 1); 0 without one
    // Aehnlich: what changed, one German sentence each, e.g.
    // "Spalte „Betrag (EUR)“ fehlt."
    QStringList aenderungen;
    // Aehnlich: the layout with what still fits: its columns found again
    // by their heading, the file's separator; a column whose heading is gone
    // is left empty.
    Bankformat angepasst;
};

struct Erkennung
{
    // Genau: the one layout that fits (the user's own before a built-in one
    // with the same recognition). Form: every layout whose shape fits, so the
    // user can pick. Aehnlich: the nearest layout. Empty: none fits.
    QList<Erkennungstreffer> treffer;

    bool keine() const { return treffer.isEmpty(); }
    // Exactly one layout fits as it stands: it may be applied.
    bool eindeutig() const { return treffer.size() == 1 && treffer.front().passung != Passung::Aehnlich; }
};

// Looks at the first lines of `probe` only. `formate` in order of precedence:
// the user's own first.
Erkennung erkenne(const Dateiprobe &probe, const QList<Bankformat> &formate);

// One German sentence for the batch program and the window's question:
// "Die Datei sieht aus wie … , aber: …".
QString erkennungsText(const Erkennung &erkennung, const QList<Bankformat> &formate);

// The layout as it applies to this file: its encoding gives way when the
// file's bytes are sure to be UTF-8 or UTF-16 (a byte-order mark, valid UTF-8
// beyond ASCII), since reading them otherwise would garble every umlaut.
Bankformat fuerDatei(const Bankformat &format, const Dateiprobe &probe);

// The recognition a user's own layout gets from a loaded file: the heading
// line in the file (the nearest line above the first booking), with its line
// number; the shape of the lines when the file has no heading.
Bankformaterkennung erkennungAusDatei(const Dateiprobe &probe, const QString &trennzeichen);
