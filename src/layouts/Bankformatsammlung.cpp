/*
 * Gathers the layouts from the user's folder and then from the built-in folder into one list. Each
 * folder is sorted by name in the locale's order. A file that cannot be read leaves a German
 * message in fehler while the other files still load. findeBankformat returns the first match in
 * list order, so a user's layout shadows a built-in one of the same name.
 * speichereEigenesBankformat derives a file name from the layout's name, so saving again under the
 * same name replaces the same file.
 */
#include "layouts/Bankformatsammlung.h"

#include "bridge/Skriptbruecke.h"
#include "settings/Einstellungsdatei.h"
#include "text/Text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

void lies(const QString &ordner, bool eigene, Bankformatsammlung &sammlung)
{
    // An empty path, such as when there is no preferences folder, adds nothing.
    if (ordner.isEmpty())
        return;
    QList<Bankformat> gelesen;
    const QDir dir(ordner);
    // Only readable regular files ending in ".bankformat" are read; a folder that does not exist
    // yields an empty list.
    const QStringList dateien
        = dir.entryList({ u'*' + bankformatEndung.toString() }, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &datei : dateien) {
        Ergebnis<Bankformat> format = leseBankformatDatei(dir.filePath(datei));
        if (!format.ok()) {
            sammlung.fehler << format.meldung();
            continue;
        }
        format.wert().eigenes = eigene;
        gelesen << std::move(format).wert();
    }
    // The sort runs per folder, so the user's own layouts stay ahead of the built-in ones. Being
    // stable, it keeps file-name order among equal names.
    std::stable_sort(gelesen.begin(), gelesen.end(), [](const Bankformat &a, const Bankformat &b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    sammlung.formate << gelesen;
}

// A name becomes a file name that every file system takes.
QString dateinameAus(const QString &name)
{
    QString ergebnis;
    // simplified() collapses blanks; the characters /\:*?"<>| and control characters become "-".
    // Example: "DKB: Giro/Tages" becomes "DKB- Giro-Tages.bankformat".
    for (const QChar c : name.simplified())
        ergebnis += QStringView(u"/\\:*?\"<>|").contains(c) || c.unicode() < 0x20 ? u'-' : c;
    // An empty or dot-leading name would give a hidden or nameless file. ".x" becomes
    // "Bankformat.x.bankformat".
    if (ergebnis.isEmpty() || ergebnis.startsWith(u'.'))
        ergebnis.prepend(u"Bankformat");
    return ergebnis + bankformatEndung;
}

} // namespace

QString eingebauteBankformateOrdner() { return skriptOrdner() + QStringLiteral("/Bankformate"); }

QString eigeneBankformateOrdner()
{
    const QString einstellungen = einstellungsdateiPfad();
    if (einstellungen.isEmpty())
        return {};
    return QFileInfo(einstellungen).dir().filePath(QStringLiteral("csv-import-bankformate"));
}

Bankformatsammlung ladeBankformate(const QString &eigenerOrdner, const QString &eingebauterOrdner)
{
    Bankformatsammlung sammlung;
    lies(eigenerOrdner, true, sammlung);
    lies(eingebauterOrdner, false, sammlung);
    return sammlung;
}

Bankformatsammlung ladeBankformate()
{
    return ladeBankformate(eigeneBankformateOrdner(), eingebauteBankformateOrdner());
}

const Bankformat *findeBankformat(const QList<Bankformat> &formate, QStringView name)
{
    for (const Bankformat &format : formate)
        if (Text::gleich(format.name, name.trimmed()))
            return &format;
    return nullptr;
}

Ergebnis<QString> speichereEigenesBankformat(const Bankformat &format, const QString &ordner)
{
    if (format.name.trimmed().isEmpty())
        return Fehler { QStringLiteral("Das Bankformat braucht einen Namen.") };
    if (ordner.isEmpty())
        return Fehler { QStringLiteral(
            "Das Bankformat konnte nicht gespeichert werden: Es gibt keinen Ordner für Einstellungen.") };
    // The same name always maps to the same file, so an existing layout of that name is
    // overwritten.
    const QString pfad = QDir(ordner).filePath(dateinameAus(format.name));
    if (const Ergebnis<void> geschrieben = schreibeBankformat(pfad, format); !geschrieben.ok())
        return Fehler { geschrieben.meldung() };
    return pfad;
}
