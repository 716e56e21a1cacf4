/*
 * Builds the German message shown when SQLite fails on the journal. The primary part of SQLite's
 * code chooses a sentence on what happened and a piece of advice, and the activity becomes the
 * verb of the opening sentence. A full disk and the read-only and permission codes are always
 * reported as a failed write. A failure to open or an I/O error is first checked against the
 * disk's free space.
 */
#include "journal/Journalmeldung.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <sqlite3.h>

namespace {

// Schreiben breaks out of the switch to the shared return below, together with any value not
// listed.
QString verb(Journaltaetigkeit was)
{
    switch (was) {
    case Journaltaetigkeit::Oeffnen:
        return QStringLiteral("geöffnet");
    case Journaltaetigkeit::Lesen:
        return QStringLiteral("gelesen");
    case Journaltaetigkeit::Schreiben:
        break;
    case Journaltaetigkeit::Anlegen:
        return QStringLiteral("angelegt");
    case Journaltaetigkeit::Umstellen:
        return QStringLiteral("auf die neue Version umgestellt");
    }
    return QStringLiteral("geschrieben");
}

} // namespace

bool datentraegerVoll(const QString &pfad)
{
    QFileInfo ort(pfad);
    // QStorageInfo needs a path that exists, so the loop walks up to the nearest folder that does.
    // It stops at the root, or where a path is its own parent. Example: with
    // /daten/neu/journal.sqlite and /daten/neu both missing, /daten is checked.
    while (!ort.exists() && !ort.isRoot() && ort.absolutePath() != ort.absoluteFilePath())
        ort.setFile(ort.absolutePath());
    const QStorageInfo platz(ort.absoluteFilePath());
    // Less than a page of SQLite's or a lock file's few bytes.
    return platz.isValid() && platz.bytesAvailable() < 4096;
}

QString journalmeldung(const QString &pfad, Journaltaetigkeit was, int code, const QString &sqliteText)
{
    QString wasGeschah;
    QString wasTun = QStringLiteral("Bitte noch einmal versuchen.");
    // A file SQLite cannot create or grow on a full disk comes back as a
    // failure to open or an I/O error, not always as SQLITE_FULL.
    if ((code & 0xff) == SQLITE_CANTOPEN || (code & 0xff) == SQLITE_IOERR) {
        if (datentraegerVoll(pfad))
            code = SQLITE_FULL;
    }
    switch (code & 0xff) {
    case SQLITE_FULL:
        // Even a read needs room for the journal's side files: a full disk
        // is always a failed write.
        was = Journaltaetigkeit::Schreiben;
        wasGeschah = QStringLiteral("Der Datenträger ist voll.");
        wasTun = QStringLiteral("Bitte Platz schaffen und dann noch einmal versuchen.");
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        was = Journaltaetigkeit::Schreiben;
        wasGeschah = QStringLiteral("Die Datei oder ihr Ordner ist schreibgeschützt.");
        wasTun = QStringLiteral("Bitte die Zugriffsrechte prüfen.");
        break;
    case SQLITE_CANTOPEN:
        wasGeschah = QStringLiteral("Die Datei lässt sich nicht öffnen.");
        wasTun = QStringLiteral("Bitte prüfen, ob ihr Ordner da ist und beschrieben werden darf.");
        break;
    case SQLITE_IOERR:
        wasGeschah = QStringLiteral("Der Datenträger meldet einen Lese- oder Schreibfehler.");
        wasTun = QStringLiteral("Bitte den Datenträger prüfen und dann noch einmal versuchen.");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        wasGeschah = QStringLiteral("Die Datei ist beschädigt.");
        wasTun = QStringLiteral("Bitte sie umbenennen oder aus einer Sicherung zurückholen; beim nächsten "
                                "Senden wird ein neues Importprotokoll angelegt.");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        wasGeschah = QStringLiteral("Ein anderes Programm hält die Datei zu lange gesperrt.");
        wasTun = QStringLiteral("Bitte warten und dann noch einmal versuchen.");
        break;
    case SQLITE_NOMEM:
        wasGeschah = QStringLiteral("Der Arbeitsspeicher reicht nicht.");
        wasTun = QStringLiteral("Bitte andere Programme schließen und dann noch einmal versuchen.");
        break;
    // Other codes add no sentence about what happened and keep only the general advice to try
    // again.
    default:
        break;
    }
    // A failed read, for example, gives "… kann nicht gelesen werden.", then the advice, then
    // SQLite's own text in parentheses if there is one.
    QString meldung = QStringLiteral("Das Importprotokoll „%1“ kann nicht %2 werden.").arg(pfad, verb(was));
    if (!wasGeschah.isEmpty())
        meldung += u' ' + wasGeschah;
    meldung += u' ' + wasTun;
    if (!sqliteText.isEmpty())
        meldung += QStringLiteral(" (SQLite: %1)").arg(sqliteText);
    return meldung;
}
