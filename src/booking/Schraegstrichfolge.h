#pragma once

#include "statement/Feldschnitt.h"

#include <QString>
#include <QStringView>

// How the "/" dates of one run are read. Month first, as the statements of
// US banks write them, unless one of them can only be day first
// ("15/01/2023"); then all of them are, since a statement keeps to one order.
enum class Schraegstrichfolge : quint8 {
    Keine, // the date column holds no "/" date
    MonatZuerst,
    TagZuerst,
};

// Goes through the date fields of a run's lines. Of the fields that the date
// step reads by the "/" rule, one whose first part lies between 13 and 31 and
// whose second part between 1 and 12 decides for day first.
class Schraegstrichsuche
{
public:
    void pruefe(QStringView datumsfeld);
    Schraegstrichfolge folge() const { return m_folge; }

private:
    Schraegstrichfolge m_folge = Schraegstrichfolge::Keine;
};

// Field `spalte` (from 1) of a line, as the row fields cut it; may be a view of `puffer`.
QStringView feldAn(QStringView zeile, const Feldschnitt &schnitt, qint64 spalte, QString &puffer);

// The line of a summary that says which order was used; empty for Keine.
QString schraegstrichfolgeText(Schraegstrichfolge folge);
