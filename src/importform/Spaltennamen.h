#pragma once

#include "importform/Importformular.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>

// The headings "Spaltennamen benennen" gives, as (column from 1, heading) pairs
// to apply in this order: one per item of the form whose column number n (the
// leading whole number of its text) satisfies 0 < n <= spaltenzahl. When two
// items name the same column, the later pair wins.
QList<QPair<int, QString>> spaltennamen(const Importformular &formular, qint64 spaltenzahl);

// The width of every column from the text of ed_breite: its leading whole
// number, or 150 when it is empty or does not begin with a positive number.
int spaltenbreite(QStringView ed_breite);
