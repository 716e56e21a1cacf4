#pragma once

#include "importform/Importformular.h"

#include <QLineEdit>
#include <QList>
#include <QMenuBar>
#include <QPointer>

#include <array>
#include <functional>

class QMenu;

// The program's one menu bar. It is created parentless on first use, which on
// macOS makes it the application's menu bar for every window; elsewhere the
// main window shows it with QMainWindow::setMenuBar. When that window is
// destroyed, the menu bar takes itself back instead of dying with it, so the
// instance and the handlers registered on it live as long as the program.
//
// No Q_OBJECT: moc cannot read a class name with an umlaut. Windows therefore
// register plain functions for the item commands and for menu preparation.
class Menü : public QMenuBar
{
public:
    // Runs a menu command; true tells that it has been handled.
    using Handler = std::function<bool()>;

    static Menü &instanz();

    // The item of that name (any menu, separators included), or nullptr.
    QAction *item(const QString &name) const;

    // A window's handler for an item: it runs only while `fenster` is the
    // active window.
    void handlerEintragen(const QString &item, QWidget *fenster, Handler handler);
    // The application's handler: runs when no window handler took the item.
    void handlerEintragen(const QString &item, Handler handler);
    // Runs before any of the menus opens while `fenster` is the active
    // window: the moment to enable its items (Event_EnableMenuItems).
    void vorbereitungEintragen(QWidget *fenster, std::function<void()> vorbereitung);

    // While a send runs, only what cannot change the statement under it stays
    // available: "Beenden", the About item and the read-only windows.
    // "Öffnen", "Vorschau…" and the edit commands stay disabled, whatever the
    // windows' menu preparation enables, until the lock is lifted.
    void sperren(bool gesperrt);
    bool gesperrt() const { return m_gesperrt; }

    QMenu *UntitledMenu2() const { return m_ablage; }
    QAction *AblageÖffnen() const { return m_ablageÖffnen; }
    QAction *AblageVorschau() const { return m_ablageVorschau; }
    QAction *Importprotokoll() const { return m_importprotokoll; }
    // Its items are the layouts, filled in by the main window before the menu opens.
    QMenu *AblageBankformatAnwenden() const { return m_bankformatAnwenden; }
    QAction *AblageBankformatSichern() const { return m_bankformatSichern; }
    QMenu *AblageDatumsfolge() const { return m_datumsfolge; }
    // The item of the "/" order, one of three checked.
    QAction *Datumsfolgeitem(Datumsfolge folge) const { return m_datumsfolgen[std::size_t(folge)]; }
    QAction *FileQuit() const { return m_fileQuit; }
    QAction *AboutMenue() const { return m_aboutMenue; }

    QMenu *UntitledMenu0() const { return m_bearbeiten; }
    QAction *EditUndo() const { return m_editUndo; }
    QAction *UntitledMenu1() const { return m_untitledMenu1; }
    QAction *EditCut() const { return m_editCut; }
    QAction *EditCopy() const { return m_editCopy; }
    QAction *EditPaste() const { return m_editPaste; }
    QAction *EditClear() const { return m_editClear; }

protected:
    bool event(QEvent *ereignis) override;

private:
    Menü();

    struct Eintrag
    {
        QString item;
        bool vonFenster;
        QPointer<QWidget> fenster;
        Handler handler;
    };
    struct Vorbereitung
    {
        QPointer<QWidget> fenster;
        std::function<void()> vorbereitung;
    };

    QAction *neuesItem(QMenu *menue, const QString &name, const QString &text, const QKeySequence &kurz,
        QAction::MenuRole rolle = QAction::NoRole);
    void ausfuehren(const QString &item);
    void vorbereiten();
    void fokusGewechselt(QWidget *neu);
    // The text field the edit items act on: the last one that had the focus,
    // while its window is in front.
    QLineEdit *bearbeitungsfeld() const;
    void bearbeitenAktualisieren();
    void sperreAnwenden();
    void anFensterBinden();

    QMenu *m_ablage;
    QAction *m_ablageÖffnen;
    QAction *m_ablageVorschau;
    QAction *m_importprotokoll;
    QMenu *m_bankformatAnwenden;
    QAction *m_bankformatSichern;
    QMenu *m_datumsfolge;
    std::array<QAction *, 3> m_datumsfolgen;
    QAction *m_fileQuit;
    QAction *m_aboutMenue;
    QMenu *m_bearbeiten;
    QAction *m_editUndo;
    QAction *m_untitledMenu1;
    QAction *m_editCut;
    QAction *m_editCopy;
    QAction *m_editPaste;
    QAction *m_editClear;

    QPointer<QLineEdit> m_feld;
    bool m_gesperrt = false;
    QList<Eintrag> m_handler;
    QList<Vorbereitung> m_vorbereitungen;
    QMetaObject::Connection m_fensterBindung;
};
