#pragma once

#include "statement/Blockspeicher.h"
#include "statement/Feldschnitt.h"
#include "statement/Kontoauszug.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

// The statement table: one row per line of a Kontoauszug, anz_spalten columns.
// A cell is cut from its line (Feldschnitt) when the view asks for it, so the
// model holds nothing per cell and a file of a million lines shows at once. A
// cell shows at most the start of its field (Text::anzeigeText); the lines stay whole.
class AuszugsModell : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit AuszugsModell(QObject *parent = nullptr);

    // Shows `auszug`, which must outlive the model or the next call; nullptr shows
    // nothing. Always a reset: the headings become "Spalte 1" .. "Spalte N".
    void setzeAuszug(const Kontoauszug *auszug);
    // Column counted from 1; a column the table does not have is left alone.
    void setzeUeberschrift(int spalte, const QString &text);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Where some fields of a long line begin, so that a cell far right is
    // not searched for from the line's start on every paint.
    struct Marke
    {
        qsizetype feld;
        qsizetype anfang;
    };
    // The line in UTF-16; the view asks cell by cell along a row, so the
    // last line asked for is kept.
    QStringView text(int zeile) const;
    qsizetype feldAnfang(int zeile, qsizetype feld) const;
    const QList<Marke> &marken(int zeile) const;

    const Kontoauszug *m_auszug = nullptr;
    // In large pages where the system offers them: a line of megabytes would
    // otherwise fault in its buffer 4 KiB at a time before it is first shown.
    mutable std::vector<char16_t, Blockallokator<char16_t>> m_text;
    mutable int m_textZeile = -1;
    Feldschnitt m_schnitt { QString() };
    // Only for the long lines the view asked for lately: the rows on screen.
    mutable QHash<int, QList<Marke>> m_marken;
    // Only the headings given by name; the numbered ones are made when asked for,
    // since a single long line can make for millions of columns.
    QHash<int, QString> m_ueberschriften;
};
