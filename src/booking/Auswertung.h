#pragma once

#include "booking/Buchung.h"
#include "booking/Schraegstrichfolge.h"
#include "booking/Zeilenhinweis.h"
#include "importform/Importformular.h"
#include "statement/Kontoauszug.h"
#include "text/Datum.h"

#include <QString>

#include <array>
#include <functional>

// What a run works on: a snapshot of the form and the loaded statement.
struct Laufeingabe
{
    Importformular formular;
    const Kontoauszug *auszug = nullptr;
    QString konto; // the selected account's name
    bool finoxabuchungsliste = false;
    Datum jetzt = Datum::jetzt(); // the moment the run starts
};

// Why a line of the statement becomes no booking.
enum class Auslassung : quint8 {
    Keine, // the line is handed over
    VorDatenanfang, // before the line holding the start marker
    AusserhalbDatumsbereich, // its date lies outside "Datum von" … "Datum bis"
    KeinSollUmsatz, // not a debit while only negative amounts are imported
    KeineUmsatzzeile, // neither a date nor an amount: a heading, footer or blank line
    Vorgemerkt, // the bank has not booked it yet
    NurZurInformation, // the bank lists it for information only
};
inline constexpr std::size_t anzahlAuslassungen = 7;

// The German reason, as the preview and the summaries show it; empty for Keine.
QString auslassungsText(Auslassung auslassung);

// One evaluated line. `buchung` holds the nine texts exactly as the booking
// script would receive them; it is only valid during the visit.
struct Zeilenauswertung
{
    qint64 zeile = 0; // the line in the loaded statement, counted from 1
    Auslassung auslassung = Auslassung::Keine;
    const Buchung &buchung;
    // What looks wrong with the line without changing what is handed over
    // ("kein Betrag; 3 statt 12 Felder"); empty when nothing does, and for
    // lines before the start marker, which no step reads.
    QString hinweis = {};
    Hinweisarten hinweisarten = {}; // the kinds of note in `hinweis`, for counting
    // The bank's own reference of the booking (Kontoauszug::referenzspalte);
    // empty when the statement has none. Only valid during the visit.
    QStringView referenz = {};
};

// Called for every line in order; returning false ends the evaluation there.
using Zeilenbesuch = std::function<bool(const Zeilenauswertung &)>;

// How many lines an evaluation saw, by outcome (indexed by Auslassung).
struct Auswertungszaehler
{
    std::array<qint64, anzahlAuslassungen> anzahl {};

    qint64 &operator[](Auslassung a) { return anzahl[std::size_t(a)]; }
    qint64 operator[](Auslassung a) const { return anzahl[std::size_t(a)]; }
    qint64 ausgelassen() const;
};

// The one evaluation of a statement that the send, the preview, the batch
// program and the journal share. The column test comes first, then the
// check that the date and amount columns hold dates and amounts
// (Inhaltspruefung): when one fails its message is returned and no line is
// visited; otherwise the result is empty.
QString auswerten(const Laufeingabe &eingabe, const Zeilenbesuch &besuch);

// How the evaluation reads the "/" dates of this input, for a summary.
Schraegstrichfolge schraegstrichfolge(const Laufeingabe &eingabe);
