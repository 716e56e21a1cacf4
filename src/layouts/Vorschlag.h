#pragma once

#include "importform/Importformular.h"
#include "layouts/Dateiprobe.h"

#include <QList>
#include <QString>
#include <QStringList>

// A mapping proposed for a file no layout fits, from the words of its
// heading (German and English) and what its columns hold.

struct Vorschlagsspalte
{
    Textfeld feld; // ed_datum, ed_betrag, ed_soll, ed_klient, ed_komm1, ed_valuta, …
    qint64 spalte = 0; // from 1
    QString ueberschrift; // the heading's cell; empty without a heading
    QString beispiel; // a cell of the first booking line that has one
};

struct Vorschlag
{
    // The separator, the encoding, the columns and the "/" order; every other
    // column field empty.
    Importformular formular;
    QList<Vorschlagsspalte> spalten; // in the order of the form's fields
    qint64 kopfzeile = 0; // the heading's line, from 1; 0 without one

    // No line of the file reads as a booking: nothing to propose.
    bool leer() const { return spalten.isEmpty(); }
};

Vorschlag schlageVor(const Dateiprobe &probe);

// The proposal as settings keys and values, in the order "--set" takes them:
// "Separator", ";", "Encoding", "0", "Datum", "1", … (every column key,
// empty ones too, so that nothing of an earlier mapping stays).
QList<std::pair<QString, QString>> vorschlagsEinstellungen(const Vorschlag &vorschlag);
