/*
 * Holds the main window's startup, its quit and its menu wiring. oeffnen shows the window and
 * flags paintEvent, which queues Event_Open after the first drawing. Event_Open reads the settings
 * into the form and fetches the account names through the scripts, and ends the program when none
 * come. Programmende writes the settings and quits, or, during a send, defers the quit until the
 * send ends. AddMenuHandlers registers one handler per item name with the shared Menü, and
 * Event_EnableMenuItems runs before the menu is shown.
 */
#include "form/Fenster1.h"

#include "bridge/Skriptbruecke.h"
#include "form/Importprotokoll.h"
#include "form/Menue.h"
#include "form/Plattform.h"
#include "form/Vorschau.h"
#include "form/Wartezeiger.h"
#include "settings/Einstellungsdatei.h"

#include <QDir>
#include <QTimer>

namespace {

const QString ohneKonten = QStringLiteral(
    "Zuerst bitte Finoxa Professional starten und eine Kontenmappe öffnen. Da das Programm über AppleScript "
    "die Daten sendet, geht dies leider nicht mit der Standard-Version von Finoxa. Man kann für den Import "
    "aber auch die Demoversion der Professional verwenden. Die Daten stehen dann danach auch in der "
    "Standard-Version zur Verfügung.");

} // namespace

void Fenster1::Event_Open()
{
    const QString pfad = einstellungsdateiPfad();
    // The settings are read into a copy of the current form, so values the file does not hold keep
    // their current ones.
    Importformular gelesen = formular();
    // Only Lesestatus::Unlesbar sets the flag. Programmende later uses it to ask before
    // overwriting the file.
    m_einstellungenUnlesbar = liesEinstellungen(pfad, gelesen, kontoname) == Lesestatus::Unlesbar;
    if (m_einstellungenUnlesbar) {
        m_plattform.meldung(this,
            QStringLiteral("Die Einstellungsdatei „%1“ konnte nicht gelesen werden. Das Formular zeigt "
                           "seine Anfangswerte.")
                .arg(QDir::toNativeSeparators(pfad)));
    }
    setzeFormular(gelesen);

    Skriptergebnis konten;
    {
        // Finoxa may take its time; the window stays drawn meanwhile (oeffnen).
        Wartezeiger warten;
        // The wait cursor lives only in this block, so it ends when the script returns, before any
        // message appears.
        konten = m_skripte.Kontennamenermitteln({});
    }
    // A failed script and an empty account list both end the program. m_beendet records that the
    // quit was requested before the platform ends it.
    if (!konten.ok() || konten.ausgabe.isEmpty()) {
        // A failing script says why; an empty list where the local account
        // book stands in says how to make one.
        QString text = ohneKonten;
        // A failed script gives its own message. A successful one with empty output gives
        // kontenmappeHinweis, and when that is empty only the fixed text is shown.
        const QString warum = konten.ok() ? m_skripte.kontenmappeHinweis() : konten.meldung();
        if (!warum.isEmpty())
            text += u"\n\n" + warum;
        m_plattform.meldung(this, text);
        m_beendet = true;
        m_plattform.beenden();
        return;
    }
    pop_konten()->addItems(kontennamen(konten.ausgabe));
    // kontoIndexAus turns the stored kontoname into an index within the count of the list just
    // filled.
    pop_konten()->setCurrentIndex(kontoIndexAus(kontoname, pop_konten()->count()));
}

void Fenster1::oeffnen()
{
    m_oeffnenNachDemZeichnen = true;
    show();
}

void Fenster1::paintEvent(QPaintEvent *ereignis)
{
    QMainWindow::paintEvent(ereignis);
    // The drawing reaches the screen when this turn of the event loop ends;
    // the opening, which may wait long for Finoxa, comes after it.
    if (m_oeffnenNachDemZeichnen) {
        // The flag is cleared first, so later repaints do not start the opening again. The zero
        // timer runs Event_Open only after the current turn of the event loop.
        m_oeffnenNachDemZeichnen = false;
        QTimer::singleShot(0, this, &Fenster1::Event_Open);
    }
}

void Fenster1::Programmende()
{
    // During a send, nothing is written. If the user agrees to stop, the quit is carried out after
    // the send; otherwise it is dropped.
    if (sendetGerade()) {
        if (laufAbbrechenFuer(QStringLiteral("Nach dieser Buchung abbrechen und das Programm beenden?")))
            m_nachDemSenden = NachDemSenden::Beenden;
        return;
    }
    // A file that could not be read may still hold settings worth more than
    // the creation values the form fell back to.
    const bool schreiben = !m_einstellungenUnlesbar
        || m_plattform.jaNeinFrage(this,
            QStringLiteral("Die Einstellungsdatei konnte beim Start nicht gelesen werden. Trotzdem mit den "
                           "jetzigen Werten überschreiben?"));
    // A write failure is shown, but the program still quits.
    if (schreiben) {
        const Ergebnis<void> geschrieben = schreibeEinstellungen(
            einstellungsdateiPfad(), formular(), pop_konten()->currentText(), pop_konten()->currentIndex());
        if (!geschrieben.ok())
            m_plattform.meldung(this, geschrieben.meldung());
    }
    m_beendet = true;
    m_plattform.beenden();
}

void Fenster1::btn_quit_Action() { Programmende(); }

bool Fenster1::_FileQuit_Action()
{
    Programmende();
    return true;
}

// Both are disabled during a send; a call that comes anyway must not
// reload the statement or evaluate it under the run.
bool Fenster1::_AblageÖffnen_Action()
{
    if (!sendetGerade())
        Laden();
    return true;
}

bool Fenster1::_AblageVorschau_Action()
{
    if (!sendetGerade())
        Vorschau::zeigen(*this);
    return true;
}

void Fenster1::AddMenuHandlers()
{
    Menü &menue = Menü::instanz();
    menue.handlerEintragen(QStringLiteral("AblageÖffnen"), this, [this] { return _AblageÖffnen_Action(); });
    menue.handlerEintragen(QStringLiteral("FileQuit"), this, [this] { return _FileQuit_Action(); });
    menue.handlerEintragen(
        QStringLiteral("AblageVorschau"), this, [this] { return _AblageVorschau_Action(); });
    menue.handlerEintragen(QStringLiteral("Importprotokoll"), this, [this] {
        Importprotokoll::zeigen(m_plattform, this);
        return true;
    });
    menue.handlerEintragen(QStringLiteral("AblageBankformatSichern"), this,
        [this] { return _AblageBankformatSichern_Action(); });
    // Each of the three date orders is registered under its item's object name, and the lambda
    // captures its own folge.
    for (const Datumsfolge folge :
        { Datumsfolge::Automatisch, Datumsfolge::TagZuerst, Datumsfolge::MonatZuerst })
        menue.handlerEintragen(menue.Datumsfolgeitem(folge)->objectName(), this,
            [this, folge] { return _Datumsfolge_Action(folge); });
    // The preparation callback runs Event_EnableMenuItems before the menu bar is shown.
    menue.vorbereitungEintragen(this, [this] { Event_EnableMenuItems(); });
}

// Rebuilds the layout submenu from the folders and ticks the item of m_datumsfolge, so the menu
// matches the window's state each time it opens.
void Fenster1::Event_EnableMenuItems()
{
    AblageÖffnen()->setEnabled(true);
    AblageVorschau()->setEnabled(true);
    Menü::instanz().Importprotokoll()->setEnabled(true);
    bankformatmenueFuellen();
    AblageBankformatSichern()->setEnabled(true);
    AblageDatumsfolge()->setEnabled(true);
    Menü::instanz().Datumsfolgeitem(m_datumsfolge)->setChecked(true);
    FileQuit()->setEnabled(true);
    AboutMenue()->setEnabled(true);
}

QAction *Fenster1::AblageÖffnen() const { return Menü::instanz().AblageÖffnen(); }

QAction *Fenster1::AblageVorschau() const { return Menü::instanz().AblageVorschau(); }

QAction *Fenster1::FileQuit() const { return Menü::instanz().FileQuit(); }

QAction *Fenster1::AboutMenue() const { return Menü::instanz().AboutMenue(); }

QAction *Fenster1::EditUndo() const { return Menü::instanz().EditUndo(); }

QAction *Fenster1::UntitledMenu1() const { return Menü::instanz().UntitledMenu1(); }

QAction *Fenster1::EditCut() const { return Menü::instanz().EditCut(); }

QAction *Fenster1::EditCopy() const { return Menü::instanz().EditCopy(); }

QAction *Fenster1::EditPaste() const { return Menü::instanz().EditPaste(); }

QAction *Fenster1::EditClear() const { return Menü::instanz().EditClear(); }
