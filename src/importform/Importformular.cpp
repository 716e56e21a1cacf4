#include "importform/Importformular.h"

#include <algorithm>

QString textfeldName(Textfeld feld) { return textfeldeintrag(feld).name.toString(); }

QString spaltenueberschrift(Textfeld feld)
{
    return nenntSpalte(feld) ? textfeldeintrag(feld).ueberschrift.toString() : textfeldName(feld);
}

QString zeichensatzName(Zeichensatz satz) { return zeichensaetze[std::size_t(satz)].eintrag.toString(); }

Importformular::Importformular()
{
    text(Textfeld::ed_separator) = QStringLiteral(";");
    text(Textfeld::ed_datumbis) = QStringLiteral("Heute");
}

bool Statusregel::nennt(QStringView feld, const QStringList &texte)
{
    const QStringView getrimmt = feld.trimmed();
    return std::any_of(texte.cbegin(), texte.cend(),
        [&](const QString &t) { return getrimmt.compare(t, Qt::CaseInsensitive) == 0; });
}
