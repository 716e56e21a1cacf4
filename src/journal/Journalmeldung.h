#pragma once

#include <QString>

// What the journal was doing when SQLite failed.
enum class Journaltaetigkeit { Oeffnen, Lesen, Schreiben, Anlegen, Umstellen };

// The German message for a failure of SQLite on the journal at `pfad`: what
// happened and what the user can do, SQLite's own words in parentheses.
// `code` is SQLite's (extended) result code.
QString journalmeldung(const QString &pfad, Journaltaetigkeit was, int code, const QString &sqliteText);

// Whether the disk that holds `pfad` (or the nearest folder above it that
// exists) has no room left: then a file that cannot be created or written
// is said to be on a full disk, not to lack rights.
bool datentraegerVoll(const QString &pfad);
