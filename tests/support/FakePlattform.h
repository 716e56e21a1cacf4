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
    int frage(QWidget *eltern, const QString &text, const QStringList &knoepfe, int standard = 0) override;
    QString textEingabe(QWidget *eltern, const QString &text, const QString &vorgabe) override;
    void modalZeigen(QWidget *fenster) override;
    void beenden() override;
    void fortschrittZeigen(QWidget *fenster) override;

    // The answers of the open dialog in turn; an empty entry, or none left, is a cancel.
    QStringList dateiAntworten;

    // The buttons chosen for questions in turn, by their text; none left, or
    // a text the question does not offer, answers the last button, as
    // closing the box does.
    QStringList frageAntworten;
    // The buttons of each question in turn, the default one marked "*".
    QList<QStringList> knoepfeJeFrage;

    // What is typed into each text box in turn; none left is a cancel.
    QStringList eingabeAntworten;
    // The prompt and the prefilled text of each text box, as "prompt | text".
    QStringList eingaben;

    // Runs when a window is shown modally, in place of the modal loop.
    std::function<void(QWidget *)> beimModalZeigen;

    // Runs in place of showing a progress window, while the work it watches goes on.
    std::function<void(QWidget *)> beimFortschritt;

    QStringList meldungen;
    QStringList fragen;
    int dialoge = 0;
    int modal = 0;
    int beendet = 0;
    // Everything in order: "meldung: …", "frage: …", "eingabe: …", "dialog", "modal",
    // "beenden", "fortschritt".
    QStringList protokoll;
};
