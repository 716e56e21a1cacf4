#include "journal/Journal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sqlite3.h>

#include <algorithm>

namespace {

// Tells our journal apart from any other SQLite file at its path.
constexpr int anwendungskennung = 0x46784a6c;

const char *const schema = R"(
CREATE TABLE laeufe (
    id INTEGER PRIMARY KEY,
    zeit TEXT NOT NULL,
    datei TEXT NOT NULL,
    groesse INTEGER NOT NULL,
    hash TEXT NOT NULL,
    konto TEXT NOT NULL,
    zustand INTEGER NOT NULL DEFAULT 0,
    uebergeben INTEGER NOT NULL DEFAULT 0,
    ausgelassen INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE eintraege (
    id INTEGER PRIMARY KEY,
    lauf INTEGER NOT NULL REFERENCES laeufe(id),
    zeile INTEGER NOT NULL,
    konto TEXT NOT NULL,
    fingerabdruck INTEGER NOT NULL,
    zustand INTEGER NOT NULL,
    datum TEXT NOT NULL,
    valuta TEXT NOT NULL,
    betrag TEXT NOT NULL,
    von_konto TEXT NOT NULL,
    an_konto TEXT NOT NULL,
    kategorie TEXT NOT NULL,
    klient TEXT NOT NULL,
    kommentar TEXT NOT NULL,
    selbstdefiniert TEXT NOT NULL
);
-- Covers the matching: no row is read from the table itself.
CREATE INDEX eintraege_abgleich ON eintraege (konto, fingerabdruck, zustand, lauf);
)";

void bindeText(sqlite3_stmt *anweisung, int index, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    sqlite3_bind_text(anweisung, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

QString spaltenText(sqlite3_stmt *anweisung, int spalte)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(anweisung, spalte));
    return QString::fromUtf8(text, sqlite3_column_bytes(anweisung, spalte));
}

// Resets a cached statement when it goes out of scope, so its read lock
// never outlives the call.
struct Zuruecksetzen
{
    sqlite3_stmt *anweisung;
    ~Zuruecksetzen()
    {
        if (anweisung) {
            sqlite3_reset(anweisung);
            sqlite3_clear_bindings(anweisung);
        }
    }
};

} // namespace

QString journalPfad()
{
    const QByteArray eigener = qgetenv("FINOXA_JOURNAL");
    if (!eigener.isEmpty())
        return QFile::decodeName(eigener);
    // GenericDataLocation: $XDG_DATA_HOME or ~/.local/share, on macOS
    // ~/Library/Application Support.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Finoxa/CSV-Import-Journal.sqlite");
}

Laufkopf laufkopf(const QString &dateipfad, const QString &konto)
{
    Laufkopf kopf;
    kopf.datei = QFileInfo(dateipfad).fileName();
    kopf.konto = konto;
    QFile datei(dateipfad);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (datei.open(QIODevice::ReadOnly)) {
        kopf.groesse = datei.size();
        hash.addData(&datei);
    }
    kopf.hash = hash.result().toHex();
    return kopf;
}

QString laufzustandText(Laufzustand zustand)
{
    switch (zustand) {
    case Laufzustand::Laeuft:
        break;
    case Laufzustand::Abgeschlossen:
        return QStringLiteral("abgeschlossen");
    case Laufzustand::Abgebrochen:
        return QStringLiteral("abgebrochen");
    }
    return QStringLiteral("unterbrochen");
}

QStringList laufTexte(const Laufeintrag &lauf)
{
    return { lauf.zeit.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), lauf.datei, lauf.konto,
        QString::number(lauf.uebergeben), QString::number(lauf.ausgelassen), laufzustandText(lauf.zustand) };
}

QStringList laufSpaltentitel()
{
    return { QStringLiteral("Zeit"), QStringLiteral("Datei"), QStringLiteral("Konto"),
        QStringLiteral("Übergeben"), QStringLiteral("Ausgelassen"), QStringLiteral("Zustand") };
}

Journal::~Journal() { schliessen(); }

void Journal::schliessen()
{
    for (sqlite3_stmt *a : { m_bestand, m_vormerken, m_markieren })
        sqlite3_finalize(a);
    m_bestand = m_vormerken = m_markieren = nullptr;
    m_bestandKonto.clear();
    sqlite3_close(m_db);
    m_db = nullptr;
}

bool Journal::sqlFehler(const QString &was)
{
    const QString ursache = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
    m_fehler = QStringLiteral("Das Importprotokoll „%1“ kann nicht %2 werden: %3").arg(m_pfad, was, ursache);
    return false;
}

bool Journal::ausfuehren(const char *sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

sqlite3_stmt *Journal::anweisung(sqlite3_stmt *&zwischenspeicher, const char *sql)
{
    if (!zwischenspeicher
        && sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &zwischenspeicher, nullptr)
            != SQLITE_OK) {
        zwischenspeicher = nullptr;
    }
    return zwischenspeicher;
}

bool Journal::oeffnen(const QString &pfad, Zugriff zugriff)
{
    schliessen();
    m_pfad = pfad;
    m_fehler.clear();
    const bool schreiben = zugriff == Zugriff::Schreiben;
    if (!schreiben && !QFileInfo::exists(pfad))
        return true;
    if (schreiben && !QDir().mkpath(QFileInfo(pfad).absolutePath())) {
        m_fehler
            = QStringLiteral("Das Importprotokoll „%1“ kann nicht angelegt werden: Der Ordner lässt sich "
                             "nicht anlegen.")
                  .arg(pfad);
        return false;
    }
    const int flags = schreiben ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(QFile::encodeName(pfad).constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        sqlFehler(QStringLiteral("geöffnet"));
        schliessen();
        return false;
    }
    sqlite3_busy_timeout(m_db, 5000);
    if (!pruefenOderAnlegen(schreiben)) {
        schliessen();
        return false;
    }
    return true;
}

bool Journal::pruefenOderAnlegen(bool schreiben)
{
    int kennung = 0;
    int version = 0;
    int objekte = 0;
    const auto lies = [this](const char *sql, int &wert) {
        sqlite3_stmt *a = nullptr;
        bool ok
            = sqlite3_prepare_v2(m_db, sql, -1, &a, nullptr) == SQLITE_OK && sqlite3_step(a) == SQLITE_ROW;
        if (ok)
            wert = sqlite3_column_int(a, 0);
        sqlite3_finalize(a);
        return ok;
    };
    if (!lies("PRAGMA application_id", kennung) || !lies("PRAGMA user_version", version)
        || !lies("SELECT count(*) FROM sqlite_schema", objekte)) {
        if (sqlite3_errcode(m_db) == SQLITE_NOTADB) {
            m_fehler
                = QStringLiteral("Die Datei „%1“ ist kein Importprotokoll von Finoxa CSV-Import. Sie bleibt, "
                                 "wie sie ist.")
                      .arg(m_pfad);
            return false;
        }
        return sqlFehler(QStringLiteral("gelesen"));
    }

    const bool leer = kennung == 0 && version == 0 && objekte == 0;
    if (!leer && kennung != anwendungskennung) {
        m_fehler
            = QStringLiteral("Die Datei „%1“ ist kein Importprotokoll von Finoxa CSV-Import. Sie bleibt, wie "
                             "sie ist.")
                  .arg(m_pfad);
        return false;
    }
    if (version > schemaversion) {
        m_fehler = QStringLiteral(
            "Das Importprotokoll „%1“ stammt von einer neueren Version von Finoxa CSV-Import "
            "und kann hier nicht gelesen werden. Es bleibt, wie es ist.")
                       .arg(m_pfad);
        return false;
    }
    // An empty file (a journal whose first write never happened) holds
    // nothing; reading treats it as no journal at all.
    if (!schreiben) {
        if (leer)
            schliessen();
        return true;
    }
    // FULL: a record counts only once it is on disk, so that a power cut
    // cannot lose the mark written before a booking.
    if (!ausfuehren("PRAGMA journal_mode = WAL") || !ausfuehren("PRAGMA synchronous = FULL"))
        return sqlFehler(QStringLiteral("geschrieben"));
    if (!leer)
        return true;
    const QByteArray anlegen = QByteArray("BEGIN IMMEDIATE;") + schema
        + "PRAGMA application_id = " + QByteArray::number(anwendungskennung)
        + ";PRAGMA user_version = " + QByteArray::number(schemaversion) + ";COMMIT;";
    if (!ausfuehren(anlegen.constData())) {
        sqlFehler(QStringLiteral("angelegt"));
        ausfuehren("ROLLBACK");
        return false;
    }
    return true;
}

std::optional<qint64> Journal::laufBeginnen(const Laufkopf &kopf)
{
    sqlite3_stmt *a = nullptr;
    if (sqlite3_prepare_v2(m_db,
            "INSERT INTO laeufe (zeit, datei, groesse, hash, konto) VALUES (?1, ?2, ?3, ?4, ?5)", -1, &a,
            nullptr)
        != SQLITE_OK) {
        sqlFehler(QStringLiteral("geschrieben"));
        return std::nullopt;
    }
    bindeText(a, 1, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    bindeText(a, 2, kopf.datei);
    sqlite3_bind_int64(a, 3, kopf.groesse);
    bindeText(a, 4, QString::fromLatin1(kopf.hash));
    bindeText(a, 5, kopf.konto);
    const bool ok = sqlite3_step(a) == SQLITE_DONE;
    sqlite3_finalize(a);
    if (!ok) {
        sqlFehler(QStringLiteral("geschrieben"));
        return std::nullopt;
    }
    return sqlite3_last_insert_rowid(m_db);
}

bool Journal::laufBeenden(qint64 lauf, Laufzustand zustand, qint64 uebergeben, qint64 ausgelassen)
{
    sqlite3_stmt *a = nullptr;
    if (sqlite3_prepare_v2(m_db,
            "UPDATE laeufe SET zustand = ?2, uebergeben = ?3, ausgelassen = ?4 WHERE id = ?1", -1, &a,
            nullptr)
        != SQLITE_OK)
        return sqlFehler(QStringLiteral("geschrieben"));
    sqlite3_bind_int64(a, 1, lauf);
    sqlite3_bind_int(a, 2, int(zustand));
    sqlite3_bind_int64(a, 3, uebergeben);
    sqlite3_bind_int64(a, 4, ausgelassen);
    const bool ok = sqlite3_step(a) == SQLITE_DONE;
    sqlite3_finalize(a);
    return ok || sqlFehler(QStringLiteral("geschrieben"));
}

std::optional<qint64> Journal::vormerken(
    qint64 lauf, qint64 zeile, const QString &konto, qint64 fingerabdruck, const Buchung &buchung)
{
    sqlite3_stmt *a = anweisung(m_vormerken,
        "INSERT INTO eintraege (lauf, zeile, konto, fingerabdruck, zustand, datum, valuta, betrag, "
        "von_konto, "
        "an_konto, kategorie, klient, kommentar, selbstdefiniert) "
        "VALUES (?1, ?2, ?3, ?4, 0, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    Zuruecksetzen weg { a };
    if (!a) {
        sqlFehler(QStringLiteral("geschrieben"));
        return std::nullopt;
    }
    sqlite3_bind_int64(a, 1, lauf);
    sqlite3_bind_int64(a, 2, zeile);
    bindeText(a, 3, konto);
    sqlite3_bind_int64(a, 4, fingerabdruck);
    const QStringList texte = buchung.alsListe();
    for (int i = 0; i < texte.size(); ++i)
        bindeText(a, 5 + i, texte[i]);
    if (sqlite3_step(a) != SQLITE_DONE) {
        sqlFehler(QStringLiteral("geschrieben"));
        return std::nullopt;
    }
    return sqlite3_last_insert_rowid(m_db);
}

bool Journal::markieren(qint64 eintrag, Eintragszustand zustand)
{
    // The mark reaches the disk with the next record's sync. Should a power
    // cut lose it, the booking stays "wird übergeben": asked about, never
    // silently doubled. So one sync per booking is enough.
    ausfuehren("PRAGMA synchronous = NORMAL");
    const bool ok = zustandSchreiben(eintrag, zustand);
    ausfuehren("PRAGMA synchronous = FULL");
    return ok;
}

bool Journal::zustandSchreiben(qint64 eintrag, Eintragszustand zustand)
{
    // The run's count goes with the mark, so that a killed run still shows
    // what it handed over.
    sqlite3_stmt *a
        = anweisung(m_markieren, "UPDATE eintraege SET zustand = ?2 WHERE id = ?1 RETURNING lauf");
    Zuruecksetzen weg { a };
    if (!a || !ausfuehren("BEGIN IMMEDIATE"))
        return sqlFehler(QStringLiteral("geschrieben"));
    sqlite3_bind_int64(a, 1, eintrag);
    sqlite3_bind_int(a, 2, int(zustand));
    bool ok = sqlite3_step(a) == SQLITE_ROW;
    const qint64 lauf = ok ? sqlite3_column_int64(a, 0) : 0;
    ok = ok && sqlite3_step(a) == SQLITE_DONE;
    if (ok && zustand == Eintragszustand::Uebergeben) {
        sqlite3_stmt *zaehlen = nullptr;
        ok = sqlite3_prepare_v2(
                 m_db, "UPDATE laeufe SET uebergeben = uebergeben + 1 WHERE id = ?1", -1, &zaehlen, nullptr)
            == SQLITE_OK;
        if (ok) {
            sqlite3_bind_int64(zaehlen, 1, lauf);
            ok = sqlite3_step(zaehlen) == SQLITE_DONE;
        }
        sqlite3_finalize(zaehlen);
    }
    if (!ok || !ausfuehren("COMMIT")) {
        sqlFehler(QStringLiteral("geschrieben"));
        ausfuehren("ROLLBACK");
        return false;
    }
    return true;
}

std::optional<Bestand> Journal::bestand(const QString &konto, qint64 fingerabdruck)
{
    Bestand b;
    if (!m_db)
        return b;
    // Called once per booking of a statement: the account stays bound from
    // one call to the next, and the few rows are counted here rather than
    // grouped by SQLite.
    sqlite3_stmt *a = anweisung(m_bestand,
        "SELECT zustand, lauf FROM eintraege WHERE konto = ?1 AND fingerabdruck = ?2 AND zustand < 2");
    if (!a) {
        sqlFehler(QStringLiteral("gelesen"));
        return std::nullopt;
    }
    if (konto != m_bestandKonto) {
        bindeText(a, 1, konto);
        m_bestandKonto = konto;
    }
    sqlite3_bind_int64(a, 2, fingerabdruck);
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
    sqlite3_reset(a);
    if (schritt != SQLITE_DONE) {
        sqlFehler(QStringLiteral("gelesen"));
        return std::nullopt;
    }
    return b;
}

namespace {

const char *const laufSpalten
    = "SELECT id, zeit, datei, konto, uebergeben, ausgelassen, zustand FROM laeufe ";

Laufeintrag laufAus(sqlite3_stmt *a)
{
    Laufeintrag l;
    l.id = sqlite3_column_int64(a, 0);
    l.zeit = QDateTime::fromString(spaltenText(a, 1), Qt::ISODateWithMs).toLocalTime();
    l.datei = spaltenText(a, 2);
    l.konto = spaltenText(a, 3);
    l.uebergeben = sqlite3_column_int64(a, 4);
    l.ausgelassen = sqlite3_column_int64(a, 5);
    l.zustand = Laufzustand(sqlite3_column_int(a, 6));
    return l;
}

} // namespace

std::optional<Laufeintrag> Journal::lauf(qint64 id)
{
    if (!m_db)
        return std::nullopt;
    sqlite3_stmt *a = nullptr;
    std::optional<Laufeintrag> l;
    if (sqlite3_prepare_v2(
            m_db, QByteArray(QByteArray(laufSpalten) + "WHERE id = ?1").constData(), -1, &a, nullptr)
        == SQLITE_OK) {
        sqlite3_bind_int64(a, 1, id);
        if (sqlite3_step(a) == SQLITE_ROW)
            l = laufAus(a);
    }
    sqlite3_finalize(a);
    return l;
}

std::optional<QList<Laufeintrag>> Journal::laeufe()
{
    QList<Laufeintrag> liste;
    if (!m_db)
        return liste;
    sqlite3_stmt *a = nullptr;
    if (sqlite3_prepare_v2(
            m_db, QByteArray(QByteArray(laufSpalten) + "ORDER BY id DESC").constData(), -1, &a, nullptr)
        != SQLITE_OK) {
        sqlFehler(QStringLiteral("gelesen"));
        return std::nullopt;
    }
    int schritt;
    while ((schritt = sqlite3_step(a)) == SQLITE_ROW)
        liste.append(laufAus(a));
    sqlite3_finalize(a);
    if (schritt != SQLITE_DONE) {
        sqlFehler(QStringLiteral("gelesen"));
        return std::nullopt;
    }
    return liste;
}
