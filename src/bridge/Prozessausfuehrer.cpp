#include "bridge/Prozessausfuehrer.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace {

// A script's result ends with one line end that is not part of the value.
QByteArray ohneLetztesZeilenende(QByteArray ausgabe)
{
    if (ausgabe.endsWith("\r\n"))
        ausgabe.chop(2);
    else if (ausgabe.endsWith('\n'))
        ausgabe.chop(1);
    return ausgabe;
}

bool enthaeltNullzeichen(const QStringList &argumente)
{
    for (const QString &argument : argumente) {
        if (argument.contains(QChar(u'\0')))
            return true;
    }
    return false;
}

// Kills the script together with whatever it started, so that nothing it
// left behind keeps running or holds its output open.
void abbrechen(QProcess &prozess)
{
#ifdef Q_OS_UNIX
    if (prozess.processId() > 0)
        ::kill(-static_cast<pid_t>(prozess.processId()), SIGKILL);
#endif
    prozess.kill();
    prozess.waitForFinished(5000);
}

// The system's own refusal would read "execvp: Argument list too long".
QString zuLangesArgument(const QStringList &argumente)
{
    for (const QString &argument : argumente) {
        if (!passtInArgument(argument))
            return QStringLiteral(
                "Ein Wert ist mit %1 Bytes zu lang für ein Programmargument (höchstens %2).")
                .arg(QLocale(QLocale::German).toString(argumentBytes(argument)),
                    QLocale(QLocale::German).toString(argumentHoechstBytes));
    }
    return {};
}

QString startfehlerGrund(const QFileInfo &skript, const QProcess &prozess)
{
#ifndef Q_OS_MACOS
    if (skript.isDir())
        return QStringLiteral("Es ist ein Ordner, keine Datei.");
    if (!skript.isExecutable())
        return QStringLiteral("Die Datei ist nicht ausführbar.");
#else
    Q_UNUSED(skript);
#endif
    return prozess.errorString();
}

} // namespace

qsizetype argumentBytes(QStringView text) { return text.toUtf8().size(); }

Prozessausfuehrer::Prozessausfuehrer(int zeitlimitMs)
    : m_zeitlimitMs(zeitlimitMs)
{
}

Skriptergebnis Prozessausfuehrer::ausfuehren(const QString &datei, const QStringList &argumente)
{
    Skriptergebnis ergebnis;
    const QFileInfo skript(datei);
    // Absolute, so that a bare name is never looked up along PATH.
    ergebnis.datei = skript.absoluteFilePath();
    if (!skript.exists()) {
        ergebnis.status = Skriptergebnis::Status::Fehlt;
        return ergebnis;
    }
    if (enthaeltNullzeichen(argumente)) {
        // An argument vector cannot carry it: the text would arrive cut short.
        ergebnis.status = Skriptergebnis::Status::StartFehlgeschlagen;
        ergebnis.fehlerausgabe
            = QStringLiteral("Ein Wert enthält ein Nullzeichen und kann nicht übergeben werden.");
        return ergebnis;
    }
    ergebnis.fehlerausgabe = zuLangesArgument(argumente);
    if (!ergebnis.fehlerausgabe.isEmpty()) {
        ergebnis.status = Skriptergebnis::Status::StartFehlgeschlagen;
        return ergebnis;
    }

    QProcess prozess;
    prozess.setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_UNIX
    // Its own process group, so that a timeout stops the script's children too.
    prozess.setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
#ifdef Q_OS_MACOS
    prozess.start(QStringLiteral("/usr/bin/osascript"), QStringList { ergebnis.datei } + argumente);
#else
    prozess.start(ergebnis.datei, argumente);
#endif

    const QDeadlineTimer frist(m_zeitlimitMs);
    if (!prozess.waitForStarted(frist.remainingTime())) {
        if (prozess.state() == QProcess::NotRunning) {
            ergebnis.status = Skriptergebnis::Status::StartFehlgeschlagen;
            ergebnis.fehlerausgabe = startfehlerGrund(skript, prozess);
            return ergebnis;
        }
        abbrechen(prozess);
        ergebnis.status = Skriptergebnis::Status::Zeitueberschreitung;
        return ergebnis;
    }
    if (!prozess.waitForFinished(frist.remainingTime()) && prozess.state() != QProcess::NotRunning) {
        abbrechen(prozess);
        ergebnis.status = Skriptergebnis::Status::Zeitueberschreitung;
        ergebnis.fehlerausgabe = QString::fromUtf8(prozess.readAllStandardError()).trimmed();
        return ergebnis;
    }

    ergebnis.ausgabe = QString::fromUtf8(ohneLetztesZeilenende(prozess.readAllStandardOutput()));
    ergebnis.fehlerausgabe = QString::fromUtf8(prozess.readAllStandardError()).trimmed();
    ergebnis.exitCode = prozess.exitCode();
    if (prozess.exitStatus() == QProcess::CrashExit)
        ergebnis.status = Skriptergebnis::Status::Abgestuerzt;
    else if (ergebnis.exitCode != 0)
        ergebnis.status = Skriptergebnis::Status::Fehlerstatus;
    return ergebnis;
}
