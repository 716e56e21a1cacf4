#pragma once

#include "text/Ergebnis.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class QIODevice;

// An ISO 20022 camt document (camt.052 report, camt.053 statement, camt.054
// notification, versions .001.02 to .001.13) read into the table every
// reader of statements ends in: one line per booking, cells separated by
// tabs, under fixed German headings.

// The table's columns, counted from 1.
enum class Camtspalte : int {
    Buchungstag = 1,
    Valuta,
    Betrag, // signed, decimal comma, no thousands separator
    Waehrung,
    Gegenpartei,
    IbanGegenpartei,
    Verwendungszweck,
    Buchungstext,
    Status, // camtGebucht, camtVorgemerkt or camtNurInformation
    Referenz, // the bank's own reference; empty when the booking has none
    Konto, // the statement's own account
    Auszug, // the statement's, report's or notification's Id
};
inline constexpr int anzahlCamtspalten = 12;

// "Buchungstag", "Valuta", … "Auszug", in column order.
QStringList camtUeberschriften();

inline constexpr QStringView camtGebucht = u"gebucht";
inline constexpr QStringView camtVorgemerkt = u"vorgemerkt";
inline constexpr QStringView camtNurInformation = u"nur zur Information";

// The bookings of one own account.
struct Camtkonto
{
    QString kennung; // IBAN, else the account's other id, as written
    QByteArray zeilen; // UTF-8, each line ended by LF; no tab, line break or '"' inside a cell
    qint64 anzahl = 0; // lines in `zeilen`
    QStringList warnungen; // statements that do not add up, batches booked whole
};

struct Camtdokument
{
    QString nachricht; // "camt.053.001.08"
    QList<Camtkonto> konten; // in the order the file names them
    QStringList hinweise; // about the file as a whole
    // The earliest day the document speaks of (yyyy-mm-dd), to order the
    // members of a zip.
    QString ordnung;
};

// Reads the document from `quelle` (a file or a buffer; it is read from its
// start). Refuses a DTD or any entity declaration, opens no other file and
// no URL, and caps nesting and text sizes. A document that is cut off or not
// well formed gives a message with the line and column; nothing of it is
// returned then.
Ergebnis<Camtdokument> leseCamt(QIODevice &quelle);
Ergebnis<Camtdokument> leseCamt(const QByteArray &bytes);

// Whether `anfang` (the first few kilobytes of a file) opens an XML document
// in a camt namespace.
bool siehtAusWieCamt(QByteArrayView anfang);
