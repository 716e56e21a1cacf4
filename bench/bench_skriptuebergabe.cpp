// How much of a real send is the program's own work: 2,000 bookings through
// the real booking script and kontenmappe, against the bare cost of starting
// a process 2,000 times. Run from a Release or RelWithDebInfo build.

#include "Skriptmessung.h"
#include "booking/Buchungslauf.h"
#include "booking/Skriptsenke.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

// Times one booking run of `anzahl` generated bookings through Skriptsenke and the bundle's
// scripts, then times `anzahl` starts of /bin/true with a plain Prozessausfuehrer as the bare cost
// of starting a process. The program's own share is the run's elapsed time minus what
// GemessenerAusfuehrer counted in imSkriptNs, as a percentage of the run. FINOXA_KONTENMAPPE is
// set to a temporary database before the kontenmappe command creates the account, so that command
// and the run both use that one file.
constexpr int anzahl = 2000;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir ordner;
    const QString resources = QStringLiteral(CSVIMPORT_BUNDLE_RESOURCES);
    qputenv("FINOXA_KONTENMAPPE", ordner.filePath(QStringLiteral("Kontenmappe.sqlite")).toLocal8Bit());
    QProcess::execute(resources + QStringLiteral("/kontenmappe"),
        { QStringLiteral("anlegen"), QStringLiteral("Girokonto") });

    const Kontoauszug auszug = sendeauszug(anzahl);
    const Laufeingabe eingabe = sendeeingabe(auszug);

    GemessenerAusfuehrer gemessen;
    Skriptsenke senke(Skriptbruecke(gemessen, resources));
    QElapsedTimer uhr;
    uhr.start();
    const Laufergebnis ergebnis = buchungslauf(eingabe, senke);
    const qint64 gesamtNs = uhr.nsecsElapsed();
    // A failed run, or fewer bookings handed over than were sent, would make both figures
    // meaningless, so the program stops with exit code 1.
    if (!ergebnis.bestanden() || ergebnis.uebergeben != anzahl) {
        std::fprintf(stderr, "Lauf fehlgeschlagen: %s\n", qUtf8Printable(ergebnis.meldung));
        return 1;
    }

    Prozessausfuehrer ausfuehrer;
    uhr.restart();
    for (int i = 0; i < anzahl; ++i)
        ausfuehrer.ausfuehren(QStringLiteral("/bin/true"), {});
    const qint64 trueNs = uhr.nsecsElapsed();

    // With 10 s in total and 9.6 s counted inside the scripts, the share is 100 × 0.4 / 10 = 4 %.
    const double eigenerAnteil = 100.0 * double(gesamtNs - gemessen.imSkriptNs) / double(gesamtNs);
    std::printf("%d Buchungen über das echte Skript: %.1f s, %.2f ms je Buchung\n", anzahl, gesamtNs / 1e9,
        gesamtNs / 1e6 / anzahl);
    std::printf("%d Starts von /bin/true:            %.1f s, %.2f ms je Start\n", anzahl, trueNs / 1e9,
        trueNs / 1e6 / anzahl);
    std::printf(
        "Anteil des Programms außerhalb der Skriptläufe: %.2f %% (Ziel: unter 5 %%)\n", eigenerAnteil);
    return 0;
}
