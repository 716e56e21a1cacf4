#include "importform/Importformular.h"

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

QString zeichensatzName(Zeichensatz satz)
{
    switch (satz) {
    case Zeichensatz::ISOLatin1:
        return QStringLiteral("ISOLatin1");
    case Zeichensatz::MacRoman:
        return QStringLiteral("MacRoman");
    case Zeichensatz::UTF8:
        return QStringLiteral("UTF-8");
    case Zeichensatz::UTF16:
        return QStringLiteral("UTF-16");
    case Zeichensatz::DOSLatin1:
        return QStringLiteral("DOSLatin1");
    case Zeichensatz::WindowsANSI:
        return QStringLiteral("WindowsANSI");
    }
    return {};
}

Importformular::Importformular()
{
    text(Textfeld::ed_separator) = QStringLiteral(";");
    text(Textfeld::ed_datumbis) = QStringLiteral("Heute");
}
