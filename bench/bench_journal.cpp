// The import journal: matching a 100,000-booking statement against a journal
// of 1,000,000 bookings (time and memory, in a fresh process), beside the
// evaluation of the same statement alone, and what an integrity check of
// that journal costs; and the journal's share of a send through the real
// booking script. With --flach [FOLDER]: whether a send's cost per booking
// stays flat as the journal grows. Run from a Release or RelWithDebInfo build.

#include "Skriptmessung.h"
#include "booking/Skriptsenke.h"
#include "journal/Abgleich.h"
#include "journal/Fingerabdruck.h"
#include "journal/Journalsenke.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int imJournal = 1'000'000;
constexpr int imAuszug = 100'000;
constexpr int perSkript = 500;
const QString konto = QStringLiteral("Girokonto");

// Line i of an endless statement: every line a different transaction.
QString zeile(int i)
{
    return QStringLiteral("%1.%2.%3;Händler %4;Rechnung %5;-%6,%7")
        .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
        .arg(i / 28 % 12 + 1, 2, 10, QLatin1Char('0'))
        .arg(2000 + i / 336 % 20)
        .arg(i % 977)
        .arg(i)
        .arg(i % 900 + 1)
        .arg(i % 100, 2, 10, QLatin1Char('0'));
}

Kontoauszug auszug(int von, int anzahl)
{
    Kontoauszug a;
    a.trennzeichen = QStringLiteral(";");
    for (int i = von; i < von + anzahl; ++i)
        a.zeilen << zeile(i);
    a.anz_zeilen = a.zeilen.size();
    a.anz_spalten = 4;
    return a;
}

Laufeingabe eingabeFuer(const Kontoauszug &a)
{
    Laufeingabe e;
    e.formular.text(Textfeld::ed_datum) = QStringLiteral("1");
    e.formular.text(Textfeld::ed_klient) = QStringLiteral("2");
    e.formular.text(Textfeld::ed_komm1) = QStringLiteral("3");
    e.formular.text(Textfeld::ed_betrag) = QStringLiteral("4");
    e.formular.text(Textfeld::ed_datumvon) = QStringLiteral("01.01.1990");
    e.auszug = &a;
    e.konto = konto;
    return e;
}

// Time on the CPU: on a shared machine the wall clock also counts waiting.
qint64 cpuNs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

qint64 statusKb(const char *feld)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &z : f.readAll().split('\n')) {
        if (z.startsWith(feld))
            return z.mid(qstrlen(feld)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// The journal as a million earlier bookings would leave it, written in one
// transaction instead of two per booking.
bool journalFuellen(const QString &pfad)
{
    Journal journal;
    if (!journal.oeffnen(pfad, Journal::Zugriff::Schreiben).ok()
        || !journal.laufBeginnen({ QStringLiteral("alt.csv"), 0, QByteArray(), konto }).ok())
        return false;
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(pfad).constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *a = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO eintraege (lauf, zeile, konto, fingerabdruck, zustand, version, datum, valuta, betrag, "
        "von_konto, an_konto, kategorie, klient, kommentar, selbstdefiniert) "
        "VALUES (1, ?1, 'Girokonto', ?2, 1, 2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
        -1, &a, nullptr);
    const Kontoauszug alt = auszug(0, imJournal);
    const Laufeingabe e = eingabeFuer(alt);
    (void)auswerten(e, [&](const Zeilenauswertung &z) {
        if (z.auslassung != Auslassung::Keine)
            return true;
        sqlite3_bind_int64(a, 1, z.zeile);
        sqlite3_bind_int64(a, 2, fingerabdruck(konto, z.buchung));
        const QStringList texte = z.buchung.alsListe();
        QList<QByteArray> bytes;
        for (int i = 0; i < texte.size(); ++i) {
            bytes << texte[i].toUtf8();
            sqlite3_bind_text(a, 3 + i, bytes.last().constData(), int(bytes.last().size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(a);
        sqlite3_reset(a);
        return true;
    });
    sqlite3_finalize(a);
    const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// In a fresh process: the statement overlaps the journal by half.
int abgleichMessen(const QString &pfad)
{
    const Kontoauszug a = auszug(imJournal - imAuszug / 2, imAuszug);
    const Laufeingabe e = eingabeFuer(a);
    const qint64 vorherKb = statusKb("VmRSS:");

    QElapsedTimer uhr;
    uhr.start();
    qint64 cpuVorher = cpuNs();
    qint64 zeilen = 0;
    (void)auswerten(e, [&](const Zeilenauswertung &) { return ++zeilen, true; });
    const qint64 auswertungNs = uhr.nsecsElapsed();
    const qint64 auswertungCpuNs = cpuNs() - cpuVorher;

    uhr.restart();
    cpuVorher = cpuNs();
    Journal journal;
    if (!journal.oeffnen(pfad, Journal::Zugriff::Lesen).ok())
        return 1;
    const Ergebnis<Abgleich> abgleich = abgleichen(e, journal);
    const qint64 abgleichNs = uhr.nsecsElapsed();
    const qint64 abgleichCpuNs = cpuNs() - cpuVorher;
    const qint64 spitzeKb = statusKb("VmHWM:");

    std::printf(
        "Abgleich von %d Buchungen gegen %d im Journal (%.0f MB): %.0f ms (CPU %.0f ms); %lld bereits "
        "übergeben (Ziel: unter 1 s)\n",
        imAuszug, imJournal, QFileInfo(pfad).size() / 1e6, abgleichNs / 1e6, abgleichCpuNs / 1e6,
        qlonglong(abgleich.ok() ? abgleich.wert().uebergeben : -1));
    std::printf("Auswertung desselben Auszugs allein, ohne Journal: %.0f ms (CPU %.0f ms); Verhältnis %.2f\n",
        auswertungNs / 1e6, auswertungCpuNs / 1e6, double(abgleichNs) / double(auswertungNs));
    std::printf("Speicher: %.1f MB über dem geladenen Auszug (Spitze %.1f MB, Journal-Datei %.0f MB)\n",
        (spitzeKb - vorherKb) / 1024.0, spitzeKb / 1024.0, QFileInfo(pfad).size() / 1e6);

    // What checking the journal's integrity on every send would cost.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (const char *pruefung : { "PRAGMA quick_check", "PRAGMA integrity_check" }) {
        uhr.restart();
        sqlite3_stmt *anfrage = nullptr;
        sqlite3_prepare_v2(db, pruefung, -1, &anfrage, nullptr);
        const bool gut = sqlite3_step(anfrage) == SQLITE_ROW
            && qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(anfrage, 0)), "ok") == 0;
        sqlite3_finalize(anfrage);
        std::printf("%s über das Journal mit %d Buchungen: %.0f ms (%s)\n", pruefung, imJournal,
            uhr.nsecsElapsed() / 1e6, gut ? "ok" : "Fehler");
    }
    sqlite3_close(db);
    return abgleich.ok() && abgleich.wert().uebergeben == imAuszug / 2 ? 0 : 1;
}

// A send of 500 bookings through the real script with the journal around it.
int anteilMessen(const QString &ordner)
{
    const QString resources = QStringLiteral(CSVIMPORT_BUNDLE_RESOURCES);
    qputenv("FINOXA_KONTENMAPPE", QFile::encodeName(ordner + QStringLiteral("/Kontenmappe.sqlite")));
    QProcess::execute(resources + QStringLiteral("/kontenmappe"), { QStringLiteral("anlegen"), konto });

    const Kontoauszug a = auszug(0, perSkript);
    const Laufeingabe e = eingabeFuer(a);
    GemessenerAusfuehrer gemessen;
    Skriptsenke skript(Skriptbruecke(gemessen, resources));
    QElapsedTimer uhr;
    uhr.start();
    Journal journal;
    if (!journal.oeffnen(ordner + QStringLiteral("/Senden.sqlite"), Journal::Zugriff::Schreiben).ok())
        return 1;
    const Ergebnis<Auswertung> auswertung = Auswertung::auswerten(e);
    if (!auswertung.ok())
        return 1;
    const Ergebnis<Abgleich> abgleich = abgleichen(auswertung.wert(), journal);
    const Ergebnis<qint64> lauf = journal.laufBeginnen({ QStringLiteral("b.csv"), 0, "", konto });
    if (!abgleich.ok() || !lauf.ok())
        return 1;
    const Laufergebnis ergebnis
        = buchungslaufMitJournal(auswertung.wert(), skript, abgleich.wert(), journal, lauf.wert(), false);
    const qint64 gesamtNs = uhr.nsecsElapsed();
    if (!ergebnis.bestanden() || ergebnis.uebergeben != perSkript) {
        std::fprintf(stderr, "Lauf fehlgeschlagen: %s\n", qUtf8Printable(ergebnis.meldung));
        return 1;
    }
    std::printf("%d Buchungen über das echte Skript mit Journal: %.2f s, %.2f ms je Buchung, davon im Skript "
                "%.2f ms\n",
        perSkript, gesamtNs / 1e9, gesamtNs / 1e6 / perSkript, gemessen.imSkriptNs / 1e6 / perSkript);
    std::printf("Anteil außerhalb der Skriptläufe (Abgleich und Journal, ein Sync je Buchung): "
                "%.2f %% (Ziel: unter 5 %%)\n",
        100.0 * double(gesamtNs - gemessen.imSkriptNs) / double(gesamtNs));
    return 0;
}

// A sink that takes every booking at once: what is left is the journal's cost.
class Stillsenke : public Buchungssenke
{
public:
    Uebergabe uebergeben(const Buchung &, QString &) override { return Uebergabe::Erfolgt; }
};

// One send of `a` into `journal`, its processor time per booking in ms; a
// negative figure when the send did not pass.
double sendenMessen(const Kontoauszug &a, Journal &journal, Buchungssenke &senke)
{
    const Laufeingabe e = eingabeFuer(a);
    const qint64 cpuVorher = cpuNs();
    const Ergebnis<Auswertung> auswertung = Auswertung::auswerten(e);
    if (!auswertung.ok())
        return -1;
    const Ergebnis<Abgleich> abgleich = abgleichen(auswertung.wert(), journal);
    const Ergebnis<qint64> lauf = journal.laufBeginnen({ QStringLiteral("f.csv"), 0, "", konto });
    if (!abgleich.ok() || !lauf.ok())
        return -1;
    const Laufergebnis ergebnis
        = buchungslaufMitJournal(auswertung.wert(), senke, abgleich.wert(), journal, lauf.wert(), false);
    if (!ergebnis.bestanden() || ergebnis.uebergeben != a.anz_zeilen)
        return -1;
    return double(cpuNs() - cpuVorher) / 1e6 / double(a.anz_zeilen);
}

// 50 sends of 2,000 new bookings each into one journal: the cost per
// booking of the last sends against the first, in CPU time, since on a
// shared machine the wall clock and the disk's syncs add more noise than
// the journal's growth. Pass a folder on a memory file system (/dev/shm) to
// leave the syncs out altogether. Each send is timed beside the same send
// into a new, empty journal: the machine's speed drifts over the run by more
// than the growth to be seen, and the ratio of the two is free of that drift.
int flachMessen(const QString &ordner)
{
    constexpr int sendungen = 50;
    constexpr int jeSendung = 2000;
    constexpr int gemittelt = 10;
    const QString leerPfad = ordner + QStringLiteral("/Leer.sqlite");
    Journal journal;
    if (!journal.oeffnen(ordner + QStringLiteral("/Flach.sqlite"), Journal::Zugriff::Schreiben).ok())
        return 1;
    Stillsenke senke;
    std::vector<double> msJe;
    std::vector<double> verhaeltnis;
    for (int s = 0; s < sendungen; ++s) {
        const Kontoauszug a = auszug(imJournal + s * jeSendung, jeSendung);
        const double ms = sendenMessen(a, journal, senke);
        double msLeer = -1;
        {
            for (const char *endung : { "", "-wal", "-shm" })
                QFile::remove(leerPfad + QLatin1String(endung));
            Journal leer;
            if (leer.oeffnen(leerPfad, Journal::Zugriff::Schreiben).ok())
                msLeer = sendenMessen(a, leer, senke);
        }
        if (ms < 0 || msLeer < 0)
            return 1;
        msJe.push_back(ms);
        verhaeltnis.push_back(ms / msLeer);
    }
    // A median of ten: a single send of 0.1 s varies by 15 % on a shared
    // machine, and one slowed by a neighbour does not decide.
    const auto mittel = [&](const std::vector<double> &werte, std::size_t von) {
        std::vector<double> zehn(werte.begin() + qsizetype(von), werte.begin() + qsizetype(von + gemittelt));
        std::nth_element(zehn.begin(), zehn.begin() + gemittelt / 2, zehn.end());
        return zehn[gemittelt / 2];
    };
    const std::size_t hinten = msJe.size() - gemittelt;
    const double vorne = mittel(verhaeltnis, 0);
    const double zuletzt = mittel(verhaeltnis, hinten);
    std::printf("%d Sendungen zu je %d Buchungen in ein Journal, CPU je Buchung: die ersten %d %.3f ms, die "
                "letzten %d %.3f ms (Median)\n",
        sendungen, jeSendung, gemittelt, mittel(msJe, 0), gemittelt, mittel(msJe, hinten));
    std::printf(
        "Je Sendung im Verhältnis zur selben in ein leeres Journal: die ersten %d %.3f, die letzten %d "
        "%.3f (Median): %+.1f %% (Ziel: höchstens +10 %%)\n",
        gemittelt, vorne, gemittelt, zuletzt, 100.0 * (zuletzt / vorne - 1));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList argumente = app.arguments();
    if (argumente.size() == 3 && argumente[1] == u"--abgleich")
        return abgleichMessen(argumente[2]);
    if (argumente.size() >= 2 && argumente[1] == u"--flach") {
        QTemporaryDir flach((argumente.size() > 2 ? argumente[2] : QStringLiteral("."))
            + QStringLiteral("/bench_journal_XXXXXX"));
        return flachMessen(flach.path());
    }

    // Beside the build, not in a memory-backed /tmp: the journal syncs to disk.
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("Journal.sqlite"));
    QElapsedTimer uhr;
    uhr.start();
    if (!journalFuellen(pfad))
        return 1;
    std::printf("Journal mit %d Buchungen angelegt in %.1f s\n", imJournal, uhr.nsecsElapsed() / 1e9);
    std::fflush(stdout);
    QProcess kind;
    kind.setProcessChannelMode(QProcess::ForwardedChannels);
    kind.start(app.applicationFilePath(), { QStringLiteral("--abgleich"), pfad });
    if (!kind.waitForFinished(-1) || kind.exitCode() != 0)
        return 1;
    return anteilMessen(ordner.path());
}
