#pragma once

#include "booking/Spaltenzuordnung.h"
#include "booking/Zeilenfelder.h"

#include <QString>
#include <QStringView>

// The record's texts taken from the row fields without conversion. The run
// decides when each step runs.

void kategorieschritt(QStringView feld, QString &kategorie);
// Runs for every row: the list form always acts, the single column only when
// it is present in the row; otherwise `klient` is left as it is.
void klientschritt(const Spaltenzuordnung &zuordnung, const Zeilenfelder &felder, QString &klient);
void kommentarschritt(const Spaltenzuordnung &zuordnung, const Zeilenfelder &felder, QString &kommentar);
void selbstdefiniertschritt(
    const Spaltenzuordnung &zuordnung, const Zeilenfelder &felder, QString &selbstdefiniert);
