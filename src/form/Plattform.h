#pragma once

#include <QString>

class QWidget;

// The file types the open dialog offers: one type that stands for any file,
// since statements come with every name extension, or none.
inline const QString FileTypes = QStringLiteral("Alle Dateien (*)");

// Everything the windows do to the user that blocks or ends the program goes
// through here, so tests can install a recording fake and never enter a
// modal loop.
class Plattform
{
public:
    virtual ~Plattform() = default;
    // A modal message box with one button; returns when dismissed.
    virtual void meldung(QWidget *eltern, const QString &text) = 0;
    // The modal open-file dialog for one file of any type; empty when cancelled.
    virtual QString dateiWaehlen(QWidget *eltern) = 0;
    // Shows a window modally; returns when it has been closed.
    virtual void modalZeigen(QWidget *fenster) = 0;
    // Asks the application to quit.
    virtual void beenden() = 0;
    // A modal yes/no question; true for yes.
    virtual bool frage(QWidget *eltern, const QString &text) = 0;
    // Shows a progress window in front of its owner and returns at once; the
    // window reports what happens and closes itself.
    virtual void fortschrittZeigen(QWidget *fenster) = 0;
};

// The real thing, through Qt.
class QtPlattform : public Plattform
{
public:
    void meldung(QWidget *eltern, const QString &text) override;
    QString dateiWaehlen(QWidget *eltern) override;
    void modalZeigen(QWidget *fenster) override;
    void beenden() override;
    bool frage(QWidget *eltern, const QString &text) override;
    void fortschrittZeigen(QWidget *fenster) override;
};
