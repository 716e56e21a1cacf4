/*
 * Tests the shared menu bar Menü: its menus, items, shortcuts and roles, and the Edit items that
 * act on and are enabled by the focused widget. Also covered: handlers registered for a window or
 * the application and chosen by which window is active, preparation callbacks run when a menu
 * opens, quitting without a handler, and the single instance surviving the window it was attached
 * to. Hauptfenster builds a window with a text field and a button and attaches the bar the way the
 * main window does. Each test builds its own Hauptfenster on the stack, so the bar is attached
 * afresh every time.
 */
#include "form/Menue.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// A window with a text field and a button, the shared menu bar attached the
// way the main window attaches it.
struct Hauptfenster
{
    // Owned through a unique_ptr so a test can destroy the window early and check what happens to
    // the menu bar and its handlers.
    std::unique_ptr<QMainWindow> fenster = std::make_unique<QMainWindow>();
    // Owned by the window through the layout. Valid only while fenster lives.
    QLineEdit *feld;
    QPushButton *knopf;

    Hauptfenster()
    {
        auto *inhalt = new QWidget;
        auto *layout = new QVBoxLayout(inhalt);
        feld = new QLineEdit;
        knopf = new QPushButton(QStringLiteral("Knopf"));
        layout->addWidget(feld);
        layout->addWidget(knopf);
        fenster->setCentralWidget(inhalt);
        // Hands the single instance to this window. ueberlebtDasFenster checks that it is
        // detached, not deleted, when the window goes.
        fenster->setMenuBar(&Menü::instanz());
        fenster->show();
        fenster->activateWindow();
    }
};

// Object names in menu order. Separators and submenu actions are included.
QStringList namen(const QList<QAction *> &items)
{
    QStringList n;
    for (const QAction *a : items)
        n << a->objectName();
    return n;
}

}

class TstMenue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aufbau();
    void items_data();
    void items();
    void bearbeitenWirktAufFokussiertesFeld();
    void bearbeitenAktiviert_data();
    void bearbeitenAktiviert();
    void bearbeitenUeberDieMenueleiste();
    void handlerNachAktivemFenster();
    void vorbereitungVorDemOeffnen();
    void beendenOhneHandlerBeendetProgramm();
    void ueberlebtDasFenster();
};

void TstMenue::aufbau()
{
    Menü &m = Menü::instanz();
    QCOMPARE(&Menü::instanz(), &m);
    // Top level: "Ablage" first, then "Bearbeiten".
    QCOMPARE(
        m.actions(), QList<QAction *>({ m.UntitledMenu2()->menuAction(), m.UntitledMenu0()->menuAction() }));
    QCOMPARE(m.UntitledMenu2()->objectName(), QStringLiteral("UntitledMenu2"));
    QCOMPARE(m.UntitledMenu2()->title(), QStringLiteral("Ablage"));
    QCOMPARE(m.UntitledMenu0()->objectName(), QStringLiteral("UntitledMenu0"));
    QCOMPARE(m.UntitledMenu0()->title(), QStringLiteral("Bearbeiten"));
    QCOMPARE(namen(m.UntitledMenu2()->actions()),
        QStringList({ QStringLiteral("AblageÖffnen"), QStringLiteral("AblageVorschau"),
            QStringLiteral("Importprotokoll"), QStringLiteral("AblageBankformatAnwenden"),
            QStringLiteral("AblageBankformatSichern"), QStringLiteral("AblageDatumsfolge"),
            QStringLiteral("FileQuit"), QStringLiteral("AboutMenue") }));
    QCOMPARE(namen(m.AblageDatumsfolge()->actions()),
        QStringList({ QStringLiteral("DatumsfolgeAutomatisch"), QStringLiteral("DatumsfolgeTagZuerst"),
            QStringLiteral("DatumsfolgeMonatZuerst") }));
    QCOMPARE(namen(m.UntitledMenu0()->actions()),
        QStringList({ QStringLiteral("EditUndo"), QStringLiteral("UntitledMenu1"), QStringLiteral("EditCut"),
            QStringLiteral("EditCopy"), QStringLiteral("EditPaste"), QStringLiteral("EditClear") }));

    // For submenus, item returns the submenu's menuAction, not the QMenu.
    const QList<std::pair<QString, QAction *>> zugriffe = {
        { QStringLiteral("AblageÖffnen"), m.AblageÖffnen() },
        { QStringLiteral("AblageVorschau"), m.AblageVorschau() },
        { QStringLiteral("Importprotokoll"), m.Importprotokoll() },
        { QStringLiteral("FileQuit"), m.FileQuit() },
        { QStringLiteral("AboutMenue"), m.AboutMenue() },
        { QStringLiteral("AblageBankformatAnwenden"), m.AblageBankformatAnwenden()->menuAction() },
        { QStringLiteral("AblageBankformatSichern"), m.AblageBankformatSichern() },
        { QStringLiteral("AblageDatumsfolge"), m.AblageDatumsfolge()->menuAction() },
        { QStringLiteral("DatumsfolgeTagZuerst"), m.Datumsfolgeitem(Datumsfolge::TagZuerst) },
        { QStringLiteral("EditUndo"), m.EditUndo() },
        { QStringLiteral("UntitledMenu1"), m.UntitledMenu1() },
        { QStringLiteral("EditCut"), m.EditCut() },
        { QStringLiteral("EditCopy"), m.EditCopy() },
        { QStringLiteral("EditPaste"), m.EditPaste() },
        { QStringLiteral("EditClear"), m.EditClear() },
    };
    for (const auto &[name, item] : zugriffe)
        QCOMPARE(m.item(name), item);
    // An unknown or empty name gives null.
    QCOMPARE(m.item(QStringLiteral("Gibtsnicht")), nullptr);
    QCOMPARE(m.item(QString()), nullptr);
}

void TstMenue::items_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("kurz");
    QTest::addColumn<bool>("trenner");
    // The role is carried and compared as an int.
    QTest::addColumn<int>("rolle");

    const QKeySequence keins;
    QTest::newRow("AblageÖffnen") << "AblageÖffnen"
                                  << "Öffnen" << QKeySequence(Qt::CTRL | Qt::Key_O) << false
                                  << int(QAction::NoRole);
    QTest::newRow("AblageVorschau") << "AblageVorschau"
                                    << "Vorschau…" << QKeySequence(Qt::CTRL | Qt::Key_J) << false
                                    << int(QAction::NoRole);
    QTest::newRow("Importprotokoll") << "Importprotokoll"
                                     << "Importprotokoll…" << keins << false << int(QAction::NoRole);
    QTest::newRow("AblageBankformatSichern")
        << "AblageBankformatSichern"
        << "Als Bankformat sichern…" << keins << false << int(QAction::NoRole);
    QTest::newRow("DatumsfolgeAutomatisch") << "DatumsfolgeAutomatisch"
                                            << "automatisch" << keins << false << int(QAction::NoRole);
    QTest::newRow("DatumsfolgeTagZuerst") << "DatumsfolgeTagZuerst"
                                          << "Tag zuerst" << keins << false << int(QAction::NoRole);
    QTest::newRow("DatumsfolgeMonatZuerst") << "DatumsfolgeMonatZuerst"
                                            << "Monat zuerst" << keins << false << int(QAction::NoRole);
    QTest::newRow("FileQuit") << "FileQuit"
                              << "Beenden" << QKeySequence(Qt::CTRL | Qt::Key_Q) << false
                              << int(QAction::QuitRole);
    QTest::newRow("AboutMenue") << "AboutMenue"
                                << "Über Finoxa CSV-Import" << keins << false << int(QAction::AboutRole);
    QTest::newRow("EditUndo") << "EditUndo"
                              << "Undo" << QKeySequence(Qt::CTRL | Qt::Key_Z) << false
                              << int(QAction::NoRole);
    // A separator with empty text, found by name like any other item.
    QTest::newRow("UntitledMenu1") << "UntitledMenu1"
                                   << "" << keins << true << int(QAction::NoRole);
    QTest::newRow("EditCut") << "EditCut"
                             << "Ausschneiden" << QKeySequence(Qt::CTRL | Qt::Key_X) << false
                             << int(QAction::NoRole);
    QTest::newRow("EditCopy") << "EditCopy"
                              << "Kopieren" << QKeySequence(Qt::CTRL | Qt::Key_C) << false
                              << int(QAction::NoRole);
    QTest::newRow("EditPaste") << "EditPaste"
                               << "Einfügen" << QKeySequence(Qt::CTRL | Qt::Key_V) << false
                               << int(QAction::NoRole);
    QTest::newRow("EditClear") << "EditClear"
                               << "Löschen" << keins << false << int(QAction::NoRole);
}

void TstMenue::items()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QKeySequence, kurz);
    QFETCH(bool, trenner);
    QFETCH(int, rolle);

    const QAction *item = Menü::instanz().item(name);
    QVERIFY(item);
    QCOMPARE(item->text(), text);
    QCOMPARE(item->shortcut(), kurz);
    QCOMPARE(item->isSeparator(), trenner);
    QCOMPARE(int(item->menuRole()), rolle);
    QVERIFY(item->isVisible());
}

void TstMenue::bearbeitenWirktAufFokussiertesFeld()
{
    Hauptfenster h;
    QVERIFY(QTest::qWaitForWindowActive(h.fenster.get()));
    Menü &m = Menü::instanz();
    h.feld->setFocus();
    QCOMPARE(QApplication::focusWidget(), h.feld);
    QTest::keyClicks(h.feld, QStringLiteral("Hallo Welt"));

    h.feld->selectAll();
    m.EditCopy()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Hallo Welt"));

    // Start 5, length 5 selects " Welt". Cut leaves "Hallo" and puts " Welt" on the clipboard.
    h.feld->setSelection(5, 5);
    m.EditCut()->trigger();
    QCOMPARE(h.feld->text(), QStringLiteral("Hallo"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral(" Welt"));

    h.feld->setCursorPosition(0);
    // Pasted at position 0: " Welt" + "Hallo".
    m.EditPaste()->trigger();
    QCOMPARE(h.feld->text(), QStringLiteral(" WeltHallo"));

    // "Löschen" takes the selection only, never the character after the cursor.
    h.feld->setCursorPosition(0);
    m.EditClear()->trigger();
    QCOMPARE(h.feld->text(), QStringLiteral(" WeltHallo"));
    // Selects " Welt" again. Clearing leaves "Hallo", and Undo reverses only that last clear.
    h.feld->setSelection(0, 5);
    m.EditClear()->trigger();
    QCOMPARE(h.feld->text(), QStringLiteral("Hallo"));

    m.EditUndo()->trigger();
    QCOMPARE(h.feld->text(), QStringLiteral(" WeltHallo"));
}

void TstMenue::bearbeitenAktiviert_data()
{
    QTest::addColumn<QString>("fokus");
    QTest::addColumn<bool>("schreiben");
    QTest::addColumn<bool>("kopieren");

    // A read-only field still allows copying. A focused button, or no focus at all, allows
    // nothing.
    QTest::newRow("Textfeld") << "feld" << true << true;
    QTest::newRow("schreibgeschütztes Textfeld") << "lesefeld" << false << true;
    QTest::newRow("Knopf") << "knopf" << false << false;
    QTest::newRow("nichts") << "" << false << false;
}

void TstMenue::bearbeitenAktiviert()
{
    QFETCH(QString, fokus);
    QFETCH(bool, schreiben);
    QFETCH(bool, kopieren);

    Hauptfenster h;
    QVERIFY(QTest::qWaitForWindowActive(h.fenster.get()));
    Menü &m = Menü::instanz();
    h.feld->setText(QStringLiteral("Text"));
    // Everything selected, so Copy has something to act on.
    h.feld->selectAll();
    // Enabled first, so that a missed update shows.
    h.feld->setFocus();
    QVERIFY(m.EditCopy()->isEnabled());

    if (fokus == u"knopf")
        h.knopf->setFocus();
    else if (fokus == u"lesefeld") {
        // Focus moves away and back after the field turns read-only, so the menu sees a focus
        // change.
        h.knopf->setFocus();
        h.feld->setReadOnly(true);
        h.feld->setFocus();
    } else if (fokus.isEmpty())
        h.feld->clearFocus();
    // Checks that the row's focus state was actually reached.
    QCOMPARE(QApplication::focusWidget() != nullptr, !fokus.isEmpty());

    QCOMPARE(m.EditUndo()->isEnabled(), schreiben);
    QCOMPARE(m.EditCut()->isEnabled(), schreiben);
    QCOMPARE(m.EditCopy()->isEnabled(), kopieren);
    QCOMPARE(m.EditPaste()->isEnabled(), schreiben);
    QCOMPARE(m.EditClear()->isEnabled(), schreiben);

    // Triggered anyway (a shortcut in flight), a disabled item changes nothing.
    if (!schreiben) {
        QGuiApplication::clipboard()->setText(QStringLiteral("X"));
        for (QAction *a : { m.EditCut(), m.EditPaste(), m.EditClear(), m.EditUndo() })
            a->trigger();
        QCOMPARE(h.feld->text(), QStringLiteral("Text"));
    }
    // The file items stay enabled whatever has the focus.
    QVERIFY(m.AblageÖffnen()->isEnabled());
    QVERIFY(m.FileQuit()->isEnabled());
    QVERIFY(m.AboutMenue()->isEnabled());
}

void TstMenue::bearbeitenUeberDieMenueleiste()
{
    Hauptfenster h;
    QVERIFY(QTest::qWaitForWindowActive(h.fenster.get()));
    Menü &m = Menü::instanz();
    h.feld->setText(QStringLiteral("Text"));
    h.feld->setFocus();
    // Cursor to the end without selecting, so a paste appends.
    h.feld->end(false);

    // Crossing from "Ablage" to "Bearbeiten" gives the focus to the menu bar.
    m.setFocus(Qt::MenuBarFocusReason);
    // The menu bar itself now has the focus, yet every Edit item is enabled: they act on the field
    // that had it before.
    QCOMPARE(QApplication::focusWidget(), &m);
    Q_EMIT m.UntitledMenu0()->aboutToShow();
    for (QAction *a : { m.EditUndo(), m.EditCut(), m.EditCopy(), m.EditPaste(), m.EditClear() })
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    QGuiApplication::clipboard()->setText(QStringLiteral("!"));
    m.EditPaste()->trigger();
    QCOMPARE(h.feld->text(), QStringLiteral("Text!"));
    // Closing the menu hands the focus back.
    h.feld->setFocus();

    // Another window in front, its focus on a button: nothing to edit.
    QPushButton anderes(QStringLiteral("OK"));
    anderes.show();
    anderes.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&anderes));
    anderes.setFocus();
    // With a button focused in another window, Copy and Paste are off.
    Q_EMIT m.UntitledMenu0()->aboutToShow();
    QVERIFY(!m.EditCopy()->isEnabled());
    QVERIFY(!m.EditPaste()->isEnabled());

    // Back in front, the field has the focus again.
    h.fenster->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h.fenster.get()));
    QCOMPARE(QApplication::focusWidget(), h.feld);
    // Paste is enabled again without a new aboutToShow: the update follows the activation.
    QVERIFY(m.EditPaste()->isEnabled());
}

void TstMenue::handlerNachAktivemFenster()
{
    Hauptfenster h;
    QVERIFY(QTest::qWaitForWindowActive(h.fenster.get()));
    Menü &m = Menü::instanz();

    QStringList gelaufen;
    // Window handlers tie an item to this window. Returning true means the item was handled.
    m.handlerEintragen(QStringLiteral("AblageÖffnen"), h.fenster.get(), [&] {
        gelaufen << QStringLiteral("Öffnen");
        return true;
    });
    m.handlerEintragen(QStringLiteral("FileQuit"), h.fenster.get(), [&] {
        gelaufen << QStringLiteral("Beenden");
        return true;
    });
    // A window handler that declines leaves the item to the application.
    m.handlerEintragen(QStringLiteral("AboutMenue"), h.fenster.get(), [&] {
        gelaufen << QStringLiteral("Fenster-About");
        return false;
    });
    m.handlerEintragen(QStringLiteral("AboutMenue"), [&] {
        gelaufen << QStringLiteral("App-About");
        return true;
    });

    m.AblageÖffnen()->trigger();
    m.FileQuit()->trigger();
    m.AboutMenue()->trigger();
    // Each window handler runs once. The declining About handler is followed by the application's.
    QCOMPARE(gelaufen,
        QStringList({ QStringLiteral("Öffnen"), QStringLiteral("Beenden"), QStringLiteral("Fenster-About"),
            QStringLiteral("App-About") }));

    // Another window in front: the main window's handlers stay out of it.
    gelaufen.clear();
    QWidget anderes;
    anderes.show();
    anderes.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&anderes));
    m.AblageÖffnen()->trigger();
    m.AboutMenue()->trigger();
    // With another window active, only the application handler runs. "Öffnen" has none, so nothing
    // runs for it.
    QCOMPARE(gelaufen, QStringList({ QStringLiteral("App-About") }));

    // Handlers die with their window; the application's one is replaced here
    // so that no other test sees a dangling capture.
    h.fenster.reset();
    gelaufen.clear();
    // Replaced with a lambda that captures nothing.
    m.handlerEintragen(QStringLiteral("AboutMenue"), [] { return true; });
    m.AblageÖffnen()->trigger();
    // After the window is gone, its "Öffnen" handler no longer runs.
    QCOMPARE(gelaufen, QStringList());
}

void TstMenue::vorbereitungVorDemOeffnen()
{
    Hauptfenster h;
    QVERIFY(QTest::qWaitForWindowActive(h.fenster.get()));
    Menü &m = Menü::instanz();
    int vorbereitet = 0;
    // Runs each time one of the two menus opens while this window is active.
    m.vorbereitungEintragen(h.fenster.get(), [&] { ++vorbereitet; });

    for (QMenu *menue : { m.UntitledMenu2(), m.UntitledMenu0() }) {
        menue->popup(h.fenster->geometry().center());
        menue->close();
    }
    // One call per menu opened: two.
    QCOMPARE(vorbereitet, 2);

    // Opening the menu also catches a field that turned read-only under focus.
    h.feld->setFocus();
    QVERIFY(m.EditCut()->isEnabled());
    h.feld->setReadOnly(true);
    m.UntitledMenu0()->popup(h.fenster->geometry().center());
    m.UntitledMenu0()->close();
    // Opening the menu turned Cut off and left Copy on for the read-only field. This popup raised
    // the count to 3.
    QVERIFY(!m.EditCut()->isEnabled());
    QVERIFY(m.EditCopy()->isEnabled());

    QWidget anderes;
    anderes.show();
    anderes.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&anderes));
    m.UntitledMenu2()->popup(anderes.geometry().center());
    m.UntitledMenu2()->close();
    // Still 3: with another window active, opening the menu does not run this window's
    // preparation.
    QCOMPARE(vorbereitet, 3);
}

void TstMenue::beendenOhneHandlerBeendetProgramm()
{
    // No window in front that handles "Beenden" (the About window, say): the
    // platform quits on its own. The guard only ends a loop that failed to.
    QWidget about;
    about.show();
    // Queued, so the activation and the trigger happen inside exec below.
    QTimer::singleShot(0, &about, [&] {
        about.activateWindow();
        Menü::instanz().FileQuit()->trigger();
    });
    QTimer waechter;
    waechter.setSingleShot(true);
    // After 30 seconds, exit code 2 marks a quit that never came.
    connect(&waechter, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
    waechter.start(30000);
    // 0 means the trigger itself ended the event loop.
    QCOMPARE(QCoreApplication::exec(), 0);
}

void TstMenue::ueberlebtDasFenster()
{
    Menü *menue = &Menü::instanz();
    QPointer<Menü> bewacht(menue);
    auto fenster = std::make_unique<QMainWindow>();
    fenster->setMenuBar(menue);
    // Attaching makes the window the menu bar's parent.
    QCOMPARE(menue->parentWidget(), fenster.get());
    // Destroying the window leaves the menu bar alive and without a parent, and instanz still
    // returns the same object.
    fenster.reset();
    QVERIFY(bewacht);
    QCOMPARE(menue->parentWidget(), nullptr);
    QCOMPARE(&Menü::instanz(), menue);

    // Attached again to a new window, it goes on working there.
    Hauptfenster h;
    // A new Hauptfenster takes it over as its parent.
    QCOMPARE(menue->parentWidget(), h.fenster.get());
}

QTEST_MAIN(TstMenue)
#include "tst_menue.moc"
