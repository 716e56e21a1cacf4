#pragma once

#include "statement/Umsatztabelle.h"
#include "text/Ergebnis.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class QIODevice;

// An ISO 20022 camt document (camt.052 report, camt.053 statement, camt.054
// notification, versions .001.02 to .001.13) read into the statement table
// (statement/Umsatztabelle.h).

struct Camtdokument
{
    QString nachricht; // "camt.053.001.08"
    QList<Umsatzkonto> konten; // in the order the file names them
    QStringList hinweise; // about the file as a whole
    // The earliest day the document speaks of (yyyy-mm-dd), to order the
    // members of a zip.
    QString ordnung;
};

// Reads the document from `quelle` (a file or a buffer; it is read from its
// start): UTF-8, UTF-16 with a byte order mark, or what it declares; without
// a declaration, bytes that are no UTF-8 as ISO 8859-1. Refuses a DTD or any
// entity declaration, opens no other file and no URL, and caps nesting and
// text sizes. A document that is cut off or not well formed gives a message
// with the line and column; nothing of it is returned then. Amounts go into
// the table to the hundredth (statement/Camtregeln.h).
Ergebnis<Camtdokument> leseCamt(QIODevice &quelle);
Ergebnis<Camtdokument> leseCamt(const QByteArray &bytes);

// Whether `anfang` (the first few kilobytes of a file) opens an XML document
// in a camt namespace, in UTF-8 or in UTF-16 with a byte order mark.
bool siehtAusWieCamt(QByteArrayView anfang);
