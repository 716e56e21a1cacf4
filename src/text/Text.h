#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

// The text primitives every other module relies on. Positions count from 1,
// 0 means "not found". Searching, comparing and cutting ignore letter case
// (umlauts included: "Ä" equals "ä").
namespace Text {

bool gleich(QStringView a, QStringView b);

// Position of the first occurrence of `suche`; 0 when absent or `suche` is empty.
qsizetype position(QStringView text, QStringView suche);
bool enthaelt(QStringView text, QStringView suche);

QString ersetzeErstes(QStringView text, QStringView alt, QStringView neu);
// Exact, case-sensitive replacement, as for removing NUL characters.
QString ersetzeAlleBytes(QStringView text, QStringView alt, QStringView neu);

// Fields separated by `trenner` (one or more characters): one more than the
// separator occurs, so the empty text is one empty field and an empty
// separator never cuts. Field n (from 1); a field past the last one, or
// n < 1, is empty.
QStringView feld(QStringView text, QStringView trenner, qsizetype n);
// All fields at once, for callers that need every field of a line.
void felder(QStringView text, QStringView trenner, QList<QStringView> &ziel);

// Reads an optional "-", digits, and optionally "." and more digits at the
// start; anything else gives 0. "3,4" -> 3, "2.9" -> 2.9, "-1.5x" -> -1.5.
double fuehrendeZahl(QStringView text);
// The same number with its fraction cut off toward zero, clamped to the
// range of qint64 so that a long row of digits cannot overflow.
qint64 fuehrendeGanzzahl(QStringView text);

QString ganzzahlAlsText(qint64 zahl);

// How many bytes of `bytes` end with a whole UTF-8 sequence: a sequence cut
// at the end of a piece read waits for the next piece.
qsizetype utf8Schnitt(QByteArrayView bytes);

// What a table cell or a text field shows of a text: its first
// anzeigeZeichen characters and "…" when it is longer. Laying out millions of
// characters would freeze the window, and no one reads that far in a cell.
inline constexpr qsizetype anzeigeZeichen = 1000;
QString anzeigeText(QStringView text);

} // namespace Text
