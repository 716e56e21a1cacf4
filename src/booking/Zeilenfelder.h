#pragma once

#include "statement/Feldschnitt.h"

#include <QString>
#include <QStringView>

#include <vector>

// The fields of the line being processed, positions 0 to anz_spalten. Made
// once per run and refilled for every line. The views point into the line,
// which must outlive them, or into the object itself.
class Zeilenfelder
{
public:
    explicit Zeilenfelder(qint64 anz_spalten);

    // Cuts the line into its fields (Feldschnitt). Fields past anz_spalten
    // have no position and are never read.
    void fuellen(QStringView zeile, QStringView trennzeichen);

    // The row's field count, at most anz_spalten.
    qint64 anzahl() const { return m_anzahl; }
    bool vorhanden(qint64 spalte) const { return spalte <= m_anzahl; }
    // Empty for position 0, below it, and past the row's field count.
    QStringView feld(qint64 spalte) const
    {
        return spalte >= 1 && spalte <= m_anzahl ? m_teile[spalte - 1] : QStringView();
    }

private:
    qint64 m_anz_spalten;
    qint64 m_anzahl = 0;
    std::vector<QStringView> m_teile; // at most anz_spalten
    Feldschnitt m_schnitt;
    QString m_ohneQuotes; // the fields that had quotes
};
