/*
 * Serves the preview table from a shared Buchungsvorschau and an optional Abgleich, reading every
 * cell only when the view asks for it. setzeVorschau replaces everything with a model reset, while
 * fortsetzen appends the rows a grown preview adds and refreshes the old ones, falling back to a
 * reset when the preview shrank. rohtext yields each cell's unaltered text. data hands that text
 * out for RohtextRolle and reworks it for display, alignment and greying. vermerk lets a journal
 * note take the place of the left-out reason.
 */
#include "form/VorschauModell.h"

#include <QApplication>
#include <QPalette>

#include <limits>
#include <optional>

namespace {

// Built once at start-up, in the order of the Spalte enum. columnCount is the size of this list,
// so it must hold as many booking fields as anzahlBuchungsfelder for Hinweis to land at its enum
// value.
const QStringList ueberschriften = [] {
    QStringList koepfe = { QStringLiteral("Zeile"), QStringLiteral("Ausgelassen"), QStringLiteral("Umsatz") };
    for (const Buchungsfeldangabe &feld : buchungsfelder())
        koepfe << feld.ueberschrift.toString();
    koepfe << QStringLiteral("Hinweis");
    return koepfe;
}();

// The booking field a column shows, or none.
std::optional<Buchungsfeld> feldDerSpalte(int spalte)
{
    // Column 3 (ErsterText) gives field 0, column 2 gives none, and the Hinweis column gives k ==
    // anzahlBuchungsfelder and so none.
    const int k = spalte - VorschauModell::ErsterText;
    if (k < 0 || k >= anzahlBuchungsfelder)
        return std::nullopt;
    return Buchungsfeld(k);
}

} // namespace

VorschauModell::VorschauModell(QObject *eltern)
    : QAbstractTableModel(eltern)
{
}

void VorschauModell::setzeVorschau(
    std::shared_ptr<const Buchungsvorschau> vorschau, std::shared_ptr<const Abgleich> abgleich)
{
    beginResetModel();
    m_vorschau = std::move(vorschau);
    m_abgleich = std::move(abgleich);
    endResetModel();
}

void VorschauModell::fortsetzen(
    std::shared_ptr<const Buchungsvorschau> vorschau, std::shared_ptr<const Abgleich> abgleich)
{
    const int vorher = rowCount();
    // Clamped to INT_MAX like rowCount. A null preview counts as zero rows.
    const int nachher = int(qMin<qint64>(vorschau ? vorschau->anzahl() : 0, std::numeric_limits<int>::max()));
    // A shorter preview cannot keep the rows shown, so the whole model is reset instead.
    if (nachher < vorher) {
        setzeVorschau(std::move(vorschau), std::move(abgleich));
        return;
    }
    // From 50 rows to 200, rows 50 to 199 are announced as inserted, and the pointers are swapped
    // between begin and end.
    if (nachher > vorher)
        beginInsertRows({}, vorher, nachher - 1);
    m_vorschau = std::move(vorschau);
    m_abgleich = std::move(abgleich);
    if (nachher > vorher)
        endInsertRows();
    // The journal's word may grey rows already shown.
    if (vorher > 0)
        Q_EMIT dataChanged(index(0, 0), index(vorher - 1, columnCount() - 1));
}

QString VorschauModell::vermerk(qint64 zeile) const
{
    // No note without a journal match or for a line already left out for its own reason.
    if (!m_abgleich || m_vorschau->auslassung(zeile) != Auslassung::Keine)
        return {};
    return m_abgleich->vermerk(m_vorschau->zeile(zeile));
}

int VorschauModell::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_vorschau)
        return 0;
    // Qt's views count in int; a larger statement shows its first INT_MAX lines.
    return int(qMin<qint64>(m_vorschau->anzahl(), std::numeric_limits<int>::max()));
}

int VorschauModell::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ueberschriften.size());
}

QString VorschauModell::rohtext(qint64 zeile, int spalte) const
{
    switch (spalte) {
    case Zeile:
        return QString::number(m_vorschau->zeile(zeile));
    case Ausgelassen:
        // A journal note takes the place of the left-out reason, so this column says why a send
        // would skip the line.
        if (const QString v = vermerk(zeile); !v.isEmpty())
            return v;
        return auslassungsText(m_vorschau->auslassung(zeile));
    case Umsatz:
        return m_vorschau->umsatz(zeile);
    case Hinweis:
        return m_vorschau->hinweis(zeile).toString();
    default:
        if (const std::optional<Buchungsfeld> feld = feldDerSpalte(spalte))
            return m_vorschau->text(zeile, *feld).toString();
        return {};
    }
}

QVariant VorschauModell::data(const QModelIndex &index, int role) const
{
    // An invalid or out-of-range index yields an empty value for every role.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const qint64 zeile = index.row();
    const int spalte = index.column();
    const std::optional<Buchungsfeld> feld = feldDerSpalte(spalte);
    const std::optional<Feldform> form = feld ? std::optional(buchungsfeld(*feld).form) : std::nullopt;
    switch (role) {
    case Qt::DisplayRole:
        // Only fields of form Zeilen get their carriage returns shown as arrows; RohtextRolle
        // keeps them.
        if (form == Feldform::Zeilen)
            return rohtext(zeile, spalte).replace(u'\r', QStringLiteral(" ↵ "));
        return rohtext(zeile, spalte);
    case RohtextRolle:
        return rohtext(zeile, spalte);
    case Qt::ForegroundRole:
        // Greys both lines left out and bookings the journal knows, using the application
        // palette's disabled text colour.
        if (m_vorschau->auslassung(zeile) != Auslassung::Keine || !vermerk(zeile).isEmpty())
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    case Qt::TextAlignmentRole:
        if (spalte == Zeile || spalte == Umsatz || form == Feldform::Hundertstel)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant VorschauModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // A section outside the list gets an empty header.
    return section >= 0 && section < ueberschriften.size() ? QVariant(ueberschriften[section]) : QVariant();
}
