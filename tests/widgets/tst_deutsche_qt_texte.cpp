/*
 * Checks that ladeDeutscheQtTexte switches Qt's own texts to German in the running application. A
 * standard translation reads English before the call and German after it, and so do message-box
 * buttons and an entry of a line edit's context menu.
 */
#include "form/DeutscheQtTexte.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

class TstDeutscheQtTexte : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void qtSprichtDeutsch();
};

void TstDeutscheQtTexte::qtSprichtDeutsch()
{
    // The tests run under LC_ALL=C.UTF-8: English unless the program steps in.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    // Affects the whole process: every later translation and every widget created afterwards reads
    // German.
    QVERIFY(ladeDeutscheQtTexte(*qApp));

    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Cancel | QMessageBox::Save);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    QCOMPARE(box.button(QMessageBox::Save)->text(), QStringLiteral("Speichern"));
    // The context menu of a text field.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("Einf&ügen"));
}

QTEST_MAIN(TstDeutscheQtTexte)
#include "tst_deutsche_qt_texte.moc"
