#pragma once

#include "importform/Importformular.h"
#include "layouts/Zellart.h"
#include "text/Ergebnis.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// A bank layout ("Bankformat"): a named set of the settings file's keys, what
// the settings file cannot hold (the two check boxes, the "/" date order, a
// status column), and how a file of that layout is recognised. Kept as a
// small "Key:value" file in the settings file's own form, one per layout.

// How a file of the layout is recognised: by its heading line, or, for an
// export without one, by the shape of its lines.
struct Bankformaterkennung
{
    QStringList kopfzeile; // the heading's cells as the bank writes them
    qint64 kopfzeilennummer = 0; // the heading's line, from 1; 0: any line
    QStringList vorspann; // lines before the heading, each as the bank writes it
    QList<Zellart> form; // without a heading: one kind per field of a line

    bool leer() const { return kopfzeile.isEmpty() && vorspann.isEmpty() && form.isEmpty(); }
    bool operator==(const Bankformaterkennung &) const = default;
};

struct Bankformat
{
    QString name; // "DKB Girokonto (seit 2023)"
    // The layout's keys; what a layout does not hold keeps the creation values.
    Importformular formular;
    Bankformaterkennung erkennung;
    bool eigenes = false; // the user's own, beside the settings file
    QString datei; // where it was read from; empty for one never stored
    // Whether the layout names each check box; one it leaves unnamed keeps
    // what the user ticked when the layout is applied.
    bool nenntVorzeichenumkehr = true;
    bool nenntNurNegative = true;

    // The separator the layout's lines are cut at ("\t" turned into a tab).
    QString trennzeichen() const;
    bool operator==(const Bankformat &) const = default;
};

// The fields of the import form a layout sets, besides the encoding, both
// check boxes, the "/" order and the status rule.
QList<Textfeld> bankformatFelder();

// Reads a layout file. Unknown keys are passed over, as the settings file's
// reader does; a file without a name or with a value that cannot be read
// gives a German message naming the file and the line.
Ergebnis<Bankformat> leseBankformat(QByteArrayView inhalt, const QString &dateiname);
Ergebnis<Bankformat> leseBankformatDatei(const QString &pfad);

// The file's text: UTF-8, one "Key:value" line each, ended by LF.
QByteArray bankformatText(const Bankformat &format);
// Replaces the file as a whole; creates the folder if missing.
Ergebnis<void> schreibeBankformat(const QString &pfad, const Bankformat &format);

// Fills the form like a preset: every field the layout holds, the encoding,
// the check boxes it names, the "/" order and the status rule. The date range, the
// column widths, the self-defined column and the account stay.
void wendeAn(const Bankformat &format, Importformular &formular);

// The form holds what the layout would write: applying it would change
// nothing, so there is nothing to ask.
bool istAngewandt(const Bankformat &format, const Importformular &formular);

// The layout a user saves from the window: the form's fields and the
// loaded file's heading as its recognition.
Bankformat bankformatAusFormular(
    const QString &name, const Importformular &formular, const Bankformaterkennung &erkennung);
