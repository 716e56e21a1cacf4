#pragma once

#include "importform/Importformular.h"
#include "text/Ergebnis.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

class QIODevice;

// The settings file keeps the import form from one run to the next: 23 lines
// of "Key:value", UTF-8, no quoting, blanks at both ends of a value kept.

// "csv-import.plist" in the user's preferences folder: ~/Library/Preferences
// on macOS, the XDG config folder elsewhere. Empty when no preferences folder
// can be found.
QString einstellungsdateiPfad();

enum class Lesestatus { KeineDatei, Gelesen, Unlesbar };

// Reads the file and applies it to `formular` and `kontoname` only once the
// whole file has been read; KeineDatei and Unlesbar leave both untouched.
Lesestatus liesEinstellungen(const QString &pfad, Importformular &formular, QString &kontoname);

// Applies the lines of a file already read (UTF-8; CR, LF and CRLF end a
// line), then puts ";" into an empty separator field.
void wendeEinstellungenAn(QByteArrayView inhalt, Importformular &formular, QString &kontoname);

// The keys of the file without their colon, in file order: "Datum",
// "Betrag", … "Spaltenname".
QStringList einstellungsSchluessel();

// Applies one line of the file given as key and value, as if the file held
// "Datum:2" (key case ignored, and an empty separator becomes ";"). False
// for a key the file does not have.
bool setzeEinstellung(
    QStringView schluessel, const QString &wert, Importformular &formular, QString &kontoname);

// "automatisch", "Tag zuerst", "Monat zuerst": the value of "Datumsfolge:".
QString datumsfolgeText(Datumsfolge folge);
// Reads such a value, case and blanks at the ends ignored; false for another text.
bool liesDatumsfolge(QStringView text, Datumsfolge &folge);

// The 23 lines, each ended by LF, UTF-8 without BOM. `kontoName` is the text
// of the selected account (empty for none), `kontoIndex` its index (-1 for
// none).
QByteArray einstellungsText(const Importformular &formular, const QString &kontoName, int kontoIndex);

// Appends the line "schluessel:wert" and its LF to `text`, the form of the
// settings file and of a layout file. A line break inside the value becomes a
// blank: it would start a line of its own and could set another key when the
// file is read back.
void haengeZeileAn(QString &text, QStringView schluessel, const QString &wert);

// Writes all of `text`, also to a device that takes it in pieces; false as
// soon as a write fails or takes nothing, as on a full disk.
bool schreibeGanz(QIODevice &ziel, QByteArrayView text);

// Replaces the file as a whole (temporary file renamed over the old one), so
// a crash or a full disk never leaves a truncated file. Creates the folder if
// missing.
Ergebnis<void> schreibeEinstellungen(
    const QString &pfad, const Importformular &formular, const QString &kontoName, int kontoIndex);

// The index of pop_konten that a stored `kontoname` selects among `anzahl`
// accounts: its leading whole number, or 0 when that names no account; -1
// when the list is empty.
int kontoIndexAus(const QString &kontoname, int anzahl);
