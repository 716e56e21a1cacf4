#include "journal/Sendesperre.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

Sendesperre::Sendesperre() = default;
Sendesperre::~Sendesperre() = default;

void Sendesperre::freigeben() { m_datei.reset(); }

Ergebnis<void, Sperrfehler> Sendesperre::nehmen(const QString &journalpfad, const QString &konto)
{
    freigeben();
    // One lock per account: any text may be an account's name, so the file
    // is named by its hash.
    const QString pfad = journalpfad + u".sperre-"
        + QString::fromLatin1(
            QCryptographicHash::hash(konto.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    auto datei = std::make_unique<QLockFile>(pfad);
    // Only a process that is gone leaves a stale lock; a long send does not.
    datei->setStaleLockTime(0);
    if (datei->tryLock(0)) {
        m_datei = std::move(datei);
        return {};
    }
    if (datei->error() != QLockFile::LockFailedError) {
        return Sperrfehler { QStringLiteral(
            "Das Importprotokoll „%1“ kann nicht gesperrt werden: Die Sperrdatei „%2“ "
            "lässt sich nicht anlegen. Bitte die Zugriffsrechte des Ordners prüfen.")
                                 .arg(journalpfad, pfad) };
    }
    qint64 prozess = 0;
    datei->getLockInfo(&prozess, nullptr, nullptr);
    const QString seit = QFileInfo(pfad).lastModified().toLocalTime().toString(QStringLiteral("HH:mm"));
    return Sperrfehler { QStringLiteral(
                             "Gerade läuft eine andere Übergabe an „%1“ (seit %2, Prozess %3). Bitte "
                             "warten, bis sie fertig ist.")
                             .arg(konto, seit)
                             .arg(prozess),
        true };
}
