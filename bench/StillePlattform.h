#pragma once

#include "form/Plattform.h"

#include <QWidget>

// A platform for benchmarks of the windows: no dialog opens, a question gets
// its default answer, and a progress window just shows.
class StillePlattform : public Plattform
{
public:
    void meldung(QWidget *, const QString &) override { }
    QString dateiWaehlen(QWidget *) override { return {}; }
    void modalZeigen(QWidget *) override { }
    void beenden() override { }
    int frage(QWidget *, const QString &, const QStringList &, int standard) override { return standard; }
    QString textEingabe(QWidget *, const QString &, const QString &) override { return {}; }
    void fortschrittZeigen(QWidget *fenster) override { fenster->show(); }
};
