#pragma once

#include <QString>
#include <QStringList>

// One booking as it is handed to the booking script.
struct Buchung
{
    QString datum; // "05.01.2023"
    QString valuta;
    QString betrag; // hundredths, digits only
    QString von_konto;
    QString an_konto;
    QString kategorie;
    QString klient;
    QString kommentar; // parts joined by carriage returns
    QString selbstdefiniert; // column name, "#", value

    // The nine texts in the order the booking script takes them.
    QStringList alsListe() const
    {
        return { datum, valuta, betrag, von_konto, an_konto, kategorie, klient, kommentar, selbstdefiniert };
    }

    bool operator==(const Buchung &) const = default;
};
