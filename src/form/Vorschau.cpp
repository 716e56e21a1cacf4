/*
 * Builds the preview window for the main window's statement: each refresh copies the run input,
 * builds a Buchungsvorschau and, unless it was cancelled, matches it read-only against the journal
 * for the summary. Statements of up to 1000 lines are built at once on the window's thread, longer
 * ones in a worker thread. The worker posts the first lines and then the finished result back as
 * queued calls tagged with a building number, so results of an abandoned building are dropped. A
 * 100 ms timer reads the worker's atomic counters for the progress bar, and stopping or destroying
 * the window waits for the worker.
 */
#include "form/Vorschau.h"

#include "booking/Buchungsvorschau.h"
#include "form/Auszugstabelle.h"
#include "form/Fenster1.h"
#include "form/VorschauModell.h"
#include "journal/Journal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

namespace {

// The one open preview; it becomes null when the window is deleted on close, so the next zeigen
// builds a new one.
QPointer<Vorschau> offen;

// The lines shown before the rest is built: more than any screen holds. A
// statement of no more lines is built at once, without a thread: that takes
// less than starting one and shows no progress that would only flicker.
constexpr qint64 ersteZeilen = 1000;

} // namespace

// One building of the preview.
struct Vorschau::Aufbau
{
    explicit Aufbau(const Laufeingabe &e)
        : auszug(e.auszug ? *e.auszug : Kontoauszug())
        , eingabe(e)
    {
        // The input must point at this copy, which lives exactly as long as the Aufbau.
        eingabe.auszug = &auszug;
    }

    // A copy, so that loading another file meanwhile changes nothing here.
    Kontoauszug auszug;
    Laufeingabe eingabe;
    std::atomic<bool> abbrechen = false;
    // Written by the worker, read by the timer; relaxed order is enough since they only feed the
    // display.
    std::atomic<qint64> zeile = 0;
    std::atomic<qint64> gesamt = 0;
    // Stays empty when the statement is built at once, which anhalten and fertig check before
    // waiting.
    std::unique_ptr<QThread> arbeiter;
};

// The whole preview with the journal's word on it, as the window shows it.
struct Vorschau::Abschluss
{
    std::shared_ptr<const Buchungsvorschau> vorschau;
    std::shared_ptr<const Abgleich> abgleich;
    QString zusammenfassung;
};

Vorschau *Vorschau::instanz() { return offen; }

Vorschau *Vorschau::zeigen(Fenster1 &fenster)
{
    if (!offen)
        offen = new Vorschau(fenster);
    offen->aktualisieren();
    offen->show();
    offen->raise();
    offen->activateWindow();
    return offen;
}

Vorschau::Vorschau(Fenster1 &fenster)
    : QWidget(&fenster, Qt::Window)
    , m_fenster(fenster)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Vorschau"));
    resize(1000, 520);

    m_zusammenfassung = new QLabel(this);
    m_zusammenfassung->setObjectName(QStringLiteral("zusammenfassung"));
    m_zusammenfassung->setTextFormat(Qt::PlainText);
    m_zusammenfassung->setWordWrap(true);
    m_zusammenfassung->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_aktualisieren = new QPushButton(QStringLiteral("Aktualisieren"), this);
    m_aktualisieren->setObjectName(QStringLiteral("aktualisieren"));
    m_fortschritt = new QProgressBar(this);
    m_fortschritt->setObjectName(QStringLiteral("fortschritt"));
    // A range of 0 to 0 shows a busy bar until the first total is known.
    m_fortschritt->setRange(0, 0);
    m_fortschritt->hide();
    m_abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_abbrechen->setObjectName(QStringLiteral("abbrechen"));
    m_abbrechen->hide();
    m_modell = new VorschauModell(this);
    m_tabelle = new Auszugstabelle(this);
    m_tabelle->setObjectName(QStringLiteral("tabelle"));
    m_tabelle->setModel(m_modell);
    m_takt = new QTimer(this);
    m_takt->setInterval(100);

    auto *kopf = new QHBoxLayout;
    kopf->addWidget(m_zusammenfassung, 1);
    kopf->addWidget(m_fortschritt, 0, Qt::AlignTop);
    kopf->addWidget(m_abbrechen, 0, Qt::AlignTop);
    kopf->addWidget(m_aktualisieren, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(kopf);
    layout->addWidget(m_tabelle, 1);

    connect(m_aktualisieren, &QPushButton::clicked, this, &Vorschau::aktualisieren);
    connect(m_takt, &QTimer::timeout, this, &Vorschau::fortschrittZeigen);
    connect(m_abbrechen, &QPushButton::clicked, this, [this] {
        // The click can arrive after the building has ended.
        if (!m_aufbau)
            return;
        m_aufbau->abbrechen = true;
        m_abbrechen->setEnabled(false);
        m_zusammenfassung->setText(QStringLiteral("Die Vorschau wird abgebrochen…"));
    });
}

Vorschau::~Vorschau() { anhalten(); }

Vorschau::Abschluss Vorschau::abschliessen(
    const Laufeingabe &eingabe, std::shared_ptr<const Buchungsvorschau> vorschau)
{
    QString zusammenfassung = vorschau->zusammenfassung();
    // A cancelled preview gets no journal match; its own summary is shown.
    if (vorschau->abgebrochen())
        return { std::move(vorschau), nullptr, std::move(zusammenfassung) };

    // Read only: a preview never creates or changes the journal.
    std::shared_ptr<const Abgleich> abgleich;
    Journal journal;
    if (const Ergebnis<void> geoeffnet = journal.oeffnen(journalPfad(), Journal::Zugriff::Lesen);
        !geoeffnet.ok()) {
        zusammenfassung += u' ' + geoeffnet.meldung();
    } else if (vorschau->spaltenfehler().isEmpty() && journal.offen()) {
        Ergebnis<Abgleich> gefunden = abgleichen(eingabe, journal);
        if (!gefunden.ok()) {
            zusammenfassung += u' ' + gefunden.meldung();
        } else {
            if (QString frage = gefunden.wert().frage(); !frage.isEmpty())
                zusammenfassung += u' ' + frage.replace(QStringLiteral("\n\n"), QStringLiteral(" "));
            abgleich = std::make_shared<const Abgleich>(std::move(gefunden).wert());
        }
    }
    return { std::move(vorschau), std::move(abgleich), std::move(zusammenfassung) };
}

void Vorschau::aktualisieren()
{
    // Ends any running building and waits for its thread first, so at most one worker exists at a
    // time.
    anhalten();
    // Results carrying an older number are ignored by anfangZeigen and fertig.
    const quint64 nummer = ++m_nummer;
    m_anfangGezeigt = false;
    m_aufbau = std::make_unique<Aufbau>(m_fenster.laufeingabe());
    // Read here: the summary may be finished off the window's thread.
    m_bankformatVermerk = m_fenster.bankformatVermerk();
    Aufbau *aufbau = m_aufbau.get();

    // Example: 1000 lines are built here at once, 1001 go to the thread.
    if (aufbau->auszug.zeilen.size() <= ersteZeilen) {
        fertig(
            nummer, abschliessen(aufbau->eingabe, std::make_shared<const Buchungsvorschau>(aufbau->eingabe)));
        return;
    }

    // The results come back to this window as events; one that belongs to a
    // building stopped meanwhile is dropped by its number.
    aufbau->arbeiter.reset(QThread::create([this, aufbau, nummer] {
        Vorschaubeobachter beobachter;
        beobachter.fortschritt = [aufbau](qint64 zeile, qint64 gesamt) {
            aufbau->zeile.store(zeile, std::memory_order_relaxed);
            aufbau->gesamt.store(gesamt, std::memory_order_relaxed);
        };
        beobachter.abbrechen = [aufbau] { return aufbau->abbrechen.load(std::memory_order_relaxed); };
        beobachter.ersteZeilen = ersteZeilen;
        // Called on the worker with the first ersteZeilen lines; the shared pointer lets the
        // queued call and the model share them without a copy.
        beobachter.anfang = [this, nummer](Buchungsvorschau anfang) {
            auto geteilt = std::make_shared<const Buchungsvorschau>(std::move(anfang));
            QMetaObject::invokeMethod(
                this, [this, nummer, geteilt] { anfangZeigen(nummer, geteilt); }, Qt::QueuedConnection);
        };
        Abschluss abschluss = abschliessen(
            aufbau->eingabe, std::make_shared<const Buchungsvorschau>(aufbau->eingabe, beobachter));
        QMetaObject::invokeMethod(
            this, [this, nummer, abschluss] { fertig(nummer, abschluss); }, Qt::QueuedConnection);
    }));
    m_zusammenfassung->setText(QStringLiteral("Die Vorschau wird aufgebaut…"));
    m_fortschritt->setRange(0, 0);
    m_fortschritt->show();
    m_abbrechen->setEnabled(true);
    m_abbrechen->show();
    m_takt->start();
    aufbau->arbeiter->start();
}

void Vorschau::anfangZeigen(quint64 nummer, std::shared_ptr<const Buchungsvorschau> anfang)
{
    // A null m_aufbau means the building was stopped after this call was queued.
    if (nummer != m_nummer || !m_aufbau)
        return;
    m_modell->setzeVorschau(std::move(anfang));
    m_anfangGezeigt = true;
}

void Vorschau::fertig(quint64 nummer, const Abschluss &abschluss)
{
    if (nummer != m_nummer || !m_aufbau)
        return;
    // Posting this call is the worker's last step, so the wait ends promptly; on the direct path
    // there is no thread.
    if (m_aufbau->arbeiter)
        m_aufbau->arbeiter->wait();
    m_aufbau.reset();
    m_takt->stop();
    m_fortschritt->hide();
    m_abbrechen->hide();
    m_zusammenfassung->setText(m_bankformatVermerk.isEmpty()
            ? abschluss.zusammenfassung
            : m_bankformatVermerk + u' ' + abschluss.zusammenfassung);
    // The lines shown stay where they are, the rest is added below them.
    if (m_anfangGezeigt)
        m_modell->fortsetzen(abschluss.vorschau, abschluss.abgleich);
    else
        m_modell->setzeVorschau(abschluss.vorschau, abschluss.abgleich);
}

void Vorschau::fortschrittZeigen()
{
    if (!m_aufbau)
        return;
    const qint64 gesamt = m_aufbau->gesamt.load(std::memory_order_relaxed);
    const qint64 zeile = m_aufbau->zeile.load(std::memory_order_relaxed);
    // Nothing is shown before a total is known, nor after Abbrechen was clicked, so the cancelling
    // text stays.
    if (gesamt <= 0 || !m_abbrechen->isEnabled())
        return;
    // QProgressBar counts in int; per mille is fine enough.
    m_fortschritt->setRange(0, 1000);
    m_fortschritt->setValue(int(zeile * 1000 / gesamt));
    const QLocale deutsch(QLocale::German);
    m_zusammenfassung->setText(QStringLiteral("Die Vorschau wird aufgebaut: Zeile %1 von %2 …")
                                   .arg(deutsch.toString(zeile), deutsch.toString(gesamt)));
}

void Vorschau::anhalten()
{
    if (!m_aufbau)
        return;
    // Sets the flag the worker polls through its observer, then waits for it to end; anything it
    // posted meanwhile is dropped since m_aufbau becomes null.
    m_aufbau->abbrechen = true;
    if (m_aufbau->arbeiter)
        m_aufbau->arbeiter->wait();
    m_aufbau.reset();
    m_takt->stop();
}
