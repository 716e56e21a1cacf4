#include "form/Plattform.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

void QtPlattform::meldung(QWidget *eltern, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Finoxa CSV-Import"), text, QMessageBox::Ok, eltern);
    box.exec();
}

QString QtPlattform::dateiWaehlen(QWidget *eltern)
{
    return QFileDialog::getOpenFileName(eltern, QString(), QString(), FileTypes);
}

void QtPlattform::modalZeigen(QWidget *fenster)
{
    if (auto *dialog = qobject_cast<QDialog *>(fenster)) {
        dialog->exec();
        return;
    }
    QPointer<QWidget> bewacht(fenster);
    fenster->setWindowModality(Qt::ApplicationModal);
    fenster->show();
    QEventLoop schleife;
    QObject::connect(fenster, &QObject::destroyed, &schleife, &QEventLoop::quit);
    if (bewacht && bewacht->isVisible())
        schleife.exec();
}

void QtPlattform::beenden() { QCoreApplication::quit(); }

bool QtPlattform::frage(QWidget *eltern, const QString &text)
{
    QMessageBox box(
        QMessageBox::Question, QStringLiteral("Finoxa CSV-Import"), text, QMessageBox::NoButton, eltern);
    QPushButton *ja = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    box.setDefaultButton(box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole));
    box.exec();
    return box.clickedButton() == ja;
}

void QtPlattform::fortschrittZeigen(QWidget *fenster)
{
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
}
