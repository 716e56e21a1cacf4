#pragma once

#include <QStringList>
#include <QStringView>

// A column whose text marks a line the bank has not booked, or lists for
// information only. Comes from a bank layout or from the reader of a
// structured statement; the settings file has no key for it. Texts compare
// without letter case and surrounding blanks.
struct Statusregel
{
    qint64 spalte = 0; // 0: no status column
    QStringList vorgemerkt; // e.g. "Umsatz vorgemerkt"
    QStringList nurInformation;

    // Whether the status field `feld` holds one of the texts of `texte`.
    static bool nennt(QStringView feld, const QStringList &texte);
    // Whether it marks a line that is no booking of the account.
    bool laesstAus(QStringView feld) const { return nennt(feld, vorgemerkt) || nennt(feld, nurInformation); }

    bool operator==(const Statusregel &) const = default;
};
