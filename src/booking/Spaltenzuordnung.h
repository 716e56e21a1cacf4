#pragma once

#include "importform/Importformular.h"
#include "text/Ergebnis.h"

#include <QList>
#include <QString>

// The column numbers of the import form, read once per run. Numbers count
// from 1; 0 means the item is not in the statement, and so does a negative
// number, which has no place in the row fields.
struct Spaltenzuordnung
{
    qint64 datum = 0;
    qint64 betrag = 0;
    qint64 klient = 0; // the leading number of ed_klient, also when it is a list
    qint64 kategorie = 0;
    qint64 valuta = 0;
    qint64 komm1 = 0;
    qint64 komm2 = 0;
    qint64 komm3 = 0;
    qint64 komm4 = 0;
    qint64 soll = 0;
    qint64 soll_haben = 0;
    qint64 selbstdef = 0;

    // ed_klient holds a ",": the payee is joined from all listed columns.
    bool klientListe = false;
    QList<qint64> klientSpalten;

    bool sollEingetragen = false; // ed_soll is not empty
    QString spaltenname; // ed_spaltenname, the custom field's label

    static Spaltenzuordnung lesen(const Importformular &formular);

    // Fine when every number fits the statement's column count; else the
    // message for the first number, in form order, that exceeds it.
    Ergebnis<void> pruefen(qint64 anz_spalten) const;
};
