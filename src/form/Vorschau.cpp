#include "form/Vorschau.h"

#include "booking/Buchungsvorschau.h"
#include "form/Auszugstabelle.h"
#include "form/Fenster1.h"
#include "form/VorschauModell.h"
#include "journal/Journal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPointer<Vorschau> offen;

} // namespace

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
    m_modell = new VorschauModell(this);
    m_tabelle = new Auszugstabelle(this);
    m_tabelle->setObjectName(QStringLiteral("tabelle"));
    m_tabelle->setModel(m_modell);

    auto *kopf = new QHBoxLayout;
    kopf->addWidget(m_zusammenfassung, 1);
    kopf->addWidget(m_aktualisieren, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(kopf);
    layout->addWidget(m_tabelle, 1);

    connect(m_aktualisieren, &QPushButton::clicked, this, &Vorschau::aktualisieren);
}

void Vorschau::aktualisieren()
{
    const Laufeingabe eingabe = m_fenster.laufeingabe();
    auto vorschau = std::make_shared<const Buchungsvorschau>(eingabe);
    QString zusammenfassung = vorschau->zusammenfassung();
    if (const QString bankformat = m_fenster.bankformatVermerk(); !bankformat.isEmpty())
        zusammenfassung = bankformat + u' ' + zusammenfassung;

    // Read only: a preview never creates or changes the journal.
    std::shared_ptr<const Abgleich> abgleich;
    Journal journal;
    if (!journal.oeffnen(journalPfad(), Journal::Zugriff::Lesen)) {
        zusammenfassung += u' ' + journal.fehler();
    } else if (vorschau->spaltenfehler().isEmpty() && journal.offen()) {
        auto gefunden = std::make_shared<Abgleich>(abgleichen(eingabe, journal));
        if (!gefunden->ok())
            zusammenfassung += u' ' + gefunden->fehler;
        else if (QString frage = gefunden->frage(); !frage.isEmpty())
            zusammenfassung += u' ' + frage.replace(QStringLiteral("\n\n"), QStringLiteral(" "));
        abgleich = std::move(gefunden);
    }
    m_zusammenfassung->setText(zusammenfassung);
    m_modell->setzeVorschau(std::move(vorschau), std::move(abgleich));
}
