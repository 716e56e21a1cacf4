#include "bridge/Skriptbruecke.h"

#include "text/Text.h"

#include <QCoreApplication>
#include <QDir>

QString skriptOrdner(const QString &programmOrdner)
{
    // The program is Contents/MacOS/csv-import: two folders up from the
    // executable is Contents, beside MacOS lies Resources.
    return QDir::cleanPath(programmOrdner + QStringLiteral("/../Resources"));
}

QString skriptOrdner() { return skriptOrdner(QCoreApplication::applicationDirPath()); }

Skriptbruecke::Skriptbruecke(Skriptausfuehrer &ausfuehrer, QString ordner)
    : m_ausfuehrer(&ausfuehrer)
    , m_ordner(std::move(ordner))
{
}

Skriptergebnis Skriptbruecke::ausfuehren(const QString &name, const QStringList &werte) const
{
    // The file is named anew on every call, so a script replaced while the
    // program runs is the one that runs next.
    return m_ausfuehrer->ausfuehren(m_ordner + u'/' + name, werte);
}

Skriptergebnis Skriptbruecke::buchungViaDA3(const QStringList &werte) const
{
    return ausfuehren(QStringLiteral("buchungViaDA3.scpt"), werte);
}

Skriptergebnis Skriptbruecke::Kontennamenermitteln(const QStringList &werte) const
{
    return ausfuehren(QStringLiteral("Kontennamen ermitteln.scpt"), werte);
}

QString Skriptbruecke::kontenmappeHinweis() const
{
#ifdef Q_OS_MACOS
    return {};
#else
    QString programm = QDir::toNativeSeparators(QDir(m_ordner).filePath(QStringLiteral("kontenmappe")));
    // Typed into a shell as it stands, also from a folder with blanks in its name.
    if (programm.contains(u' ') || programm.contains(u'"') || programm.contains(u'\''))
        programm = u'\'' + programm.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
    return QStringLiteral(
        "Ohne Finoxa führt das Programm „kontenmappe“ die Kontenmappe. Eine neue mit dem Konto "
        "„Girokonto“ legt dieser Befehl im Terminal an:\n%1 anlegen \"Girokonto\"")
        .arg(programm);
#endif
}

QStringList kontennamen(const QString &ausgabe)
{
    QList<QStringView> felder;
    Text::felder(ausgabe, u", ", felder);
    QStringList namen;
    namen.reserve(felder.size());
    for (QStringView name : std::as_const(felder))
        namen.append(name.toString());
    return namen;
}
