#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// Shows which booking is being handed over and offers to stop the send
// after it. Closing the window or pressing Escape asks for the same stop.
class Fortschrittsdialog : public QDialog
{
    Q_OBJECT

public:
    explicit Fortschrittsdialog(QWidget *eltern);

    // Booking `nummer` (from 1) of `gesamt` is being handed over.
    void setzeFortschritt(qint64 nummer, qint64 gesamt);

    QLabel *text() const { return m_text; }
    QProgressBar *balken() const { return m_balken; }
    QPushButton *abbrechen() const { return m_abbrechen; }

Q_SIGNALS:
    void abbruchGewuenscht();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *ereignis) override;

private:
    void abbruch();

    QLabel *m_text;
    QProgressBar *m_balken;
    QPushButton *m_abbrechen;
};
