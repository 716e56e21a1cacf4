#pragma once

#include "booking/Buchungslauf.h"

// Hands each record to the booking script; a script that is missing, cannot
// be started or fails stops the run with the script's own message.
class Skriptsenke : public Buchungssenke
{
public:
    bool uebergeben(const Buchung &buchung, QString &fehler) override;
};
