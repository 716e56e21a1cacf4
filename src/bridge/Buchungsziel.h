#pragma once

#include <QString>
#include <QStringView>

// Where the booking script hands a booking: to Finoxa on macOS, to the local
// account book (kontenmappe) everywhere else.
enum class Buchungsziel { Finoxa, LokaleKontenmappe };

Buchungsziel buchungsziel();

// Whether the target books nothing of a booking it is handed: the local
// account book skips an amount of zeros only ("00" is what a heading line or
// a closing balance without amount gives).
bool bleibtUngebucht(QStringView betrag, Buchungsziel ziel = buchungsziel());

// What a preview shows in place of such an amount.
QString ungebuchterBetragText();
