/*
 * Tests the About window and the confirmation window wBestaetigung: one instance at a time, fixed
 * sizes and widget positions, the ways of closing, and modal display through
 * QtPlattform::modalZeigen. Both windows are deleted some time after they close. QPointer shows
 * when that happens, and the helpers flush deferred deletes so a later test never finds an earlier
 * instance.
 */
#include "form/About.h"
#include "form/Plattform.h"
#include "form/WBestaetigung.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// The label text expected in About, compared verbatim, line breaks included.
const QString aboutText = QStringLiteral(
    "Bei vielen Programmen und auch auf manchen Webseiten (z.B. DKB, LBB etc.) kann man die Umsätze als "
    "CSV-Datei abspeichern. Hierbei werden die einzelnen Datenfelder durch ein Komma oder Semikolon "
    "getrennt. Leider ist nicht festgelegt, in welcher Spalte welcher Datensatz steht (also z.B. wo "
    "Datum und wo Betrag auftauchen). Mit diesem kleinen Import-Programm werden die Daten eingeladen und "
    "angezeigt und Sie können dann selbst festlegen, welche Spalte jeweils welchem Datentyp in Finoxa "
    "entsprechen. Damit sollten Sie in der Lage sein, alle möglichen Export-Dateien in Finoxa zu "
    "importieren.\n\n"
    "Die Daten müssen im csv-Format vorliegen und diese Datei dann mit \"Datei auswählen\" ausgewählt "
    "werden. Danach erscheint in der Listbox unten der Inhalt der Datei. Da kann man ermitteln, in "
    "welcher Spalte welcher Datentyp ist und die Nummer der Spalte rechts eintragen. Danach den "
    "Kontonamen so eingeben, wie er in der Kontenmappe in Finoxa angelegt wurde und auf \"An Finoxa "
    "senden\" klicken.\n"
    "Wenn in Finoxa keine Daten ankommen, stimmt etwas nicht und es wurde kein gültiger Datensatz "
    "erzeugt.");

// Delivers pending deleteLater requests now, so a QPointer to a closed window reads null
// afterwards.
void aufgeschobenesLoeschen() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Nothing may survive into the next test: both windows are single instances.
void aufraeumen(QWidget *fenster)
{
    // Accepts null, for a window that is already gone.
    if (fenster)
        fenster->close();
    aufgeschobenesLoeschen();
}

}

class TstKleineFenster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aboutEinzigesFenster();
    void aboutAufbau();
    void aboutSchliessen_data();
    void aboutSchliessen();
    void bestaetigungAufbau();
    void bestaetigungReturnDruecktOK();
    void bestaetigungModal();
};

void TstKleineFenster::aboutEinzigesFenster()
{
    // A QPointer, so the test can see when the window is deleted.
    QPointer<About> about = About::zeigen();
    QVERIFY(about);
    QCOMPARE(About::instanz(), about.data());
    QVERIFY(about->isVisible());
    QVERIFY(!about->isModal());
    QCOMPARE(about->windowModality(), Qt::NonModal);
    QVERIFY(QTest::qWaitForWindowActive(about));

    // Asked for again while another window is in front: the same one comes forward.
    QWidget hauptfenster;
    hauptfenster.show();
    hauptfenster.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&hauptfenster));
    QCOMPARE(About::zeigen(), about.data());
    QVERIFY(QTest::qWaitForWindowActive(about));
    // Likewise when it was minimised.
    about->showMinimized();
    QCOMPARE(About::zeigen(), about.data());
    QVERIFY(!about->isMinimized());
    QVERIFY(about->isVisible());
    // Exactly one About among all top-level widgets.
    const QWidgetList fenster = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(fenster.cbegin(), fenster.cend(),
                 [](const QWidget *w) { return qobject_cast<const About *>(w) != nullptr; }),
        1);
    aufraeumen(about);
}

void TstKleineFenster::aboutAufbau()
{
    QPointer<About> about = About::zeigen();
    QVERIFY(QTest::qWaitForWindowActive(about));
    QCOMPARE(about->windowTitle(), QStringLiteral("Über Finoxa CSV-Import"));
    // Fixed size and absolute widget geometry, checked again after a resize below.
    QCOMPARE(about->size(), QSize(600, 349));
    QCOMPARE(about->minimumSize(), QSize(64, 64));
    QCOMPARE(about->maximumSize(), QSize(32000, 32000));
    const Qt::WindowFlags flags = about->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowFullscreenButtonHint));

    QPushButton *ok = about->PushButton1();
    QCOMPARE(ok->objectName(), QStringLiteral("PushButton1"));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(ok->geometry(), QRect(260, 309, 80, 20));
    QVERIFY(ok->isDefault());
    // The OK button is both the default button and the focus widget, so Return reaches it.
    QCOMPARE(QApplication::focusWidget(), ok);

    QLabel *text = about->StaticText5();
    QCOMPARE(text->objectName(), QStringLiteral("StaticText5"));
    QCOMPARE(text->text(), aboutText);
    QCOMPARE(text->textFormat(), Qt::PlainText);
    QCOMPARE(text->geometry(), QRect(20, 24, 560, 273));
    QVERIFY(text->wordWrap());
    QVERIFY(text->alignment().testFlag(Qt::AlignLeft));
    // Pixels like the layout, smaller only where this machine's font family would not fit.
    QVERIFY(text->font().pixelSize() > 9 && text->font().pixelSize() <= 12);

    // Nothing is anchored: resizing moves nothing.
    about->resize(900, 500);
    QCOMPARE(ok->geometry(), QRect(260, 309, 80, 20));
    QCOMPARE(text->geometry(), QRect(20, 24, 560, 273));
    aufraeumen(about);
}

void TstKleineFenster::aboutSchliessen_data()
{
    QTest::addColumn<QString>("wie");
    QTest::newRow("OK") << "OK";
    QTest::newRow("Return") << "Return";
    QTest::newRow("Schließfeld") << "Schliessfeld";
}

void TstKleineFenster::aboutSchliessen()
{
    QFETCH(QString, wie);
    QPointer<About> about = About::zeigen();
    QVERIFY(QTest::qWaitForWindowActive(about));
    // Counts clicks, to tell the OK paths from the close box.
    QSignalSpy gedrueckt(about->PushButton1(), &QPushButton::clicked);

    if (wie == u"OK")
        QTest::mouseClick(about->PushButton1(), Qt::LeftButton);
    else if (wie == u"Return")
        QTest::keyClick(about, Qt::Key_Return);
    else
        about->close();

    // OK and Return each click the button once. The close box does not click it.
    QCOMPARE(gedrueckt.count(), wie == u"Schliessfeld" ? 0 : 1);
    // Hidden but still alive until deferred deletes run, then gone.
    QVERIFY(about);
    QVERIFY(!about->isVisible());
    aufgeschobenesLoeschen();
    QVERIFY(!about);

    // The next request builds it afresh.
    QPointer<About> neu = About::instanz();
    QVERIFY(neu);
    QVERIFY(!neu->isVisible());
    QCOMPARE(neu->StaticText5()->text(), aboutText);
    aufraeumen(neu);
}

void TstKleineFenster::bestaetigungAufbau()
{
    QPointer<wBestaetigung> fenster = wBestaetigung::instanz();
    // While one exists, instanz keeps returning it.
    QCOMPARE(wBestaetigung::instanz(), fenster.data());
    QCOMPARE(fenster->windowTitle(), QStringLiteral("Bestätigung"));
    QCOMPARE(fenster->size(), QSize(302, 133));
    QCOMPARE(fenster->minimumSize(), QSize(64, 64));
    QCOMPARE(fenster->maximumSize(), QSize(32000, 32000));
    const Qt::WindowFlags flags = fenster->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    // Unlike About, this window may be maximised.
    QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowFullscreenButtonHint));

    QLabel *text = fenster->StaticText1();
    QCOMPARE(text->objectName(), QStringLiteral("StaticText1"));
    QCOMPARE(text->text(), QStringLiteral("Script ausgeführt"));
    QCOMPARE(text->geometry(), QRect(60, 19, 182, 30));
    QVERIFY(text->alignment().testFlag(Qt::AlignHCenter));
    QVERIFY(!text->wordWrap());
    QCOMPARE(text->font().family(), QStringLiteral("Geneva"));
    // Font sizes are checked as ranges, since the font actually used depends on the machine.
    QVERIFY(text->font().pixelSize() >= 12 && text->font().pixelSize() <= 16);

    QPushButton *ok = fenster->pbOK();
    QCOMPARE(ok->objectName(), QStringLiteral("pbOK"));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(ok->geometry(), QRect(116, 72, 69, 20));
    QVERIFY(ok->isDefault());
    QCOMPARE(ok->font().family(), QStringLiteral("Geneva"));
    QCOMPARE(ok->font().pixelSize(), 10);

    // Nothing is anchored: a resize moves no widget.
    fenster->resize(600, 400);
    QCOMPARE(text->geometry(), QRect(60, 19, 182, 30));
    QCOMPARE(ok->geometry(), QRect(116, 72, 69, 20));
    aufraeumen(fenster);
}

void TstKleineFenster::bestaetigungReturnDruecktOK()
{
    QPointer<wBestaetigung> fenster = wBestaetigung::instanz();
    fenster->show();
    QVERIFY(QTest::qWaitForWindowActive(fenster));
    QSignalSpy gedrueckt(fenster->pbOK(), &QPushButton::clicked);
    // Return presses the default OK button, which hides the window. It is deleted later.
    QTest::keyClick(fenster, Qt::Key_Return);
    QCOMPARE(gedrueckt.count(), 1);
    QVERIFY(!fenster->isVisible());
    aufgeschobenesLoeschen();
    QVERIFY(!fenster);
}

void TstKleineFenster::bestaetigungModal()
{
    QWidget hauptfenster;
    hauptfenster.show();
    QPointer<wBestaetigung> fenster = wBestaetigung::instanz();

    // Runs inside the modal loop. Should Return fail to close the window, it is
    // closed here all the same, so the test reports instead of hanging.
    bool warModal = false;
    int gedrueckt = 0;
    bool nachReturnOffen = true;
    // Queued with zero delay, so it runs only once modalZeigen's modal loop processes events.
    QTimer::singleShot(0, &hauptfenster, [&] {
        warModal = fenster && QApplication::activeModalWidget() == fenster.data() && fenster->isVisible();
        if (!fenster)
            return;
        // No context object: the lambda stays connected as long as the button exists.
        connect(fenster->pbOK(), &QPushButton::clicked, [&] { ++gedrueckt; });
        QTest::keyClick(fenster, Qt::Key_Return);
        nachReturnOffen = fenster && fenster->isVisible();
        if (nachReturnOffen)
            fenster->reject();
    });
    // Blocks until the window is closed.
    QtPlattform().modalZeigen(fenster);

    QVERIFY(warModal);
    QCOMPARE(gedrueckt, 1);
    QVERIFY(!nachReturnOffen);
    // Destroyed when the modal call returns, not at some later turn of the loop.
    QVERIFY(!fenster);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

QTEST_MAIN(TstKleineFenster)
#include "tst_kleine_fenster.moc"
