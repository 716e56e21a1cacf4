/*
 * Matches a trimmed status field against a list of texts, ignoring letter case.
 */
#include "statement/Statusregel.h"

#include <algorithm>

bool Statusregel::nennt(QStringView feld, const QStringList &texte)
{
    // Only the field is trimmed, and an empty list matches nothing.
    const QStringView getrimmt = feld.trimmed();
    return std::any_of(texte.cbegin(), texte.cend(),
        [&](const QString &t) { return getrimmt.compare(t, Qt::CaseInsensitive) == 0; });
}
