/*
 * Entry point of csv-import-batch: reads the arguments, then runs the first requested action among
 * version, help, journal listing, bank formats and proposal, in that order. Otherwise it runs the
 * import through the scripts.
 */
#include "Programmversion.h"
#include "batch/Stapelargumente.h"
#include "batch/Stapelbankformat.h"
#include "batch/Stapelimport.h"
#include "batch/Stapeljournal.h"
#include "bridge/Prozessausfuehrer.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name.
    const Ergebnis<Stapelargumente> gelesen = leseStapelargumente(app.arguments().mid(1));
    if (!gelesen.ok()) {
        // Unusable arguments: the message and short help go to standard error, exit status 2.
        std::fputs(qUtf8Printable(gelesen.meldung() + u'\n' + stapelKurzhilfe()), stderr);
        return 2;
    }
    const Stapelargumente &argumente = gelesen.wert();
    if (argumente.version) {
        std::fputs("csv-import-batch " CSVIMPORT_VERSION "\n", stdout);
        return 0;
    }
    if (argumente.hilfe) {
        std::fputs(qUtf8Printable(stapelHilfe()), stdout);
        return 0;
    }
    if (argumente.journalZeigen)
        return journalAusgeben(stdout, stderr);
    if (argumente.bankformateZeigen)
        return bankformateAusgeben(stdout, stderr);
    if (argumente.vorschlagen)
        return vorschlagAusgeben(argumente.kontoauszug, stdout, stderr);
    // Declared as a local so it lives until stapelimport returns.
    Prozessausfuehrer ausfuehrer;
    return stapelimport(argumente, Skriptbruecke(ausfuehrer, skriptOrdner()), stdout, stderr);
}
