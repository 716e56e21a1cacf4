/*
 * Shows a loaded Kontoauszug as a Qt table and cuts each cell out of its line only when data()
 * asks for it. text() converts one line from its bytes to UTF-16 and keeps it until another row is
 * asked for. feldAnfang() finds where a field starts: directly on short lines, and on long ones
 * from the nearest of that row's marks, which marken() builds and caches for a bounded number of
 * rows. setzeAuszug() drops all these caches inside one model reset, because each of them refers
 * to the lines of the previous statement. Only headings set by name are stored; every other
 * heading is built when asked for.
 */
#include "statement/AuszugsModell.h"

#include "text/Text.h"

#include <algorithm>
#include <limits>

namespace {

// Qt's views count in int; a larger statement shows its first INT_MAX rows or columns.
int alsInt(qint64 anzahl) { return int(qBound(qint64(0), anzahl, qint64(std::numeric_limits<int>::max()))); }

// A line up to this length is searched from its start; a longer one gets
// marks at least this close together, and one every markenAbstand fields.
constexpr qsizetype langeZeile = 4096;
// Marks fall on fields 64, 128, … (fields count from 1). A line of 1000 fields therefore gets the
// mark at field 1 plus 15 more, and more still where 4096 characters pass between two of them.
constexpr qsizetype markenAbstand = 64;
// More rows than a screen shows; past it the marks are made anew.
constexpr qsizetype markenZeilen = 512;

} // namespace

AuszugsModell::AuszugsModell(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// Everything happens between beginResetModel and endResetModel, so views drop their indexes while
// the old statement's cached line, marks and headings go.
void AuszugsModell::setzeAuszug(const Kontoauszug *auszug)
{
    beginResetModel();
    m_auszug = auszug;
    // With no statement the cutter gets an empty separator.
    m_schnitt = Feldschnitt(auszug ? auszug->trennzeichen : QString());
    m_ueberschriften.clear();
    m_marken.clear();
    // -1 matches no row, so the next text() call converts afresh.
    m_textZeile = -1;
    endResetModel();
}

// Columns count from 1 here, so column spalte is signalled as view section spalte - 1. A second
// name for the same column replaces the first.
void AuszugsModell::setzeUeberschrift(int spalte, const QString &text)
{
    if (spalte < 1 || spalte > columnCount())
        return;
    m_ueberschriften.insert(spalte, text);
    Q_EMIT headerDataChanged(Qt::Horizontal, spalte - 1, spalte - 1);
}

int AuszugsModell::rowCount(const QModelIndex &parent) const
{
    // A flat table: an index with a valid parent has no children.
    if (parent.isValid() || !m_auszug)
        return 0;
    // The smaller of the stated line count and the lines actually stored, so no row points past
    // zeilen.
    return alsInt(qMin<qint64>(m_auszug->anz_zeilen, m_auszug->zeilen.size()));
}

int AuszugsModell::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_auszug)
        return 0;
    return alsInt(m_auszug->anz_spalten);
}

QVariant AuszugsModell::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // The field number is the column plus one, because fields count from 1. A negative start means
    // the line has fewer fields, and the cell shows as empty.
    const qsizetype anfang = feldAnfang(index.row(), index.column() + 1);
    if (anfang < 0)
        return QString();
    // Only as much of the field is looked at as tells whether it is longer
    // than a cell shows, however long it is, unless quotes are in the way.
    const QStringView rest = text(index.row()).sliced(anfang);
    // The window is one character more than a cell shows, plus one separator. If anzeigeZeichen
    // were 100 with a ";" separator, 102 characters would be read, enough to see that the field
    // goes on past what is shown.
    const QStringView sicht
        = rest.first(std::min(rest.size(), Text::anzeigeZeichen + 1 + m_schnitt.trennzeichen().size()));
    // The field end is looked for only inside that window.
    const QStringView anfangsstueck = sicht.first(m_schnitt.feldende(sicht, 0));
    if (!anfangsstueck.contains(u'"'))
        return Text::anzeigeText(anfangsstueck);
    // Quotes can hide separators, so here the end is searched over the rest of the whole line.
    const QStringView feld = rest.first(m_schnitt.feldende(rest, 0));
    QString ohneQuotes;
    ohneQuotes.reserve(Text::anzeigeZeichen + 1);
    // Stops once anzeigeZeichen + 1 non-quote characters are collected, one more than shown, so
    // anzeigeText can tell the field is longer. Every quote character is dropped, doubled ones
    // included.
    for (qsizetype i = 0; i < feld.size() && ohneQuotes.size() <= Text::anzeigeZeichen; ++i) {
        if (feld[i] != u'"')
            ohneQuotes += feld[i];
    }
    return Text::anzeigeText(ohneQuotes);
}

QStringView AuszugsModell::text(int zeile) const
{
    // The view asks cell by cell along a row, so a second call for the same row costs nothing. The
    // returned view points into m_text and lasts only until another row is converted.
    if (zeile != m_textZeile) {
        const QByteArrayView bytes = m_auszug->zeilen.bytes(zeile);
        // One UTF-16 unit per byte, so the buffer takes exactly as many units as the line has
        // bytes.
        m_text.resize(std::size_t(bytes.size()));
        ausMacRoman(bytes, m_text.data());
        m_textZeile = zeile;
    }
    return QStringView(m_text.data(), qsizetype(m_text.size()));
}

qsizetype AuszugsModell::feldAnfang(int zeile, qsizetype feld) const
{
    const QStringView text = this->text(zeile);
    // Lines up to langeZeile characters are searched from their start without marks.
    if (text.size() <= langeZeile)
        return m_schnitt.feldanfang(text, feld);
    const QList<Marke> &m = marken(zeile);
    // Finds the first mark past the wanted field; the one before it is the last mark at or before
    // that field. Marks at 1, 64, 128, 192 and 256 with field 200 asked for: upper_bound lands on
    // 256, and the search resumes from 192. The mark {1, 0} is always first, so danach - 1 exists
    // for any field from 1.
    const auto danach = std::upper_bound(
        m.begin(), m.end(), feld, [](qsizetype f, const Marke &marke) { return f < marke.feld; });
    const Marke &vorher = *(danach - 1);
    return m_schnitt.feldanfang(text, feld, vorher.feld, vorher.anfang);
}

const QList<AuszugsModell::Marke> &AuszugsModell::marken(int zeile) const
{
    const auto gefunden = m_marken.constFind(zeile);
    if (gefunden != m_marken.constEnd())
        return *gefunden;
    // The whole cache is dropped at once when it reaches markenZeilen rows, before the new row is
    // added.
    if (m_marken.size() >= markenZeilen)
        m_marken.clear();

    const QStringView text = this->text(zeile);
    QList<Marke> m { { 1, 0 } };
    qsizetype feld = 1;
    qsizetype anfang = 0;
    // Each step resumes from the previous field's start, so building the marks takes one pass over
    // the line. The loop ends when no further field is found.
    while ((anfang = m_schnitt.feldanfang(text, feld + 1, feld, anfang)) >= 0) {
        ++feld;
        // A single field wider than langeZeile still gets a mark at the next field after it, so a
        // later search never crosses more than one such gap.
        if (feld % markenAbstand == 0 || anfang - m.last().anfang >= langeZeile)
            m.append({ feld, anfang });
    }
    // The list returned is the hash's own entry, not a copy.
    return *m_marken.insert(zeile, std::move(m));
}

QVariant AuszugsModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= columnCount())
        return {};
    const auto benannt = m_ueberschriften.constFind(section + 1);
    if (benannt != m_ueberschriften.constEnd())
        return *benannt;
    // Unnamed sections are numbered from 1, so section 0 shows "Spalte 1".
    return QString(QStringLiteral("Spalte ") + Text::ganzzahlAlsText(section + 1));
}
