#pragma once

#include "text/Ergebnis.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The start of a statement file, as recognising its layout and proposing a
// mapping see it: decoded lines, without reading the rest of a large file.
inline constexpr qsizetype probengroesse = 64 * 1024;

struct Dateiprobe
{
    QStringList zeilen; // line ends removed; a line cut off at the end is left out
    int encoding = 0; // the index of pop_Encoding the bytes look like
    // The reader whose fixed table the lines are, where the name of the
    // layout that maps it would mislead ("MT940-Datei", "OFX-Datei"); empty otherwise.
    QString leser;
};

// `anfang` is the file's start; `vollstaendig` says whether it is the whole file.
Dateiprobe dateiprobe(QByteArrayView anfang, bool vollstaendig);
// Reads at most probengroesse bytes of the file.
Ergebnis<Dateiprobe> liesDateiprobe(const QString &pfad);

// The cells of a line cut at `trennzeichen` as loading cuts them (Feldschnitt),
// without their quotes.
QStringList zellen(QStringView zeile, QStringView trennzeichen);

// A cell as recognition compares it: no quotes, blanks at the ends dropped and
// inside collapsed to one, letter case folded.
QString normalisiert(QStringView zelle);
// The same for each cell, without the empty cells at the end of a line.
QStringList normalisiert(const QStringList &zellen);
