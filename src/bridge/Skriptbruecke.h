#pragma once

#include <QString>
#include <QStringList>

// The two scripts in the bundle's Resources folder through which the program
// talks to the accounting application.

struct Skriptergebnis
{
    enum class Status {
        Ok, // ran and exited with status 0
        Fehlt, // the script file does not exist
        StartFehlgeschlagen, // exists but could not be started
        Abgestuerzt, // ended by a signal
        Zeitueberschreitung, // did not finish in time and was stopped
        Fehlerstatus, // exited with a status other than 0
    };

    Status status = Status::Ok;
    QString ausgabe; // standard output without its final line end
    QString fehlerausgabe; // standard error, trimmed; for StartFehlgeschlagen the reason
    int exitCode = 0;
    QString datei; // the script file that was run

    bool ok() const { return status == Status::Ok; }
    // Killed or stopped while it ran: it may have done its work all the same.
    bool vielleichtGelaufen() const
    {
        return status == Status::Abgestuerzt || status == Status::Zeitueberschreitung;
    }
    // A German sentence that says what went wrong, with the script's error
    // output; empty when ok().
    QString meldung() const;
};

// The longest text one argument can carry, in bytes of UTF-8 (the encoding a
// script receives its arguments in): Linux refuses a single argument of
// 128 KiB with its closing null byte. Other systems take more; the strictest
// limit holds everywhere, so a statement is judged alike on each.
inline constexpr qsizetype argumentHoechstBytes = 128 * 1024 - 1;
// The length of `text` in UTF-8, as an argument carries it.
qsizetype argumentBytes(QStringView text);
inline bool passtInArgument(QStringView text)
{
    // Every character takes at least one byte and at most three.
    return text.size() * 3 <= argumentHoechstBytes
        || (text.size() <= argumentHoechstBytes && argumentBytes(text) <= argumentHoechstBytes);
}

// Runs one script file with a list of texts. Always an argument vector,
// never a shell command line.
class Skriptausfuehrer
{
public:
    virtual ~Skriptausfuehrer() = default;
    virtual Skriptergebnis ausfuehren(const QString &datei, const QStringList &argumente) = 0;
};

// The Resources folder of the running program's bundle.
QString skriptOrdner();
// The same rule for a given program folder (the bundle's Contents/MacOS).
QString skriptOrdner(const QString &programmOrdner);

// The two scripts, run by `ausfuehrer` from `ordner`. The program gives one
// to each window and run; tests give one with a stand-in runner or folder.
// Cheap to copy; the runner must outlive every copy and is called from the
// thread that runs the booking.
class Skriptbruecke
{
public:
    Skriptbruecke(Skriptausfuehrer &ausfuehrer, QString ordner);

    // The booking script, with the nine texts of one booking.
    Skriptergebnis buchungViaDA3(const QStringList &werte) const;
    // The account-names script; its output is the account names joined by ", ".
    Skriptergebnis Kontennamenermitteln(const QStringList &werte) const;

    // Where the local account book stands in for the accounting application
    // (everywhere but macOS), an empty account-names result means there is
    // no account book yet: how to make one. Empty on macOS.
    QString kontenmappeHinweis() const;

    // The folder the scripts are run from: the bundle's Resources.
    const QString &ordner() const { return m_ordner; }

private:
    Skriptergebnis ausfuehren(const QString &name, const QStringList &werte) const;

    Skriptausfuehrer *m_ausfuehrer;
    QString m_ordner;
};

// The account names in that output, in its order.
QStringList kontennamen(const QString &ausgabe);
