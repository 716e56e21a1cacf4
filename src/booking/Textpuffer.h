#pragma once

#include <QString>
#include <QStringView>

// Replaces the content of `ziel` and keeps its buffer, so that a record
// filled anew for every row allocates only while its texts still grow.
inline void setzeText(QString &ziel, QStringView wert)
{
    // Most texts of a record are the same from one line to the next.
    if (ziel == wert)
        return;
    ziel.resize(0);
    ziel.append(wert);
}
