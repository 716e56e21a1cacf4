#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A zip archive in memory holding these members, each by its name; with a
// `passwort`, each encrypted with it.
QByteArray zipMit(const QList<QPair<QString, QByteArray>> &mitglieder, const char *passwort = nullptr);
