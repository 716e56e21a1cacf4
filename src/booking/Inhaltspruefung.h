#pragma once

#include "booking/Spaltenzuordnung.h"
#include "importform/Importformular.h"
#include "statement/Feldschnitt.h"
#include "statement/Kontoauszug.h"
#include "text/Ergebnis.h"

#include <QString>

// Whether the date and amount columns of a run hold dates and amounts. A
// mapping that does not fit the file books the digits of a purpose text as
// an amount, or a heading line as 0,00 dated today; so before anything is
// handed over, the lines from the start row on that reach the date column
// and an amount column are looked at. When most of them hold no date, or
// no amount (amount and debit column together), the run stops. A few odd
// lines among good ones carry their notes instead.
class Inhaltspruefung
{
public:
    explicit Inhaltspruefung(const Spaltenzuordnung &z);

    // Each line from the start row on, by its row field count, in the pass
    // before the run: which lines the check counts.
    void zaehle(qint64 feldanzahl)
    {
        ++m_zeilen;
        m_gezaehlt += feldanzahl >= m_noetig;
    }

    // The lines counted before, start to anzahl - 1. Fine when the columns
    // fit; else "Spalte 5 (Betrag) enthält in 6 von 6 Zeilen keinen Betrag,
    // z. B. Zeile 3: „Weissstrasse 19“." Also when no line at all would hold
    // a date or an amount, since every line would then be left out.
    // A date is read in `datumsform` when a layout gives one.
    // Lines the status rule leaves out are no bookings and not looked at;
    // the pass before leaves them out of its count too.
    Ergebnis<void> pruefen(const Kontoauszug &auszug, const Feldschnitt &schnitt, qint64 start, qint64 anzahl,
        bool tagZuerst, const Statusregel &status, QStringView datumsform = {}) const;

private:
    Spaltenzuordnung m_z;
    qint64 m_soll = 0; // the debit column, 0 when the debit step never runs
    qint64 m_noetig = 0; // the fields a counted line has at least
    qint64 m_zeilen = 0;
    qint64 m_gezaehlt = 0;
};
