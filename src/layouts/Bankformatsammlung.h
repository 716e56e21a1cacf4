#pragma once

#include "layouts/Bankformat.h"
#include "text/Ergebnis.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Where layouts live and how they are found: the built-in ones in the
// bundle's Resources, the user's own in a folder beside the settings file.

// "Bankformate" in the bundle's Resources, beside the scripts.
QString eingebauteBankformateOrdner();
// "csv-import-bankformate" beside the settings file; empty when there is no
// preferences folder.
QString eigeneBankformateOrdner();

inline constexpr QStringView bankformatEndung = u".bankformat";

struct Bankformatsammlung
{
    // The user's own first, then the built-in ones, each by name.
    QList<Bankformat> formate;
    // One German message per file that could not be read; the others still count.
    QStringList fehler;
};

// Reads every "*.bankformat" of both folders; a missing folder holds none.
Bankformatsammlung ladeBankformate(const QString &eigenerOrdner, const QString &eingebauterOrdner);
// Both folders of this installation and user.
Bankformatsammlung ladeBankformate();

// The layout of that name, case ignored; the user's own before a built-in
// one of the same name. nullptr for none.
const Bankformat *findeBankformat(const QList<Bankformat> &formate, QStringView name);

// Saves a layout of the user's own into `ordner` under a file name made from
// its name, replacing one of the same name. Returns the file's path.
Ergebnis<QString> speichereEigenesBankformat(const Bankformat &format, const QString &ordner);
