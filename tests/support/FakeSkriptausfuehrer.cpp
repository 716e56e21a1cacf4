/*
 * Answers each script by the end of its file name. The account-names script gets the prepared text
 * and status, the booking script is recorded and may fail, and any other script is reported as
 * missing.
 */
#include "FakeSkriptausfuehrer.h"

Skriptergebnis FakeSkriptausfuehrer::ausfuehren(const QString &datei, const QStringList &argumente)
{
    Skriptergebnis ergebnis;
    ergebnis.datei = datei;
    if (datei.endsWith(u"/Kontennamen ermitteln.scpt")) {
        ++kontennamenAufrufe;
        if (beiKontennamen)
            beiKontennamen();
        ergebnis.ausgabe = kontennamen;
        ergebnis.status = kontennamenStatus;
        if (!ergebnis.ok())
            ergebnis.fehlerausgabe = fehlerausgabe;
    } else if (datei.endsWith(u"/buchungViaDA3.scpt")) {
        // Recorded first, so the hook and the failure check both see this run's number: the third
        // run sees 3.
        buchungen.append(argumente);
        if (beiBuchung)
            beiBuchung(int(buchungen.size()));
        if (buchungen.size() == scheitertBeiBuchung) {
            ergebnis.status = scheiternMit;
            ergebnis.exitCode = 1;
            ergebnis.fehlerausgabe = fehlerausgabe;
        }
    } else {
        ergebnis.status = Skriptergebnis::Status::Fehlt;
    }
    return ergebnis;
}
