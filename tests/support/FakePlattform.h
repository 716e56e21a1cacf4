#pragma once

#include "form/Plattform.h"

#include <QList>
#include <QStringList>

#include <functional>

// Records what a window does to the user, answers the open dialog from a
// prepared list, and never enters a modal loop.
class FakePlattform : public Plattform
{
public:
    void meldung(QWidget *eltern, const QString &text) override;
    QString dateiWaehlen(QWidget *eltern) override;
    int frage(QWidget *eltern, const QString &text, const QStringList &knoepfe, int standard) override;
    void modalZeigen(QWidget *fenster) override;
    void beenden() override;

    // The answers of the open dialog in turn; an empty entry, or none left, is a cancel.
    QStringList dateiAntworten;

    // The buttons chosen in questions, in turn; none left: the default one.
    QList<int> frageAntworten;
    // The questions asked, each with its buttons, the default one marked "*".
    QList<QStringList> fragen;

    // Runs when a window is shown modally, in place of the modal loop.
    std::function<void(QWidget *)> beimModalZeigen;

    QStringList meldungen;
    int dialoge = 0;
    int modal = 0;
    int beendet = 0;
    // Everything in order: "meldung: …", "dialog", "frage: …", "modal", "beenden".
    QStringList protokoll;
};
