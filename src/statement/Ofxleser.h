#pragma once

#include "statement/Umsatztabelle.h"
#include "text/Ergebnis.h"

#include <QByteArray>
#include <QByteArrayView>

class QIODevice;

// An OFX or QFX file (the SGML form 1.x, whose leaf elements need no end tag,
// and the XML form 2.x) read into the statement table
// (statement/Umsatztabelle.h): the bank and credit-card statements, one
// account per account id. Investment statements are refused.
//
// The text is UTF-8 where the bytes are, else Windows-1252, whatever the
// header declares: banks declare 1252 and write UTF-8. A DTD or entity
// declaration is refused, nothing outside the file is opened, and nesting
// and text sizes are capped. A file that is cut off or malformed gives a
// message with the line (and column) and nothing of it is returned.
Ergebnis<Umsatzinhalt> leseOfx(QIODevice &quelle);
Ergebnis<Umsatzinhalt> leseOfx(const QByteArray &bytes);

// Whether `anfang` (the first few kilobytes of a file) opens an OFX file:
// the SGML header "OFXHEADER:", an XML declaration followed by the OFX
// processing instruction, or the element <OFX> itself.
bool siehtAusWieOfx(QByteArrayView anfang);
