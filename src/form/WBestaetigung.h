#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The confirmation after a booking run: at most one, shown modally through
// Plattform::modalZeigen; closing it destroys it.
class wBestaetigung : public QDialog
{
    Q_OBJECT

public:
    // The open window, or a new one.
    static wBestaetigung *instanz();

    QLabel *StaticText1() const { return m_staticText1; }
    QPushButton *pbOK() const { return m_pbOK; }

private:
    wBestaetigung();
    void pbOK_Action();

    QLabel *m_staticText1;
    QPushButton *m_pbOK;
};
