/*
 * Implements every blocking interaction with the user through Qt dialogs and event loops: message
 * boxes, the open-file dialog, questions with buttons of their own, one-line text input, modal
 * display of any window, quitting, and showing a progress window without waiting. jaNeinFrage
 * calls the virtual frage, so a fake that overrides frage answers it too.
 */
#include "form/Plattform.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

void QtPlattform::meldung(QWidget *eltern, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Finoxa CSV-Import"), text, QMessageBox::Ok, eltern);
    box.exec();
}

bool Plattform::jaNeinFrage(QWidget *eltern, const QString &text)
{
    // "Nein" is index 1, so it is the default and, being last, also the answer when the box is
    // closed; only index 0 gives true.
    return frage(eltern, text, { QStringLiteral("Ja"), QStringLiteral("Nein") }, 1) == 0;
}

QString QtPlattform::dateiWaehlen(QWidget *eltern)
{
    return QFileDialog::getOpenFileName(eltern, QString(), QString(), FileTypes);
}

int QtPlattform::frage(QWidget *eltern, const QString &text, const QStringList &knoepfe, int standard)
{
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("Finoxa CSV-Import"), text, QMessageBox::NoButton, eltern);
    QList<QAbstractButton *> buttons;
    for (qsizetype i = 0; i < knoepfe.size(); ++i) {
        const bool letzter = i == knoepfe.size() - 1;
        // Every button but the last gets AcceptRole; the last gets RejectRole, as it stands for
        // closing the box.
        buttons << box.addButton(knoepfe[i], letzter ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    }
    if (standard >= 0 && standard < buttons.size())
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons[standard]));
    if (!buttons.isEmpty())
        box.setEscapeButton(buttons.last());
    box.exec();
    const qsizetype gewaehlt = buttons.indexOf(box.clickedButton());
    // Closing the box without a click leaves clickedButton outside the list, so indexOf gives -1
    // and the last index is returned; with three buttons that is 2. With no buttons at all the
    // result is -1.
    return int(gewaehlt >= 0 ? gewaehlt : buttons.size() - 1);
}

QString QtPlattform::textEingabe(QWidget *eltern, const QString &text, const QString &vorgabe)
{
    return QInputDialog::getText(
        eltern, QStringLiteral("Finoxa CSV-Import"), text, QLineEdit::Normal, vorgabe)
        .trimmed();
}

void QtPlattform::modalZeigen(QWidget *fenster)
{
    // A dialog has its own modal loop, so no event loop is built here.
    if (auto *dialog = qobject_cast<QDialog *>(fenster)) {
        dialog->exec();
        return;
    }
    // The loop quits only on destroyed, so the call returns only once the window is deleted, not
    // when it is merely hidden; the QPointer keeps the loop from starting if the window is already
    // gone or hidden after show.
    QPointer<QWidget> bewacht(fenster);
    fenster->setWindowModality(Qt::ApplicationModal);
    fenster->show();
    QEventLoop schleife;
    QObject::connect(fenster, &QObject::destroyed, &schleife, &QEventLoop::quit);
    if (bewacht && bewacht->isVisible())
        schleife.exec();
}

void QtPlattform::beenden() { QCoreApplication::quit(); }

void QtPlattform::fortschrittZeigen(QWidget *fenster)
{
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
}
