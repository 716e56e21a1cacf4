// Loading a large camt.053 into the statement table, side by side with
// libxml2's streaming reader on the same file, and the load's peak memory.
//
//   bench_camt                  generates a camt.053 of 100,000 entries and prints the figures
//   bench_camt --speicher FILE  loads FILE once and prints its memory figures (the first
//                               run starts itself this way, so the peak is the load's own)
//   bench_camt --erzeugen FILE  only writes the file

#include "statement/Camtdatei.h"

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

constexpr int anzahlEintraege = 100'000;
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

// printf into a QByteArray; the texts here are ASCII.
template <typename... Args> QByteArray zahlen(const char *form, Args... werte)
{
    return QString::asprintf(form, werte...).toLatin1();
}

// An entry as a German bank writes it into a camt.053.001.08: one payment
// with both parties, their accounts and agents, addresses, references, the
// DK code and a purpose line; about 1 KB.
QByteArray eintrag(int i)
{
    static const char *const namen[]
        = { "Bäckerei Müller", "Stadtwerke Köln", "Rewe Markt GmbH", "Gehalt Fa. Größner", "Jürgen Weiß",
              "Amazon EU S.a.r.l.", "Deutsche Bahn AG", "Apotheke am Südring" };
    const bool gutschrift = i % 3 == 0;
    const int cent = 100 + (i * 7919) % 250000;
    const int tag = i % 28 + 1;
    const int monat = i / 28 % 12 + 1;
    const QByteArray datum = zahlen("2023-%02d-%02d", monat, tag);
    const QByteArray betrag = zahlen("%d.%02d", cent / 100, cent % 100);
    const QByteArray name = namen[i % 8];
    const QByteArray gegenIban = zahlen("DE%020d", 1000 + i);
    const QByteArray gegenseite = "<Pty><Nm>" + name
        + "</Nm><PstlAdr><StrtNm>Hauptstraße</StrtNm><BldgNb>12</BldgNb><PstCd>50667</PstCd><TwnNm>Köln</"
          "TwnNm>"
          "<Ctry>DE</Ctry></PstlAdr></Pty>";
    const QByteArray ich = "<Pty><Nm>Erika Mustermann</Nm></Pty>";
    return "<Ntry><NtryRef>" + QByteArray::number(i) + "</NtryRef><Amt Ccy=\"EUR\">" + betrag
        + "</Amt><CdtDbtInd>" + (gutschrift ? "CRDT" : "DBIT")
        + "</CdtDbtInd><Sts><Cd>BOOK</Cd></Sts><BookgDt><Dt>" + datum + "</Dt></BookgDt><ValDt><Dt>" + datum
        + "</Dt></ValDt><AcctSvcrRef>" + zahlen("2023%010d", i)
        + "</AcctSvcrRef><BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>RCDT</Cd><SubFmlyCd>ESCT</SubFmlyCd></Fmly></"
          "Domn>"
          "<Prtry><Cd>NTRF+166+9310</Cd><Issr>DK</Issr></Prtry></BkTxCd>"
          "<NtryDtls><TxDtls><Refs><MsgId>"
        + zahlen("MSG%012d", i) + "</MsgId><EndToEndId>" + zahlen("E2E-%d", i)
        + "</EndToEndId></Refs><Amt Ccy=\"EUR\">" + betrag + "</Amt><CdtDbtInd>"
        + (gutschrift ? "CRDT" : "DBIT") + "</CdtDbtInd><RltdPties><Dbtr>" + (gutschrift ? gegenseite : ich)
        + "</Dbtr><DbtrAcct><Id><IBAN>" + (gutschrift ? gegenIban : QByteArray("DE02120300000000202051"))
        + "</IBAN></Id></DbtrAcct><Cdtr>" + (gutschrift ? ich : gegenseite) + "</Cdtr><CdtrAcct><Id><IBAN>"
        + (gutschrift ? QByteArray("DE02120300000000202051") : gegenIban)
        + "</IBAN></Id></CdtrAcct></RltdPties><RltdAgts><DbtrAgt><FinInstnId><BICFI>BYLADEM1001</BICFI>"
          "</FinInstnId></DbtrAgt></RltdAgts><RmtInf><Ustrd>Rechnung "
        + QByteArray::number(100000 + i) + " vom " + datum
        + " Kundennummer 4711 Vielen Dank für Ihren Einkauf</Ustrd></RmtInf></TxDtls></NtryDtls>"
          "<AddtlNtryInf>"
        + (gutschrift ? "GUTSCHRIFT" : "FOLGELASTSCHRIFT") + "</AddtlNtryInf></Ntry>\n";
}

void schreibeCamt(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        qFatal("Kann %s nicht schreiben", qPrintable(pfad));
    datei.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">\n<BkToCstmrStmt>"
                "<GrpHdr><MsgId>BENCH</MsgId><CreDtTm>2024-01-01T06:00:00</CreDtTm></GrpHdr>\n"
                "<Stmt><Id>2023-1</Id><CreDtTm>2024-01-01T06:00:00</CreDtTm>"
                "<Acct><Id><IBAN>DE02120300000000202051</IBAN></Id><Ccy>EUR</Ccy></Acct>\n");
    QByteArray block;
    for (int i = 0; i < anzahlEintraege; ++i) {
        block += eintrag(i);
        if (block.size() > (1 << 20)) {
            datei.write(block);
            block.clear();
        }
    }
    datei.write(block);
    datei.write("</Stmt></BkToCstmrStmt></Document>\n");
}

// The file into the table, as the window and the batch program load it.
Ergebnis<Kontoauszug> ladeCamt(const QString &pfad)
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
    const Ergebnis<Kontoauszug> ergebnis = ladeCamt(pfad);
    std::printf(
        "%lld %lld %lld\n", basis, speicherKb("VmHWM"), ergebnis.ok() ? ergebnis.wert().anz_zeilen : 0);
    return ergebnis.ok() ? 0 : 1;
}

struct Zeit
{
    double wand = std::numeric_limits<double>::max(); // elapsed, ms
    double cpu = std::numeric_limits<double>::max(); // processor time, user and system, ms
};

double cpuMs(int wer)
{
    rusage nutzung {};
    getrusage(wer, &nutzung);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(nutzung.ru_utime) + ms(nutzung.ru_stime);
}

// The best of the runs so far and this one. The processor time is that of
// this process, or with `imKind` of the child processes, and is less
// disturbed than the elapsed time when other work shares the machine.
void miss(Zeit &best, const std::function<void()> &lauf, bool imKind = false)
{
    const int wer = imKind ? RUSAGE_CHILDREN : RUSAGE_SELF;
    const double cpuVorher = cpuMs(wer);
    QElapsedTimer uhr;
    uhr.start();
    lauf();
    best.wand = qMin(best.wand, uhr.nsecsElapsed() / 1e6);
    best.cpu = qMin(best.cpu, cpuMs(wer) - cpuVorher);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumente = app.arguments();
    if (argumente.size() == 3 && argumente.at(1) == u"--speicher")
        return speicherMessen(argumente.at(2));
    if (argumente.size() == 3 && argumente.at(1) == u"--erzeugen") {
        schreibeCamt(argumente.at(2));
        return 0;
    }

    QTextStream aus(stdout);
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("camt053.xml"));
    schreibeCamt(pfad);
    const double megabyte = QFileInfo(pfad).size() / 1e6;
    aus << "Datei: camt.053.001.08, " << anzahlEintraege << " Umsätze, " << QString::number(megabyte, 'f', 1)
        << " MB\n";
    aus.flush();

    // Taken in turn, so that other work on the machine hits both alike.
    Zeit laden;
    Zeit xmllint;
    Zeit qt;
    for (int i = 0; i < durchgaenge; ++i) {
        miss(qt, [&] { nurLesen(pfad); });
        miss(laden, [&] {
            const Ergebnis<Kontoauszug> ergebnis = ladeCamt(pfad);
            if (!ergebnis.ok() || ergebnis.wert().anz_zeilen != anzahlEintraege + 1)
                qFatal("Falsches Ergebnis: %s", qPrintable(ergebnis.meldung()));
        });
        miss(
            xmllint,
            [&] {
                QProcess prozess;
                prozess.start(QStringLiteral("xmllint"),
                    { QStringLiteral("--stream"), QStringLiteral("--noout"), pfad });
                if (!prozess.waitForFinished(-1) || prozess.exitCode() != 0)
                    qFatal("xmllint lief nicht (Paket libxml2-utils)");
            },
            true);
    }
    const auto zahl = [](double wert, int stellen = 1) { return QString::number(wert, 'f', stellen); };
    aus << "Bestes von " << durchgaenge << ":                                 Zeit        Prozessorzeit\n"
        << "  Laden in die Tabelle (leseCamtDatei, camtAuszug)  " << zahl(laden.wand) << " ms    "
        << zahl(laden.cpu) << " ms\n"
        << "  xmllint --stream --noout                          " << zahl(xmllint.wand) << " ms    "
        << zahl(xmllint.cpu) << " ms\n"
        << "  Verhältnis                                        " << zahl(laden.wand / xmllint.wand, 2)
        << "        " << zahl(laden.cpu / xmllint.cpu, 2) << "   (Ziel <= 2)\n"
        << "  QXmlStreamReader allein, ohne Auswertung          " << zahl(qt.wand) << " ms    "
        << zahl(qt.cpu) << " ms\n"
        << "  Verhältnis QXmlStreamReader/xmllint               " << zahl(qt.wand / xmllint.wand, 2)
        << "        " << zahl(qt.cpu / xmllint.cpu, 2) << '\n';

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
