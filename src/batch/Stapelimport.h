#pragma once

#include "batch/Stapelargumente.h"
#include "bridge/Skriptbruecke.h"

#include <cstdio>

// One booking run without a window, from the same settings file, presets,
// loading, booking run and scripts as the window. Returns the exit status:
// 0 passed, 1 the run could not be done or failed, 2 unusable arguments.
int stapelimport(const Stapelargumente &argumente, const Skriptbruecke &skripte, FILE *ausgabe, FILE *fehler);

// One dry-run line: the nine texts, tab-separated, with backslash, tab,
// carriage return and line feed written as \\, \t, \r and \n.
QString probelaufZeile(const QStringList &texte);
