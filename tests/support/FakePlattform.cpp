/*
 * Implements the recording test platform: every call appends to its own list or counter and to the
 * shared protokoll, and answers are taken from the front of the prepared lists, so each is used
 * once.
 */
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
    // No answers left returns an empty string, which the window treats as a cancel.
    return dateiAntworten.isEmpty() ? QString() : dateiAntworten.takeFirst();
}

int FakePlattform::frage(QWidget *, const QString &text, const QStringList &knoepfe, int standard)
{
    fragen.append(text);
    QStringList angeboten;
    // The default button is recorded with a leading '*', e.g. buttons Ja and Nein with standard 1
    // give "Ja", "*Nein".
    for (qsizetype i = 0; i < knoepfe.size(); ++i)
        angeboten << (i == standard ? u'*' + knoepfe[i] : knoepfe[i]);
    knoepfeJeFrage.append(angeboten);
    protokoll.append(QStringLiteral("frage: ") + text);
    // The next answer is used up even when the question does not offer it; indexOf then gives -1,
    // which answers the last button.
    const qsizetype gewaehlt = frageAntworten.isEmpty() ? -1 : knoepfe.indexOf(frageAntworten.takeFirst());
    return int(gewaehlt < 0 ? knoepfe.size() - 1 : gewaehlt);
}

QString FakePlattform::textEingabe(QWidget *, const QString &text, const QString &vorgabe)
{
    eingaben.append(text + QStringLiteral(" | ") + vorgabe);
    protokoll.append(QStringLiteral("eingabe: ") + text);
    return eingabeAntworten.isEmpty() ? QString() : eingabeAntworten.takeFirst();
}

void FakePlattform::modalZeigen(QWidget *fenster)
{
    ++modal;
    protokoll.append(QStringLiteral("modal"));
    // Without a callback a modal window is only counted and recorded.
    if (beimModalZeigen)
        beimModalZeigen(fenster);
}

void FakePlattform::beenden()
{
    ++beendet;
    protokoll.append(QStringLiteral("beenden"));
}

void FakePlattform::fortschrittZeigen(QWidget *fenster)
{
    protokoll.append(QStringLiteral("fortschritt"));
    // Without a callback the progress window is only recorded, and the work goes on unobserved.
    if (beimFortschritt)
        beimFortschritt(fenster);
}
