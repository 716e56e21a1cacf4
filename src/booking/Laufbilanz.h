#pragma once

#include "booking/Auswertung.h"

#include <QString>
#include <QStringView>

// What a run or a preview did with the lines, in the words the window and
// the batch program show.

// "1 Buchung", "2 Buchungen", "0 Buchungen".
QString anzahlText(qint64 anzahl, QStringView einzahl, QStringView mehrzahl);

// "2 Zeilen ausgelassen: 1 vor Datenanfang, 1 außerhalb des Datumsbereichs";
// "keine Zeile ausgelassen" when every line became a booking.
QString auslassungsbilanz(const Auswertungszaehler &zaehler);

// One sentence: "3 Buchungen übergeben, 2 Zeilen ausgelassen: …". With
// `vorschau` the bookings "würden übergeben".
QString laufbilanz(qint64 uebergeben, const Auswertungszaehler &zaehler, bool vorschau);

// Why a run that passed the column test handed over nothing: "Keine Buchung
// übergeben: alle 42 Zeilen liegen außerhalb des Datumsbereichs 01.11.2026
// bis 30.11.2026." `bereitsUebergeben` counts the bookings left out since an
// earlier run handed them over.
QString keineBuchungMeldung(
    const Laufeingabe &eingabe, const Auswertungszaehler &zaehler, qint64 bereitsUebergeben = 0);
