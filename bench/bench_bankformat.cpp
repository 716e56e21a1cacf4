// Recognising a statement's bank layout: the time against all layouts, beside
// the time to load the same file.
//
//   bench_bankformat             a generated 500,000-line statement
//   bench_bankformat FILE…       each file, e.g. ../shared/realfiles/files/*.csv
//
// The built-in layouts are padded to 50 with variants whose heading no file
// has, so every file also goes through the search for a near match. Beside
// it, the columns read off the file as for one no layout fits (the probe
// read again, as the batch program does), and the share of both in the
// file's load.

#include "layouts/Bankformatsammlung.h"
#include "layouts/Erkennung.h"
#include "layouts/Spaltenerkennung.h"
#include "statement/Laden.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr int anzahlFormate = 50;

QList<Bankformat> formate()
{
    QList<Bankformat> eingebaute
        = ladeBankformate(QString(), QStringLiteral(CSVIMPORT_BUNDLE_RESOURCES "/Bankformate")).formate;
    if (eingebaute.isEmpty())
        qFatal("Keine Bankformate in %s", CSVIMPORT_BUNDLE_RESOURCES "/Bankformate");
    // The variants first, so that they are looked at before the one that fits.
    QList<Bankformat> alle;
    for (int i = 0; alle.size() + eingebaute.size() < anzahlFormate; ++i) {
        Bankformat variante = eingebaute[i % eingebaute.size()];
        variante.name += QStringLiteral(" (Variante %1)").arg(i);
        if (!variante.erkennung.kopfzeile.isEmpty())
            variante.erkennung.kopfzeile << QStringLiteral("Spalte %1").arg(i);
        else
            variante.erkennung.form << Zellart::Datum;
        alle << variante;
    }
    return alle + eingebaute;
}

// Best of `n` runs, in milliseconds.
template <typename F> double bestesVon(int n, F schritt)
{
    double beste = std::numeric_limits<double>::max();
    for (int i = 0; i < n; ++i) {
        QElapsedTimer uhr;
        uhr.start();
        schritt();
        beste = std::min(beste, double(uhr.nsecsElapsed()) / 1e6);
    }
    return beste;
}

// `bekannt`: with the heading of a built-in layout; else with one no layout has.
void schreibeStatement(const QString &pfad, bool bekannt)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        qFatal("Kann %s nicht schreiben", qPrintable(pfad));
    QByteArray text
        = QStringLiteral("\"Girokonto\";\"DE02120300000000202051\"\n\"\"\n"
                         "\"Kontostand vom 31.12.2023:\";\"1.234,56 €\"\n\"\"\n"
                         "\"Buchungsdatum\";\"Wertstellung\";\"Status\";\"Zahlungspflichtige*r\";"
                         "\"Zahlungsempfänger*in\";\"Verwendungszweck\";\"Umsatztyp\";\"IBAN\";"
                         "\"Betrag (€)\";\"Gläubiger-ID\";\"Mandatsreferenz\";\"Kundenreferenz\"\n")
              .toUtf8();
    if (!bekannt)
        text.replace("\"Betrag (€)\"", "\"Umsatz in EUR\"");
    for (int i = 0; i < 500'000; ++i) {
        text += QStringLiteral(
            "\"%1.%2.23\";\"%1.%2.23\";\"Gebucht\";\"Erika Muster\";\"Bäckerei Nr. %3\";"
            "\"Einkauf %3\";\"Ausgang\";\"DE02120300000000202051\";\"-%4,%5 €\";\"\";\"\";\"\"\n")
                    .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                    .arg(i / 28 % 12 + 1, 2, 10, QLatin1Char('0'))
                    .arg(i)
                    .arg(i % 500)
                    .arg(i % 100, 2, 10, QLatin1Char('0'))
                    .toUtf8();
    }
    datei.write(text);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList dateien = app.arguments().mid(1);
    QTemporaryDir ordner;
    if (dateien.isEmpty()) {
        dateien << ordner.filePath(QStringLiteral("girokonto-500000.csv"))
                << ordner.filePath(QStringLiteral("unbekannt-500000.csv"));
        schreibeStatement(dateien[0], true);
        schreibeStatement(dateien[1], false);
    }
    const QList<Bankformat> alle = formate();
    std::printf("%lld Bankformate; Erkennung: bestes von 20, Laden: bestes von 3\n", qint64(alle.size()));
    std::printf("%-32s %10s  %-34s %12s %10s %12s %8s\n", "Datei", "Bytes", "erkannt", "Erkennung ms",
        "Spalten ms", "Laden ms", "Anteil");
    for (const QString &pfad : std::as_const(dateien)) {
        Erkennung erkennung;
        // Reading the file's start belongs to the recognition's cost.
        const double erkennen
            = bestesVon(20, [&] { erkennung = erkenne(liesDateiprobe(pfad).wert(), alle); });
        QString name = erkennung.keine() ? QStringLiteral("–") : alle[erkennung.treffer.front().format].name;
        if (!erkennung.eindeutig() && !erkennung.keine())
            name += QStringLiteral(" (?)");
        const int encoding = erkennung.keine() ? 0 : alle[erkennung.treffer.front().format].formular.encoding;
        const QString trennzeichen
            = erkennung.keine() ? QStringLiteral(";") : alle[erkennung.treffer.front().format].trennzeichen();
        bool sicher = false;
        const double spalten
            = bestesVon(20, [&] { sicher = erkenneSpalten(liesDateiprobe(pfad).wert()).sicher; });
        const double laden = bestesVon(3, [&] {
            if (!ladeKontoauszugAusDatei(pfad, encoding, trennzeichen).ok())
                qFatal("Kann %s nicht laden", qPrintable(pfad));
        });
        if (erkennung.keine())
            name = sicher ? QStringLiteral("– (Spalten sicher)") : QStringLiteral("– (Spalten unsicher)");
        std::printf("%-32s %10lld  %-34s %12.3f %10.3f %12.3f %7.2f%%\n",
            qPrintable(QFileInfo(pfad).fileName().left(32)), QFileInfo(pfad).size(),
            qPrintable(name.left(34)), erkennen, spalten, laden, 100.0 * (erkennen + spalten) / laden);
    }
    return 0;
}
