#include "form/Sendelauf.h"

#include "booking/Skriptsenke.h"
#include "form/Fortschrittsdialog.h"
#include "form/Plattform.h"
#include "form/Sendeschutz.h"

#include <QEventLoop>
#include <QThread>

#include <memory>

Sendelauf::Sendelauf(const Laufeingabe &eingabe, const Skriptbruecke &skripte)
    : m_auszug(eingabe.auszug ? *eingabe.auszug : Kontoauszug())
    , m_eingabe(eingabe)
    , m_skripte(skripte)
{
    m_eingabe.auszug = &m_auszug;
}

Laufergebnis Sendelauf::ausfuehren(Plattform &plattform, QWidget *eltern, Sendeschutz &schutz)
{
    Fortschrittsdialog dialog(eltern);
    QObject::connect(&dialog, &Fortschrittsdialog::abbruchGewuenscht, &dialog, [this] { abbrechen(); });

    // The run reports every booking; the window takes the latest when it
    // gets to it, so a fast run does not flood the event queue.
    std::atomic<qint64> nummer = 0;
    std::atomic<qint64> gesamt = 0;
    std::atomic<bool> gemeldet = false;
    Laufbeobachter beobachter;
    beobachter.abbrechen = [this] { return m_abbrechen.load(); };
    beobachter.fortschritt = [&](qint64 n, qint64 m) {
        nummer = n;
        gesamt = m;
        if (!gemeldet.exchange(true)) {
            QMetaObject::invokeMethod(
                &dialog,
                [&] {
                    gemeldet = false;
                    dialog.setzeFortschritt(nummer, gesamt);
                },
                Qt::QueuedConnection);
        }
    };

    Laufergebnis ergebnis;
    QEventLoop schleife;
    std::unique_ptr<QThread> arbeiter(QThread::create([&] {
        Skriptsenke senke(m_skripte);
        ergebnis = schutz.laufen(m_eingabe, senke, beobachter);
    }));
    QObject::connect(arbeiter.get(), &QThread::finished, &schleife, &QEventLoop::quit);
    arbeiter->start();
    plattform.fortschrittZeigen(&dialog);
    if (!arbeiter->isFinished())
        schleife.exec();
    // The loop also ends when the application quits: the run still stops
    // between two bookings, never in the middle of a script.
    if (!arbeiter->isFinished())
        abbrechen();
    arbeiter->wait();
    dialog.hide();
    return ergebnis;
}
