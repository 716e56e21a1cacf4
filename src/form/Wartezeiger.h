#pragma once

#include <QApplication>

// The wait cursor while work blocks the window, restored however the scope ends.
struct Wartezeiger
{
    Wartezeiger() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Wartezeiger() { QApplication::restoreOverrideCursor(); }
    Wartezeiger(const Wartezeiger &) = delete;
    Wartezeiger &operator=(const Wartezeiger &) = delete;
};
