/*
 * Tests the preview window that Ctrl+J opens from the main window. init gives each test a fresh
 * temporary settings store, a fake script runner whose account is "Girokonto", a fake platform
 * that closes every modal window at once, and a shown main window. Each test writes a CSV file
 * with lade, maps its columns and opens the preview through oeffne. The checks cover the table,
 * the grey foreground of left-out rows, the summary, snapshot and rebuild, mapping errors, and raw
 * texts identical to what saving hands the script runner. Large statements are built in the
 * background, so cancelling or closing during the build is tested too.
 */
#include "FakePlattform.h"
#include "FakeSkriptausfuehrer.h"
#include "TemporaereEinstellungen.h"
#include "form/Fenster1.h"
#include "form/Menue.h"
#include "form/Vorschau.h"
#include "form/VorschauModell.h"
#include "form/WBestaetigung.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The preview window: reached through "Ablage", built from a snapshot of the
// form, greyed left-out lines, its summary, "Aktualisieren", and texts that
// are exactly what the send then hands over.
class TstVorschau : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void kurzbefehlIstFrei();
    void oeffnenUeberAblage();
    void aktualisieren();
    void spaltentest();
    void gleicheTexteWieBeimSenden();
    void beispielauszug();
    void grosserAuszugImHintergrund();
    void abbrechenUndSchliessenImAufbau_data();
    void abbrechenUndSchliessenImAufbau();

private:
    void lade(const QStringList &zeilen);
    // A statement longer than what the preview shows first.
    void ladeGross(int anzahl);
    Vorschau *oeffne();
    // The rows as shown, cells joined by "|".
    QStringList tabelle(const VorschauModell &modell) const;

    std::unique_ptr<TemporaereEinstellungen> einstellungen;
    std::unique_ptr<FakeSkriptausfuehrer> skripte;
    FakePlattform plattform;
    std::unique_ptr<Fenster1> f1;
    QTemporaryDir ordner;
};

void TstVorschau::init()
{
    einstellungen = std::make_unique<TemporaereEinstellungen>();
    skripte = std::make_unique<FakeSkriptausfuehrer>();
    skripte->kontennamen = QStringLiteral("Girokonto");
    // Assigning a fresh fake clears the log, messages and file answers left by the previous test.
    plattform = FakePlattform();
    // A modal window is closed as soon as it is shown, so no modal call can block the test.
    plattform.beimModalZeigen = [](QWidget *fenster) { fenster->close(); };
    f1 = std::make_unique<Fenster1>(plattform, skripte->bruecke());
    f1->show();
    QVERIFY(QTest::qWaitForWindowActive(f1.get()));
    f1->Event_Open();
}

void TstVorschau::cleanup()
{
    // The main window is destroyed first because it was built on the script runner's bridge and on
    // the platform.
    f1.reset();
    skripte.reset();
    einstellungen.reset();
}

void TstVorschau::lade(const QStringList &zeilen)
{
    // Every test writes the same file name in the one temporary directory, which lives as long as
    // the test object.
    const QString datei = ordner.filePath(QStringLiteral("auszug.csv"));
    QFile f(datei);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(zeilen.join(u'\n').toUtf8());
    f.close();
    f1->ed_separator()->setText(QStringLiteral(";"));
    f1->pop_Encoding()->setCurrentIndex(2);
    // The columns come first: a form that maps nothing would get a proposal.
    f1->ed_datum()->setText(QStringLiteral("1"));
    f1->ed_betrag()->setText(QStringLiteral("2"));
    f1->ed_klient()->setText(QStringLiteral("3"));
    f1->ed_komm1()->setText(QStringLiteral("4"));
    f1->ed_komm2()->setText(QStringLiteral("5"));
    // The fake answers the file dialog with this path, and the click on the file button loads it.
    plattform.dateiAntworten = { datei };
    QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);
}

void TstVorschau::ladeGross(int anzahl)
{
    QStringList zeilen;
    // Each line has a day of i % 28 + 1 (zero-padded), an amount of -(i+1),00, recipient
    // "Empfänger i+1" and purpose "Zweck". For example, i = 29 gives "02.06.2024;-30,00;Empfänger
    // 30;Zweck;".
    for (int i = 0; i < anzahl; ++i)
        zeilen << QStringLiteral("%1.06.2024;-%2,00;Empfänger %2;Zweck;")
                      .arg(i % 28 + 1, 2, 10, QChar(u'0'))
                      .arg(i + 1);
    lade(zeilen);
}

Vorschau *TstVorschau::oeffne()
{
    // The shortcut only reaches the active window. If the main window never becomes active,
    // nullptr is returned, so the caller's QVERIFY fails instead of the key going elsewhere.
    f1->activateWindow();
    if (!QTest::qWaitForWindowActive(f1.get()))
        return nullptr;
    // Ctrl+J opens the preview. Whatever instanz() then returns is passed on, and asking again
    // gives the same window.
    QTest::keyClick(f1.get(), Qt::Key_J, Qt::ControlModifier);
    return Vorschau::instanz();
}

QStringList TstVorschau::tabelle(const VorschauModell &modell) const
{
    QStringList zeilen;
    for (int r = 0; r < modell.rowCount(); ++r) {
        QStringList zellen;
        for (int c = 0; c < modell.columnCount(); ++c)
            zellen << modell.index(r, c).data().toString();
        zeilen << zellen.join(u'|');
    }
    return zeilen;
}

void TstVorschau::kurzbefehlIstFrei()
{
    Menü &m = Menü::instanz();
    QCOMPARE(m.AblageVorschau()->text(), QStringLiteral("Vorschau…"));
    // The preview entry must be the second action of its menu.
    QCOMPARE(m.UntitledMenu2()->actions().indexOf(m.AblageVorschau()), 1);
    const QKeySequence kurz = m.AblageVorschau()->shortcut();
    QVERIFY(!kurz.isEmpty());
    for (QAction *a : m.findChildren<QAction *>()) {
        if (a != m.AblageVorschau())
            QVERIFY2(a->shortcut() != kurz, qPrintable(a->objectName()));
    }
    // Each StandardKey value from HelpContents to Cancel is checked, so the shortcut must not
    // clash with any of the platform's standard bindings in that range.
    for (int k = QKeySequence::HelpContents; k <= QKeySequence::Cancel; ++k) {
        const auto standard = QKeySequence::StandardKey(k);
        QVERIFY2(!QKeySequence::keyBindings(standard).contains(kurz), qPrintable(QString::number(k)));
    }
}

void TstVorschau::oeffnenUeberAblage()
{
    // The first line is a header. The start position "03.06." marks it as lying before the data,
    // and the June date range leaves out the May booking.
    lade({
        QStringLiteral("Buchung;Betrag;Empfänger;Zweck"),
        QStringLiteral("03.06.2024;-1.080,00;Hausverwaltung;Miete;Juni"),
        QStringLiteral("04.06.2024;2.500,00;Arbeitgeber;Gehalt;"),
        QStringLiteral("05.05.2024;-3,00;Kiosk;Mai;"),
    });
    f1->ed_startpos()->setText(QStringLiteral("03.06."));
    f1->ed_datumvon()->setText(QStringLiteral("01.06.2024"));
    f1->ed_datumbis()->setText(QStringLiteral("30.06.2024"));

    Vorschau *vorschau = oeffne();
    QVERIFY(vorschau);
    QVERIFY(vorschau->isVisible());
    QCOMPARE(vorschau->windowTitle(), QStringLiteral("Vorschau"));
    QCOMPARE(vorschau->windowModality(), Qt::NonModal);
    // Opening the preview leaves exactly one entry, "dialog", in the platform's log.
    QCOMPARE(plattform.protokoll, QStringList({ "dialog" }));

    const VorschauModell &modell = *vorschau->modell();
    QCOMPARE(vorschau->tabelle()->model(), &modell);
    QStringList koepfe;
    for (int c = 0; c < modell.columnCount(); ++c)
        koepfe << modell.headerData(c, Qt::Horizontal).toString();
    QCOMPARE(koepfe,
        QStringList({ "Zeile", "Ausgelassen", "Umsatz", "Datum", "Valuta", "Betrag in Cent", "Von Konto",
            "An Konto", "Kategorie", "Klient", "Kommentar", "Selbstdefiniert", "Hinweis" }));
    // Shown amounts use the U+2212 minus sign and thousands separators, while the cents column
    // holds the absolute value (−1.080,00 gives 108000). A negative amount books from Girokonto to
    // Unbekannt and a positive one the other way. Columns 4 and 5 form the comment, shown joined
    // by " ↵ ".
    QCOMPARE(tabelle(modell),
        QStringList({
            "1|vor Datenanfang|||||||||||",
            "2||−1.080,00|03.06.2024|03.06.2024|108000|Girokonto|Unbekannt|Sonstiges|Hausverwaltung|Miete ↵ "
            "Juni|#|",
            "3||2.500,00|04.06.2024|04.06.2024|250000|Unbekannt|Girokonto|Sonstiges|Arbeitgeber|Gehalt|#|",
            "4|außerhalb des Datumsbereichs|−3,00|05.05.2024|05.05.2024|300|Girokonto|Unbekannt|Sonstiges|"
            "Kiosk|Mai|#|",
        }));
    QCOMPARE(modell.index(1, VorschauModell::textspalte(Buchungsfeld::kommentar))
                 .data(VorschauModell::RohtextRolle)
                 .toString(),
        QStringLiteral("Miete\rJuni"));

    // Every cell of a left-out row uses the disabled text brush. An included row gives no
    // foreground at all, so the view's default colour applies.
    const QBrush grau = QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    QCOMPARE(modell.index(0, 0).data(Qt::ForegroundRole).value<QBrush>(), grau);
    QCOMPARE(modell.index(3, 5).data(Qt::ForegroundRole).value<QBrush>(), grau);
    QVERIFY(!modell.index(1, 5).data(Qt::ForegroundRole).isValid());
    QCOMPARE(vorschau->zusammenfassung()->text(),
        QStringLiteral("2 Buchungen würden übergeben, 2 Zeilen ausgelassen: 1 vor Datenanfang, 1 außerhalb "
                       "des Datumsbereichs. Soll −1.080,00, Haben 2.500,00."));

    // Asked for again, the same window comes to the front.
    QVERIFY(oeffne() == vorschau);
    // Only one preview exists as a child of the main window, even after it is asked for twice.
    QCOMPARE(f1->findChildren<Vorschau *>().size(), 1);
    // The main window goes on working beside it.
    QTest::mouseClick(f1->btn_save(), Qt::LeftButton);
    // Saving still hands over the two included bookings while the preview is open.
    QCOMPARE(skripte->buchungen.size(), 2);
    vorschau->close();
    // QTRY waits, because instanz() only becomes null once the event loop has run after the close.
    QTRY_VERIFY(!Vorschau::instanz());
}

void TstVorschau::aktualisieren()
{
    lade({ QStringLiteral("03.06.2024;-1,00;A;B;"), QStringLiteral("04.07.2024;-2,00;C;D;") });
    Vorschau *vorschau = oeffne();
    QVERIFY(vorschau);
    // The tester checks the model's signals and structure throughout the rebuild below.
    QAbstractItemModelTester pruefer(
        vorschau->modell(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QString vorher = vorschau->zusammenfassung()->text();
    QVERIFY2(
        vorher.startsWith(u"2 Buchungen würden übergeben, keine Zeile ausgelassen."), qPrintable(vorher));

    // A snapshot: changing the form changes nothing until "Aktualisieren".
    f1->ed_datumbis()->setText(QStringLiteral("30.06.2024"));
    QCOMPARE(vorschau->zusammenfassung()->text(), vorher);
    QTest::mouseClick(vorschau->aktualisierenKnopf(), Qt::LeftButton);
    QCOMPARE(vorschau->zusammenfassung()->text(),
        QStringLiteral("1 Buchung würde übergeben, 1 Zeile ausgelassen: 1 außerhalb des Datumsbereichs. "
                       "Soll −1,00, Haben 0,00."));
    // The July line, row 1, now falls outside the new end date.
    QCOMPARE(vorschau->modell()->index(1, VorschauModell::Ausgelassen).data().toString(),
        QStringLiteral("außerhalb des Datumsbereichs"));
}

void TstVorschau::spaltentest()
{
    lade({ QStringLiteral("03.06.2024;-1,00;A;B") });
    // Column 9 does not exist in a five-field line. The error appears in the summary with an empty
    // model and no message box.
    f1->ed_valuta()->setText(QStringLiteral("9"));
    Vorschau *vorschau = oeffne();
    QVERIFY(vorschau);
    QCOMPARE(vorschau->zusammenfassung()->text(),
        QStringLiteral("Eintrag in Valuta zu groß, so viele Spalten gibt es nicht"));
    QCOMPARE(vorschau->modell()->rowCount(), 0);
    QCOMPARE(plattform.meldungen, QStringList());

    // A mapping whose amount column holds text says so the same way.
    f1->ed_valuta()->clear();
    f1->ed_komm2()->clear();
    // Column 5 is cleared because this line has only four fields. That leaves the text "A" in the
    // amount column as the only error.
    f1->ed_betrag()->setText(QStringLiteral("3"));
    QTest::mouseClick(vorschau->aktualisierenKnopf(), Qt::LeftButton);
    QCOMPARE(vorschau->zusammenfassung()->text(),
        QStringLiteral("Spalte 3 (Betrag) enthält in 1 von 1 Zeile keinen Betrag, z. B. Zeile 1: „A“."));
    QCOMPARE(vorschau->modell()->rowCount(), 0);
}

void TstVorschau::gleicheTexteWieBeimSenden()
{
    // The lines mix date formats, a trailing minus, quotes, an empty line and umlauts, so the
    // texts compared below go through many conversions.
    lade({
        QStringLiteral("Kopf;Betrag;Empfänger;Zweck;Mehr"),
        QStringLiteral("03.06.2024;-1.080,00;Hausverwaltung;Miete;Juni"),
        QStringLiteral("2024-06-04;2.500,00;Arbeitgeber;Gehalt;"),
        QStringLiteral("5.6.24;12,50-;Kiosk \"Ecke\";Zeitung;x"),
        QStringLiteral(";;;;"),
        QStringLiteral("06/07/2024;-0,99;Bäckerei Kühn;Brot;Brötchen"),
    });
    f1->ed_kategorie()->setText(QStringLiteral("5"));
    f1->ed_selbstdef()->setText(QStringLiteral("4"));
    f1->ed_spaltenname()->setText(QStringLiteral("Zweck"));
    f1->ed_datumvon()->setText(QStringLiteral("01.06.2024"));
    f1->ed_datumbis()->setText(QStringLiteral("30.06.2024"));
    f1->chk_vz()->setChecked(true);

    Vorschau *vorschau = oeffne();
    QVERIFY(vorschau);
    QList<QStringList> vorgesehen;
    const VorschauModell &modell = *vorschau->modell();
    // For every included row, the raw text of each booking field is collected in field order,
    // starting at ErsterText.
    for (int r = 0; r < modell.rowCount(); ++r) {
        if (!modell.index(r, VorschauModell::Ausgelassen).data().toString().isEmpty())
            continue;
        QStringList texte;
        for (int k = 0; k < anzahlBuchungsfelder; ++k)
            texte << modell.index(r, VorschauModell::ErsterText + k)
                         .data(VorschauModell::RohtextRolle)
                         .toString();
        vorgesehen << texte;
    }
    // At least three rows are booked and at least one is left out, so both paths are covered.
    QVERIFY(vorgesehen.size() >= 3);
    QVERIFY(vorgesehen.size() < modell.rowCount());

    QTest::mouseClick(f1->btn_save(), Qt::LeftButton);
    // The script runner must receive exactly the raw texts the preview showed, row for row.
    QCOMPARE(skripte->buchungen, vorgesehen);
}

void TstVorschau::beispielauszug()
{
    plattform.dateiAntworten
        = { QStringLiteral(CSVIMPORT_FIXTURES "/../../docs/beispiel/kontoauszug-beispiel.csv") };
    f1->pop_Encoding()->setCurrentIndex(5);
    f1->ed_separator()->setText(QStringLiteral(";"));
    QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);
    f1->ed_datum()->setText(QStringLiteral("2"));
    f1->ed_valuta()->setText(QStringLiteral("3"));
    f1->ed_klient()->setText(QStringLiteral("6"));
    f1->ed_komm1()->setText(QStringLiteral("5"));
    f1->ed_komm2()->setText(QStringLiteral("4"));
    f1->ed_betrag()->setText(QStringLiteral("9"));
    f1->ed_datumvon()->setText(QStringLiteral("05.10.2026"));
    f1->ed_datumbis()->setText(QStringLiteral("31.10.2026"));

    Vorschau *vorschau = oeffne();
    QVERIFY(vorschau);
    QCOMPARE(vorschau->zusammenfassung()->text(),
        QStringLiteral("4 Buchungen würden übergeben, 3 Zeilen ausgelassen: 2 außerhalb des Datumsbereichs, "
                       "1 keine Umsatzzeile. "
                       "Soll −121,85, Haben 2.450,00. 1 Zeile mit Hinweis: 1 ohne Datum, 1 ohne Betrag."));

    // For the picture in the docs: CSVIMPORT_BILDSCHIRMFOTO=file.png.
    const QString foto = qEnvironmentVariable("CSVIMPORT_BILDSCHIRMFOTO");
    // A screenshot is taken only when the variable is set, at a fixed size with columns fitted to
    // their contents.
    if (!foto.isEmpty()) {
        vorschau->resize(1180, 300);
        vorschau->tabelle()->resizeColumnsToContents();
        QVERIFY(QTest::qWaitForWindowExposed(vorschau));
        QVERIFY(vorschau->grab().save(foto));
    }
}

void TstVorschau::grosserAuszugImHintergrund()
{
    ladeGross(3000);
    Vorschau *vorschau = oeffne();
    QVERIFY(vorschau);
    QAbstractItemModelTester pruefer(
        vorschau->modell(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The spies are attached while the build is still running, so they see its whole course.
    QSignalSpy zurueckgesetzt(vorschau->modell(), &QAbstractItemModel::modelReset);
    QSignalSpy eingefuegt(vorschau->modell(), &QAbstractItemModel::rowsInserted);
    QVERIFY(vorschau->wirdAufgebaut());
    QVERIFY(vorschau->fortschritt()->isVisible());
    QVERIFY(vorschau->abbrechenKnopf()->isVisible());

    QTRY_VERIFY(!vorschau->wirdAufgebaut());
    // First the lines of a screen and more, then the rest below them: the
    // view keeps its place.
    QCOMPARE(zurueckgesetzt.size(), 1);
    QCOMPARE(eingefuegt.size(), 1);
    QCOMPARE(eingefuegt[0][1].toInt(), 1000);
    QCOMPARE(eingefuegt[0][2].toInt(), 2999);
    QCOMPARE(vorschau->modell()->rowCount(), 3000);
    // The last row, built from i = 2999, carries "Empfänger 3000".
    QCOMPARE(
        vorschau->modell()->index(2999, VorschauModell::textspalte(Buchungsfeld::klient)).data().toString(),
        QStringLiteral("Empfänger 3000"));
    QVERIFY(vorschau->zusammenfassung()->text().startsWith(
        u"3000 Buchungen würden übergeben, keine Zeile ausgelassen."));
    QVERIFY(!vorschau->fortschritt()->isVisible());
    QVERIFY(!vorschau->abbrechenKnopf()->isVisible());
}

void TstVorschau::abbrechenUndSchliessenImAufbau_data()
{
    QTest::addColumn<QString>("wie");
    QTest::newRow("Abbrechen") << "Abbrechen";
    QTest::newRow("Aktualisieren") << "Aktualisieren";
    QTest::newRow("wieder über Ablage") << "Ablage";
    QTest::newRow("Fenster schließen") << "schließen";
    QTest::newRow("Hauptfenster schließen") << "Hauptfenster";
}

// Whether the building has ended by then is up to the machine; the window
// must come out whole either way.
void TstVorschau::abbrechenUndSchliessenImAufbau()
{
    QFETCH(QString, wie);
    // 20000 lines make it likely that the build is still running when the action below is taken.
    ladeGross(20000);
    Vorschau *vorschau = oeffne();
    QVERIFY(vorschau);
    QPointer<Vorschau> offen = vorschau;
    if (wie == u"Abbrechen") {
        QTest::mouseClick(vorschau->abbrechenKnopf(), Qt::LeftButton);
    } else if (wie == u"Aktualisieren") {
        // Mapping the client to column 4 makes a rebuild from the current form show "Zweck" as the
        // first row's client.
        f1->ed_klient()->setText(QStringLiteral("4"));
        QTest::mouseClick(vorschau->aktualisierenKnopf(), Qt::LeftButton);
    } else if (wie == u"Ablage") {
        f1->ed_klient()->setText(QStringLiteral("4"));
        QCOMPARE(oeffne(), vorschau);
    } else if (wie == u"schließen") {
        vorschau->close();
        // Closing during the build destroys the window, which the guarded pointer then shows as
        // null.
        QTRY_VERIFY(!offen);
        return;
    } else {
        f1.reset();
        // Destroying the main window takes the preview with it at once, without waiting for the
        // event loop.
        QVERIFY(!offen);
        return;
    }
    QTRY_VERIFY(!vorschau->wirdAufgebaut());
    const Buchungsvorschau *gezeigt = vorschau->modell()->vorschau();
    QVERIFY(gezeigt);
    // Row count and summary must match the preview data being shown, so no half-built state
    // remains.
    QCOMPARE(vorschau->modell()->rowCount(), gezeigt->anzahl());
    QCOMPARE(vorschau->zusammenfassung()->text(), gezeigt->zusammenfassung());
    if (wie == u"Abbrechen") {
        // A cancelled build either reports that it was cancelled or had already finished all 20000
        // lines.
        QVERIFY(gezeigt->abgebrochen() || gezeigt->anzahl() == 20000);
    } else {
        // Built anew from the form as it is now.
        QCOMPARE(gezeigt->anzahl(), 20000);
        QCOMPARE(gezeigt->text(0, Buchungsfeld::klient).toString(), QStringLiteral("Zweck"));
    }
}

QTEST_MAIN(TstVorschau)
#include "tst_vorschau.moc"
