#pragma once

#include "batch/Stapelargumente.h"
#include "importform/Importformular.h"

#include <QString>

#include <cstdio>
#include <optional>

// The bank layouts from the command line: --layout, --layouts, --propose.

// --layout NAME or --layout auto: fills the form with the layout, after the
// settings file and the preset. Says on `fehler` which layout was applied.
// Returns the exit status when the run cannot go on: 2 when no layout of that
// name exists or, with "auto", none fits the file as it stands and its
// columns cannot be recognised for sure (the proposal and its doubts go to
// `fehler`). `erkannt` is set when recognised columns were applied: the run
// must then pass its column check over every line before anything is handed over.
std::optional<int> wendeBankformatAn(
    const Stapelargumente &argumente, Importformular &formular, FILE *fehler, bool &erkannt);

// --layouts: one layout per line, the user's own first.
int bankformateAusgeben(FILE *ausgabe, FILE *fehler);

// --propose: the proposed mapping as --set options on one line of `ausgabe`,
// each column with its heading and an example on `fehler`.
int vorschlagAusgeben(const QString &kontoauszug, FILE *ausgabe, FILE *fehler);
