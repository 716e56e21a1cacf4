/*
 * Checks the main window as it is created: each control's class, place, font, text and tooltip
 * against a table, and that the accessors return the central widget's direct children in creation
 * order. It also checks the empty start state, where controls go when the window shrinks to its
 * minimum or grows, the focus chain, and that Return, Enter and Escape press no button. Each test
 * gets a new window over a fake platform and a fake script runner, inside a temporary settings
 * folder, and cleanup checks that no settings file appeared. The data-driven tests use each row's
 * tag as the object name of the widget.
 */
#include "FakePlattform.h"
#include "FakeSkriptausfuehrer.h"
#include "TemporaereEinstellungen.h"
#include "form/Fenster1.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <limits>
#include <memory>

// The main window as it is created: its controls, their texts, places and
// anchors, the focus order, and keys that must press no button.
class TstFensterAufbau : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fenster();
    void steuerelemente_data();
    void steuerelemente();
    void zugriffUndReihenfolge();
    void erzeugungswerte();
    void mindestgroesse_data();
    void mindestgroesse();
    void beschriftungBleibtBeimFeld();
    void vergroessern();
    void fokusreihenfolge();
    void tabVerlaesstDieTabelle();
    void eingabeUndEscapeDrueckenKeinenKnopf();

private:
    // Should a key press a quit button after all, no real settings file is touched.
    std::unique_ptr<TemporaereEinstellungen> einstellungen;
    // Replaced in init, so protokoll, which the key test expects to be empty, starts fresh for
    // every test.
    FakePlattform plattform;
    // Shared by every test and never reset; each window gets its script bridge from it, so no real
    // script runs.
    FakeSkriptausfuehrer skripte;
    // Destroyed before einstellungen in cleanup, so whatever the window writes while closing lands
    // in the temporary folder and is caught there.
    std::unique_ptr<Fenster1> f1;
};

void TstFensterAufbau::init()
{
    // Made before the window, so XDG_CONFIG_HOME and FINOXA_JOURNAL already point into a temporary
    // folder while the window is built.
    einstellungen = std::make_unique<TemporaereEinstellungen>();
    plattform = FakePlattform();
    f1 = std::make_unique<Fenster1>(plattform, skripte.bruecke());
    f1->show();
    // Geometry, focus and key tests need a window that is actually shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(f1.get()));
}

void TstFensterAufbau::cleanup()
{
    // The window goes first while the temporary folder still exists, so the check below sees
    // anything its destruction wrote.
    f1.reset();
    // No test here saves settings, so a settings file at this point means something wrote one.
    QVERIFY(!QFile::exists(einstellungen->datei()));
    einstellungen.reset();
}

void TstFensterAufbau::fenster()
{
    // The static accessor must return the window this test just made.
    QCOMPARE(Fenster1::instanz(), f1.get());
    QCOMPARE(f1->windowTitle(), QStringLiteral("Finoxa CSV-Import v1.2.1"));
    // Created size 829×566 against the minimum 806×512: the 23 and 54 pixels of difference are
    // what the expected places in mindestgroesse subtract.
    QCOMPARE(f1->centralWidget()->size(), QSize(829, 566));
    QCOMPARE(f1->centralWidget()->minimumSize(), QSize(806, 512));
    QCOMPARE(f1->centralWidget()->maximumSize(), QSize(32000, 32000));
    const Qt::WindowFlags flags = f1->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    // Close and minimize only; the window offers neither maximize nor full screen.
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowFullscreenButtonHint));
}

void TstFensterAufbau::steuerelemente_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QRect>("ort");
    QTest::addColumn<int>("schrift"); // pixels, 0 for the standard size
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hilfe");

    // One-letter shorthands for the expected class names keep each table row on one line.
    const QString B = QStringLiteral("QPushButton"), S = QStringLiteral("QLabel"),
                  E = QStringLiteral("QLineEdit"), P = QStringLiteral("QComboBox"),
                  C = QStringLiteral("QCheckBox"), T = QStringLiteral("QTableView");
    // Each row's tag is a control's object name, and steuerelemente looks the widget up by it; the
    // tooltip defaults to empty.
    auto zeile
        = [](const char *name, const QString &art, QRect ort, int schrift, const QString &text,
              const QString &hilfe = {}) { QTest::newRow(name) << art << ort << schrift << text << hilfe; };
    // clang-format off
    zeile("btn_quit", B, {740, 526, 69, 20}, 12, "Ende", "Beendet das Programm");
    zeile("btn_save", B, {592, 526, 127, 20}, 12, "An Finoxa senden",
          "Damit werden die Buchungen an Finoxa übertragen und in die Kontenmappe importiert.");
    zeile("btn_datei", B, {20, 179, 146, 20}, 12, "CSV-Datei auswählen",
          "Hiermit können Sie die zu importierende Datei auswählen.");
    zeile("StaticText1", S, {20, 14, 353, 20}, 12, "Import von Buchungen nach Finoxa (ab Version 6.0.11)");
    zeile("StaticText2", S, {20, 127, 179, 20}, 12, "Konto in Finoxa Kontenmappe:");
    zeile("StaticText3", S, {178, 179, 253, 20}, 12, "");
    zeile("StaticText5", S, {19, 36, 406, 79}, 9,
          "Die Daten müssen im csv-Format (oder zumindest in einem reinen Texformat) vorliegen und diese "
          "Datei dann mit \"Datei auswählen\" ausgewählt werden. Danach erscheint in der Listbox unten der "
          "Inhalt der Datei. Da kann man ermitteln, in welcher Spalte welcher Datentyp ist und die Nummer der "
          "Spalte rechts eintragen. Danach das Konto auswählen, in das die Umsätze importiert werden sollen "
          "und dann auf \"An Finoxa senden\" klicken.\nWenn in Finoxa keine Daten ankommen, stimmt etwas "
          "nicht und es wurde kein gültiger Datensatz erzeugt.");
    // A table view shows no text: none of the text branches in steuerelemente catch it, so its
    // shown text stays empty and matches this row.
    zeile("Listbox1", T, {19, 276, 790, 208}, 0, "");
    zeile("ed_datum", E, {541, 36, 68, 22}, 0, "", "Datum");
    zeile("Label1", S, {476, 36, 60, 20}, 0, "Datum:");
    zeile("StaticText11", S, {466, 14, 353, 20}, 12, "Hier die Spaltennummern eintragen:");
    zeile("ed_betrag", E, {541, 60, 68, 22}, 0, "", "Betrag");
    zeile("Label2", S, {476, 61, 60, 20}, 0, "Betrag:");
    zeile("Label3", S, {476, 108, 60, 20}, 0, "Klient:");
    zeile("ed_klient", E, {541, 107, 68, 22}, 0, "", "Klient");
    zeile("ed_kategorie", E, {541, 131, 68, 22}, 0, "", "Kategorie");
    zeile("Label4", S, {466, 132, 70, 20}, 0, "Kategorie:");
    zeile("ed_komm1", E, {731, 35, 68, 22}, 0, "", "Kommentar 1");
    zeile("Label5", S, {637, 37, 91, 20}, 0, "Kommentar1:");
    zeile("ed_valuta", E, {541, 155, 68, 22}, 0, "", "Valuta");
    zeile("Label6", S, {466, 156, 70, 20}, 0, "Valuta:");
    zeile("ed_komm2", E, {731, 59, 68, 22}, 0, "", "Kommentar 2");
    zeile("Label7", S, {637, 61, 91, 20}, 0, "Kommentar2:");
    zeile("Label8", S, {637, 85, 91, 20}, 0, "Kommentar3:");
    zeile("ed_komm3", E, {731, 83, 68, 22}, 0, "", "Kommentar 3");
    zeile("ed_komm4", E, {731, 107, 68, 22}, 0, "", "Kommentar 4");
    zeile("Label9", S, {637, 109, 91, 20}, 0, "Kommentar4:");
    // Apart from ed_datumbis, the only line edit created with text already in it.
    zeile("ed_separator", E, {731, 155, 68, 22}, 0, ";", "Trennzeichen");
    zeile("Label10", S, {637, 155, 91, 20}, 0, "Trennzeichen:");
    // The backslashes are escaped C++ text, so the label shows a backslash followed by t, then a
    // line break.
    zeile("StaticText51", S, {731, 177, 88, 27}, 9, "\\t für Tab\nShift-alt-7 ergibt \\");
    zeile("ed_startpos", E, {249, 496, 59, 22}, 0, "");
    zeile("Label11", S, {161, 496, 90, 20}, 0, "Datenanfang:",
          "Hier kann man eine Zeichenkette angeben, ab der der Inhalt der Datei erst beachtet werden soll. "
          "Alle Zeichen vor dem Vorkommen dieser Zeichenkette werden ignoriert.");
    zeile("ed_ignore", E, {92, 496, 54, 22}, 0, "");
    zeile("Label12", S, {20, 496, 70, 20}, 0, "Ignorieren:",
          "Hier kann man einen Text eingeben, der beim Importieren ignoriert werden soll.");
    zeile("ed_breite", E, {413, 496, 52, 22}, 0, "");
    zeile("Label13", S, {324, 496, 90, 20}, 0, "Spaltenbreite:",
          "Hier kann man festlegen, wie breit jede Spalte nach dem Einladen angezeigt werden soll.");
    zeile("chk_neg", C, {20, 243, 246, 24}, 0, "Nur negative Umsätze importieren",
          "Das ist bei Kreditkarten-Konten interessant, wenn man die Haben-Buchungen ignorieren möchte.");
    zeile("PushButton1", B, {617, 245, 159, 20}, 0, "Datei erneut einlesen", "Datei erneut einlesen");
    zeile("StaticText21", S, {335, 245, 68, 20}, 12, "Encoding:",
          "Hier kann festgelegt werden, in welchem Encoding die Importdatei vorliegt.");
    // Combo boxes are compared as their item texts joined with '|', in order.
    zeile("pop_Encoding", P, {399, 244, 187, 20}, 0, "ISOLatin1|MacRoman|UTF-8|UTF-16|DOSLatin1|WindowsANSI");
    zeile("ed_soll", E, {541, 83, 68, 22}, 0, "", "Betrag (Soll)");
    zeile("Label14", S, {453, 84, 83, 20}, 0, "Betrag (Soll):",
          "Wenn es eine eigene Spalte für eine Soll-Buchung gibt, kann diese hier angegeben werden.");
    zeile("Label15", S, {20, 525, 140, 20}, 0, "Importvoreinstellung:",
          "Hier lassen sich einige Einstellungen passend zu bestimmten Dateien passend vornehmen");
    zeile("pop_preset", P, {158, 526, 187, 20}, 0,
          "Selbstdefiniert|Finoxa-Buchungsliste|Transaktionsliste|StarMoney-CSV|Bank of Scotland|"
          "MilesAndMore|LBB VISA|DKB VISA|UBS|VR");
    // Expected with no items, so steuerelemente also requires its current index to be -1.
    zeile("pop_konten", P, {207, 126, 240, 20}, 0, "",
          "Hier kann das Konto aus der geöffneten Finoxa-Kontenmappe ausgewählt werden, in das importiert "
          "werden soll.");
    zeile("ed_soll_haben", E, {731, 131, 68, 22}, 0, "", "Soll/Haben");
    zeile("Label16", S, {614, 132, 114, 20}, 0, "Soll/Haben:",
          "Wenn es in der Datei eine eigene Spalte gibt, in der festgelegt, ob der Betrag Soll oder Haben "
          "ist, sucht das Programm in dieser Spalte nach \"S\" für \"Soll\". Andernfalls wird es als "
          "Haben-Buchung importiert.");
    zeile("Label17", S, {483, 496, 79, 20}, 0, "Datum von:",
          "Hier kann man festlegen, ab welchem Datum die Daten importiert werden.");
    zeile("Label18", S, {659, 496, 70, 20}, 0, "Datum bis:",
          "Hier kann man festlegen, bis zu welchem Datum die Umsätze importiert werden sollen. Wenn man "
          "\"Heute\" eingibt, wird immer das aktuelle Datum verwendet.");
    zeile("ed_datumvon", E, {558, 496, 90, 22}, 0, "");
    zeile("ed_datumbis", E, {729, 496, 80, 22}, 0, "Heute");
    zeile("Spaltennamen_benennen", B, {366, 525, 177, 20}, 0, "Spaltennamen benennen",
          "Spaltennamen benennen");
    zeile("StaticText211", S, {448, 210, 88, 20}, 12, "Selbstdefiniert:");
    zeile("ed_selbstdef", E, {541, 208, 68, 22}, 0, "");
    zeile("StaticText2111", S, {626, 210, 95, 20}, 12, "Spaltenname:");
    zeile("ed_spaltenname", E, {709, 208, 100, 22}, 0, "");
    // The last row, matching the last child created, which zugriffUndReihenfolge checks.
    zeile("chk_vz", C, {20, 224, 246, 24}, 0, "Vorzeichen umkehren");
    // clang-format on
}

void TstFensterAufbau::steuerelemente()
{
    QFETCH(QString, art);
    QFETCH(QRect, ort);
    QFETCH(int, schrift);
    QFETCH(QString, text);
    QFETCH(QString, hilfe);
    // The data tag is the object name the row was filed under.
    const QString name = QString::fromUtf8(QTest::currentDataTag());

    // Direct children only: a control nested inside another widget would not be found, so every
    // listed control must sit straight on the central widget.
    auto *w = f1->centralWidget()->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(w);
    // On failure the message names the actual class.
    QVERIFY2(w->inherits(art.toUtf8().constData()), w->metaObject()->className());
    QCOMPARE(w->geometry(), ort);
    QCOMPARE(w->toolTip(), hilfe);
    // Pixels, the standard size too; a label may be a little smaller where
    // the desktop's font family is too wide for its place.
    const int groesse = schrift ? schrift : 12;
    // Labels may lie between the given size and three quarters of it in integer pixels: for 12
    // that is 9 to 12, for 9 it is 6 to 9, since 27 / 4 gives 6.
    if (qobject_cast<QLabel *>(w))
        QVERIFY2(w->font().pixelSize() <= groesse && w->font().pixelSize() >= groesse * 3 / 4,
            qPrintable(QString::number(w->font().pixelSize())));
    else
        QCOMPARE(w->font().pixelSize(), groesse);
    // Every control uses the application's font family, with no own face.
    QCOMPARE(w->font().family(), QApplication::font().family());
    QVERIFY(!w->font().bold() && !w->font().italic() && !w->font().underline());
    QVERIFY(w->isEnabled());

    QString gezeigt;
    // QCheckBox derives from QAbstractButton, so check boxes give their label through the first
    // branch.
    if (auto *knopf = qobject_cast<QAbstractButton *>(w))
        gezeigt = knopf->text();
    else if (auto *label = qobject_cast<QLabel *>(w))
        gezeigt = label->text();
    else if (auto *feld = qobject_cast<QLineEdit *>(w))
        gezeigt = feld->text();
    else if (auto *popup = qobject_cast<QComboBox *>(w)) {
        QStringList eintraege;
        for (int i = 0; i < popup->count(); ++i)
            eintraege.append(popup->itemText(i));
        gezeigt = eintraege.join(u'|');
        // A filled combo box must start on its first item, and an empty one on none (-1).
        QCOMPARE(popup->currentIndex(), popup->count() ? 0 : -1);
    }
    QCOMPARE(gezeigt, text);

    if (auto *label = qobject_cast<QLabel *>(w)) {
        // Only these captions of column-number fields must carry AlignRight; every other label
        // must not.
        static const QStringList rechts = {
            "Label1",
            "Label2",
            "Label3",
            "Label4",
            "Label5",
            "Label6",
            "Label7",
            "Label8",
            "Label9",
            "Label10",
            "Label14",
            "Label16",
        };
        QCOMPARE(bool(label->alignment() & Qt::AlignRight), rechts.contains(name));
        // Only the two multi-line help texts wrap.
        QCOMPARE(label->wordWrap(), name == u"StaticText5" || name == u"StaticText51");
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(!(label->textInteractionFlags() & Qt::TextSelectableByMouse));
    }
    if (auto *feld = qobject_cast<QLineEdit *>(w)) {
        // QLineEdit's default maximum length, meaning no limit has been set.
        QCOMPARE(feld->maxLength(), std::numeric_limits<int>::max());
        QVERIFY(!feld->isReadOnly());
        QVERIFY(feld->hasFrame());
        QVERIFY(feld->inputMask().isEmpty());
    }
    if (auto *kasten = qobject_cast<QCheckBox *>(w))
        QVERIFY(!kasten->isChecked());
    if (auto *knopf = qobject_cast<QPushButton *>(w)) {
        QVERIFY(!knopf->isDefault());
        QVERIFY(!knopf->autoDefault());
    }
}

void TstFensterAufbau::zugriffUndReihenfolge()
{
    // Every accessor returns the control of its name, and the controls were
    // created in the table's order.
    const QList<std::pair<QStringView, QWidget *>> zugriffe = {
        { u"btn_quit", f1->btn_quit() },
        { u"btn_save", f1->btn_save() },
        { u"btn_datei", f1->btn_datei() },
        { u"StaticText1", f1->StaticText1() },
        { u"StaticText2", f1->StaticText2() },
        { u"StaticText3", f1->StaticText3() },
        { u"StaticText5", f1->StaticText5() },
        { u"Listbox1", f1->Listbox1() },
        { u"ed_datum", f1->ed_datum() },
        { u"Label1", f1->Label1() },
        { u"StaticText11", f1->StaticText11() },
        { u"ed_betrag", f1->ed_betrag() },
        { u"Label2", f1->Label2() },
        { u"Label3", f1->Label3() },
        { u"ed_klient", f1->ed_klient() },
        { u"ed_kategorie", f1->ed_kategorie() },
        { u"Label4", f1->Label4() },
        { u"ed_komm1", f1->ed_komm1() },
        { u"Label5", f1->Label5() },
        { u"ed_valuta", f1->ed_valuta() },
        { u"Label6", f1->Label6() },
        { u"ed_komm2", f1->ed_komm2() },
        { u"Label7", f1->Label7() },
        { u"Label8", f1->Label8() },
        { u"ed_komm3", f1->ed_komm3() },
        { u"ed_komm4", f1->ed_komm4() },
        { u"Label9", f1->Label9() },
        { u"ed_separator", f1->ed_separator() },
        { u"Label10", f1->Label10() },
        { u"StaticText51", f1->StaticText51() },
        { u"ed_startpos", f1->ed_startpos() },
        { u"Label11", f1->Label11() },
        { u"ed_ignore", f1->ed_ignore() },
        { u"Label12", f1->Label12() },
        { u"ed_breite", f1->ed_breite() },
        { u"Label13", f1->Label13() },
        { u"chk_neg", f1->chk_neg() },
        { u"PushButton1", f1->PushButton1() },
        { u"StaticText21", f1->StaticText21() },
        { u"pop_Encoding", f1->pop_Encoding() },
        { u"ed_soll", f1->ed_soll() },
        { u"Label14", f1->Label14() },
        { u"Label15", f1->Label15() },
        { u"pop_preset", f1->pop_preset() },
        { u"pop_konten", f1->pop_konten() },
        { u"ed_soll_haben", f1->ed_soll_haben() },
        { u"Label16", f1->Label16() },
        { u"Label17", f1->Label17() },
        { u"Label18", f1->Label18() },
        { u"ed_datumvon", f1->ed_datumvon() },
        { u"ed_datumbis", f1->ed_datumbis() },
        { u"Spaltennamen_benennen", f1->Spaltennamen_benennen() },
        { u"StaticText211", f1->StaticText211() },
        { u"ed_selbstdef", f1->ed_selbstdef() },
        { u"StaticText2111", f1->StaticText2111() },
        { u"ed_spaltenname", f1->ed_spaltenname() },
        { u"chk_vz", f1->chk_vz() },
    };
    // Filled side by side: the names check each accessor against its label, and the widget list
    // checks creation order.
    QStringList erwartet, namen;
    QList<QWidget *> ueberAccessoren;
    for (const auto &[name, w] : zugriffe) {
        erwartet.append(name.toString());
        namen.append(w->objectName());
        ueberAccessoren.append(w);
    }
    QCOMPARE(namen, erwartet);
    // findChildren with direct children only returns them in the order they were parented, so
    // equality shows that each accessor gives a direct child and that the list has none missing
    // and none extra.
    QCOMPARE(ueberAccessoren, f1->centralWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

void TstFensterAufbau::erzeugungswerte()
{
    QCOMPARE(f1->formular(), Importformular());
    QVERIFY(f1->f.isEmpty());
    QVERIFY(f1->auszug.zeilen.isEmpty());
    // No statement is loaded yet: the counts are zero and the statement has no separator, whatever
    // ed_separator shows.
    QCOMPARE(f1->auszug.anz_zeilen, 0);
    QCOMPARE(f1->auszug.anz_spalten, 0);
    QVERIFY(f1->auszug.trennzeichen.isEmpty());
    QVERIFY(f1->kontoname.isEmpty());
    QVERIFY(!f1->finoxabuchungsliste);

    QTableView *tabelle = f1->Listbox1();
    QVERIFY(tabelle->horizontalHeader()->isVisibleTo(f1.get()));
    QVERIFY(!tabelle->isSortingEnabled());
    QCOMPARE(tabelle->selectionMode(), QAbstractItemView::SingleSelection);
    // Single selection and no editing, so the table only displays the loaded lines.
    QCOMPARE(tabelle->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TstFensterAufbau::mindestgroesse_data()
{
    QTest::addColumn<QRect>("ort");
    // The column-number block 23 points further left, the two bottom rows
    // 54 points higher, the table 767 × 154.
    QTest::newRow("Listbox1") << QRect(19, 276, 767, 154);
    // ed_datum: 541 − 23 = 518, same y and size.
    QTest::newRow("ed_datum") << QRect(518, 36, 68, 22);
    QTest::newRow("StaticText11") << QRect(443, 14, 353, 20);
    QTest::newRow("ed_komm3") << QRect(708, 83, 68, 22);
    QTest::newRow("StaticText51") << QRect(708, 177, 88, 27);
    QTest::newRow("ed_spaltenname") << QRect(686, 208, 100, 22);
    // btn_quit moves on both axes: 740 − 23 = 717 and 526 − 54 = 472.
    QTest::newRow("btn_quit") << QRect(717, 472, 69, 20);
    QTest::newRow("btn_save") << QRect(569, 472, 127, 20);
    // Spaltennamen_benennen also moves left: 366 − 23 = 343 and 525 − 54 = 471.
    QTest::newRow("Spaltennamen_benennen") << QRect(343, 471, 177, 20);
    // pop_preset keeps x 158 and only rises: 526 − 54 = 472.
    QTest::newRow("pop_preset") << QRect(158, 472, 187, 20);
    // ed_startpos keeps x 249 and rises: 496 − 54 = 442.
    QTest::newRow("ed_startpos") << QRect(249, 442, 59, 22);
    // ed_datumbis keeps x 729 at the minimum, unlike the bottom buttons at the right.
    QTest::newRow("ed_datumbis") << QRect(729, 442, 80, 22);
    // StaticText5, pop_konten and chk_vz keep their created places.
    QTest::newRow("StaticText5") << QRect(19, 36, 406, 79);
    QTest::newRow("pop_konten") << QRect(207, 126, 240, 20);
    QTest::newRow("chk_vz") << QRect(20, 224, 246, 24);
}

void TstFensterAufbau::mindestgroesse()
{
    QFETCH(QRect, ort);
    // Shrinks the window to its own minimum; the central widget must then be exactly 806×512.
    f1->resize(f1->minimumSize());
    QCOMPARE(f1->centralWidget()->size(), QSize(806, 512));
    auto *w = f1->centralWidget()->findChild<QWidget *>(QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(w);
    QCOMPARE(w->geometry(), ort);
}

void TstFensterAufbau::beschriftungBleibtBeimFeld()
{
    // Each caption paired with the field or popup it labels.
    const QList<std::pair<QWidget *, QWidget *>> paare = {
        { f1->Label1(), f1->ed_datum() },
        { f1->Label2(), f1->ed_betrag() },
        { f1->Label14(), f1->ed_soll() },
        { f1->Label3(), f1->ed_klient() },
        { f1->Label4(), f1->ed_kategorie() },
        { f1->Label6(), f1->ed_valuta() },
        { f1->Label5(), f1->ed_komm1() },
        { f1->Label7(), f1->ed_komm2() },
        { f1->Label8(), f1->ed_komm3() },
        { f1->Label9(), f1->ed_komm4() },
        { f1->Label16(), f1->ed_soll_haben() },
        { f1->Label10(), f1->ed_separator() },
        { f1->Label11(), f1->ed_startpos() },
        { f1->Label12(), f1->ed_ignore() },
        { f1->Label13(), f1->ed_breite() },
        { f1->Label17(), f1->ed_datumvon() },
        { f1->Label18(), f1->ed_datumbis() },
        { f1->StaticText211(), f1->ed_selbstdef() },
        { f1->StaticText2111(), f1->ed_spaltenname() },
        { f1->StaticText21(), f1->pop_Encoding() },
        { f1->StaticText2(), f1->pop_konten() },
        { f1->Label15(), f1->pop_preset() },
    };
    // Offset of field minus caption for each pair, worked out again after each resize.
    auto abstaende = [&] {
        QList<QPoint> a;
        for (const auto &[label, feld] : paare)
            a.append(feld->pos() - label->pos());
        return a;
    };
    const QList<QPoint> vorher = abstaende();
    f1->resize(f1->minimumSize());
    QCOMPARE(abstaende(), vorher);
    // Checked both at the minimum and at a larger 1400×900, so captions follow their fields
    // whichever way the window changes.
    f1->resize(1400, 900);
    QCOMPARE(abstaende(), vorher);
}

void TstFensterAufbau::vergroessern()
{
    // 100 wider and 40 taller. Right-anchored controls move 100 right (ed_datum 541 to 641,
    // btn_quit 740 to 840), bottom rows move 40 down (526 to 566, ed_ignore 496 to 536), the table
    // grows from 790×208 to 890×248, and top-left controls stay where they are.
    f1->resize(f1->width() + 100, f1->height() + 40);
    QCOMPARE(f1->ed_datum()->geometry(), QRect(641, 36, 68, 22));
    QCOMPARE(f1->StaticText11()->geometry(), QRect(566, 14, 353, 20));
    QCOMPARE(f1->StaticText51()->geometry(), QRect(831, 177, 88, 27));
    QCOMPARE(f1->StaticText5()->geometry(), QRect(19, 36, 406, 79));
    QCOMPARE(f1->btn_datei()->geometry(), QRect(20, 179, 146, 20));
    QCOMPARE(f1->Listbox1()->geometry(), QRect(19, 276, 890, 248));
    QCOMPARE(f1->btn_quit()->geometry(), QRect(840, 566, 69, 20));
    QCOMPARE(f1->ed_ignore()->geometry(), QRect(92, 536, 54, 22));
}

void TstFensterAufbau::fokusreihenfolge()
{
    const QStringList erwartet = {
        "ed_datum",
        "ed_betrag",
        "ed_soll",
        "ed_klient",
        "ed_kategorie",
        "ed_valuta",
        "ed_komm1",
        "ed_komm2",
        "ed_komm3",
        "ed_komm4",
        "ed_soll_haben",
        "ed_separator",
        "Listbox1",
        "ed_ignore",
        "ed_startpos",
        "ed_breite",
        "ed_datumvon",
        "ed_datumbis",
        "ed_selbstdef",
        "ed_spaltenname",
    };
    QStringList reihe;
    // Walks the whole focus chain from ed_datum back round to it, keeping only line edits and the
    // table; buttons, popups and check boxes in between are skipped.
    QWidget *w = f1->ed_datum();
    do {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QTableView *>(w))
            reihe.append(w->objectName());
        w = w->nextInFocusChain();
    } while (w != f1->ed_datum());
    // The table sits between ed_separator and ed_ignore, which tabVerlaesstDieTabelle checks with
    // real key presses.
    QCOMPARE(reihe, erwartet);
}

void TstFensterAufbau::tabVerlaesstDieTabelle()
{
    // Key events reach the window only once it is active, not just exposed.
    QVERIFY(QTest::qWaitForWindowActive(f1.get()));
    f1->ed_separator()->setFocus();
    QTest::keyClick(f1->ed_separator(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f1->Listbox1());
    // Tab inside the table must move focus out of it instead of stepping to the next cell.
    QTest::keyClick(f1->Listbox1(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f1->ed_ignore());
    // The separator still reads ";", so the Tab moved the focus and left the field's text as it
    // was.
    QCOMPARE(f1->ed_separator()->text(), QStringLiteral(";"));
}

void TstFensterAufbau::eingabeUndEscapeDrueckenKeinenKnopf()
{
    QVERIFY(QTest::qWaitForWindowActive(f1.get()));
    // Line edits, the table and every push button; since none is default or auto-default, no key
    // here may click one.
    const QList<QWidget *> ziele = {
        f1->ed_datum(),
        f1->ed_separator(),
        f1->ed_datumbis(),
        f1->Listbox1(),
        f1->btn_quit(),
        f1->btn_save(),
        f1->btn_datei(),
        f1->PushButton1(),
        f1->Spaltennamen_benennen(),
    };
    for (QWidget *ziel : ziele) {
        ziel->setFocus();
        QTest::keyClick(ziel, Qt::Key_Return);
        QTest::keyClick(ziel, Qt::Key_Enter);
        QTest::keyClick(ziel, Qt::Key_Escape);
    }
    // After all presses the fake platform's protokoll must be empty and the window still shown,
    // Escape included.
    QCOMPARE(plattform.protokoll, QStringList());
    QVERIFY(f1->isVisible());
}

QTEST_MAIN(TstFensterAufbau)
#include "tst_fenster_aufbau.moc"
