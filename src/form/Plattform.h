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
    // A modal question with these buttons, the one at `standard` the default,
    // the last also what closing the box answers; returns the chosen index.
    virtual int frage(QWidget *eltern, const QString &text, const QStringList &knoepfe, int standard = 0) = 0;
    // A question with "Ja" and "Nein", "Nein" the default; true for "Ja".
    bool jaNeinFrage(QWidget *eltern, const QString &text);
    // A modal box with one line to type in, holding `vorgabe` at first; empty
    // when cancelled.
    virtual QString textEingabe(QWidget *eltern, const QString &text, const QString &vorgabe) = 0;
    // Shows a window modally; returns when it has been closed.
    virtual void modalZeigen(QWidget *fenster) = 0;
    // Asks the application to quit.
    virtual void beenden() = 0;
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
    int frage(QWidget *eltern, const QString &text, const QStringList &knoepfe, int standard = 0) override;
    QString textEingabe(QWidget *eltern, const QString &text, const QString &vorgabe) override;
    void modalZeigen(QWidget *fenster) override;
    void beenden() override;
    void fortschrittZeigen(QWidget *fenster) override;
};
