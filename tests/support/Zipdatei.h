#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A zip archive in memory holding these members, each by its name.
QByteArray zipMit(const QList<QPair<QString, QByteArray>> &mitglieder);
