#pragma once

#include "booking/Buchungslauf.h"
#include "bridge/Skriptbruecke.h"

// Hands each record to the booking script; a script that is missing, cannot
// be started or fails stops the run with the script's own message. A script
// killed or stopped while it ran is Uebergabe::Ungewiss: it may have booked.
class Skriptsenke : public Buchungssenke
{
public:
    explicit Skriptsenke(const Skriptbruecke &skripte)
        : m_skripte(skripte)
    {
    }
    Uebergabe uebergeben(const Buchung &buchung, QString &fehler) override;

private:
    Skriptbruecke m_skripte;
};

// Why the booking script cannot be given `buchung`: a German sentence naming
// the first text too long for one argument; empty when every text fits.
QString zuLangFuerSkript(const Buchung &buchung);
