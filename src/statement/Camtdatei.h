#pragma once

#include "statement/Camtleser.h"
#include "statement/Kontoauszug.h"
#include "statement/Zeichensatz.h"
#include "text/Ergebnis.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// What a statement file is, told by its content rather than its name: by
// its first dateiartProbe bytes, whoever asks. A camt file's root element
// may stand after a long comment or many blanks.
enum class Dateiart { Text, Camt, Zip, Mt940, Ofx };
inline constexpr qsizetype dateiartProbe = 64 * 1024;
// Looks at no more than dateiartProbe bytes of `anfang`.
Dateiart dateiartVon(QByteArrayView anfang);
// Text also for a file that cannot be read: the text loader says why.
Dateiart dateiart(const QString &pfad);

// A camt document or a zip of them, by content; an OFX file goes the same
// way (statement/Ofxleser.h). A zip is read in memory,
// its members never written anywhere and their folders ignored; members that
// are no camt document are passed over; the others are taken in the order of
// their dates. A member that would unpack to more than the caps is refused,
// and with it the whole zip.
Ergebnis<Umsatzinhalt> leseCamtDatei(const QString &pfad);
Ergebnis<Umsatzinhalt> leseCamtZip(const QByteArray &zip);

// The accounts' IBANs (or other ids), in order.
QStringList camtKonten(const Umsatzinhalt &inhalt);

// The table of account `konto` (an index into inhalt.konten) as a loaded
// statement: the headings as the first line, then one line per booking,
// through the same loader as a tab-separated UTF-8 file. Its status and
// reference columns are set.
Ergebnis<Kontoauszug> camtAuszug(const Umsatzinhalt &inhalt, qsizetype konto);
// What the user is told after loading that account.
QStringList camtWarnungen(const Umsatzinhalt &inhalt, qsizetype konto);

// How the preview and the batch program name a file whose table a reader
// made under the built-in camt layout, where the layout's own name would
// mislead ("MT940-Datei"); empty for the others.
QString tabellenleser(Dateiart art);

// Which rows of the table the bank has not booked.
Statusregel camtStatusregel();
