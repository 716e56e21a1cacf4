#pragma once

#include "booking/Auswertung.h"
#include "booking/Buchung.h"

#include <QString>

#include <functional>

// What became of one record handed to a sink.
enum class Uebergabe {
    Erfolgt,
    Gescheitert, // certainly not handed over
    Ungewiss, // the script was killed or stopped while it ran: it may have booked
    Angehalten, // never offered to Finoxa: the sink's own record failed first
};

// Where the records of a run go: the booking script in the program, a list
// in tests, standard output in a dry run.
class Buchungssenke
{
public:
    virtual ~Buchungssenke() = default;
    // Hands over one record. Unless Erfolgt, sets `fehler` to a description
    // of what went wrong (with the script's error output).
    virtual Uebergabe uebergeben(const Buchung &buchung, QString &fehler) = 0;
    // Asked before each record: true leaves it out, since it was handed
    // over in an earlier run (the journal's sink).
    virtual bool auslassen(const Buchung &) { return false; }
    // How many of the run's records auslassen will leave out, for progress.
    virtual qint64 vorabAusgelassen() const { return 0; }
};

struct Laufergebnis
{
    enum class Art {
        Bestanden, // every row handled
        Spaltentest, // a column number too large; nothing handed over
        Senkenfehler, // a record could not be handed over; the run stopped there
        Ungewiss, // a record may or may not have been handed over; the run stopped there
        Abgebrochen // stopped from outside between two bookings
    };
    Art art = Art::Bestanden;
    QString meldung; // the German message to show, empty when passed
    qint64 uebergeben = 0; // records handed over
    qint64 imJournal = 0; // records left out since an earlier run handed them over
    Auswertungszaehler zaehler; // lines seen so far, by outcome
    // With Senkenfehler and Ungewiss the line of that booking, with
    // Abgebrochen the line of the first booking not handed over; from 1.
    qint64 zeile = 0;

    bool bestanden() const { return art == Art::Bestanden; }
    // What buchung_erzeugen returns: "Fehler", or empty.
    QString rueckgabe() const;
};

// Watches a run from outside, e.g. from another thread than the run's.
struct Laufbeobachter
{
    // Before booking `nummer` (from 1) of `gesamt` is handed over. Given a
    // progress function, the run first counts the bookings it will hand over.
    std::function<void(qint64 nummer, qint64 gesamt)> fortschritt;
    // Asked before each booking; true ends the run there. A booking that is
    // being handed over is always finished first.
    std::function<bool()> abbrechen;
    // Before a booking whose line has a note ("kein Betrag") is handed over.
    std::function<void(const Zeilenauswertung &)> hinweis;
};

// Over an evaluation kept for the send: the bookings it holds, the total for
// the progress from its counts.
Laufergebnis buchungslauf(
    const Auswertung &auswertung, Buchungssenke &senke, const Laufbeobachter &beobachter = {});
// Evaluates the statement line by line as the run goes, and forgets each
// line once it is handed over; with a progress function, whose total must
// be known first, it keeps the evaluation.
Laufergebnis buchungslauf(
    const Laufeingabe &eingabe, Buchungssenke &senke, const Laufbeobachter &beobachter = {});
