/*
 * Keeps at most one About window and hands it out. A file-local guarded pointer holds the open
 * window, instanz() builds one when there is none, and zeigen() restores, shows and raises it.
 * Because the window deletes itself on close, the pointer turns null and the next call builds a
 * fresh window. Its content is a fixed-position OK button that closes it and a word-wrapped
 * plain-text label.
 */
#include "form/About.h"

#include "form/Schrift.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// A guarded pointer becomes null when its window is destroyed, so instanz() never hands out a
// deleted window.
QPointer<About> offen;

}

About *About::instanz()
{
    // Made without a parent, so it is a top-level window of its own; it is freed only by closing
    // it.
    if (!offen)
        offen = new About;
    return offen;
}

About *About::zeigen()
{
    About *fenster = instanz();
    // A minimised window would stay out of sight behind raise().
    fenster->setWindowState(fenster->windowState() & ~Qt::WindowMinimized);
    fenster->show();
    fenster->raise();
    // The pointer returned stays valid only until the window is closed, since closing deletes it.
    fenster->activateWindow();
    return fenster;
}

namespace {

QString abouttext()
{
    return QStringLiteral(
        "Bei vielen Programmen und auch auf manchen Webseiten (z.B. DKB, LBB etc.) kann man die Umsätze "
        "als CSV-Datei abspeichern. Hierbei werden die einzelnen Datenfelder durch ein Komma oder "
        "Semikolon getrennt. Leider ist nicht festgelegt, in welcher Spalte welcher Datensatz steht "
        "(also z.B. wo Datum und wo Betrag auftauchen). Mit diesem kleinen Import-Programm werden die "
        "Daten eingeladen und angezeigt und Sie können dann selbst festlegen, welche Spalte jeweils "
        "welchem Datentyp in Finoxa entsprechen. Damit sollten Sie in der Lage sein, alle möglichen "
        "Export-Dateien in Finoxa zu importieren.\n\n"
        "Die Daten müssen im csv-Format vorliegen und diese Datei dann mit \"Datei auswählen\" "
        "ausgewählt werden. Danach erscheint in der Listbox unten der Inhalt der Datei. Da kann man "
        "ermitteln, in welcher Spalte welcher Datentyp ist und die Nummer der Spalte rechts eintragen. "
        "Danach den Kontonamen so eingeben, wie er in der Kontenmappe in Finoxa angelegt wurde und auf "
        "\"An Finoxa senden\" klicken.\n"
        "Wenn in Finoxa keine Daten ankommen, stimmt etwas nicht und es wurde kein gültiger Datensatz "
        "erzeugt.");
}

}

About::About()
    : QDialog(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    // Needed for the single-window rule: closing destroys the window, which resets the guarded
    // pointer, instead of only hiding it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Über Finoxa CSV-Import"));
    resize(600, 349);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    m_pushButton1 = new QPushButton(QStringLiteral("OK"), this);
    m_pushButton1->setObjectName(QStringLiteral("PushButton1"));
    // Fixed pixels in the 600x349 window: a button 80 wide at x 260 has its centre at 300, the
    // middle of the width.
    m_pushButton1->setGeometry(260, 309, 80, 20);
    // Return presses OK and so closes the window.
    m_pushButton1->setDefault(true);
    setzeSchriftgroesse(m_pushButton1, standardSchriftgroesse);
    connect(m_pushButton1, &QPushButton::clicked, this, &About::PushButton1_Action);

    m_staticText5 = new QLabel(abouttext(), this);
    m_staticText5->setObjectName(QStringLiteral("StaticText5"));
    m_staticText5->setGeometry(20, 24, 560, 273);
    // Plain text, so the quotes and symbols in the text are never read as markup.
    m_staticText5->setTextFormat(Qt::PlainText);
    m_staticText5->setWordWrap(true);
    m_staticText5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setzeSchriftgroesse(m_staticText5, 12, m_staticText5->size());
}

void About::PushButton1_Action() { close(); }
