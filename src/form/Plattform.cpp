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

bool Plattform::jaNeinFrage(QWidget *eltern, const QString &text)
{
    return frage(eltern, text, { QStringLiteral("Ja"), QStringLiteral("Nein") }, 1) == 0;
}

QString QtPlattform::dateiWaehlen(QWidget *eltern)
{
    return QFileDialog::getOpenFileName(eltern, QString(), QString(), FileTypes);
}

int QtPlattform::frage(QWidget *eltern, const QString &text, const QStringList &knoepfe, int standard)
{
    QMessageBox box(
        QMessageBox::NoIcon, QStringLiteral("Finoxa CSV-Import"), text, QMessageBox::NoButton, eltern);
    QList<QPushButton *> knopf;
    for (qsizetype i = 0; i < knoepfe.size(); ++i)
        knopf << box.addButton(knoepfe[i], i == standard ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
    if (knopf.isEmpty())
        return -1;
    box.setDefaultButton(knopf.value(standard, knopf.first()));
    box.setEscapeButton(knopf.last());
    box.exec();
    const qsizetype gewaehlt = knopf.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    return int(gewaehlt < 0 ? knopf.size() - 1 : gewaehlt);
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

void QtPlattform::fortschrittZeigen(QWidget *fenster)
{
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
}
