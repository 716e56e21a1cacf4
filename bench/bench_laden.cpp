// Loading a large statement: time against iconv on the same file, peak memory,
// and what showing the table costs.
//
//   bench_laden            generates a 500,000-line statement and prints the figures
//   bench_laden --speicher FILE
//                          loads FILE once and prints its memory figures (the first
//                          run starts itself this way, so the peak is the load's own)
//   bench_laden --erzeugen FILE
//                          only writes the statement, e.g. to profile loading it
//   bench_laden --wachstum
//                          loads statements of 1, 2 and 4 million lines, each in a
//                          fresh process, and prints time and memory per line

#include "Kernanteil.h"
#include "statement/AuszugsModell.h"
#include "statement/Laden.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <limits>
#include <sys/resource.h>

namespace {

constexpr int anzahlZeilen = 500'000;
constexpr int durchgaenge = 3;

// VmRSS or VmHWM of this process, in KiB.
qint64 speicherKb(const char *schluessel)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray name = QByteArray(schluessel) + ':';
    for (const QByteArray &zeile : status.readAll().split('\n')) {
        if (zeile.startsWith(name))
            return zeile.mid(name.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// A statement as German banks write it: a preamble, a heading line and twelve
// fields per booking, some of them quoted, with umlauts, in ISO 8859-1.
QByteArray statementZeile(QRandomGenerator &zufall, int i)
{
    static const char *const empfaenger[]
        = { "Bäckerei Müller", "Stadtwerke Köln", "Rewe Markt GmbH", "Gehalt Fa. Größner",
              "Überweisung Jürgen Weiß", "Amazon EU S.a.r.l.", "Deutsche Bahn AG", "Apotheke am Südring" };
    static const char *const art[] = { "Lastschrift", "Gutschrift", "Überweisung", "Kartenzahlung" };
    static const char *const kategorie[] = { "Lebensmittel", "Energie", "Gehalt", "Mobilität", "Gesundheit" };
    const int tag = i % 28 + 1;
    const int monat = i / 28 % 12 + 1;
    const int cent = int(zufall.bounded(-250000, 350000));
    const QString zeile = QString::asprintf("%02d.%02d.2023;%02d.%02d.2023;\"%s\";\"%s\";DE%020d;"
                                            "\"RE %d\";%s%d,%02d;EUR;%s;%d;%d;%s",
        tag, monat, tag, monat, art[i % 4], empfaenger[zufall.bounded(8)], int(zufall.bounded(1 << 30)),
        100000 + i, cent < 0 ? "-" : "", qAbs(cent) / 100, qAbs(cent) % 100, kategorie[i % 5], i % 977, i,
        cent < 0 ? "S" : "H");
    return zeile.toLatin1() + "\r\n";
}

void schreibeStatement(const QString &pfad, int zeilen = anzahlZeilen)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        qFatal("Kann %s nicht schreiben", qPrintable(pfad));
    QRandomGenerator zufall(4711);
    datei.write(QStringLiteral("Umsätze Girokonto;Zeitraum: 01.01.2023 - 31.12.2023\r\n").toLatin1());
    datei.write(QStringLiteral("Buchungstag;Valuta;Buchungstext;Auftraggeber/Empfänger;IBAN;Verwendungszweck;"
                               "Betrag;Währung;Kategorie;Filiale;Referenz;Soll/Haben\r\n")
                    .toLatin1());
    QByteArray block;
    for (int i = 0; i < zeilen - 2; ++i) {
        block += statementZeile(zufall, i);
        if (block.size() > (1 << 20)) {
            datei.write(block);
            block.clear();
        }
    }
    datei.write(block);
}

struct Zeit
{
    double wand = std::numeric_limits<double>::max(); // elapsed, ms
    double cpu = std::numeric_limits<double>::max(); // processor time, user and system, ms
    Kernanteil kern;
};

double cpuMs(int wer)
{
    rusage nutzung {};
    getrusage(wer, &nutzung);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(nutzung.ru_utime) + ms(nutzung.ru_stime);
}

// One run of `lauf`, with its processor time that of this process or, with
// `imKind`, of the child processes: less disturbed than the elapsed time when
// other work shares the machine.
Zeit einmal(const std::function<void()> &lauf, bool imKind = false)
{
    const int wer = imKind ? RUSAGE_CHILDREN : RUSAGE_SELF;
    const double cpuVorher = cpuMs(wer);
    const Kernanteil kernVorher = Kernanteil::bisher(wer);
    QElapsedTimer uhr;
    uhr.start();
    lauf();
    return { uhr.nsecsElapsed() / 1e6, cpuMs(wer) - cpuVorher, Kernanteil::bisher(wer) - kernVorher };
}

// Each figure the better of the two; `best` may be the empty start.
Zeit besser(const Zeit &best, const Zeit &neu)
{
    const bool erste = best.cpu == std::numeric_limits<double>::max();
    return { qMin(best.wand, neu.wand), qMin(best.cpu, neu.cpu),
        erste ? neu.kern : best.kern.kleinster(neu.kern) };
}

// Prints: resident KiB before, peak and after the load, lines, elapsed and
// processor ms, minor page faults and system ms.
int speicherMessen(const QString &pfad)
{
    const qint64 basis = speicherKb("VmRSS");
    const double cpuVorher = cpuMs(RUSAGE_SELF);
    const Kernanteil kernVorher = Kernanteil::bisher();
    QElapsedTimer uhr;
    uhr.start();
    const Ergebnis<Kontoauszug> ergebnis = ladeKontoauszugAusDatei(pfad, 0, QStringLiteral(";"));
    const double wand = uhr.nsecsElapsed() / 1e6;
    const double cpu = cpuMs(RUSAGE_SELF) - cpuVorher;
    const Kernanteil kern = Kernanteil::bisher() - kernVorher;
    const qint64 spitze = speicherKb("VmHWM");
    const qint64 danach = speicherKb("VmRSS");
    std::printf("%lld %lld %lld %lld %.1f %.1f %ld %.1f\n", basis, spitze, danach,
        ergebnis.ok() ? ergebnis.wert().anz_zeilen : 0, wand, cpu, kern.seitenfehler, kern.systemMs);
    return ergebnis.ok() ? 0 : 1;
}

struct Messung
{
    qint64 basisKb = 0;
    qint64 spitzeKb = 0;
    qint64 danachKb = 0;
    qint64 zeilen = 0;
    Zeit zeit;
};

// One load of `pfad` in a fresh process, so the peak is the load's own.
bool messeImKind(const QString &pfad, Messung &messung)
{
    QProcess kind;
    kind.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--speicher"), pfad });
    kind.waitForFinished(-1);
    const QList<QByteArray> werte = kind.readAllStandardOutput().simplified().split(' ');
    if (kind.exitCode() != 0 || werte.size() != 8)
        return false;
    messung = { werte[0].toLongLong(), werte[1].toLongLong(), werte[2].toLongLong(), werte[3].toLongLong(),
        { werte[4].toDouble(), werte[5].toDouble(), { werte[6].toLong(), werte[7].toDouble() } } };
    return true;
}

// Time and memory per line stay the same as the statement grows.
int wachstum()
{
    QTextStream aus(stdout);
    QTemporaryDir ordner;
    aus << "Zeilen      MB     Zeit     Prozessorzeit  je Zeile       Spitze   je Zeile  Spitze/Datei  "
           "Seitenfehler  Systemzeit\n";
    for (const int zeilen : { 1'000'000, 2'000'000, 4'000'000 }) {
        const QString pfad = ordner.filePath(QStringLiteral("auszug-%1.csv").arg(zeilen));
        schreibeStatement(pfad, zeilen);
        const double megabyte = QFileInfo(pfad).size() / 1e6;
        Messung best;
        for (int i = 0; i < durchgaenge; ++i) {
            Messung m;
            if (!messeImKind(pfad, m) || m.zeilen != zeilen) {
                aus << "Messung fehlgeschlagen\n";
                return 1;
            }
            if (i == 0 || m.zeit.cpu < best.zeit.cpu)
                best = m;
        }
        const double spitzeMb = (best.spitzeKb - best.basisKb) * 1024 / 1e6;
        aus << QString::asprintf("%7d  %6.1f  %6.0f ms  %6.0f ms     %5.0f ns    %7.1f MB  %4.0f B     %.2f  "
                                 "        %7ld  %6.0f ms\n",
            zeilen, megabyte, best.zeit.wand, best.zeit.cpu, best.zeit.cpu * 1e6 / zeilen, spitzeMb,
            spitzeMb * 1e6 / zeilen, spitzeMb / megabyte, best.zeit.kern.seitenfehler,
            best.zeit.kern.systemMs);
        aus.flush();
        QFile::remove(pfad);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumente = app.arguments();
    if (argumente.size() == 3 && argumente.at(1) == u"--speicher")
        return speicherMessen(argumente.at(2));
    if (argumente.size() == 2 && argumente.at(1) == u"--wachstum")
        return wachstum();
    if (argumente.size() == 3 && argumente.at(1) == u"--erzeugen") {
        schreibeStatement(argumente.at(2));
        return 0;
    }

    QTextStream aus(stdout);
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("auszug.csv"));
    schreibeStatement(pfad);
    const double megabyte = QFileInfo(pfad).size() / 1e6;
    aus << "Datei: " << anzahlZeilen << " Zeilen, " << QString::number(megabyte, 'f', 1)
        << " MB, ISO 8859-1, Trennzeichen \";\"\n";

    // Best of several, the load and iconv taking turns, so that other work on
    // the machine weighs on both alike.
    Ergebnis<Kontoauszug> ergebnis = Kontoauszug();
    Zeit laden;
    Zeit iconv;
    for (int i = 0; i < durchgaenge; ++i) {
        ergebnis = Kontoauszug();
        laden = besser(
            laden, einmal([&] { ergebnis = ladeKontoauszugAusDatei(pfad, 0, QStringLiteral(";")); }));
        iconv = besser(iconv,
            einmal(
                [&] {
                    QProcess prozess;
                    prozess.setStandardOutputFile(QProcess::nullDevice());
                    prozess.start(QStringLiteral("iconv"),
                        { QStringLiteral("-f"), QStringLiteral("ISO-8859-1"), QStringLiteral("-t"),
                            QStringLiteral("UTF-8"), pfad });
                    if (!prozess.waitForFinished(-1) || prozess.exitCode() != 0)
                        qFatal("iconv lief nicht");
                },
                true));
    }
    if (!ergebnis.ok()) {
        aus << "Falsches Ergebnis: " << ergebnis.meldung() << '\n';
        return 1;
    }
    if (ergebnis.wert().anz_zeilen != anzahlZeilen || ergebnis.wert().anz_spalten != 12) {
        aus << "Falsches Ergebnis: " << ergebnis.wert().anz_zeilen << ' ' << ergebnis.wert().anz_spalten
            << '\n';
        return 1;
    }

    const auto zahl = [](double wert, int stellen = 1) { return QString::number(wert, 'f', stellen); };
    aus << "Bestes von " << durchgaenge << ":                        Zeit        Prozessorzeit\n"
        << "  Laden (ladeKontoauszugAusDatei)  " << zahl(laden.wand) << " ms    " << zahl(laden.cpu)
        << " ms    " << laden.kern.text() << '\n'
        << "  iconv -f ISO-8859-1 -t UTF-8     " << zahl(iconv.wand) << " ms    " << zahl(iconv.cpu)
        << " ms    " << iconv.kern.text() << '\n'
        << "  Verhältnis Laden/iconv           " << zahl(laden.wand / iconv.wand, 2) << "        "
        << zahl(laden.cpu / iconv.cpu, 2) << "   (Ziel <= 1,0)\n";

    Messung messung;
    if (!messeImKind(pfad, messung)) {
        aus << "Speichermessung fehlgeschlagen\n";
        return 1;
    }
    const double spitzeMb = (messung.spitzeKb - messung.basisKb) * 1024 / 1e6;
    const double bleibendMb = (messung.danachKb - messung.basisKb) * 1024 / 1e6;
    aus << "Speicher über der Grundlast (eigener Prozess): Spitze " << QString::number(spitzeMb, 'f', 1)
        << " MB = " << QString::number(spitzeMb / megabyte, 'f', 2) << " x Dateigröße (Ziel <= 2,0), danach "
        << QString::number(bleibendMb, 'f', 1) << " MB; " << messung.zeit.kern.text() << '\n';

    // The table: the model keeps a pointer and the named headings, nothing per cell.
    const qint64 vorModell = speicherKb("VmRSS");
    AuszugsModell modell;
    modell.setzeAuszug(&ergebnis.wert());
    constexpr int sichtbareZeilen = 50;
    qsizetype zeichen = 0;
    QElapsedTimer uhr;
    uhr.start();
    for (int zeile = 0; zeile < sichtbareZeilen; ++zeile) {
        for (int spalte = 0; spalte < modell.columnCount(); ++spalte)
            zeichen += modell.data(modell.index(zeile, spalte)).toString().size();
    }
    const double ersterBildschirm = uhr.nsecsElapsed() / 1e3;
    uhr.restart();
    const int letzte = modell.rowCount() - 1;
    for (int spalte = 0; spalte < modell.columnCount(); ++spalte)
        zeichen += modell.data(modell.index(letzte, spalte)).toString().size();
    const double letzteZeile = uhr.nsecsElapsed() / 1e3;
    aus << "Tabelle: " << modell.rowCount() << " x " << modell.columnCount()
        << ", sizeof(AuszugsModell) = " << sizeof(AuszugsModell)
        << " Bytes (Zeiger auf den Auszug und die benannten Überschriften)\n"
        << "  data() aller Zellen des ersten Bildschirms (" << sichtbareZeilen << " x "
        << modell.columnCount() << "): " << QString::number(ersterBildschirm, 'f', 0)
        << " µs; letzte Zeile: " << QString::number(letzteZeile, 'f', 0)
        << " µs; Speicherzuwachs durch das Modell: " << speicherKb("VmRSS") - vorModell << " KiB (" << zeichen
        << " Zeichen gelesen)\n";
    return 0;
}
