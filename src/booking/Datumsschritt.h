#pragma once

#include "importform/Importformular.h"
#include "text/Datum.h"

#include <QString>
#include <QStringView>

#include <optional>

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

// Reads the date column (NUL characters removed, a time of day after the
// date ignored; "Y-M-D" by its numbers, a date text, or "M/D/Y", "D/M/Y" when
// `tagZuerst`) into the working date and writes it to `datum`. Returns false
// when the field gave no date and the working date stayed as it was.
bool datumsschritt(QStringView feld, Datum &arbeitsdatum, QString &datum, bool tagZuerst = false);
// The date step without writing the date: whether the field holds one.
bool liesDatumsfeld(QStringView feld, Datum &arbeitsdatum, bool tagZuerst = false);
// The date step for a field that holds a real calendar date: "D.M.YYYY" or
// "D.M.YY", "YYYY-M-D", "M/D/YYYY" or "M/D/YY" (day first when `tagZuerst`),
// with a month 1–12 and a day the month has, a time of day after it ignored.
// Any other field gives false and leaves the working date alone, where the
// date step would make a date of the leading numbers of "-2518,71" or "1-2".
bool liesKalenderdatum(QStringView feld, Datum &arbeitsdatum, bool tagZuerst = false);
// A layout's date form: "JJJJ", "JJ", "MM", "TT" (a one-digit month or day
// where a mark follows) and the marks between them, such as "TT-MM-JJJJ" or
// "JJJJMMTT". Whether `form` is one.
bool istDatumsform(QStringView form);
// Reads `feld` (a time of day after it ignored) in that form, a real
// calendar date only; false leaves `datum` alone.
bool liesDatumsform(QStringView feld, QStringView form, Datum &datum);

// Reads the value-date column, a real calendar date only, into the working
// date and writes it to `valuta`; any other value date gives the date the
// working date holds, the booking date.
void valutaschritt(QStringView feld, Datum &arbeitsdatum, QString &valuta, bool tagZuerst = false);
// The working date becomes the row's booking date at the start of its day,
// the day `datum` was written from, and is tested against the range. Reading
// `datum` back instead would make the year 23 of "15.01.23" the year 2023.
// Before any row had a date the working date stays as it is.
bool bereichstest(
    const std::optional<Datum> &buchungsdatum, Datum &arbeitsdatum, const Datumsbereich &bereich);
