#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The table every reader of a structured statement format (camt, MT940, OFX)
// ends in: one line per booking, cells separated by tabs, under fixed German
// headings. Nothing after loading knows which reader made it.

// The table's columns, counted from 1.
enum class Umsatzspalte : int {
    Buchungstag = 1,
    Valuta,
    Betrag, // signed, decimal comma, no thousands separator
    Waehrung,
    Gegenpartei,
    IbanGegenpartei,
    Verwendungszweck,
    Buchungstext,
    Status, // statusGebucht, statusVorgemerkt or statusNurInformation
    Referenz, // the bank's own reference; empty when the booking has none
    Konto, // the statement's own account
    Auszug, // the statement's, report's or notification's id
};
inline constexpr int anzahlUmsatzspalten = 12;

// "Buchungstag", "Valuta", … "Auszug", in column order.
QStringList umsatzUeberschriften();

inline constexpr QStringView statusGebucht = u"gebucht";
inline constexpr QStringView statusVorgemerkt = u"vorgemerkt";
inline constexpr QStringView statusNurInformation = u"nur zur Information";

// The bookings of one own account.
struct Umsatzkonto
{
    QString kennung; // IBAN, else the account's other id, as written
    QByteArray zeilen; // UTF-8, each line ended by LF; no tab, line break or '"' inside a cell
    qint64 anzahl = 0; // lines in `zeilen`
    QStringList warnungen; // statements that do not add up, batches booked whole
};

// The bookings of a file, by account.
struct Umsatzinhalt
{
    QList<Umsatzkonto> konten; // accounts in the order the files name them
    QStringList hinweise; // about the files as a whole
};

// Appends `text` as one cell: white space runs become one blank and a double
// quote a single one, so that no cell cuts a line or joins cells.
void haengeZelleAn(QStringView text, QString &zeile);
// The same as a cell of its own.
QString einzeilig(QStringView text);

// The bank's own reference as the journal knows a booking by it; empty for
// none and for the placeholders "NONREF" and "NOTPROVIDED".
QString echteReferenz(QStringView referenz);

// An account id as it is compared: without blanks, in capitals, so that
// "DE02 1203 …" and "de021203…" are one account.
QString kontoOhneLeer(QStringView konto);

// "Zeile 12, Spalte 5" (or "Zeile 12" without a column): where a reader
// found a fault, for its messages.
QString lesestelle(qint64 zeile, qint64 spalte = 0);
