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

int FakePlattform::frage(QWidget *, const QString &text, const QStringList &knoepfe, int standard)
{
    QStringList frage { text };
    for (qsizetype i = 0; i < knoepfe.size(); ++i)
        frage << (i == standard ? u'*' + knoepfe[i] : knoepfe[i]);
    fragen.append(frage);
    protokoll.append(QStringLiteral("frage: ") + text);
    return frageAntworten.isEmpty() ? standard : frageAntworten.takeFirst();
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
