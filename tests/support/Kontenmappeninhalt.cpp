/*
 * Reads the buchungen table of an account book through SQLite in read-only mode, ordered by nr,
 * and returns the chosen columns as rows of text. Both readers go through one helper, and a file
 * that cannot be opened gives an empty list.
 */
#include "Kontenmappeninhalt.h"

#include <QFile>

#include <sqlite3.h>

namespace {

QList<QStringList> spalten(const QString &mappe, const char *auswahl, int anzahl)
{
    QList<QStringList> zeilen;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(mappe).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *abfrage = nullptr;
        // `auswahl` goes into the SQL unchanged, so it must name columns of buchungen, and
        // `anzahl` must match how many it names.
        const QByteArray sql = QByteArray("SELECT ") + auswahl + " FROM buchungen ORDER BY nr";
        sqlite3_prepare_v2(db, sql.constData(), -1, &abfrage, nullptr);
        while (abfrage && sqlite3_step(abfrage) == SQLITE_ROW) {
            QStringList felder;
            for (int i = 0; i < anzahl; ++i)
                felder << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(abfrage, i)));
            zeilen << felder;
        }
        sqlite3_finalize(abfrage);
    }
    // Also called when opening failed, because SQLite can hand back a handle even then.
    sqlite3_close(db);
    return zeilen;
}

} // namespace

QList<QStringList> gespeicherteBuchungen(const QString &mappe)
{
    return spalten(mappe,
        "datum, valuta, betrag, von_konto, an_konto, kategorie, klient, kommentar, selbstdefiniert", 9);
}

QStringList gebuchteKlienten(const QString &mappe)
{
    QStringList klienten;
    for (const QStringList &zeile : spalten(mappe, "klient", 1))
        klienten << zeile.first();
    return klienten;
}
