#pragma once

#include "Aufzeichnungssenke.h"
#include "Laufaufbau.h"

// A booking run over a few lines, into a recording sink, with the account
// "Giro" and a fixed moment: 15 June 2024, 13:00.
struct Testlauf
{
    // Positions in Buchung::alsListe().
    enum Feld { Datum_, Valuta, Betrag, Von, An, Kategorie, Klient, Kommentar, Selbstdefiniert };

    Kontoauszug auszug;
    Laufeingabe eingabe;
    Aufzeichnungssenke senke;

    Testlauf(const QStringList &zeilen, const QStringList &formular)
        : auszug(auszugAus(zeilen))
    {
        eingabe.formular = formularAus(formular);
        eingabe.auszug = &auszug;
        eingabe.konto = QStringLiteral("Giro");
        eingabe.jetzt = Datum(2024, 6, 15, 13 * 3600 * 1000);
    }

    Laufergebnis starten() { return buchungslauf(eingabe, senke); }

    // One field of every record handed over, in order.
    QStringList spalte(Feld feld) const
    {
        QStringList werte;
        for (const QStringList &buchung : senke.buchungen)
            werte << buchung[feld];
        return werte;
    }
};
