/*
 * Looks up text fields' names and headings from the table and sets the form's starting separator
 * and end date.
 */
#include "importform/Importformular.h"

QString textfeldName(Textfeld feld) { return textfeldeintrag(feld).name.toString(); }

QString spaltenueberschrift(Textfeld feld)
{
    return nenntSpalte(feld) ? textfeldeintrag(feld).ueberschrift.toString() : textfeldName(feld);
}

Importformular::Importformular()
{
    text(Textfeld::ed_separator) = QStringLiteral(";");
    text(Textfeld::ed_datumbis) = QStringLiteral("Heute");
}
