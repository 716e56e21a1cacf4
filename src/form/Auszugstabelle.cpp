#include "form/Auszugstabelle.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// QTableView draws its grid in both directions or not at all; the statement
// table separates columns only.
class Spaltenlinien : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *maler, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(maler, option, index);
        maler->save();
        maler->setPen(option.palette.color(QPalette::Mid));
        maler->drawLine(option.rect.topRight(), option.rect.bottomRight());
        maler->restore();
    }
};

} // namespace

Auszugstabelle::Auszugstabelle(QWidget *eltern)
    : QTableView(eltern)
{
    setItemDelegate(new Spaltenlinien(this));
    setShowGrid(false);
    setWordWrap(false);
    setSortingEnabled(false);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    // Tab leaves the table for the next field instead of walking its cells.
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    horizontalHeader()->setVisible(true);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionsMovable(false);
}
