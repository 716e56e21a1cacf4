#include "FakePlattform.h"

void FakePlattform::meldung(QWidget *, const QString &text)
{
    meldungen.append(text);
    protokoll.append(QStringLiteral("meldung: ") + text);
}

QString FakePlattform::dateiWaehlen(QWidget *)
{
    ++dialoge;
    protokoll.append(QStringLiteral("dialog"));
    return dateiAntworten.isEmpty() ? QString() : dateiAntworten.takeFirst();
}

void FakePlattform::modalZeigen(QWidget *fenster)
{
    ++modal;
    protokoll.append(QStringLiteral("modal"));
    if (beimModalZeigen)
        beimModalZeigen(fenster);
}

void FakePlattform::beenden()
{
    ++beendet;
    protokoll.append(QStringLiteral("beenden"));
}

bool FakePlattform::frage(QWidget *, const QString &text)
{
    protokoll.append(QStringLiteral("frage: ") + text);
    return !frageAntworten.isEmpty() && frageAntworten.takeFirst();
}

void FakePlattform::fortschrittZeigen(QWidget *fenster)
{
    protokoll.append(QStringLiteral("fortschritt"));
    if (beimFortschritt)
        beimFortschritt(fenster);
}
