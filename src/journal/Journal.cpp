/*
 * Writes and reads the journal's SQLite records in a fixed order: laufBeginnen opens a run row,
 * vormerken writes each booking down before the script runs, markieren sets its outcome and counts
 * it to its run, and laufBeenden closes the run. Reads count the records of one transaction by
 * fingerprint, by the bank's reference or by the older version's texts, all through bestandAus,
 * and list runs through laufAus. Every statement is prepared once by anweisung, kept in
 * m_anweisungen, and reset on leaving each call by Zuruecksetzen. Each write first asks
 * nichtSchreiben, so a journal that sqlFehler once found damaged takes no more writes.
 */
#include "journal/Journal.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>

namespace {

// SQLITE_TRANSIENT makes SQLite copy the bytes. This is needed because `bytes` is destroyed when
// this function returns, before the statement is stepped.
void binde(sqlite3_stmt *anweisung, int index, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    sqlite3_bind_text(anweisung, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

void binde(sqlite3_stmt *anweisung, int index, qint64 zahl) { sqlite3_bind_int64(anweisung, index, zahl); }

void binde(sqlite3_stmt *anweisung, int index, Eintragszustand zustand)
{
    sqlite3_bind_int(anweisung, index, int(zustand));
}

QString spaltenText(sqlite3_stmt *anweisung, int spalte)
{
    // The text is fetched before its length, so that sqlite3_column_bytes gives the length of the
    // UTF-8 form.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(anweisung, spalte));
    return QString::fromUtf8(text, sqlite3_column_bytes(anweisung, spalte));
}

// Resets a kept statement when it goes out of scope, so that its read lock
// never outlives the call.
struct Zuruecksetzen
{
    sqlite3_stmt *anweisung;
    // Clearing the bindings matters for vormerken, which binds ?7 only when there is a reference.
    // Without it, the previous booking's reference would stay bound. The null check covers a
    // statement that anweisung could not prepare.
    ~Zuruecksetzen()
    {
        if (anweisung) {
            sqlite3_reset(anweisung);
            sqlite3_clear_bindings(anweisung);
        }
    }
};

// laufAus reads the columns by these positions, 0 to 6, so their order here is fixed.
const char *const laufSpalten
    = "SELECT id, zeit, datei, konto, uebergeben, ausgelassen, zustand FROM laeufe ";

Laufeintrag laufAus(sqlite3_stmt *a)
{
    Laufeintrag l;
    l.id = sqlite3_column_int64(a, 0);
    // laufBeginnen stores the time as UTC ISO text with milliseconds; Laufeintrag holds it in
    // local time.
    l.zeit = QDateTime::fromString(spaltenText(a, 1), Qt::ISODateWithMs).toLocalTime();
    l.datei = spaltenText(a, 2);
    l.konto = spaltenText(a, 3);
    l.uebergeben = sqlite3_column_int64(a, 4);
    l.ausgelassen = sqlite3_column_int64(a, 5);
    l.zustand = Laufzustand(sqlite3_column_int(a, 6));
    return l;
}

} // namespace

Laufkopf laufkopf(const QString &dateipfad, const QString &konto)
{
    Laufkopf kopf;
    kopf.datei = QFileInfo(dateipfad).fileName();
    kopf.konto = konto;
    QFile datei(dateipfad);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A file that cannot be opened leaves groesse at 0 and gives the hash of no bytes; the run
    // still starts.
    if (datei.open(QIODevice::ReadOnly)) {
        kopf.groesse = datei.size();
        hash.addData(&datei);
    }
    kopf.hash = hash.result().toHex();
    return kopf;
}

sqlite3_stmt *Journal::anweisung(const char *sql)
{
    // The cache is keyed by the pointer, not by the text. Every call site therefore passes a
    // literal or a static buffer whose address stays the same. A failed prepare leaves the slot
    // null, so the next call tries again.
    sqlite3_stmt *&a = m_anweisungen[sql];
    if (!a && sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &a, nullptr) != SQLITE_OK) {
        sqlite3_finalize(a);
        a = nullptr;
    }
    return a;
}

Ergebnis<qint64> Journal::laufBeginnen(const Laufkopf &kopf)
{
    if (const std::optional<Fehler> beschaedigt = nichtSchreiben())
        return *beschaedigt;
    sqlite3_stmt *a
        = anweisung("INSERT INTO laeufe (zeit, datei, groesse, hash, konto) VALUES (?1, ?2, ?3, ?4, ?5)");
    Zuruecksetzen weg { a };
    if (!a)
        return sqlFehler(Journaltaetigkeit::Schreiben);
    binde(a, 1, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    binde(a, 2, kopf.datei);
    binde(a, 3, kopf.groesse);
    // The hash is hex, so the Latin-1 conversion is exact.
    binde(a, 4, QString::fromLatin1(kopf.hash));
    binde(a, 5, kopf.konto);
    if (sqlite3_step(a) != SQLITE_DONE)
        return sqlFehler(Journaltaetigkeit::Schreiben);
    // The new row's id is the run id that vormerken and laufBeenden take.
    return qint64(sqlite3_last_insert_rowid(m_db));
}

Ergebnis<void> Journal::laufBeenden(qint64 lauf, Laufzustand zustand, qint64 uebergeben, qint64 ausgelassen)
{
    if (const std::optional<Fehler> beschaedigt = nichtSchreiben())
        return *beschaedigt;
    sqlite3_stmt *a
        = anweisung("UPDATE laeufe SET zustand = ?2, uebergeben = ?3, ausgelassen = ?4 WHERE id = ?1");
    Zuruecksetzen weg { a };
    if (!a)
        return sqlFehler(Journaltaetigkeit::Schreiben);
    binde(a, 1, lauf);
    sqlite3_bind_int(a, 2, int(zustand));
    binde(a, 3, uebergeben);
    binde(a, 4, ausgelassen);
    if (sqlite3_step(a) != SQLITE_DONE)
        return sqlFehler(Journaltaetigkeit::Schreiben);
    return {};
}

Ergebnis<qint64> Journal::vormerken(qint64 lauf, qint64 zeile, const QString &konto, qint64 fingerabdruck,
    const QString &referenz, const Buchung &buchung)
{
    if (const std::optional<Fehler> beschaedigt = nichtSchreiben())
        return *beschaedigt;
    sqlite3_stmt *a
        = anweisung("INSERT INTO eintraege (lauf, zeile, konto, fingerabdruck, zustand, version, referenz, "
                    "datum, valuta, "
                    "betrag, von_konto, an_konto, kategorie, klient, kommentar, selbstdefiniert) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
    Zuruecksetzen weg { a };
    if (!a)
        return sqlFehler(Journaltaetigkeit::Schreiben);
    binde(a, 1, lauf);
    binde(a, 2, zeile);
    binde(a, 3, konto);
    binde(a, 4, fingerabdruck);
    // The record starts as WirdUebergeben. A run killed before markieren therefore leaves it
    // counted as unknown in Bestand, not as handed over.
    binde(a, 5, Eintragszustand::WirdUebergeben);
    binde(a, 6, qint64(schemaversion));
    // Without a reference, ?7 stays unbound and is stored as NULL. This keeps the record out of
    // the partial index eintraege_referenz.
    if (!referenz.isEmpty())
        binde(a, 7, referenz);
    // alsListe's texts are bound from ?8 onward, so their order must be that of the columns datum
    // through selbstdefiniert.
    const QStringList texte = buchung.alsListe();
    for (int i = 0; i < texte.size(); ++i)
        binde(a, 8 + i, texte[i]);
    if (sqlite3_step(a) != SQLITE_DONE)
        return sqlFehler(Journaltaetigkeit::Schreiben);
    return qint64(sqlite3_last_insert_rowid(m_db));
}

Ergebnis<void> Journal::markieren(qint64 eintrag, Eintragszustand zustand)
{
    if (const std::optional<Fehler> beschaedigt = nichtSchreiben())
        return *beschaedigt;
    // The mark reaches the disk with the next record's sync. Should a power
    // cut lose it, the booking stays "wird übergeben": asked about, never
    // silently doubled. So one sync per booking is enough.
    ausfuehren("PRAGMA synchronous = NORMAL");
    // RETURNING gives the record's run, so the count goes to the right run without a second read.
    sqlite3_stmt *markieren = anweisung("UPDATE eintraege SET zustand = ?2 WHERE id = ?1 RETURNING lauf");
    // The run's count goes with the mark, so that a killed run still shows
    // what it handed over.
    sqlite3_stmt *zaehlen = anweisung("UPDATE laeufe SET uebergeben = uebergeben + 1 WHERE id = ?1");
    Zuruecksetzen weg1 { markieren };
    Zuruecksetzen weg2 { zaehlen };
    // BEGIN IMMEDIATE takes the write lock before either update, so the mark and the count commit
    // together or not at all.
    bool ok = markieren && zaehlen && ausfuehren("BEGIN IMMEDIATE");
    if (ok) {
        binde(markieren, 1, eintrag);
        binde(markieren, 2, zustand);
        // The update of an unknown record id returns no row, which counts as a failure.
        ok = sqlite3_step(markieren) == SQLITE_ROW;
        const qint64 lauf = ok ? sqlite3_column_int64(markieren, 0) : 0;
        // A RETURNING statement must be stepped to SQLITE_DONE before its change is complete.
        ok = ok && sqlite3_step(markieren) == SQLITE_DONE;
        // Only a handed-over booking raises the run's count; a mark as Fehlgeschlagen leaves the
        // count unchanged.
        if (ok && zustand == Eintragszustand::Uebergeben) {
            binde(zaehlen, 1, lauf);
            ok = sqlite3_step(zaehlen) == SQLITE_DONE;
        }
        ok = ok && ausfuehren("COMMIT");
    }
    Ergebnis<void> ergebnis;
    if (!ok) {
        ergebnis = sqlFehler(Journaltaetigkeit::Schreiben);
        ausfuehren("ROLLBACK");
    }
    // FULL is restored whatever the outcome, so the runs and records written later are synced
    // again.
    ausfuehren("PRAGMA synchronous = FULL");
    return ergebnis;
}

// Expects rows of (zustand, lauf). Every state but Uebergeben counts as unknown; the callers
// already exclude Fehlgeschlagen. Example: rows (1,4), (1,7), (0,9) give uebergeben 2 with
// letzterLauf 7, and unbekannt 1 with unbekannterLauf 9.
Ergebnis<Bestand> Journal::bestandAus(sqlite3_stmt *a)
{
    Bestand b;
    int schritt;
    while ((schritt = sqlite3_step(a)) == SQLITE_ROW) {
        const qint64 lauf = sqlite3_column_int64(a, 1);
        if (sqlite3_column_int(a, 0) == int(Eintragszustand::Uebergeben)) {
            ++b.uebergeben;
            b.letzterLauf = std::max(b.letzterLauf, lauf);
        } else {
            ++b.unbekannt;
            b.unbekannterLauf = std::max(b.unbekannterLauf, lauf);
        }
    }
    // A step error ends the loop early; the partial counts are then dropped in favour of the
    // error.
    if (schritt != SQLITE_DONE)
        return sqlFehler(Journaltaetigkeit::Lesen);
    return b;
}

Ergebnis<Bestand> Journal::bestand(const QString &konto, qint64 fingerabdruck)
{
    // A journal that is not open yields an empty Bestand, so every booking counts as new.
    if (!m_db)
        return Bestand {};
    // The few rows of a fingerprint are counted here rather than grouped by
    // SQLite: this runs once per booking of a statement.
    sqlite3_stmt *a = anweisung(
        "SELECT zustand, lauf FROM eintraege WHERE konto = ?1 AND fingerabdruck = ?2 AND zustand != ?3");
    Zuruecksetzen weg { a };
    if (!a)
        return sqlFehler(Journaltaetigkeit::Lesen);
    binde(a, 1, konto);
    binde(a, 2, fingerabdruck);
    binde(a, 3, Eintragszustand::Fehlgeschlagen);
    return bestandAus(a);
}

Ergebnis<Bestand> Journal::bestandNachReferenz(const QString &konto, const QString &referenz)
{
    if (!m_db)
        return Bestand {};
    sqlite3_stmt *a = anweisung(
        "SELECT zustand, lauf FROM eintraege WHERE konto = ?1 AND referenz = ?2 AND zustand != ?3");
    Zuruecksetzen weg { a };
    if (!a)
        return sqlFehler(Journaltaetigkeit::Lesen);
    binde(a, 1, konto);
    binde(a, 2, referenz);
    binde(a, 3, Eintragszustand::Fehlgeschlagen);
    return bestandAus(a);
}

Ergebnis<Bestand> Journal::bestandVorVersion2(
    const QString &konto, const QString &datum, const QString &betrag, bool soll)
{
    // The query is skipped when the journal held no pre-version-2 record at opening, which spares
    // one lookup per booking.
    if (!m_db || !m_vorVersion2)
        return Bestand {};
    // In SQL, (von_konto = konto) evaluates to 1 or 0. It is compared with soll, bound as 1 or 0
    // in the same way the fingerprint's S/H direction is chosen.
    sqlite3_stmt *a
        = anweisung("SELECT zustand, lauf FROM eintraege WHERE konto = ?1 AND datum = ?2 AND betrag = ?3 "
                    "AND version < 2 AND (von_konto = konto) = ?4 AND zustand != ?5");
    Zuruecksetzen weg { a };
    if (!a)
        return sqlFehler(Journaltaetigkeit::Lesen);
    binde(a, 1, konto);
    binde(a, 2, datum);
    binde(a, 3, betrag);
    binde(a, 4, qint64(soll));
    binde(a, 5, Eintragszustand::Fehlgeschlagen);
    return bestandAus(a);
}

Ergebnis<Laufeintrag> Journal::lauf(qint64 id)
{
    if (!m_db)
        return Laufeintrag {};
    // The static buffer keeps the same address, which the cache in anweisung relies on.
    static const QByteArray sql = QByteArray(laufSpalten) + "WHERE id = ?1";
    sqlite3_stmt *a = anweisung(sql.constData());
    Zuruecksetzen weg { a };
    if (!a)
        return sqlFehler(Journaltaetigkeit::Lesen);
    binde(a, 1, id);
    const int schritt = sqlite3_step(a);
    // The id is the primary key, so there is at most one row. An unknown id yields a default
    // Laufeintrag with id 0.
    if (schritt == SQLITE_ROW)
        return laufAus(a);
    if (schritt != SQLITE_DONE)
        return sqlFehler(Journaltaetigkeit::Lesen);
    return Laufeintrag {};
}

Ergebnis<QList<Laufeintrag>> Journal::laeufe()
{
    QList<Laufeintrag> liste;
    if (!m_db)
        return liste;
    static const QByteArray sql = QByteArray(laufSpalten) + "ORDER BY id DESC";
    sqlite3_stmt *a = anweisung(sql.constData());
    Zuruecksetzen weg { a };
    if (!a)
        return sqlFehler(Journaltaetigkeit::Lesen);
    int schritt;
    while ((schritt = sqlite3_step(a)) == SQLITE_ROW)
        liste.append(laufAus(a));
    if (schritt != SQLITE_DONE)
        return sqlFehler(Journaltaetigkeit::Lesen);
    return liste;
}
