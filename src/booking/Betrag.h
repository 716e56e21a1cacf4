#pragma once

#include <QString>
#include <QStringView>

// Whether a field holds an amount at all: digits, grouped in thousands by
// ".", ",", "'", "’", blanks or non-breaking spaces, with one decimal mark,
// a sign before or after and a currency sign or code (€, EUR, CHF, $, USD,
// £, GBP, Fr.). A text with digits in it ("Weissstrasse 19", a date, an
// IBAN) is none: cleaning would run its digits together into an amount.
bool istBetrag(QStringView feld);

// Keeps only the characters "-.,0123456789", in their order. The Swiss
// "Fr." goes whole, wherever it stands: its "." would end up in the number.
QString Betrag_reinigen(QStringView text);
// Turns a cleaned amount into hundredths (possibly with a sign).
QString hundertstel(QStringView gereinigt);

// The same two, writing into a text the caller keeps, so that the booking run
// reuses one buffer for every row.
void Betrag_reinigen(QStringView text, QString &ziel);
void hundertstel(QStringView gereinigt, QString &ziel);
