#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About window: at most one, not modal; closing it destroys it.
class About : public QDialog
{
    Q_OBJECT

public:
    // The open window, or a new one.
    static About *instanz();
    // The same, shown without blocking and brought to the front.
    static About *zeigen();

    QPushButton *PushButton1() const { return m_pushButton1; }
    QLabel *StaticText5() const { return m_staticText5; }

private:
    About();
    void PushButton1_Action();

    QPushButton *m_pushButton1;
    QLabel *m_staticText5;
};
