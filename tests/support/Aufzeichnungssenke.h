#pragma once

#include "booking/Buchungslauf.h"

#include <QList>
#include <QStringList>

// A booking sink that keeps the nine texts of every record it is handed, in
// the order the booking script takes them. It can be told to refuse one
// record, as a failing script would, or to leave it uncertain, as a script
// killed midway would.
class Aufzeichnungssenke : public Buchungssenke
{
public:
    Uebergabe uebergeben(const Buchung &buchung, QString &fehler) override
    {
        if (aufrufe++ == scheitertBeiAufruf) {
            fehler = fehlertext;
            return ausgang;
        }
        buchungen.append(buchung.alsListe());
        return Uebergabe::Erfolgt;
    }

    QList<QStringList> buchungen;
    qint64 aufrufe = 0;
    qint64 scheitertBeiAufruf = -1; // counted from 0; -1 never
    QString fehlertext;
    Uebergabe ausgang = Uebergabe::Gescheitert; // of the refused record
};
