#include "batch/Stapelargumente.h"
#include "batch/Stapelimport.h"
#include "batch/Stapeljournal.h"
#include "bridge/Prozessausfuehrer.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const Stapelargumentergebnis gelesen = leseStapelargumente(app.arguments().mid(1));
    if (!gelesen.fehler.isEmpty()) {
        std::fputs(qUtf8Printable(gelesen.fehler + u'\n' + stapelKurzhilfe()), stderr);
        return 2;
    }
    if (gelesen.argumente.version) {
        std::fputs("csv-import-batch " CSVIMPORT_VERSION "\n", stdout);
        return 0;
    }
    if (gelesen.argumente.hilfe) {
        std::fputs(qUtf8Printable(stapelHilfe()), stdout);
        return 0;
    }
    if (gelesen.argumente.journalZeigen)
        return journalAusgeben(stdout, stderr);
    Prozessausfuehrer ausfuehrer;
    return stapelimport(gelesen.argumente, Skriptbruecke(ausfuehrer, skriptOrdner()), stdout, stderr);
}
