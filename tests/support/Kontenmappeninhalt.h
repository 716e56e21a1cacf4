#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a local account book holds, read straight from its SQLite file, in
// the order the bookings were made. An account book that cannot be opened
// holds nothing.

// Each booking's nine texts, in the order the booking script takes them.
QList<QStringList> gespeicherteBuchungen(const QString &mappe);
// Each booking's payee only.
QStringList gebuchteKlienten(const QString &mappe);
