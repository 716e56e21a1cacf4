/*
 * Builds the confirmation window with a fixed-position label and OK button, and reuses the one
 * open window through instanz. A guarded pointer forgets the window once closing deletes it, so
 * the next instanz call builds a fresh one.
 */
#include "form/WBestaetigung.h"

#include "form/Schrift.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// Becomes null when the window is deleted, which is what lets instanz tell whether one is open.
QPointer<wBestaetigung> offen;

}

wBestaetigung *wBestaetigung::instanz()
{
    if (!offen)
        offen = new wBestaetigung;
    return offen;
}

wBestaetigung::wBestaetigung()
    : QDialog(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)
{
    // Closing deletes the window, which clears offen.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Bestätigung"));
    resize(302, 133);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    m_staticText1 = new QLabel(QStringLiteral("Script ausgeführt"), this);
    m_staticText1->setObjectName(QStringLiteral("StaticText1"));
    m_staticText1->setGeometry(60, 19, 182, 30);
    m_staticText1->setTextFormat(Qt::PlainText);
    m_staticText1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const QFont geneva(QStringLiteral("Geneva"));
    m_staticText1->setFont(geneva);
    setzeSchriftgroesse(m_staticText1, 16, m_staticText1->size());

    m_pbOK = new QPushButton(QStringLiteral("OK"), this);
    m_pbOK->setObjectName(QStringLiteral("pbOK"));
    m_pbOK->setGeometry(116, 72, 69, 20);
    m_pbOK->setFont(geneva);
    setzeSchriftgroesse(m_pbOK, 10);
    // Enter presses OK.
    m_pbOK->setDefault(true);
    connect(m_pbOK, &QPushButton::clicked, this, &wBestaetigung::pbOK_Action);
}

// With WA_DeleteOnClose this closes and destroys the window.
void wBestaetigung::pbOK_Action() { close(); }
