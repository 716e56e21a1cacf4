#pragma once

#include "layouts/Dateiprobe.h"
#include "layouts/Vorschlag.h"

#include <QString>
#include <QStringList>

// A file no layout fits, read by what it holds: the proposal with how far it
// can be trusted. It is sure only when every booking line of the table has a
// date and an amount under the chosen columns, one reading of the dates fits
// all of them, and no other column could take the date's or the amount's
// place without a heading that decides it.
struct Spaltenerkennung
{
    // The mapping. Beyond the proposal's columns its form may start after a
    // preamble (the heading as start marker) and leave out the lines a status
    // column marks as pending.
    Vorschlag vorschlag;
    bool sicher = false;
    // What the recognition is unsure of, one German sentence each, e.g.
    // "Spalte 9 „Saldo“ könnte ebenso der Betrag sein."; empty when sure.
    QStringList zweifel;

    // "Datum Spalte 1 „Buchungstag“, Betrag Spalte 8 „Betrag“, Klient Spalte 3 „Empfänger“"
    QString spaltenText() const;
    // One sentence for standard error and the preview's summary:
    // "Bankformat unbekannt, Spalten erkannt: …." and, when not sure,
    // " Unsicher: …" with the doubts.
    QString zusammenfassung() const;
};

Spaltenerkennung erkenneSpalten(const Dateiprobe &probe);
