#include "statement/AuszugsModell.h"

#include "text/Text.h"

#include <limits>

namespace {

// Qt's views count in int; a larger statement shows its first INT_MAX rows or columns.
int alsInt(qint64 anzahl) { return int(qBound(qint64(0), anzahl, qint64(std::numeric_limits<int>::max()))); }

} // namespace

AuszugsModell::AuszugsModell(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void AuszugsModell::setzeAuszug(const Kontoauszug *auszug)
{
    beginResetModel();
    m_auszug = auszug;
    m_ueberschriften.clear();
    endResetModel();
}

void AuszugsModell::setzeUeberschrift(int spalte, const QString &text)
{
    if (spalte < 1 || spalte > columnCount())
        return;
    m_ueberschriften.insert(spalte, text);
    Q_EMIT headerDataChanged(Qt::Horizontal, spalte - 1, spalte - 1);
}

int AuszugsModell::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_auszug)
        return 0;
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
    const QString &zeile = m_auszug->zeilen.at(index.row());
    return Text::feld(zeile, m_auszug->trennzeichen, index.column() + 1).toString();
}

QVariant AuszugsModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= columnCount())
        return {};
    const auto benannt = m_ueberschriften.constFind(section + 1);
    if (benannt != m_ueberschriften.constEnd())
        return *benannt;
    return QString(QStringLiteral("Spalte ") + Text::ganzzahlAlsText(section + 1));
}
