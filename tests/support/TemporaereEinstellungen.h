#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A fresh preferences folder for one test: XDG_CONFIG_HOME points into a
// temporary folder while the object lives, so the settings file of the
// user running the tests is never read or written; the import journal
// goes there too.
class TemporaereEinstellungen
{
public:
    TemporaereEinstellungen()
        : m_alt(qgetenv("XDG_CONFIG_HOME"))
        , m_altesJournal(qgetenv("FINOXA_JOURNAL"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_ordner.path()));
        qputenv("FINOXA_JOURNAL", QFile::encodeName(journal()));
    }
    ~TemporaereEinstellungen()
    {
        qputenv("XDG_CONFIG_HOME", m_alt);
        qputenv("FINOXA_JOURNAL", m_altesJournal);
    }

    QString ordner() const { return m_ordner.path(); }
    QString datei() const { return QDir(m_ordner.path()).filePath(QStringLiteral("csv-import.plist")); }
    QString journal() const { return QDir(m_ordner.path()).filePath(QStringLiteral("Journal.sqlite")); }

    QByteArray inhalt() const
    {
        QFile f(datei());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void schreibe(const QByteArray &text) const
    {
        QFile f(datei());
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    }

private:
    QByteArray m_alt;
    QByteArray m_altesJournal;
    QTemporaryDir m_ordner;
};
