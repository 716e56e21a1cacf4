#pragma once

#include <QString>
#include <QStringView>

// Keeps only the characters "-.,0123456789", in their order.
QString Betrag_reinigen(QStringView text);
// Turns a cleaned amount into hundredths (possibly with a sign).
QString hundertstel(QStringView gereinigt);

// The same two, writing into a text the caller keeps, so that the booking run
// reuses one buffer for every row.
void Betrag_reinigen(QStringView text, QString &ziel);
void hundertstel(QStringView gereinigt, QString &ziel);
