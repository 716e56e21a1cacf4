#include "form/Fenster1.h"

#include "bridge/Skriptbruecke.h"
#include "form/Menue.h"
#include "form/Plattform.h"
#include "settings/Einstellungsdatei.h"

#include <QDir>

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
    Importformular gelesen = formular();
    if (liesEinstellungen(pfad, gelesen, kontoname) == Lesestatus::Unlesbar) {
        // Said at once: the quit would otherwise replace the file with what
        // the form shows now.
        m_plattform.meldung(this,
            QStringLiteral("Die Einstellungsdatei „%1“ konnte nicht gelesen werden. Das Formular zeigt "
                           "seine Anfangswerte.")
                .arg(QDir::toNativeSeparators(pfad)));
    }
    setzeFormular(gelesen);

    const Skriptergebnis konten = Kontennamenermitteln({});
    if (!konten.ok() || konten.ausgabe.isEmpty()) {
        m_plattform.meldung(this, ohneKonten);
        m_beendet = true;
        m_plattform.beenden();
        return;
    }
    pop_konten()->addItems(kontennamen(konten.ausgabe));
    pop_konten()->setCurrentIndex(kontoIndexAus(kontoname, pop_konten()->count()));
}

void Fenster1::Programmende()
{
    QString fehler;
    if (!schreibeEinstellungen(einstellungsdateiPfad(), formular(), pop_konten()->currentText(),
            pop_konten()->currentIndex(), &fehler))
        m_plattform.meldung(this, fehler);
    m_beendet = true;
    m_plattform.beenden();
}

void Fenster1::btn_quit_Action() { Programmende(); }

bool Fenster1::_FileQuit_Action()
{
    Programmende();
    return true;
}

bool Fenster1::_AblageÖffnen_Action()
{
    Laden();
    return true;
}

void Fenster1::AddMenuHandlers()
{
    Menü &menue = Menü::instanz();
    menue.handlerEintragen(QStringLiteral("AblageÖffnen"), this, [this] { return _AblageÖffnen_Action(); });
    menue.handlerEintragen(QStringLiteral("FileQuit"), this, [this] { return _FileQuit_Action(); });
    menue.vorbereitungEintragen(this, [this] { Event_EnableMenuItems(); });
}

void Fenster1::Event_EnableMenuItems()
{
    AblageÖffnen()->setEnabled(true);
    FileQuit()->setEnabled(true);
    AboutMenue()->setEnabled(true);
}

QAction *Fenster1::AblageÖffnen() const { return Menü::instanz().AblageÖffnen(); }

QAction *Fenster1::FileQuit() const { return Menü::instanz().FileQuit(); }

QAction *Fenster1::AboutMenue() const { return Menü::instanz().AboutMenue(); }

QAction *Fenster1::EditUndo() const { return Menü::instanz().EditUndo(); }

QAction *Fenster1::UntitledMenu1() const { return Menü::instanz().UntitledMenu1(); }

QAction *Fenster1::EditCut() const { return Menü::instanz().EditCut(); }

QAction *Fenster1::EditCopy() const { return Menü::instanz().EditCopy(); }

QAction *Fenster1::EditPaste() const { return Menü::instanz().EditPaste(); }

QAction *Fenster1::EditClear() const { return Menü::instanz().EditClear(); }
