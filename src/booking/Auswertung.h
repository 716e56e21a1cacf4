#pragma once

#include "booking/Buchung.h"
#include "booking/Schraegstrichfolge.h"
#include "booking/Zeilenhinweis.h"
#include "importform/Importformular.h"
#include "statement/Kontoauszug.h"
#include "text/Datum.h"
#include "text/Ergebnis.h"

#include <QString>

#include <array>
#include <functional>
#include <utility>
#include <vector>

// What a run works on: a snapshot of the form and the loaded statement.
struct Laufeingabe
{
    Importformular formular;
    const Kontoauszug *auszug = nullptr;
    QString konto; // the selected account's name
    bool finoxabuchungsliste = false;
    Datum jetzt = Datum::jetzt(); // the moment the run starts
};

// Why a line of the statement becomes no booking, with the German reason
// the preview and the summaries show, in the order the summaries name them.
// clang-format off
#define AUSLASSUNGEN(X)                                                                                      \
    X(Keine, u"") /* the line is handed over */                                                             \
    X(VorDatenanfang, u"vor Datenanfang") /* before the line holding the start marker */                    \
    X(NachDatenende, u"nach Datenende") /* from the line a layout's "Datenende:" names on */                 \
    X(AusserhalbDatumsbereich, u"außerhalb des Datumsbereichs") /* outside "Datum von" … "Datum bis" */     \
    X(KeinSollUmsatz, u"kein Soll-Umsatz") /* not a debit while only negative amounts are imported */      \
    X(KeineUmsatzzeile, u"keine Umsatzzeile") /* neither a date nor an amount: a heading, footer, blank */  \
    X(Saldo, u"Saldo") /* a balance line ("Endsaldo", "Kontostand") with a date and an amount */            \
    X(Vorgemerkt, u"vorgemerkt") /* the bank has not booked it yet */                                       \
    X(NurZurInformation, u"nur zur Information") /* the bank lists it for information only */
// clang-format on

enum class Auslassung : quint8 {
#define AUSLASSUNG_NAME(name, text) name,
    AUSLASSUNGEN(AUSLASSUNG_NAME)
#undef AUSLASSUNG_NAME
};
inline constexpr std::size_t anzahlAuslassungen = 0
#define AUSLASSUNG_ZAEHLEN(name, text) +1
    AUSLASSUNGEN(AUSLASSUNG_ZAEHLEN)
#undef AUSLASSUNG_ZAEHLEN
    ;

// Whether the run read the line's fields: not before the start marker, not
// after the end marker. A line of another table outside the booked one is
// left out as pending with no fields either.
inline bool mitTexten(Auslassung auslassung)
{
    return auslassung != Auslassung::VorDatenanfang && auslassung != Auslassung::NachDatenende;
}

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
    // The line as the steps read it, and for each of the nine texts the field
    // it was taken from (empty for a text made otherwise), so that a kept
    // evaluation can hold a text as a piece of the line. Only valid during
    // the visit; empty when a kept evaluation is visited.
    QStringView zeilentext = {};
    std::array<QStringView, anzahlBuchungsfelder> quellen = {};
    // The comment fields 1 to 4 that the comment was joined from.
    std::array<QStringView, 4> kommentarteile = {};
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
// (Inhaltspruefung): when one fails, that is the message and no line is
// visited. Otherwise every line is visited in order, and the result says
// how the "/" dates were found to be written, for a summary.
Ergebnis<Schraegstrichfolge> auswerten(const Laufeingabe &eingabe, const Zeilenbesuch &besuch);

// An evaluation kept for a send, whose matching, progress and run all read
// it, so that the statement is evaluated once. A line keeps its outcome and,
// for each text, where it is: a piece of the loaded line, a date, a fixed
// text (the account, "Unbekannt", "Sonstiges", "0000"), the amount's digits
// packed into the place itself, the pieces of the line a comment was joined
// from or, only for a text the steps made otherwise, a copy. Visiting a line
// formats its nine texts again, exactly as the evaluation made them.
class Auswertung
{
public:
    // The statement of `eingabe` must outlive the result and stay unchanged.
    static Ergebnis<Auswertung> auswerten(const Laufeingabe &eingabe);

    // Visits the lines in order as the evaluation did; returning false ends
    // there. Not from two threads at once.
    void besuchen(const Zeilenbesuch &besuch) const;

    qint64 anzahl() const { return qint64(m_saetze.size()); }
    const Auswertungszaehler &zaehler() const { return m_zaehler; }
    const QString &konto() const { return m_konto; }
    Schraegstrichfolge schraegstrichfolge() const { return m_folge; }
    // Bytes held for the lines.
    qint64 speicherBytes() const;

private:
    enum class Ortart : quint8 { Leer, Zeile, Ablage, Datum, Fest, NachSpaltenname, Ziffern, Teile };
    struct Ort
    {
        // Where in the line, the copies or the pieces; the date; the fixed
        // text; with Ziffern, wert and laenge hold the characters.
        quint32 wert;
        quint32 laenge;
    };
    // The nine texts, the note and the reference.
    static constexpr std::size_t anzahlOrte = anzahlBuchungsfelder + 2;
    struct Satz
    {
        std::array<Ort, anzahlOrte> orte;
        std::array<Ortart, anzahlOrte> arten;
        Auslassung auslassung;
        Hinweisarten hinweisarten;
    };

    Auswertung() = default;
    void aufnehmen(const Zeilenauswertung &z);
    std::pair<Ortart, Ort> ablegen(QStringView text, QStringView quelle, QStringView zeile, bool datum);
    bool alsTeile(QStringView text, const Zeilenauswertung &z, Ort &ort);
    QStringView text(const Satz &satz, std::size_t k, QStringView zeile, QString &puffer) const;

    const Kontoauszug *m_auszug = nullptr;
    QString m_konto;
    QString m_spaltenname; // before "#" in the custom field
    std::vector<Satz> m_saetze;
    QString m_ablage; // the copies, one after the other
    std::vector<Ort> m_teile; // the pieces of the joined comments
    Auswertungszaehler m_zaehler;
    Schraegstrichfolge m_folge = Schraegstrichfolge::Keine;
};
