#pragma once

#include "statement/Umsatztabelle.h"
#include "text/Ergebnis.h"

#include <QByteArray>
#include <QByteArrayView>

class QIODevice;

// A SWIFT MT940 statement file (or an MT942 interim report) read into the
// statement table (statement/Umsatztabelle.h): one line per :61:, with the
// :86: that follows it, by account in the order the file names them. The
// bookings of an MT942 are "vorgemerkt".
//
// Reads the file from its start, line by line, with or without the SWIFT
// envelope, any number of statements; a field whose bytes are valid UTF-8
// is read as such, any other as Windows-1252. Caps line length, field length and
// file size. A file that is cut off or malformed gives a message with its
// line, and nothing of it is returned.
Ergebnis<Umsatzinhalt> leseMt940(QIODevice &quelle);
Ergebnis<Umsatzinhalt> leseMt940(const QByteArray &bytes);

// Whether `anfang` (the first few kilobytes of a file) opens an MT940 or
// MT942 file.
bool siehtAusWieMt940(QByteArrayView anfang);
