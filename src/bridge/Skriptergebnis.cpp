/*
 * Turns a script result into one German message: a sentence chosen by status, naming the script
 * with native separators, followed on a new line by the error output when there is any.
 */
#include "bridge/Skriptbruecke.h"

#include <QDir>

QString Skriptergebnis::meldung() const
{
    const QString name = QDir::toNativeSeparators(datei);
    QString satz;
    switch (status) {
    case Status::Ok:
        // Ok returns before the error output is appended, so a successful run gives an empty
        // message even when the script wrote to standard error.
        return {};
    case Status::Fehlt:
        satz = QStringLiteral("Das Skript „%1“ wurde nicht gefunden.").arg(name);
        break;
    case Status::StartFehlgeschlagen:
        satz = QStringLiteral("Das Skript „%1“ konnte nicht gestartet werden.").arg(name);
        break;
    case Status::Abgestuerzt:
        satz = QStringLiteral("Das Skript „%1“ ist abgestürzt.").arg(name);
        break;
    case Status::Zeitueberschreitung:
        satz = QStringLiteral("Das Skript „%1“ lief zu lange und wurde abgebrochen.").arg(name);
        break;
    case Status::Fehlerstatus:
        // The name fills %1 first and the exit code then fills the remaining placeholder, so
        // status 3 reads "Fehlerstatus 3".
        satz = QStringLiteral("Das Skript „%1“ endete mit dem Fehlerstatus %2.").arg(name).arg(exitCode);
        break;
    }
    if (fehlerausgabe.isEmpty())
        return satz;
    return satz + u'\n' + fehlerausgabe;
}
