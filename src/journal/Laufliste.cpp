/*
 * Turns journal run entries into the texts of a table, six cells per run in the same order as the
 * six column titles from laufSpaltentitel.
 */
#include "journal/Journal.h"

QString laufzustandText(Laufzustand zustand)
{
    switch (zustand) {
    // A run still marked as running is shown as interrupted, as is any value outside the three
    // cases.
    case Laufzustand::Laeuft:
        break;
    case Laufzustand::Abgeschlossen:
        return QStringLiteral("abgeschlossen");
    case Laufzustand::Abgebrochen:
        return QStringLiteral("abgebrochen");
    }
    return QStringLiteral("unterbrochen");
}

QStringList laufTexte(const Laufeintrag &lauf)
{
    return { lauf.zeit.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), lauf.datei, lauf.konto,
        QString::number(lauf.uebergeben), QString::number(lauf.ausgelassen), laufzustandText(lauf.zustand) };
}

QStringList laufSpaltentitel()
{
    return { QStringLiteral("Zeit"), QStringLiteral("Datei"), QStringLiteral("Konto"),
        QStringLiteral("Übergeben"), QStringLiteral("Ausgelassen"), QStringLiteral("Zustand") };
}
