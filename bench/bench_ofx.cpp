// Loading a large OFX 2.x statement into the statement table, side by side
// with Qt's XML reader alone on the same file, and the load's peak memory.
//
//   bench_ofx                  generates an OFX 2.x of 100,000 transactions and prints the figures
//   bench_ofx --speicher FILE  loads FILE once and prints its memory figures (the first
//                              run starts itself this way, so the peak is the load's own)
//   bench_ofx --erzeugen FILE  only writes the file

#include "statement/Camtdatei.h"
#include "statement/Ofxleser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>

#include <cstdio>
#include <functional>
#include <limits>
#include <sys/resource.h>

namespace {

constexpr int anzahlUmsaetze = 100'000;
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

template <typename... Args> QByteArray zahlen(const char *form, Args... werte)
{
    return QString::asprintf(form, werte...).toLatin1();
}

// A transaction as a bank's OFX 2.x download writes it: type, dates with
// time and zone, amount, FITID, name, memo; about 330 bytes, indented.
QByteArray umsatz(int i)
{
    static const char *const namen[]
        = { "AMAZON MKTPLACE PMTS", "CITY OF SPRINGFIELD UTIL", "PAYROLL ACME CORP", "STARBUCKS STORE 10422",
              "SHELL OIL 57442311", "TRANSFER TO SAVINGS", "NETFLIX.COM", "WHOLEFDS MKT 10234" };
    const bool gutschrift = i % 3 == 0;
    const int cent = 100 + (i * 7919) % 250000;
    const QByteArray datum = zahlen("2023%02d%02d", i / 28 % 12 + 1, i % 28 + 1);
    return "<STMTTRN>\n\t<TRNTYPE>" + QByteArray(gutschrift ? "CREDIT" : "DEBIT") + "</TRNTYPE>\n\t<DTPOSTED>"
        + datum + "120000.000[-5:EST]</DTPOSTED>\n\t<DTUSER>" + datum
        + "120000.000[-5:EST]</DTUSER>\n\t<TRNAMT>" + (gutschrift ? "" : "-")
        + zahlen("%d.%02d", cent / 100, cent % 100) + "</TRNAMT>\n\t<FITID>" + zahlen("2023%010d", i)
        + "</FITID>\n\t<NAME>" + namen[i % 8] + "</NAME>\n\t<MEMO>"
        + zahlen("REF %08d POS PURCHASE CARD 4411", 10000 + i) + "</MEMO>\n</STMTTRN>\n";
}

void schreibeOfx(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        qFatal("Kann %s nicht schreiben", qPrintable(pfad));
    datei.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<?OFX OFXHEADER=\"200\" VERSION=\"220\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" "
        "NEWFILEUID=\"NONE\"?>\n<OFX>\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE><SEVERITY>INFO"
        "</SEVERITY></STATUS><DTSERVER>20240101060000</DTSERVER><LANGUAGE>ENG</LANGUAGE></SONRS>"
        "</SIGNONMSGSRSV1>\n<BANKMSGSRSV1><STMTTRNRS><TRNUID>1</TRNUID><STATUS><CODE>0</CODE>"
        "<SEVERITY>INFO</SEVERITY></STATUS>\n<STMTRS><CURDEF>USD</CURDEF><BANKACCTFROM><BANKID>121000358"
        "</BANKID><ACCTID>000123456789</ACCTID><ACCTTYPE>CHECKING</ACCTTYPE></BANKACCTFROM>\n"
        "<BANKTRANLIST><DTSTART>20230101</DTSTART><DTEND>20231231</DTEND>\n");
    QByteArray block;
    for (int i = 0; i < anzahlUmsaetze; ++i) {
        block += umsatz(i);
        if (block.size() > (1 << 20)) {
            datei.write(block);
            block.clear();
        }
    }
    datei.write(block);
    datei.write("</BANKTRANLIST><LEDGERBAL><BALAMT>100.00</BALAMT><DTASOF>20231231</DTASOF></LEDGERBAL>"
                "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n");
}

// The file into the table, as the window and the batch program load it.
Ergebnis<Kontoauszug> ladeOfx(const QString &pfad)
{
    Ergebnis<Kontoauszug> auszug = Fehler {};
    {
        const Ergebnis<Umsatzinhalt> inhalt = leseCamtDatei(pfad);
        if (!inhalt.ok())
            return Fehler { inhalt.meldung() };
        auszug = camtAuszug(inhalt.wert(), 0);
    }
    return auszug;
}

// Qt's reader alone, every token and nothing done with it: the floor under
// any reader built on it.
void nurLesen(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        qFatal("Kann %s nicht lesen", qPrintable(pfad));
    QXmlStreamReader xml(&datei);
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        qFatal("%s", qPrintable(xml.errorString()));
}

// Prints: resident KiB before, peak, lines.
int speicherMessen(const QString &pfad)
{
    const qint64 basis = speicherKb("VmRSS");
    const Ergebnis<Kontoauszug> ergebnis = ladeOfx(pfad);
    std::printf(
        "%lld %lld %lld\n", basis, speicherKb("VmHWM"), ergebnis.ok() ? ergebnis.wert().anz_zeilen : 0);
    return ergebnis.ok() ? 0 : 1;
}

struct Zeit
{
    double wand = std::numeric_limits<double>::max(); // elapsed, ms
    double cpu = std::numeric_limits<double>::max(); // processor time, user and system, ms
};

double cpuMs()
{
    rusage nutzung {};
    getrusage(RUSAGE_SELF, &nutzung);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(nutzung.ru_utime) + ms(nutzung.ru_stime);
}

void miss(Zeit &best, const std::function<void()> &lauf)
{
    const double cpuVorher = cpuMs();
    QElapsedTimer uhr;
    uhr.start();
    lauf();
    best.wand = qMin(best.wand, uhr.nsecsElapsed() / 1e6);
    best.cpu = qMin(best.cpu, cpuMs() - cpuVorher);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumente = app.arguments();
    if (argumente.size() == 3 && argumente.at(1) == u"--speicher")
        return speicherMessen(argumente.at(2));
    if (argumente.size() == 3 && argumente.at(1) == u"--erzeugen") {
        schreibeOfx(argumente.at(2));
        return 0;
    }

    QTextStream aus(stdout);
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("umsaetze.ofx"));
    schreibeOfx(pfad);
    const double megabyte = QFileInfo(pfad).size() / 1e6;
    aus << "Datei: OFX 2.2, " << anzahlUmsaetze << " Umsätze, " << QString::number(megabyte, 'f', 1)
        << " MB\n";
    aus.flush();

    // Taken in turn, so that other work on the machine hits both alike.
    Zeit lesen;
    Zeit laden;
    Zeit qt;
    for (int i = 0; i < durchgaenge; ++i) {
        miss(qt, [&] { nurLesen(pfad); });
        miss(lesen, [&] {
            QFile datei(pfad);
            const Ergebnis<Umsatzinhalt> inhalt = leseOfx(datei);
            if (!inhalt.ok() || inhalt.wert().konten.front().anzahl != anzahlUmsaetze)
                qFatal("Falsches Ergebnis: %s", qPrintable(inhalt.meldung()));
        });
        miss(laden, [&] {
            const Ergebnis<Kontoauszug> ergebnis = ladeOfx(pfad);
            if (!ergebnis.ok() || ergebnis.wert().anz_zeilen != anzahlUmsaetze + 1)
                qFatal("Falsches Ergebnis: %s", qPrintable(ergebnis.meldung()));
        });
    }
    const auto zahl = [](double wert, int stellen = 1) { return QString::number(wert, 'f', stellen); };
    const auto zeile = [&](const char *was, const Zeit &zeit) {
        aus << "  " << QString::fromUtf8(was).leftJustified(52) << zahl(zeit.wand).rightJustified(8) << " ms"
            << zahl(zeit.cpu).rightJustified(10) << " ms\n";
    };
    const auto verhaeltnis = [&](const char *was, const Zeit &zeit, const char *ziel) {
        aus << "  " << QString::fromUtf8(was).leftJustified(52)
            << zahl(zeit.wand / qt.wand, 2).rightJustified(8) << zahl(zeit.cpu / qt.cpu, 2).rightJustified(13)
            << ziel << '\n';
    };
    aus << "Bestes von " << durchgaenge << QString().leftJustified(44) << "Zeit   Prozessorzeit\n";
    zeile("QXmlStreamReader allein, ohne Auswertung", qt);
    zeile("Lesen in die Umsatztabelle (leseOfx)", lesen);
    zeile("Laden wie Fenster und Stapel (dazu camtAuszug)", laden);
    verhaeltnis("Verhältnis Lesen / QXmlStreamReader", lesen, "   (Ziel <= 1,3)");
    verhaeltnis("Verhältnis Laden / QXmlStreamReader", laden, "");

    QProcess kind;
    kind.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--speicher"), pfad });
    kind.waitForFinished(-1);
    const QList<QByteArray> werte = kind.readAllStandardOutput().simplified().split(' ');
    if (kind.exitCode() != 0 || werte.size() != 3) {
        aus << "Speichermessung fehlgeschlagen\n";
        return 1;
    }
    const double spitzeMb = (werte[1].toLongLong() - werte[0].toLongLong()) * 1024 / 1e6;
    aus << "Speicher über der Grundlast (eigener Prozess): Spitze " << zahl(spitzeMb)
        << " MB = " << zahl(spitzeMb / megabyte, 2) << " x Dateigröße (Ziel <= 1,5)\n";
    return 0;
}
