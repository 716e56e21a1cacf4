/*
 * Shows the run's progress, from a busy bar with a counting text to one line per booking handed
 * over. The Abbrechen button, Escape (through reject) and the window's close button all lead to
 * abbruch. It disables the button once, shows the stop text and emits abbruchGewuenscht. From then
 * on the disabled button also keeps setzeFortschritt from overwriting that text.
 */
#include "form/Fortschrittsdialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// QProgressBar counts in int; a larger run is shown in proportion.
int balkenwert(qint64 wert, qint64 gesamt)
{
    constexpr qint64 grenze = std::numeric_limits<int>::max();
    // With gesamt 3,000,000,000 the range becomes 2,147,483,647, and wert 1,500,000,000 maps to
    // 1,073,741,823, still half.
    return gesamt <= grenze ? int(wert) : int(wert * grenze / gesamt);
}

} // namespace

Fortschrittsdialog::Fortschrittsdialog(QWidget *eltern)
    : QDialog(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("An Finoxa senden"));
    m_text = new QLabel(QStringLiteral("Die Buchungen werden gezählt…"), this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setTextFormat(Qt::PlainText);
    m_balken = new QProgressBar(this);
    m_balken->setObjectName(QStringLiteral("balken"));
    // A range of 0 to 0 shows a busy bar until the first setzeFortschritt sets the real range.
    m_balken->setRange(0, 0);
    m_abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_abbrechen->setObjectName(QStringLiteral("abbrechen"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_balken);
    layout->addWidget(m_abbrechen, 0, Qt::AlignRight);
    setMinimumWidth(380);

    connect(m_abbrechen, &QPushButton::clicked, this, &Fortschrittsdialog::abbruch);
}

void Fortschrittsdialog::setzeFortschritt(qint64 nummer, qint64 gesamt)
{
    // After a stop request the stop text stays.
    if (!m_abbrechen->isEnabled())
        return;
    m_text->setText(QStringLiteral("Buchung %1 von %2 wird an Finoxa übergeben…").arg(nummer).arg(gesamt));
    m_balken->setRange(0, balkenwert(gesamt, gesamt));
    // The current booking is not done yet: booking 3 of 4 shows 2 of 4.
    m_balken->setValue(balkenwert(nummer - 1, gesamt));
}

void Fortschrittsdialog::abbruch()
{
    if (!m_abbrechen->isEnabled())
        return;
    m_abbrechen->setEnabled(false);
    m_text->setText(QStringLiteral("Das Senden endet nach der Buchung, die gerade übergeben wird…"));
    Q_EMIT abbruchGewuenscht();
}

void Fortschrittsdialog::reject() { abbruch(); }

// The run hides the window when it has ended; the user's close only asks to stop.
void Fortschrittsdialog::closeEvent(QCloseEvent *ereignis)
{
    // Ignoring the event keeps the window open.
    abbruch();
    ereignis->ignore();
}
