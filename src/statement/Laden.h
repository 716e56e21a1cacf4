#pragma once

#include "statement/Kontoauszug.h"
#include "text/Ergebnis.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringView>

// "\t" in any letter case -> one tab character; every other text unchanged.
QString trennzeichenAusEingabe(QStringView ed_separator);

// Reads a statement: decodes it in the encoding of pop_Encoding index `encoding`
// (0..5; any other index: ISO 8859-1), cuts it into lines at LF, CR or CR LF (a
// final line end adds no line; there is always at least one line), brings every
// line into the Mac OS Roman character set, trims blanks and tabs at its end and
// removes every double quote, except from a line in which a quoted field holds
// the separator: that one keeps its quotes, so that it is cut honouring them.
// anz_spalten is the largest field count (Feldschnitt) of the lines that have
// more than one field, 0 when none has.
// An unopened device is opened for reading. On failure, a message saying why.
Ergebnis<Kontoauszug> ladeKontoauszug(QIODevice &quelle, int encoding, const QString &trennzeichen);
Ergebnis<Kontoauszug> ladeKontoauszug(const QByteArray &bytes, int encoding, const QString &trennzeichen);
// "Datei /path/name ist nicht vorhanden": the full path in the platform's form.
QString meldungDateiFehlt(const QString &pfad);

// A file that cannot be opened or read gives a message naming the file and the cause.
Ergebnis<Kontoauszug> ladeKontoauszugAusDatei(const QString &pfad, int encoding, const QString &trennzeichen);
