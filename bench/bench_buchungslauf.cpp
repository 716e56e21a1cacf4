// The booking run over a large statement with a sink that only counts, so
// the figure is the program's own cost per line, without any script.
// With --senden [ZEILEN]: a whole send as the window makes it, with the
// journal (in a fresh file for each round, on /dev/shm where there is one),
// its lock, the matching and the progress, into the same sink; run it under
// callgrind to see the evaluation's share of a send.

#include "Kernanteil.h"
#include "booking/Buchungslauf.h"
#include "journal/Journalschutz.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// A sink that accepts every booking: it counts them and sums the length of each amount text, and
// never reports a failure, so the run's own work is all that is timed.
class Zaehler : public Buchungssenke
{
public:
    Uebergabe uebergeben(const Buchung &buchung, QString &) override
    {
        ++anzahl;
        zeichen += buchung.betrag.size();
        return Uebergabe::Erfolgt;
    }
    qint64 anzahl = 0;
    qint64 zeichen = 0;
};

// Builds `zeilen` lines of 12 fields joined by ';'. The day cycles 1 to 28, and the month moves on
// every 28 lines and wraps after 12; for example, i = 30 gives "03.02.2023". Every third line is
// the credit 1.234,56, and the others are debits such as "-7,07" for i = 7.
Kontoauszug auszugMit(qint64 zeilen)
{
    Kontoauszug auszug;
    auszug.trennzeichen = QStringLiteral(";");
    auszug.zeilen.reserve(zeilen);
    for (qint64 i = 0; i < zeilen; ++i) {
        const int tag = int(i % 28) + 1;
        const int monat = int(i / 28 % 12) + 1;
        const QString datum
            = QStringLiteral("%1.%2.2023").arg(tag, 2, 10, QChar(u'0')).arg(monat, 2, 10, QChar(u'0'));
        const QString betrag = i % 3 == 0
            ? QStringLiteral("1.234,56")
            : QStringLiteral("-%1,%2").arg(i % 5000).arg(i % 100, 2, 10, QChar(u'0'));
        // Field order: number, date, value date, type, payee, IBAN, BIC, purpose, amount,
        // currency, category, status.
        auszug.zeilen.append(QStringList { QString::number(100000 + i), datum, datum,
            QStringLiteral("Lastschrift"), QStringLiteral("Stadtwerke Musterstadt GmbH"),
            QStringLiteral("DE12500105170648489890"), QStringLiteral("INGDDEFFXXX"),
            QStringLiteral("Abschlag Strom Kundennr. 4711 Rechnung %1").arg(i), betrag, QStringLiteral("EUR"),
            QStringLiteral("Energie"), QStringLiteral("Umsatz gebucht") }
                                 .join(u';'));
    }
    auszug.anz_zeilen = auszug.zeilen.size();
    auszug.anz_spalten = 12;
    return auszug;
}

// The numbers count the fields of auszugMit from 1: 2 and 3 are the dates, 8 the purpose, 5 the
// payee and 9 the amount.
Laufeingabe eingabeFuer(const Kontoauszug &auszug)
{
    Laufeingabe eingabe;
    eingabe.auszug = &auszug;
    eingabe.konto = QStringLiteral("Girokonto");
    // A fixed time keeps the evaluation the same in every run; the last argument is 43,200,000,
    // which is twelve hours in milliseconds.
    eingabe.jetzt = Datum(2024, 6, 15, 12 * 3600 * 1000);
    Importformular &f = eingabe.formular;
    f.text(Textfeld::ed_datum) = QStringLiteral("2");
    f.text(Textfeld::ed_valuta) = QStringLiteral("3");
    f.text(Textfeld::ed_komm1) = QStringLiteral("8");
    f.text(Textfeld::ed_komm2) = QStringLiteral("4");
    f.text(Textfeld::ed_klient) = QStringLiteral("5");
    f.text(Textfeld::ed_betrag) = QStringLiteral("9");
    f.text(Textfeld::ed_kategorie) = QStringLiteral("11");
    f.text(Textfeld::ed_selbstdef) = QStringLiteral("6");
    f.text(Textfeld::ed_spaltenname) = QStringLiteral("IBAN");
    return eingabe;
}

// Three rounds of a journalled send over the same statement. The first failure in preparing or in
// the counts ends with 1.
int senden(qint64 zeilen)
{
    const Kontoauszug auszug = auszugMit(zeilen);
    const Laufeingabe eingabe = eingabeFuer(auszug);
    // An empty template puts the directory in Qt's default temporary location.
    QTemporaryDir ordner(
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/sendelauf-XXXXXX") : QString());
    for (int durchlauf = 0; durchlauf < 3; ++durchlauf) {
        // Set before Journalschutz is built, and named j0, j1, j2 by round, so no round meets the
        // entries of an earlier one.
        qputenv("FINOXA_JOURNAL",
            QFile::encodeName(ordner.filePath(QStringLiteral("j%1.sqlite").arg(durchlauf))));
        Schutzpolitik politik;
        // Every known match is answered with NurNeue, so no question waits on a user.
        politik.bekannte = [](const Abgleich &) { return Schutzantwort::NurNeue; };
        Journalschutz schutz(politik);
        Laufbeobachter beobachter;
        qint64 gemeldet = 0;
        // Keeps only the last number reported; the check below needs it to reach `zeilen`.
        beobachter.fortschritt = [&](qint64 nummer, qint64) { gemeldet = nummer; };
        beobachter.abbrechen = [] { return false; };
        Zaehler zaehler;
        // The figures cover both vorbereiten and laufen.
        const Kernanteil vorher = Kernanteil::bisher();
        QElapsedTimer uhr;
        uhr.start();
        if (const Ergebnis<void> bereit = schutz.vorbereiten(eingabe, QStringLiteral("auszug.csv"));
            !bereit.ok()) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(bereit.meldung()));
            return 1;
        }
        const Laufergebnis ergebnis = schutz.laufen(eingabe, zaehler, beobachter);
        const double sekunden = uhr.nsecsElapsed() / 1e9;
        const Kernanteil kern = Kernanteil::bisher() - vorher;
        // A run passes only if the result is bestanden, every line reached the sink and the
        // progress reached the last line.
        if (!ergebnis.bestanden() || zaehler.anzahl != zeilen || gemeldet != zeilen) {
            std::fprintf(stderr, "Senden fehlgeschlagen: %lld von %lld Buchungen\n", zaehler.anzahl, zeilen);
            return 1;
        }
        std::printf("Senden %d, %lld Zeilen: %.3f s, %s; die behaltene Auswertung: %.0f Bytes je Zeile\n",
            durchlauf + 1, zeilen, sekunden, qUtf8Printable(kern.text()),
            double(schutz.auswertung()->speicherBytes()) / double(zeilen));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && qstrcmp(argv[1], "--senden") == 0)
        return senden(argc >= 3 ? QByteArray(argv[2]).toLongLong() : 100'000);
    constexpr qint64 zeilen = 500'000;
    const Kontoauszug auszug = auszugMit(zeilen);
    const Laufeingabe eingabe = eingabeFuer(auszug);

    // The best time and the smallest kernel figures are each kept on their own, so they may come
    // from different runs.
    double besteSekunden = 0;
    Kernanteil besterKern;
    for (int durchlauf = 0; durchlauf < 3; ++durchlauf) {
        Zaehler zaehler;
        const Kernanteil vorher = Kernanteil::bisher();
        QElapsedTimer uhr;
        uhr.start();
        const Laufergebnis ergebnis = buchungslauf(eingabe, zaehler);
        const double sekunden = uhr.nsecsElapsed() / 1e9;
        const Kernanteil kern = Kernanteil::bisher() - vorher;
        if (!ergebnis.bestanden() || zaehler.anzahl != zeilen) {
            std::fprintf(stderr, "Lauf fehlgeschlagen: %lld von %lld Buchungen\n", zaehler.anzahl, zeilen);
            return 1;
        }
        std::printf("Durchlauf %d: %.3f s, %s\n", durchlauf + 1, sekunden, qUtf8Printable(kern.text()));
        // The first run sets both values; each later run only lowers them.
        besteSekunden = durchlauf == 0 ? sekunden : std::min(besteSekunden, sekunden);
        besterKern = durchlauf == 0 ? kern : besterKern.kleinster(kern);
    }
    // Lines per second come from the best time: 500,000 lines in 0.5 s give 1,000,000.
    std::printf("Buchungslauf, %lld Zeilen, bester von 3: %.3f s, %.0f Zeilen/s, %s\n", zeilen, besteSekunden,
        zeilen / besteSekunden, qUtf8Printable(besterKern.text()));
    return 0;
}
