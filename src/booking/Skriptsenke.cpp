#include "booking/Skriptsenke.h"

#include "bridge/Skriptbruecke.h"

bool Skriptsenke::uebergeben(const Buchung &buchung, QString &fehler)
{
    const Skriptergebnis ergebnis = buchungViaDA3(buchung.alsListe());
    if (!ergebnis.ok())
        fehler = ergebnis.meldung();
    return ergebnis.ok();
}
