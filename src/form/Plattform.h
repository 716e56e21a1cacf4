#pragma once

#include <QString>
#include <QStringList>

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
    // A modal question with the buttons in `knoepfe`; `standard` is the one
    // Return presses. Returns the chosen button's index; closing the box
    // chooses the last one, which is always the one that stops.
    virtual int frage(QWidget *eltern, const QString &text, const QStringList &knoepfe, int standard) = 0;
    // Shows a window modally; returns when it has been closed.
    virtual void modalZeigen(QWidget *fenster) = 0;
    // Asks the application to quit.
    virtual void beenden() = 0;
};

// The real thing, through Qt.
class QtPlattform : public Plattform
{
public:
    void meldung(QWidget *eltern, const QString &text) override;
    QString dateiWaehlen(QWidget *eltern) override;
    int frage(QWidget *eltern, const QString &text, const QStringList &knoepfe, int standard) override;
    void modalZeigen(QWidget *fenster) override;
    void beenden() override;
};
