#pragma once

#include <QString>
#include <QStringView>

// What a cell of a statement reads as. A layout without a heading is
// recognised by the kinds of its columns, and the proposal for an unknown
// file chooses its columns by them.
enum class Zellart : quint8 {
    Leer,
    Datum, // "15.01.2023", "2023-01-15", "15/01/2023", also with a time of day
    Betrag, // "-1.234,56", "2,49 €", "11'373.94", "-330", "9,90-"
    Zahl, // digits alone, such as an account number or "0"
    Text,
    Beliebig, // a layout's column that may hold anything
};

Zellart zellart(QStringView zelle);

// "Datum", "Betrag", … as a layout file writes them; "leer" and "beliebig"
// in lower case.
QString zellartName(Zellart art);
// The kind a layout file names, case ignored; false for an unknown word.
bool zellartAusName(QStringView name, Zellart &art);

// A column of these kinds fits a layout's column of kind `soll`.
// Betrag takes digits alone as well ("0" in a column of amounts).
bool passtZu(Zellart soll, Zellart ist);
