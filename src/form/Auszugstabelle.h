#pragma once

#include <QTableView>

// The statement table Listbox1: a read-only list of rows with a header row,
// vertical lines between the columns, resizable columns, at most one
// selected row, no sorting. It shows whatever model it is given.
class Auszugstabelle : public QTableView
{
    Q_OBJECT

public:
    explicit Auszugstabelle(QWidget *eltern = nullptr);
};
