/*
 * Drives the real Fenster1 window against a Testkontenmappe and a FakePlattform, then reads the
 * results back from the account book and from the journal SQLite file named by the temporary
 * settings. The fake records questions with their buttons, messages and modal showings, and hands
 * out answers queued in frageAntworten and dateiAntworten. Each test builds a window, writes a
 * semicolon-separated statement with auszug and sends it through senden, which fills the column
 * fields and queues the file answer before pressing the file and save buttons. Repeated sends of
 * one file exercise the already-handed-over checks, and one test kills the batch program mid-run
 * to leave an unfinished journal entry behind.
 */
#include "FakePlattform.h"
#include "Kontenmappeninhalt.h"
#include "TemporaereEinstellungen.h"
#include "Testkontenmappe.h"
#include "form/Fenster1.h"
#include "form/Importprotokoll.h"
#include "form/Vorschau.h"
#include "form/VorschauModell.h"
#include "journal/Sendesperre.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <QThread>
#include <optional>

#include <sqlite3.h>

#include <csignal>

namespace {

// One number from an SQLite file; -1 when it cannot be read.
qint64 zahl(const QString &datei, const char *sql)
{
    // sqlite3_close runs even when the open fails, since SQLite may return a handle that still has
    // to be released; closing a null handle does nothing.
    sqlite3 *db = nullptr;
    // -1 covers a missing file, a statement that does not prepare and a query with no row; the
    // polling loops below rely on it staying below any count they wait for.
    qint64 wert = -1;
    if (sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *a = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &a, nullptr) == SQLITE_OK && sqlite3_step(a) == SQLITE_ROW)
            wert = sqlite3_column_int64(a, 0);
        // Finalizing a null statement is harmless, so this runs whether or not prepare succeeded.
        sqlite3_finalize(a);
    }
    sqlite3_close(db);
    return wert;
}

} // namespace

// The journal through the real window, the real booking script and
// kontenmappe, read back from both SQLite files.
class TstJournalFenster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void zweitesSendenFragtEinmal_data();
    void zweitesSendenFragtEinmal();
    void nachAbgeschossenemStapellauf();
    void unbrauchbaresJournal_data();
    void unbrauchbaresJournal();
    void importprotokollZeigtDieLaeufe();
    void vorschauZeigtBereitsUebergebene();
    void nichtNebenEinerAnderenUebergabe();

private:
    QString auszug(int anzahl);
    // Loads the statement into the window and sends it.
    void senden(Fenster1 &fenster, const QString &datei);
    QStringList gebucht();

    // Shared by all test functions of the class; auszug always writes januar.csv here, so a later
    // statement replaces an earlier one under the same name, which is the name the journal
    // questions quote.
    QTemporaryDir m_ordner;
    // Rebuilt in init with the single account Girokonto and dropped in cleanup.
    std::optional<Testkontenmappe> m_mappe;
    TemporaereEinstellungen *m_einstellungen = nullptr;
    FakePlattform m_plattform;
};

void TstJournalFenster::init()
{
    m_einstellungen = new TemporaereEinstellungen;
    m_mappe.emplace(QStringList { QStringLiteral("Girokonto") });
    QVERIFY(m_mappe->angelegt());
    // Assigning a fresh fake drops queued answers and recorded calls left by the previous test, so
    // every count starts at zero.
    m_plattform = FakePlattform();
}

void TstJournalFenster::cleanup()
{
    delete m_einstellungen;
    m_einstellungen = nullptr;
    m_mappe.reset();
}

QString TstJournalFenster::auszug(int anzahl)
{
    // A header plus anzahl lines K1 to Kn, all -1,00 on 15.01.2024, inside the send range 01.01.
    // to 31.01.2024; auszug(2) followed by auszug(3) therefore share K1 and K2, so the second send
    // finds 2 of 3 already handed over.
    QByteArray text = "Buchungstag;Valuta;Empfaenger;Verwendungszweck;Betrag\n";
    for (int i = 1; i <= anzahl; ++i)
        text += "15.01.2024;15.01.2024;K" + QByteArray::number(i) + ";Einkauf;-1,00\n";
    const QString pfad = m_ordner.filePath(QStringLiteral("januar.csv"));
    QFile f(pfad);
    // A short write aborts the whole run, since every test depends on the file.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qFatal("Kann %s nicht schreiben", qPrintable(pfad));
    return pfad;
}

void TstJournalFenster::senden(Fenster1 &fenster, const QString &datei)
{
    // The columns of the batch program's settings file in the fixtures.
    fenster.ed_datum()->setText(QStringLiteral("1"));
    fenster.ed_valuta()->setText(QStringLiteral("2"));
    fenster.ed_klient()->setText(QStringLiteral("3"));
    fenster.ed_komm1()->setText(QStringLiteral("4"));
    fenster.ed_betrag()->setText(QStringLiteral("5"));
    fenster.ed_datumvon()->setText(QStringLiteral("01.01.2024"));
    fenster.ed_datumbis()->setText(QStringLiteral("31.01.2024"));
    // The file answer must be queued before the file button, which asks the platform for a path;
    // the save button then sends what was loaded.
    m_plattform.dateiAntworten << datei;
    fenster.btn_datei_Action();
    fenster.btn_save_Action();
}

// Its size is used as the number of bookings throughout the tests.
QStringList TstJournalFenster::gebucht() { return gebuchteKlienten(m_mappe->pfad()); }

void TstJournalFenster::zweitesSendenFragtEinmal_data()
{
    // bestaetigt counts modal showings over both sends, because the fake is not reset between
    // them; only "Alle übergeben" reaches 2, so the second send shows a confirmation only when it
    // hands something over.
    QTest::addColumn<QString>("antwort");
    QTest::addColumn<int>("gebucht");
    QTest::addColumn<int>("bestaetigt"); // times the confirmation was shown
    QTest::addColumn<QString>("meldung"); // the start of the one message, if any

    // Nothing new: no confirmation, but a message that says why.
    QTest::newRow("Nur neue übergeben")
        << "Nur neue übergeben" << 3 << 1
        << "Keine Buchung übergeben: alle 3 Buchungen wurden bereits früher übergeben";
    QTest::newRow("Alle übergeben") << "Alle übergeben" << 6 << 2 << QString();
    QTest::newRow("Abbrechen") << "Abbrechen" << 3 << 1 << QString();
}

void TstJournalFenster::zweitesSendenFragtEinmal()
{
    QFETCH(QString, antwort);
    QFETCH(int, gebucht);
    QFETCH(int, bestaetigt);
    QFETCH(QString, meldung);

    Fenster1 fenster(m_plattform, m_mappe->skripte());
    fenster.Event_Open();
    const QString datei = auszug(3);
    senden(fenster, datei);
    // The first send into an empty journal asks nothing and books all 3 lines.
    QCOMPARE(m_plattform.fragen.size(), 0);
    QCOMPARE(this->gebucht().size(), 3);

    m_plattform.frageAntworten << antwort;
    senden(fenster, datei);
    // The second send of the same file asks exactly once, naming the count, the date of the
    // earlier run and the file name.
    QCOMPARE(m_plattform.fragen.size(), 1);
    const QString heute = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(m_plattform.fragen.first(),
        QStringLiteral("3 der 3 Buchungen wurden bereits übergeben (zuletzt am %1 aus „januar.csv“).")
            .arg(heute));
    QCOMPARE(m_plattform.knoepfeJeFrage.first(),
        QStringList({ QStringLiteral("*Nur neue übergeben"), QStringLiteral("Alle übergeben"),
            QStringLiteral("Abbrechen") }));
    QCOMPARE(this->gebucht().size(), gebucht);
    QCOMPARE(m_plattform.modal, bestaetigt);
    QCOMPARE(m_plattform.meldungen.size(), meldung.isEmpty() ? 0 : 1);
    if (!meldung.isEmpty())
        QVERIFY2(
            m_plattform.meldungen.first().startsWith(meldung), qPrintable(m_plattform.meldungen.first()));
}

// Leaves the journal as a killed batch run does, then checks what the window's next send reports
// and books for the interrupted line.
void TstJournalFenster::nachAbgeschossenemStapellauf()
{
    // 300 lines give the batch program enough work that it is still booking when killed.
    const QString datei = auszug(300);
    const QString journal = m_einstellungen->journal();
    QProcess batch;
    batch.start(QStringLiteral(CSVIMPORT_BUNDLE_MACOS "/csv-import-batch"),
        { QStringLiteral("--settings"), QStringLiteral(CSVIMPORT_FIXTURES "/batch/einstellungen.plist"),
            QStringLiteral("--account"), QStringLiteral("Girokonto"), QStringLiteral("--from"),
            QStringLiteral("01.01.2024"), QStringLiteral("--to"), QStringLiteral("31.01.2024"), datei });
    QVERIFY(batch.waitForStarted());
    // Killed while the booking script runs: a booking is written down as
    // "wird übergeben" and never marked.
    QElapsedTimer uhr;
    uhr.start();
    // Waits for at least 20 rows with zustand 1, then spins until a row with zustand 0 appears, so
    // the kill lands while a booking is in flight; both loops share one 60 s limit, after which
    // the test goes on with whatever state exists.
    while (zahl(journal, "SELECT count(*) FROM eintraege WHERE zustand = 1") < 20 && uhr.elapsed() < 60000)
        QThread::msleep(2);
    while (zahl(journal, "SELECT count(*) FROM eintraege WHERE zustand = 0") < 1 && uhr.elapsed() < 60000)
        QThread::yieldCurrentThread();
    ::kill(pid_t(batch.processId()), SIGKILL);
    QVERIFY(batch.waitForFinished());
    // The booking script of the moment may still finish on its own: wait
    // until the account book has been still for a second.
    for (int still = 0, vorher = -1; still < 4; QThread::msleep(250)) {
        const int jetzt = int(gebucht().size());
        still = jetzt == vorher ? still + 1 : 0;
        vorher = jetzt;
    }
    const qint64 uebergeben = zahl(journal, "SELECT count(*) FROM eintraege WHERE zustand = 1");
    const qint64 unbekannt = zahl(journal, "SELECT count(*) FROM eintraege WHERE zustand = 0");
    const QStringList vorher = gebucht();
    // The book holds either exactly the rows counted as handed over or one more, when the killed
    // booking finished after all; with 37 such rows, 37 or 38 bookings pass and 39 fails.
    QCOMPARE(vorher.size(), uebergeben + (vorher.size() > uebergeben ? 1 : 0));

    Fenster1 fenster(m_plattform, m_mappe->skripte());
    fenster.Event_Open();
    m_plattform.frageAntworten << QStringLiteral("Nur neue übergeben");
    senden(fenster, datei);
    QCOMPARE(m_plattform.fragen.size(), 1);
    const QString frage = m_plattform.fragen.first();
    QVERIFY2(
        frage.startsWith(QStringLiteral("%1 der 300 Buchungen wurden bereits übergeben").arg(uebergeben)),
        qPrintable(frage));
    // The question mentions the possibly handed-over booking exactly when one row is left with
    // zustand 0.
    QCOMPARE(
        frage.contains(QStringLiteral("1 Buchung wurde vielleicht übergeben: der Lauf am ")), unbekannt == 1);

    // "Nur neue übergeben" leaves the possibly handed-over one out; nothing is doubled.
    const QStringList nachher = gebucht();
    QCOMPARE(nachher.size(), QSet<QString>(nachher.begin(), nachher.end()).size());
    // With 37 handed over and one unknown: if the book had 37, the unknown line is left out and
    // 299 result; if it had 38, that line already landed and 300 result. Without an unknown row
    // all 300 are expected.
    QCOMPARE(nachher.size(), 300 - (unbekannt == 1 && vorher.size() == uebergeben ? 1 : 0));
}

void TstJournalFenster::unbrauchbaresJournal_data()
{
    QTest::addColumn<QString>("antwort");
    QTest::addColumn<int>("gebucht");

    // A null answer queues nothing, so the question goes unanswered; the row name counts that as
    // closing the window, and nothing is booked.
    QTest::newRow("Abbrechen (Fenster geschlossen)") << QString() << 0;
    QTest::newRow("Ohne Schutz übergeben") << "Ohne Schutz übergeben" << 2;
}

void TstJournalFenster::unbrauchbaresJournal()
{
    QFETCH(QString, antwort);
    QFETCH(int, gebucht);

    // Plain text at the journal path, which the window must not use as a journal and must not
    // overwrite.
    QFile fremd(m_einstellungen->journal());
    QVERIFY(fremd.open(QIODevice::WriteOnly));
    fremd.write("Notizen\n");
    fremd.close();

    if (!antwort.isNull())
        m_plattform.frageAntworten << antwort;
    Fenster1 fenster(m_plattform, m_mappe->skripte());
    fenster.Event_Open();
    senden(fenster, auszug(2));
    QCOMPARE(m_plattform.fragen.size(), 1);
    const QString frage = m_plattform.fragen.first();
    QVERIFY2(frage.contains(QStringLiteral("ist kein Importprotokoll")), qPrintable(frage));
    QCOMPARE(m_plattform.knoepfeJeFrage.first(),
        QStringList({ QStringLiteral("Ohne Schutz übergeben"), QStringLiteral("*Abbrechen") }));
    QCOMPARE(this->gebucht().size(), gebucht);
    // Read back after the send to show the foreign file kept its bytes in both rows.
    QVERIFY(fremd.open(QIODevice::ReadOnly));
    QCOMPARE(fremd.readAll(), QByteArray("Notizen\n"));
}

void TstJournalFenster::importprotokollZeigtDieLaeufe()
{
    Fenster1 fenster(m_plattform, m_mappe->skripte());
    fenster.Event_Open();
    senden(fenster, auszug(2));
    m_plattform.frageAntworten << QStringLiteral("Nur neue übergeben");
    senden(fenster, auszug(3));

    QStringList zeilen;
    // The dialog can only be inspected while it is shown modally, so the hook copies the table
    // then; column 0 is left out of the comparison.
    m_plattform.beimModalZeigen = [&](QWidget *w) {
        auto *tabelle = w->findChild<QTableWidget *>(QStringLiteral("laeufe"));
        if (!tabelle)
            return;
        for (int z = 0; z < tabelle->rowCount(); ++z) {
            QStringList texte;
            for (int s = 1; s < tabelle->columnCount(); ++s)
                texte << tabelle->item(z, s)->text();
            zeilen << texte.join(u'|');
        }
    };
    Importprotokoll::zeigen(m_plattform, &fenster);
    // The later run comes first, with 1 and 2 for its 3 lines, then the first run of 2 lines with
    // 2 and 0.
    QCOMPARE(zeilen,
        QStringList({ QStringLiteral("januar.csv|Girokonto|1|2|abgeschlossen"),
            QStringLiteral("januar.csv|Girokonto|2|0|abgeschlossen") }));
}

// Before a second send the preview says which lines went over already and
// greys them, since the send leaves them out; the journal stays untouched.
void TstJournalFenster::vorschauZeigtBereitsUebergebene()
{
    Fenster1 fenster(m_plattform, m_mappe->skripte());
    fenster.Event_Open();
    senden(fenster, auszug(2));
    // Loads the 3-line statement without sending; the journal is copied after this, so only the
    // preview could change it.
    m_plattform.dateiAntworten << auszug(3);
    fenster.btn_datei_Action();
    const QByteArray journal = [&] {
        QFile datei(m_einstellungen->journal());
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
    }();

    Vorschau *vorschau = Vorschau::zeigen(fenster);
    const QString heute = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    QVERIFY2(vorschau->zusammenfassung()->text().contains(
                 QStringLiteral("2 der 3 Buchungen wurden bereits übergeben")),
        qPrintable(vorschau->zusammenfassung()->text()));
    QStringList spalte;
    VorschauModell *modell = vorschau->modell();
    for (int z = 0; z < modell->rowCount(); ++z)
        spalte << modell->index(z, VorschauModell::Ausgelassen).data().toString();
    const QString bereits = QStringLiteral("bereits übergeben am ") + heute;
    // Row 0 is the header, rows 1 and 2 are K1 and K2 from the first send, row 3 is the new K3.
    QCOMPARE(spalte, QStringList({ QStringLiteral("keine Umsatzzeile"), bereits, bereits, QString() }));
    // Column ErsterText + 6 of an already-sent row carries a foreground colour, the new row none.
    QVERIFY(modell->index(1, VorschauModell::ErsterText + 6).data(Qt::ForegroundRole).isValid());
    QVERIFY(!modell->index(3, VorschauModell::ErsterText + 6).data(Qt::ForegroundRole).isValid());
    vorschau->close();

    QFile nachher(m_einstellungen->journal());
    QVERIFY(nachher.open(QIODevice::ReadOnly));
    QCOMPARE(nachher.readAll(), journal);
}

// Another send into the account holds its lock: this one is told at once
// and hands over nothing.
void TstJournalFenster::nichtNebenEinerAnderenUebergabe()
{
    Sendesperre andere;
    // The lock is taken on the same journal and account the window sends to.
    QVERIFY(andere.nehmen(m_einstellungen->journal(), QStringLiteral("Girokonto")).ok());
    Fenster1 fenster(m_plattform, m_mappe->skripte());
    fenster.Event_Open();
    const QString datei = auszug(2);
    senden(fenster, datei);
    QCOMPARE(m_plattform.meldungen.size(), 1);
    QVERIFY2(m_plattform.meldungen.first().startsWith(
                 QStringLiteral("Gerade läuft eine andere Übergabe an „Girokonto“ (seit ")),
        qPrintable(m_plattform.meldungen.first()));
    QCOMPARE(m_plattform.fragen.size(), 0);
    QCOMPARE(m_plattform.modal, 0);
    QCOMPARE(gebucht().size(), 0);

    andere.freigeben();
    // Once released, the same statement books both lines.
    senden(fenster, datei);
    QCOMPARE(gebucht().size(), 2);
}

QTEST_MAIN(TstJournalFenster)
#include "tst_journal_fenster.moc"
