// A send as the window makes it: 2,000 bookings through the real booking
// script and kontenmappe, with the run in its worker thread and the progress
// window updated on the way (drawn offscreen). Reports how much of the time
// is the program's own, outside the script runs. Run from a Release or
// RelWithDebInfo build.

#include "Skriptmessung.h"
#include "StillePlattform.h"
#include "form/Sendelauf.h"
#include "form/Sendeschutz.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

constexpr int anzahl = 2000;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir ordner;
    qputenv("FINOXA_KONTENMAPPE", ordner.filePath(QStringLiteral("Kontenmappe.sqlite")).toLocal8Bit());
    QProcess::execute(QStringLiteral(CSVIMPORT_BUNDLE_RESOURCES "/kontenmappe"),
        { QStringLiteral("anlegen"), QStringLiteral("Girokonto") });

    const Kontoauszug auszug = sendeauszug(anzahl);
    const Laufeingabe eingabe = sendeeingabe(auszug);

    GemessenerAusfuehrer ausfuehrer;
    StillePlattform plattform;
    QWidget fenster;
    fenster.show();
    // The journal is part of a send: it is timed with the program's share.
    qputenv("FINOXA_JOURNAL", ordner.filePath(QStringLiteral("Journal.sqlite")).toLocal8Bit());
    QElapsedTimer uhr;
    uhr.start();
    Sendeschutz schutz(plattform, &fenster);
    if (!schutz.vorbereiten(eingabe, ordner.filePath(QStringLiteral("auszug.csv")))) {
        std::fprintf(stderr, "Das Importprotokoll ließ sich nicht öffnen.\n");
        return 1;
    }
    // The bundle's scripts, whatever folder the benchmark runs from.
    Sendelauf lauf(eingabe, Skriptbruecke(ausfuehrer, QStringLiteral(CSVIMPORT_BUNDLE_RESOURCES)));
    const Laufergebnis ergebnis = lauf.ausfuehren(plattform, &fenster, schutz);
    const qint64 gesamtNs = uhr.nsecsElapsed();
    if (!ergebnis.bestanden() || ergebnis.uebergeben != anzahl) {
        std::fprintf(stderr, "Lauf fehlgeschlagen: %s\n", qUtf8Printable(ergebnis.meldung));
        return 1;
    }

    const double eigenerAnteil = 100.0 * double(gesamtNs - ausfuehrer.imSkriptNs) / double(gesamtNs);
    std::printf("%d Buchungen mit Fortschrittsfenster: %.1f s, %.2f ms je Buchung\n", anzahl, gesamtNs / 1e9,
        gesamtNs / 1e6 / anzahl);
    std::printf(
        "Anteil des Programms außerhalb der Skriptläufe: %.2f %% (Ziel: unter 5 %%)\n", eigenerAnteil);
    return 0;
}
