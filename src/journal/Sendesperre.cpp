#include "journal/Sendesperre.h"

#include "journal/Journalmeldung.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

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
    // The owner writes its process id just after creating the file, and may
    // let go at any moment: asked at once, the file can be empty or gone.
    // Looked at again for a moment rather than naming no process.
    qint64 prozess = 0;
    for (int versuch = 0; versuch < 50; ++versuch) {
        if (datei->tryLock(0)) {
            m_datei = std::move(datei);
            return {};
        }
        if (datei->error() != QLockFile::LockFailedError) {
            const QString grund = datentraegerVoll(pfad)
                ? QStringLiteral(
                    "Der Datenträger ist voll. Bitte Platz schaffen und dann noch einmal versuchen.")
                : QStringLiteral("Bitte die Zugriffsrechte des Ordners prüfen.");
            return Sperrfehler { QStringLiteral("Das Importprotokoll „%1“ kann nicht gesperrt werden: Die "
                                                "Sperrdatei „%2“ lässt sich nicht anlegen. %3")
                                     .arg(journalpfad, pfad, grund) };
        }
        if (datei->getLockInfo(&prozess, nullptr, nullptr) && prozess > 0)
            break;
        prozess = 0;
        QThread::msleep(10);
    }
    const QString seit = QFileInfo(pfad).lastModified().toLocalTime().toString(QStringLiteral("HH:mm"));
    const QString wer = prozess > 0 ? QStringLiteral("seit %1, Prozess %2").arg(seit).arg(prozess)
                                    : QStringLiteral("seit %1").arg(seit);
    return Sperrfehler { QStringLiteral(
                             "Gerade läuft eine andere Übergabe an „%1“ (%2). Bitte warten, bis sie "
                             "fertig ist.")
                             .arg(konto, wer),
        true };
}
