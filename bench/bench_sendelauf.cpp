// A send as the window makes it: 2,000 bookings through the real booking
// script and kontenmappe, with the run in its worker thread and the progress
// window updated on the way (drawn offscreen). Reports how much of the time
// is the program's own, outside the script runs. Run from a Release or
// RelWithDebInfo build.

#include "bridge/Prozessausfuehrer.h"
#include "form/Plattform.h"
#include "form/Sendelauf.h"
#include "form/Sendeschutz.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <atomic>
#include <cstdio>

namespace {

constexpr int anzahl = 2000;

// The real runner, with the time spent inside the scripts.
class GemessenerAusfuehrer : public Skriptausfuehrer
{
public:
    Skriptergebnis ausfuehren(const QString &datei, const QStringList &argumente) override
    {
        QElapsedTimer uhr;
        uhr.start();
        const Skriptergebnis ergebnis = m_echt.ausfuehren(datei, argumente);
        imSkriptNs += uhr.nsecsElapsed();
        return ergebnis;
    }
    std::atomic<qint64> imSkriptNs = 0;

private:
    Prozessausfuehrer m_echt;
};

class OhneDialoge : public Plattform
{
public:
    void meldung(QWidget *, const QString &) override { }
    QString dateiWaehlen(QWidget *) override { return {}; }
    void modalZeigen(QWidget *) override { }
    void beenden() override { }
    int frage(QWidget *, const QString &, const QStringList &, int standard) override { return standard; }
    void fortschrittZeigen(QWidget *fenster) override { fenster->show(); }
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir ordner;
    qputenv("FINOXA_KONTENMAPPE", ordner.filePath(QStringLiteral("Kontenmappe.sqlite")).toLocal8Bit());
    QProcess::execute(QStringLiteral(CSVIMPORT_BUNDLE_RESOURCES "/kontenmappe"),
        { QStringLiteral("anlegen"), QStringLiteral("Girokonto") });

    Kontoauszug auszug;
    auszug.trennzeichen = QStringLiteral(";");
    for (int i = 0; i < anzahl; ++i) {
        auszug.zeilen << QStringLiteral("%1.%2.2024;Müller GmbH;Rechnung %3;-%4,%5")
                             .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                             .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                             .arg(i)
                             .arg(i % 900 + 1)
                             .arg(i % 100, 2, 10, QLatin1Char('0'));
    }
    auszug.anz_zeilen = auszug.zeilen.size();
    auszug.anz_spalten = 4;

    Laufeingabe eingabe;
    eingabe.formular.text(Textfeld::ed_datum) = QStringLiteral("1");
    eingabe.formular.text(Textfeld::ed_klient) = QStringLiteral("2");
    eingabe.formular.text(Textfeld::ed_komm1) = QStringLiteral("3");
    eingabe.formular.text(Textfeld::ed_betrag) = QStringLiteral("4");
    eingabe.formular.text(Textfeld::ed_datumvon) = QStringLiteral("01.01.2024");
    eingabe.auszug = &auszug;
    eingabe.konto = QStringLiteral("Girokonto");

    GemessenerAusfuehrer ausfuehrer;
    OhneDialoge plattform;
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
