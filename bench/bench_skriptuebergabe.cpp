// How much of a real send is the program's own work: 2,000 bookings through
// the real booking script and kontenmappe, against the bare cost of starting
// a process 2,000 times. Run from a Release or RelWithDebInfo build.

#include "booking/Buchungslauf.h"
#include "bridge/Prozessausfuehrer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int anzahl = 2000;

class Skriptsenke : public Buchungssenke
{
public:
    explicit Skriptsenke(const QString &skript)
        : m_skript(skript)
    {
    }
    Uebergabe uebergeben(const Buchung &buchung, QString &fehler) override
    {
        QElapsedTimer uhr;
        uhr.start();
        const Skriptergebnis ergebnis = m_ausfuehrer.ausfuehren(m_skript, buchung.alsListe());
        imSkriptNs += uhr.nsecsElapsed();
        if (ergebnis.ok())
            return Uebergabe::Erfolgt;
        fehler = ergebnis.meldung();
        return Uebergabe::Gescheitert;
    }
    qint64 imSkriptNs = 0;

private:
    QString m_skript;
    Prozessausfuehrer m_ausfuehrer;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir ordner;
    const QString resources = QStringLiteral(CSVIMPORT_BUNDLE_RESOURCES);
    qputenv("FINOXA_KONTENMAPPE", ordner.filePath(QStringLiteral("Kontenmappe.sqlite")).toLocal8Bit());
    QProcess::execute(resources + QStringLiteral("/kontenmappe"),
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

    Skriptsenke senke(resources + QStringLiteral("/buchungViaDA3.scpt"));
    QElapsedTimer uhr;
    uhr.start();
    const Laufergebnis ergebnis = buchungslauf(eingabe, senke);
    const qint64 gesamtNs = uhr.nsecsElapsed();
    if (!ergebnis.bestanden() || ergebnis.uebergeben != anzahl) {
        std::fprintf(stderr, "Lauf fehlgeschlagen: %s\n", qUtf8Printable(ergebnis.meldung));
        return 1;
    }

    Prozessausfuehrer ausfuehrer;
    uhr.restart();
    for (int i = 0; i < anzahl; ++i)
        ausfuehrer.ausfuehren(QStringLiteral("/bin/true"), {});
    const qint64 trueNs = uhr.nsecsElapsed();

    const double eigenerAnteil = 100.0 * double(gesamtNs - senke.imSkriptNs) / double(gesamtNs);
    std::printf("%d Buchungen über das echte Skript: %.1f s, %.2f ms je Buchung\n", anzahl, gesamtNs / 1e9,
        gesamtNs / 1e6 / anzahl);
    std::printf("%d Starts von /bin/true:            %.1f s, %.2f ms je Start\n", anzahl, trueNs / 1e9,
        trueNs / 1e6 / anzahl);
    std::printf(
        "Anteil des Programms außerhalb der Skriptläufe: %.2f %% (Ziel: unter 5 %%)\n", eigenerAnteil);
    return 0;
}
