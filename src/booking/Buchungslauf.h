#pragma once

#include "booking/Buchung.h"
#include "importform/Importformular.h"
#include "statement/Kontoauszug.h"
#include "text/Datum.h"

#include <QString>

// Where the records of a run go: the booking script in the program, a list
// in tests, standard output in a dry run.
class Buchungssenke
{
public:
    virtual ~Buchungssenke() = default;
    // Hands over one record. On failure returns false and sets `fehler` to a
    // description of what went wrong (with the script's error output).
    virtual bool uebergeben(const Buchung &buchung, QString &fehler) = 0;
};

struct Laufeingabe
{
    Importformular formular;
    const Kontoauszug *auszug = nullptr;
    QString konto; // the selected account's name
    bool finoxabuchungsliste = false;
    Datum jetzt = Datum::jetzt(); // the moment the run starts
};

struct Laufergebnis
{
    enum class Art {
        Bestanden, // every row handled
        Spaltentest, // a column number too large; nothing handed over
        Senkenfehler // a record could not be handed over; the run stopped there
    };
    Art art = Art::Bestanden;
    QString meldung; // the German message to show, empty when passed
    qint64 uebergeben = 0; // records handed over
    qint64 zeile = 0; // with Senkenfehler: the failing line, counted from 1

    bool bestanden() const { return art == Art::Bestanden; }
    // What buchung_erzeugen returns: "Fehler", or empty.
    QString rueckgabe() const;
};

Laufergebnis buchungslauf(const Laufeingabe &eingabe, Buchungssenke &senke);
