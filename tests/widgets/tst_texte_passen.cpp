/*
 * Checks, for three windows, that every text fits the room it is given. The windows are tried
 * under the platform font and under application fonts of 11 and 14 points. passen_data builds one
 * row per window and font size. passen sets the font, opens the window and waits until it is
 * exposed, then hands it to nichtPassend. nichtPassend measures each label, push button, check box
 * and combo box and returns one message per overflow. A row fails with all its messages joined by
 * newlines, so one run names every control that is too small.
 */
#include "FakePlattform.h"
#include "FakeSkriptausfuehrer.h"
#include "form/About.h"
#include "form/Fenster1.h"
#include "form/WBestaetigung.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>

#include <memory>

// Every text of the three windows fits the place the layout gives it, under
// the fonts of this machine, also with a large desktop font: a label its
// rectangle (wrapped: its height, one line: its width), a button or check
// box its caption, a popup its fixed items.
class TstTextePassen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passen_data();
    void passen();
};

namespace {

// Builds one failure line. A font set in points reports pixelSize() as -1, so QFontInfo resolves
// the pixel size actually used instead.
QString beschreibung(const QWidget *w, int noetig, int vorhanden)
{
    return QStringLiteral("%1 (%2 px): %3 nötig, %4 vorhanden")
        .arg(w->objectName())
        .arg(w->font().pixelSize() > 0 ? w->font().pixelSize() : QFontInfo(w->font()).pixelSize())
        .arg(noetig)
        .arg(vorhanden);
}

// What does not fit, one line per control.
QStringList nichtPassend(QWidget *fenster)
{
    QStringList fehler;
    // Only a strict overflow is recorded; text that needs exactly the available pixels passes.
    const auto pruefe = [&](const QWidget *w, int noetig, int vorhanden) {
        if (noetig > vorhanden)
            fehler << beschreibung(w, noetig, vorhanden);
    };
    // findChildren searches recursively, so controls nested inside frames or group boxes are
    // measured too. Labels without text are skipped.
    for (QLabel *label : fenster->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        if (label->wordWrap()) {
            // A wrapping label can spend more lines on its text, so only the height its text needs
            // at the label's current width is compared.
            pruefe(label, label->heightForWidth(label->width()), label->height());
        } else {
            pruefe(label, label->sizeHint().width(), label->width());
            pruefe(label, label->sizeHint().height(), label->height());
        }
    }
    for (QPushButton *knopf : fenster->findChildren<QPushButton *>()) {
        QStyleOptionButton option;
        option.initFrom(knopf);
        option.text = knopf->text();
        // The contents rectangle is the part of the button left once the style's bevel and margins
        // are removed, so the caption is measured against that rather than the full button width.
        const QRect inhalt = knopf->style()->subElementRect(QStyle::SE_PushButtonContents, &option, knopf);
        pruefe(knopf, knopf->fontMetrics().horizontalAdvance(knopf->text()), inhalt.width());
        pruefe(knopf, knopf->fontMetrics().height(), inhalt.height());
    }
    for (QCheckBox *kasten : fenster->findChildren<QCheckBox *>()) {
        QStyleOptionButton option;
        option.initFrom(kasten);
        option.text = kasten->text();
        // For a check box only the width is compared, against the contents rectangle that the
        // style places beside the indicator.
        const QRect inhalt = kasten->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, kasten);
        pruefe(kasten, kasten->fontMetrics().horizontalAdvance(kasten->text()), inhalt.width());
    }
    for (QComboBox *popup : fenster->findChildren<QComboBox *>()) {
        QStyleOptionComboBox option;
        option.initFrom(popup);
        // The edit field is the part of the combo box beside its arrow. Any item can be the
        // current one, so every item must fit this width.
        const QRect feld = popup->style()->subControlRect(
            QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, popup);
        for (int i = 0; i < popup->count(); ++i)
            pruefe(popup, popup->fontMetrics().horizontalAdvance(popup->itemText(i)), feld.width());
    }
    return fehler;
}

} // namespace

void TstTextePassen::passen_data()
{
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<double>("punkte"); // the desktop's font size; 0 leaves the platform's

    // Three windows times three font sizes give nine rows, named for example "About 14 pt" or
    // "About Plattformschrift".
    for (const char *fenster : { "Fenster1", "About", "wBestaetigung" }) {
        for (const double punkte : { 0.0, 11.0, 14.0 }) {
            const QByteArray name = QByteArray(fenster) + " "
                + (punkte > 0 ? QByteArray::number(punkte) + " pt" : QByteArray("Plattformschrift"));
            QTest::newRow(name.constData()) << QString::fromLatin1(fenster) << punkte;
        }
    }
}

void TstTextePassen::passen()
{
    QFETCH(QString, fenster);
    QFETCH(double, punkte);

    // The guard below restores this font even when a QVERIFY returns early, so every row starts
    // from the same application font.
    const QFont vorher = QApplication::font();
    if (punkte > 0) {
        QFont gross = vorher;
        gross.setPointSizeF(punkte);
        QApplication::setFont(gross);
    }
    const auto zurueck = qScopeGuard([&] { QApplication::setFont(vorher); });

    FakePlattform plattform;
    FakeSkriptausfuehrer skripte;
    // Only the main window is owned here. The other two come from their instanz() accessors and
    // are deleted by hand further down.
    std::unique_ptr<Fenster1> hauptfenster;
    QPointer<QWidget> w;
    if (fenster == u"Fenster1") {
        hauptfenster = std::make_unique<Fenster1>(plattform, skripte.bruecke());
        w = hauptfenster.get();
    } else if (fenster == u"About") {
        w = About::instanz();
    } else {
        w = wBestaetigung::instanz();
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    const QStringList fehler = nichtPassend(w);
    // The two instanz() windows are deleted before the verdict, so they do not outlive the row
    // whatever its result.
    if (!hauptfenster)
        delete w;
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(u'\n')));
}

QTEST_MAIN(TstTextePassen)
#include "tst_texte_passen.moc"
