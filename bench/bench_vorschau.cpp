// The preview of a 500,000-line statement: building its records against the
// bare evaluation of the same statement, the memory the records take, and
// the real window from opening to its first screen and to the whole preview. Run from a Release or
// RelWithDebInfo build; the window is drawn offscreen.

#include "Kernanteil.h"
#include "StillePlattform.h"
#include "booking/Buchungsvorschau.h"
#include "bridge/Prozessausfuehrer.h"
#include "form/Fenster1.h"
#include "form/Vorschau.h"
#include "form/VorschauModell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>

#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>

namespace {

constexpr int anzahlZeilen = 500'000;
constexpr int durchgaenge = 3;

// Reads the VmRSS line of /proc/self/status, whose value is in KiB: "VmRSS:   123456 kB" gives
// 123456. Returns -1 if the file can't be opened or has no such line.
qint64 rssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &zeile : status.readAll().split('\n')) {
        if (zeile.startsWith("VmRSS:"))
            return zeile.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Lines as loading leaves them: twelve fields, a preamble and a heading.
Kontoauszug auszugErzeugen()
{
    static const char *const empfaenger[] = { "Bäckerei Müller", "Stadtwerke Köln", "Rewe Markt GmbH",
        "Gehalt Fa. Größner", "Überweisung Jürgen Weiß", "Deutsche Bahn AG" };
    static const char *const kategorie[] = { "Lebensmittel", "Energie", "Gehalt", "Mobilität", "Gesundheit" };
    Kontoauszug auszug;
    auszug.trennzeichen = QStringLiteral(";");
    auszug.zeilen.reserve(anzahlZeilen);
    auszug.zeilen << QStringLiteral("Umsätze Girokonto;Zeitraum: 01.01.2023 - 31.12.2023")
                  << QStringLiteral("Buchungstag;Valuta;Buchungstext;Auftraggeber/Empfänger;IBAN;"
                                    "Verwendungszweck;Betrag;Währung;Kategorie;Filiale;Referenz;Soll/Haben");
    const auto zweistellig = [](int zahl) { return QString::number(zahl).rightJustified(2, u'0'); };
    // Two lines fewer than anzahlZeilen, so that with the preamble and the heading the statement
    // holds exactly anzahlZeilen lines, the count main checks against the preview.
    for (qint64 i = 0; i < anzahlZeilen - 2; ++i) {
        // Days run only from 1 to 28, and the month steps every 28 lines: i = 30 gives day 30 % 28
        // + 1 = 3 and month 30 / 28 % 12 + 1 = 2, so 03.02.2023.
        const QString datum
            = zweistellig(int(i % 28 + 1)) + u'.' + zweistellig(int(i / 28 % 12 + 1)) + u".2023";
        // Ranges from -250000 to 349999 cents. For i = 1, 7919 - 250000 = -242081, written as
        // "-2420,81" with "S" in the last field.
        const qint64 cent = (i * 7919) % 600000 - 250000;
        auszug.zeilen << datum + u';' + datum + u";Lastschrift;" + QString::fromUtf8(empfaenger[i % 6])
                + u";DE" + QString::number(i * 31).rightJustified(20, u'0') + u";RE "
                + QString::number(100000 + i) + u';' + (cent < 0 ? u"-" : u"")
                + QString::number(qAbs(cent) / 100) + u',' + zweistellig(int(qAbs(cent) % 100)) + u";EUR;"
                + QString::fromUtf8(kategorie[i % 5]) + u';' + QString::number(i % 977) + u';'
                + QString::number(i) + u';' + (cent < 0 ? u"S" : u"H");
    }
    auszug.anz_zeilen = auszug.zeilen.size();
    auszug.anz_spalten = 12;
    return auszug;
}

// The numbers match the 1-based positions of the heading's columns: 1 Buchungstag, 2 Valuta, 3
// Buchungstext, 4 Auftraggeber/Empfänger, 6 Verwendungszweck, 7 Betrag, 9 Kategorie, 11 Referenz,
// 12 Soll/Haben.
Importformular formular()
{
    Importformular f;
    f.text(Textfeld::ed_datum) = QStringLiteral("1");
    f.text(Textfeld::ed_valuta) = QStringLiteral("2");
    f.text(Textfeld::ed_klient) = QStringLiteral("4");
    f.text(Textfeld::ed_komm1) = QStringLiteral("6");
    f.text(Textfeld::ed_komm2) = QStringLiteral("3");
    f.text(Textfeld::ed_betrag) = QStringLiteral("7");
    f.text(Textfeld::ed_kategorie) = QStringLiteral("9");
    f.text(Textfeld::ed_soll_haben) = QStringLiteral("12");
    f.text(Textfeld::ed_selbstdef) = QStringLiteral("11");
    f.text(Textfeld::ed_spaltenname) = QStringLiteral("Referenz");
    f.text(Textfeld::ed_startpos) = QStringLiteral("Buchungstag");
    // Two months of the year lie outside: left-out lines, greyed.
    f.text(Textfeld::ed_datumvon) = QStringLiteral("01.03.2023");
    f.text(Textfeld::ed_datumbis) = QStringLiteral("31.12.2023");
    return f;
}

// Elapsed and processor time, ms; the processor time is less disturbed
// when other work shares the machine.
struct Zeit
{
    // Both start at the largest double, so the first run's qMin always takes that run's value.
    double wand = std::numeric_limits<double>::max();
    double cpu = std::numeric_limits<double>::max();
    Kernanteil kern;
};

// By default only the calling thread's processor time; the window measurement passes the process
// clock, since the preview there is built on another thread.
double cpuMs(clockid_t uhr = CLOCK_THREAD_CPUTIME_ID)
{
    timespec t {};
    clock_gettime(uhr, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Best of `durchgaenge` runs.
Zeit bestZeit(const std::function<void()> &lauf)
{
    Zeit best;
    for (int i = 0; i < durchgaenge; ++i) {
        const double cpuVorher = cpuMs();
        const Kernanteil kernVorher = Kernanteil::bisher();
        QElapsedTimer uhr;
        uhr.start();
        lauf();
        best.wand = qMin(best.wand, uhr.nsecsElapsed() / 1e6);
        best.cpu = qMin(best.cpu, cpuMs() - cpuVorher);
        const Kernanteil kern = Kernanteil::bisher() - kernVorher;
        // The first run's figures are taken as they are, and later runs are combined with them
        // through kleinster.
        best.kern = i == 0 ? kern : best.kern.kleinster(kern);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const Kontoauszug auszug = auszugErzeugen();
    Laufeingabe eingabe;
    eingabe.formular = formular();
    eingabe.auszug = &auszug;
    eingabe.konto = QStringLiteral("Girokonto");

    qint64 gesehen = 0;
    // gesehen is reset on each run, so after the last run it holds one run's count of evaluated
    // lines, which is checked against anzahlZeilen below.
    const Zeit auswertung = bestZeit([&] {
        gesehen = 0;
        (void)auswerten(eingabe, [&](const Zeilenauswertung &) { return ++gesehen > 0; });
    });
    // The preview is built and destroyed inside the lambda, so each timed run includes its
    // destruction.
    const Zeit aufbau = bestZeit([&] { Buchungsvorschau vorschau(eingabe); });

    // The RSS difference around one preview that stays alive is printed beside speicherBytes(),
    // both per line.
    const qint64 rssVorher = rssKb();
    const Buchungsvorschau vorschau(eingabe);
    const qint64 rssDanach = rssKb();
    if (vorschau.anzahl() != anzahlZeilen || gesehen != anzahlZeilen) {
        std::fprintf(stderr, "Vorschau unvollständig: %s\n", qUtf8Printable(vorschau.zusammenfassung()));
        return 1;
    }

    // The real window, from the menu command to its first screen with lines
    // in the table, and on until the whole preview and its summary show.
    StillePlattform plattform;
    Prozessausfuehrer ausfuehrer;
    Fenster1 fenster(plattform, Skriptbruecke(ausfuehrer, skriptOrdner()));
    fenster.auszug = auszug;
    fenster.setzeFormular(eingabe.formular);
    fenster.pop_konten()->addItem(eingabe.konto);
    // With WaitForMoreEvents each pass blocks until an event arrives, so the condition has to turn
    // true as a result of handled events.
    const auto warteAuf = [](const std::function<bool()> &bedingung) {
        while (!bedingung())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    // Processor time of the whole process here: the preview is built in
    // a thread of its own.
    Zeit erstesBild, vollstaendig;
    for (int i = 0; i < durchgaenge; ++i) {
        // Each pass starts with no preview window left from the pass before; deleting a null
        // pointer does nothing.
        delete Vorschau::instanz();
        const double cpuVorher = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const Kernanteil kernVorher = Kernanteil::bisher();
        QElapsedTimer uhr;
        uhr.start();
        // Both figures are measured from the same start, so the time to the whole preview includes
        // the time to the first screen.
        const auto nimm = [&](Zeit &zeit) {
            zeit.wand = qMin(zeit.wand, uhr.nsecsElapsed() / 1e6);
            zeit.cpu = qMin(zeit.cpu, cpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuVorher);
            const Kernanteil kern = Kernanteil::bisher() - kernVorher;
            zeit.kern = i == 0 ? kern : zeit.kern.kleinster(kern);
        };
        Vorschau *v = Vorschau::zeigen(fenster);
        // The first screen counts once the model has at least one row; grab() then renders the
        // window so its painting is included.
        warteAuf([&] { return v->modell()->rowCount() > 0; });
        v->grab();
        nimm(erstesBild);
        warteAuf([&] { return !v->wirdAufgebaut(); });
        v->grab();
        nimm(vollstaendig);
        // Fewer rows than the statement's lines means the window stopped short, so the run fails
        // with exit code 1.
        if (v->modell()->rowCount() != anzahlZeilen) {
            std::fprintf(
                stderr, "Vorschaufenster unvollständig: %s\n", qUtf8Printable(v->zusammenfassung()->text()));
            return 1;
        }
    }

    std::printf("Statement: %d Zeilen, 12 Felder\n", anzahlZeilen);
    std::printf("%s\n", qUtf8Printable(vorschau.zusammenfassung()));
    std::printf("                          Prozessorzeit | verstrichen\n");
    std::printf("Auswertung allein:        %8.1f ms | %8.1f ms; %s\n", auswertung.cpu, auswertung.wand,
        qUtf8Printable(auswertung.kern.text()));
    std::printf("Vorschau aufbauen:        %8.1f ms | %8.1f ms (%.2f mal die Auswertung); %s\n", aufbau.cpu,
        aufbau.wand, aufbau.cpu / auswertung.cpu, qUtf8Printable(aufbau.kern.text()));
    std::printf("Fenster bis zum 1. Bild:  %8.1f ms | %8.1f ms (Ziel: unter 1000 ms; Prozessorzeit aller "
                "Threads); %s\n",
        erstesBild.cpu, erstesBild.wand, qUtf8Printable(erstesBild.kern.text()));
    std::printf("Fenster bis vollständig:  %8.1f ms | %8.1f ms; %s\n", vollstaendig.cpu, vollstaendig.wand,
        qUtf8Printable(vollstaendig.kern.text()));
    // RSS is in KiB and is multiplied by 1024: 100,000 KiB more over 500,000 lines gives about 205
    // bytes per line.
    std::printf("Speicher der Vorschau:    %.0f Bytes je Zeile (Sätze und Texte), RSS +%.0f Bytes je Zeile\n",
        double(vorschau.speicherBytes()) / anzahlZeilen, (rssDanach - rssVorher) * 1024.0 / anzahlZeilen);
    return 0;
}
