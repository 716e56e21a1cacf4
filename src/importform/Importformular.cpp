#include "importform/Importformular.h"

#include <algorithm>

QString textfeldName(Textfeld feld)
{
    static const std::array<QString, anzahlTextfelder> namen = {
        QStringLiteral("ed_datum"),
        QStringLiteral("ed_betrag"),
        QStringLiteral("ed_soll"),
        QStringLiteral("ed_klient"),
        QStringLiteral("ed_kategorie"),
        QStringLiteral("ed_valuta"),
        QStringLiteral("ed_komm1"),
        QStringLiteral("ed_komm2"),
        QStringLiteral("ed_komm3"),
        QStringLiteral("ed_komm4"),
        QStringLiteral("ed_soll_haben"),
        QStringLiteral("ed_selbstdef"),
        QStringLiteral("ed_spaltenname"),
        QStringLiteral("ed_separator"),
        QStringLiteral("ed_startpos"),
        QStringLiteral("ed_ignore"),
        QStringLiteral("ed_breite"),
        QStringLiteral("ed_datumvon"),
        QStringLiteral("ed_datumbis"),
    };
    return namen[static_cast<int>(feld)];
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
