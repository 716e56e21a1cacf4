#pragma once

#include "booking/Buchung.h"
#include "journal/Journalmeldung.h"
#include "text/Ergebnis.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

// Where the journal lives: FINOXA_JOURNAL when set, otherwise beside the
// account book's folder in the user's data folder.
QString journalPfad();

// What a run records about itself when it starts.
struct Laufkopf
{
    QString datei; // the statement's file name, without its folder
    qint64 groesse = 0;
    QByteArray hash; // SHA-256 of the file's bytes, hex
    QString konto;
};

// Reads the statement file once more for its size and hash; the run uses
// the lines as they were loaded, the journal notes the file as it is now.
Laufkopf laufkopf(const QString &dateipfad, const QString &konto);

// A booking's record goes through these; the numbers are stored.
enum class Eintragszustand : int {
    WirdUebergeben = 0, // written before the script runs
    Uebergeben = 1, // the script succeeded
    Fehlgeschlagen = 2, // the script failed: nothing was handed over
};

enum class Laufzustand : int {
    Laeuft = 0, // also what a run that was killed is left in
    Abgeschlossen = 1,
    Abgebrochen = 2, // stopped by a failure
};

struct Laufeintrag
{
    qint64 id = 0;
    QDateTime zeit; // local time
    QString datei;
    QString konto;
    qint64 uebergeben = 0;
    qint64 ausgelassen = 0; // left out because the journal held them
    Laufzustand zustand = Laufzustand::Laeuft;
};

// "abgeschlossen", "abgebrochen", "unterbrochen".
QString laufzustandText(Laufzustand zustand);

// A run as the journal window and `csv-import-batch --journal` show it:
// time, file, account, handed over, left out, state.
QStringList laufTexte(const Laufeintrag &lauf);
QStringList laufSpaltentitel();

// How often the journal holds one transaction for one account.
struct Bestand
{
    qint64 uebergeben = 0;
    qint64 unbekannt = 0; // written before the script, never marked after
    qint64 letzterLauf = 0; // of the handed-over records
    qint64 unbekannterLauf = 0;

    qint64 anzahl() const { return uebergeben + unbekannt; }
};

// The record of what this program handed over, in SQLite. Every state
// change is one transaction of its own, synced to disk before the call
// returns. A file it cannot read (foreign, newer, damaged) is left as it is,
// also one found damaged only while it is used; an older one is brought up to
// this version when it is opened.
class Journal
{
public:
    enum class Zugriff { Lesen, Schreiben };

    Journal() = default;
    ~Journal();
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;

    // Opens or, for writing, creates the journal. Reading a journal that
    // does not exist yet opens nothing and succeeds: it holds nothing.
    Ergebnis<void> oeffnen(const QString &pfad, Zugriff zugriff);
    bool offen() const { return m_db != nullptr; }
    QString pfad() const { return m_pfad; }

    Ergebnis<qint64> laufBeginnen(const Laufkopf &kopf);
    Ergebnis<void> laufBeenden(qint64 lauf, Laufzustand zustand, qint64 uebergeben, qint64 ausgelassen);
    // Writes the booking down as "wird übergeben"; returns the record's id.
    // `referenz` is the bank's own reference, empty when it has none.
    Ergebnis<qint64> vormerken(qint64 lauf, qint64 zeile, const QString &konto, qint64 fingerabdruck,
        const QString &referenz, const Buchung &buchung);
    Ergebnis<void> markieren(qint64 eintrag, Eintragszustand zustand);

    Ergebnis<Bestand> bestand(const QString &konto, qint64 fingerabdruck);
    Ergebnis<Bestand> bestandNachReferenz(const QString &konto, const QString &referenz);
    // Records written before version 2, whose texts may differ from what
    // this version makes of the same line: same account, date, amount and
    // direction (`soll`: the money left the account).
    Ergebnis<Bestand> bestandVorVersion2(
        const QString &konto, const QString &datum, const QString &betrag, bool soll);
    // Whether the journal holds any record written before version 2.
    bool hatEintraegeVorVersion2() const { return m_vorVersion2; }

    Ergebnis<Laufeintrag> lauf(qint64 id);
    // Newest first.
    Ergebnis<QList<Laufeintrag>> laeufe();

    static constexpr int schemaversion = 2;

private:
    // Opening and the schema (Journalschema.cpp).
    Ergebnis<void> pruefenOderAnlegen(bool schreiben);
    Ergebnis<void> anlegenOderUmstellen();
    Fehler fremdeDatei() const;

    // A prepared statement, kept for the journal's life.
    sqlite3_stmt *anweisung(const char *sql);
    bool ausfuehren(const char *sql);
    bool inWal();
    // Notes a damaged file, so that nothing more is written into it.
    Fehler sqlFehler(Journaltaetigkeit was);
    // Refuses a write into a journal found damaged; the message of the find.
    std::optional<Fehler> nichtSchreiben() const;
    // Reads the root pages of the journal's tables and of the index the
    // matching reads, before anything is written: a damaged one is found
    // there, not at the first booking.
    Ergebnis<void> wurzelnLesen();
    Ergebnis<Bestand> bestandAus(sqlite3_stmt *anweisung);
    void schliessen();

    sqlite3 *m_db = nullptr;
    std::unordered_map<const char *, sqlite3_stmt *> m_anweisungen;
    QString m_pfad;
    bool m_vorVersion2 = false;
    std::optional<Fehler> m_beschaedigt;
};
