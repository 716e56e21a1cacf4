// Reading a large MT940 file into the statement table, side by side with a
// plain mawk script that reads every :61: line's date, mark and amount and
// sums them (bench/mawk/mt940summe.awk), and the load's peak memory.
//
//   bench_mt940                  generates an MT940 of 100,000 entries and prints the figures
//   bench_mt940 --speicher FILE  reads FILE once and prints its memory figures (the first
//                                run starts itself this way, so the peak is the read's own)
//   bench_mt940 --erzeugen FILE  only writes the file
//   bench_mt940 --tabelle FILE   prints the table FILE gives, account by account

#include "statement/Camtdatei.h"
#include "statement/Mt940leser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <limits>
#include <sys/resource.h>

namespace {

// Writes a synthetic MT940 file, reads it with leseMt940 into per-account tab-separated lines, and
// also loads it fully through camtAuszug. It times both beside a mawk script over the same file,
// keeping the best elapsed and processor time of three rounds. Before any timing, main checks that
// the table's entry count and cent sum match mawk's output, so both sides read the same data. Peak
// memory comes from a child started with --speicher, which prints four numbers that main parses.
// One running balance drives both the amounts and each statement's opening and closing balances.
constexpr int anzahlEintraege = 100'000;
// Each run of 1000 entries forms one statement with its own header and closing balance, so 100,000
// entries make 100 statements; the entry date also advances once per statement.
constexpr int jeAuszug = 1000;
constexpr int durchgaenge = 3;

// Returns the KiB figure of a /proc/self/status field such as VmRSS or VmHWM, or -1 when the file
// cannot be opened or the field is absent. The appended colon keeps one field name from matching a
// longer one.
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

// printf-style formatting straight into Latin-1 bytes, for the numeric pieces of each record.
template <typename... Args> QByteArray zahlen(const char *form, Args... werte)
{
    return QString::asprintf(form, werte...).toLatin1();
}

// A field cut into lines of 65 characters, as banks write them.
QByteArray umbrochen(const QByteArray &feld)
{
    QByteArray text;
    // Every chunk, including a shorter last one, ends in CRLF; an empty field gives empty text.
    for (qsizetype i = 0; i < feld.size(); i += 65)
        text += feld.mid(i, 65) + "\r\n";
    return text;
}

// An entry as a German bank writes it: a SEPA debit or credit with the
// structured :86: (booking text, EREF/MREF/CRED, purpose, the other party's
// BIC, IBAN and name); about 330 bytes.
QByteArray eintrag(int i, qint64 &summe)
{
    static const char *const namen[]
        = { "Baeckerei Mueller", "Stadtwerke Koeln", "Rewe Markt GmbH", "Gehalt Fa. Groessner",
              "Juergen Weiss", "Amazon EU S.a.r.l.", "Deutsche Bahn AG", "Apotheke am Suedring" };
    // Every third entry (i = 0, 3, 6, …) is a credit, the rest are debits.
    const bool gutschrift = i % 3 == 0;
    // Amount in cents from 100 to 250,099; for example i = 1 gives 100 + 7919 = 8019, written as
    // 80,19. i * 7919 stays below about 792 million for i under 100,000, so it fits an int.
    const int cent = 100 + (i * 7919) % 250000;
    const int tag = i / jeAuszug % 28 + 1;
    const int monat = i / jeAuszug / 28 % 12 + 1;
    // summe is the caller's running balance; it changes here before the record text is built.
    summe += gutschrift ? cent : -cent;
    // Six-digit value date followed by the four-digit month and day, all in 2023; month 1, day 1
    // gives "2301010101".
    const QByteArray datum = zahlen("23%02d%02d%02d%02d", monat, tag, monat, tag);
    const QByteArray zweck = "EREF+" + zahlen("E2E-%d", i)
        + "MREF+M-4711CRED+DE98ZZZ09999999999SVWZ+Rechnung " + QByteArray::number(100000 + i)
        + " Kundennummer 4711 Vielen Dank";
    QByteArray sechsundachtzig = gutschrift ? "166?00GUTSCHRIFT?109310" : "105?00FOLGELASTSCHRIFT?109310";
    // The purpose is cut into 27-character subfields ?20 to ?29; text beyond ten subfields is
    // dropped.
    for (int k = 0; k * 27 < zweck.size() && k < 10; ++k)
        sechsundachtzig += zahlen("?2%d", k) + zweck.mid(k * 27, 27);
    sechsundachtzig += "?30BYLADEM1001?31" + zahlen("DE%020d", 1000 + i) + "?32" + namen[i % 8];
    return ":61:" + datum + (gutschrift ? "C" : "D") + zahlen("%d,%02d", cent / 100, cent % 100)
        + (gutschrift ? "NTRF" : "NDDT") + "NONREF//" + zahlen("2023%012d", i) + "\r\n"
        + umbrochen(":86:" + sechsundachtzig);
}

void schreibeMt940(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        qFatal("Kann %s nicht schreiben", qPrintable(pfad));
    // Balance field with its sign as C or D, a fixed date and currency, and the absolute amount in
    // comma notation.
    const auto saldo = [](qint64 cent) -> QByteArray {
        return QByteArray(cent < 0 ? "D" : "C") + "230101EUR"
            + zahlen("%lld,%02lld", qAbs(cent) / 100, qAbs(cent) % 100);
    };
    // Starting balance in cents. It is never reset, so each statement opens with the previous
    // one's closing balance.
    qint64 stand = 100000;
    QByteArray block;
    for (int i = 0; i < anzahlEintraege; ++i) {
        // :28C: numbers the statements from 1 up to 100.
        if (i % jeAuszug == 0) {
            block += ":20:STARTUMS\r\n:25:12030000/1020304050\r\n:28C:" + QByteArray::number(i / jeAuszug + 1)
                + "/1\r\n:60F:" + saldo(stand) + "\r\n";
        }
        block += eintrag(i, stand);
        if (i % jeAuszug == jeAuszug - 1)
            block += ":62F:" + saldo(stand) + "\r\n-\r\n";
        // Writing out each MiB keeps the generator's buffer small even for large files.
        if (block.size() > (1 << 20)) {
            datei.write(block);
            block.clear();
        }
    }
    datei.write(block);
}

// The QFile is passed to leseMt940 without being opened here.
Ergebnis<Umsatzinhalt> lesen(const QString &pfad)
{
    QFile datei(pfad);
    return leseMt940(datei);
}

// The file into the loaded statement, as the window and the batch program load it.
Ergebnis<Kontoauszug> laden(const QString &pfad)
{
    // Starts as an error, so only camtAuszug's result leaves the inner block.
    Ergebnis<Kontoauszug> auszug = Fehler {};
    {
        // Scoped so that the read content is destroyed before the function returns, leaving only
        // the statement alive.
        const Ergebnis<Umsatzinhalt> inhalt = lesen(pfad);
        if (!inhalt.ok())
            return Fehler { inhalt.meldung() };
        auszug = camtAuszug(inhalt.wert(), 0);
    }
    return auszug;
}

// Prints: resident KiB before, peak after reading into the table, lines;
// then the peak of the whole load.
int speicherMessen(const QString &pfad)
{
    const qint64 basis = speicherKb("VmRSS");
    qint64 anzahl = 0;
    {
        const Ergebnis<Umsatzinhalt> inhalt = lesen(pfad);
        // The count comes from the first account only; it is 0 when the read fails or finds no
        // account.
        anzahl = inhalt.ok() && !inhalt.wert().konten.isEmpty() ? inhalt.wert().konten[0].anzahl : 0;
    }
    // VmHWM is a high-water mark, so the later figure after the full load can only be equal or
    // higher and includes this read's peak.
    const qint64 tabelle = speicherKb("VmHWM");
    const Ergebnis<Kontoauszug> geladen = laden(pfad);
    std::printf("%lld %lld %lld %lld\n", basis, tabelle, speicherKb("VmHWM"), anzahl);
    // The exit status reflects only the full load, not the first read.
    return geladen.ok() ? 0 : 1;
}

int tabelleAusgeben(const QString &pfad)
{
    const Ergebnis<Umsatzinhalt> inhalt = lesen(pfad);
    QTextStream aus(stdout);
    if (!inhalt.ok()) {
        aus << "FEHLER\t" << inhalt.meldung() << '\n';
        return 1;
    }
    // One KONTO line per account, then its warnings, then its table lines as written by leseMt940.
    for (const Umsatzkonto &konto : inhalt.wert().konten) {
        aus << "KONTO\t" << konto.kennung << '\n';
        for (const QString &warnung : konto.warnungen)
            aus << "WARNUNG\t" << warnung << '\n';
        aus << QString::fromUtf8(konto.zeilen);
    }
    return 0;
}

struct Zeit
{
    // Both figures start at the largest double, so the first measurement always replaces them.
    double wand = std::numeric_limits<double>::max();
    double cpu = std::numeric_limits<double>::max();
};

double cpuMs(int wer)
{
    rusage nutzung {};
    getrusage(wer, &nutzung);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(nutzung.ru_utime) + ms(nutzung.ru_stime);
}

// Keeps the minimum of each figure on its own, so the best elapsed and best processor time may
// come from different runs. With imKind, only the processor time of finished child processes
// counts, here mawk's.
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

// mawk's count and sum, "100000 -123.45 231228".
QByteArray mawk(const QString &pfad)
{
    QProcess prozess;
    prozess.start(QStringLiteral("mawk"),
        { QStringLiteral("-f"), QStringLiteral(CSVIMPORT_BENCH_DIR "/mawk/mt940summe.awk"), pfad });
    // A missing mawk or a failing script ends the whole program.
    if (!prozess.waitForFinished(-1) || prozess.exitCode() != 0)
        qFatal("mawk lief nicht (Paket mawk)");
    return prozess.readAllStandardOutput().trimmed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argumente = app.arguments();
    if (argumente.size() == 3 && argumente.at(1) == u"--speicher")
        return speicherMessen(argumente.at(2));
    if (argumente.size() == 3 && argumente.at(1) == u"--tabelle")
        return tabelleAusgeben(argumente.at(2));
    if (argumente.size() == 3 && argumente.at(1) == u"--erzeugen") {
        schreibeMt940(argumente.at(2));
        return 0;
    }

    QTextStream aus(stdout);
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("umsaetze.sta"));
    schreibeMt940(pfad);
    const double megabyte = QFileInfo(pfad).size() / 1e6;
    aus << "Datei: MT940, " << anzahlEintraege << " Umsätze in " << anzahlEintraege / jeAuszug
        << " Auszügen, " << QString::number(megabyte, 'f', 1) << " MB\n";
    aus.flush();

    // The same entries and the same sum, or the comparison means nothing.
    {
        const Ergebnis<Umsatzinhalt> inhalt = lesen(pfad);
        if (!inhalt.ok() || inhalt.wert().konten.size() != 1
            || inhalt.wert().konten[0].anzahl != anzahlEintraege)
            qFatal("Falsches Ergebnis: %s", qPrintable(inhalt.meldung()));
        qint64 cent = 0;
        // Sums the third tab-separated field of every non-empty line, with the comma taken as the
        // decimal point, rounded to cents.
        for (const QByteArray &zeile : inhalt.wert().konten[0].zeilen.split('\n'))
            if (!zeile.isEmpty())
                cent += qRound64(zeile.split('\t').value(2).replace(',', '.').toDouble() * 100);
        const QList<QByteArray> peer = mawk(pfad).split(' ');
        // Count and sum must both agree; the amounts are compared in whole cents to avoid
        // floating-point mismatch.
        if (peer.value(0).toInt() != anzahlEintraege || qRound64(peer.value(1).toDouble() * 100) != cent)
            qFatal("mawk und die Tabelle sind sich nicht einig: %s", mawk(pfad).constData());
    }

    Zeit tabelle;
    Zeit geladen;
    Zeit peer;
    // mawk, the read and the full load take turns in each round, so load from other work on the
    // machine weighs on all three alike.
    for (int i = 0; i < durchgaenge; ++i) {
        miss(
            peer, [&] { mawk(pfad); }, true);
        miss(tabelle, [&] {
            if (!lesen(pfad).ok())
                qFatal("Lesen fehlgeschlagen");
        });
        miss(geladen, [&] {
            const Ergebnis<Kontoauszug> ergebnis = laden(pfad);
            // The loaded statement must have exactly one more line than there are entries.
            if (!ergebnis.ok() || ergebnis.wert().anz_zeilen != anzahlEintraege + 1)
                qFatal("Falsches Ergebnis: %s", qPrintable(ergebnis.meldung()));
        });
    }
    const auto zahl = [](double wert, int stellen = 1) { return QString::number(wert, 'f', stellen); };
    aus << "Bestes von " << durchgaenge << ":                              Zeit        Prozessorzeit\n"
        << "  In die Tabelle (leseMt940)                     " << zahl(tabelle.wand) << " ms    "
        << zahl(tabelle.cpu) << " ms\n"
        << "  mawk, :61: lesen und summieren                 " << zahl(peer.wand) << " ms    "
        << zahl(peer.cpu) << " ms\n"
        << "  Verhältnis                                     " << zahl(tabelle.wand / peer.wand, 2)
        << "        " << zahl(tabelle.cpu / peer.cpu, 2) << "   (Ziel <= 2)\n"
        << "  Geladen wie im Fenster (dazu camtAuszug)       " << zahl(geladen.wand) << " ms    "
        << zahl(geladen.cpu) << " ms\n"
        << "  Verhältnis zu mawk                             " << zahl(geladen.wand / peer.wand, 2)
        << "        " << zahl(geladen.cpu / peer.cpu, 2) << '\n';

    // A fresh process, so the peaks measured belong to this file's read and load alone.
    QProcess kind;
    kind.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--speicher"), pfad });
    kind.waitForFinished(-1);
    const QList<QByteArray> werte = kind.readAllStandardOutput().simplified().split(' ');
    if (kind.exitCode() != 0 || werte.size() != 4) {
        aus << "Speichermessung fehlgeschlagen\n";
        return 1;
    }
    // KiB above the baseline, times 1024, over 1e6 gives MB; 50,000 KiB, for example, is 51.2 MB.
    const double tabelleMb = (werte[1].toLongLong() - werte[0].toLongLong()) * 1024 / 1e6;
    const double ladenMb = (werte[2].toLongLong() - werte[0].toLongLong()) * 1024 / 1e6;
    aus << "Speicher über der Grundlast (eigener Prozess):\n"
        << "  in die Tabelle: Spitze " << zahl(tabelleMb) << " MB = " << zahl(tabelleMb / megabyte, 2)
        << " x Dateigröße (Ziel <= 1,5)\n"
        << "  geladen:        Spitze " << zahl(ladenMb) << " MB = " << zahl(ladenMb / megabyte, 2)
        << " x Dateigröße\n";
    return 0;
}
