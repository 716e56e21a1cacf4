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

bool QtPlattform::frage(QWidget *eltern, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Finoxa CSV-Import"), text,
        QMessageBox::Yes | QMessageBox::No, eltern);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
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
