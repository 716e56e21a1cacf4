#pragma once

#include "booking/Auswertung.h"
#include "bridge/Prozessausfuehrer.h"

#include <QElapsedTimer>

#include <atomic>

// What the benchmarks of a real send share: the real runner with the time
// spent inside the scripts, so that the program's own share can be told, and
// a statement of debits to send.

class GemessenerAusfuehrer : public Skriptausfuehrer
{
public:
    Skriptergebnis ausfuehren(const QString &datei, const QStringList &argumente) override
    {
        QElapsedTimer uhr;
        uhr.start();
        const Skriptergebnis ergebnis = m_echt.ausfuehren(datei, argumente);
        imSkriptNs += uhr.nsecsElapsed();
        return ergebnis;
    }
    // Summed over the runs; the send may run them on its worker thread.
    std::atomic<qint64> imSkriptNs = 0;

private:
    Prozessausfuehrer m_echt;
};

// `anzahl` debits of 2024: date, payee, comment, amount.
inline Kontoauszug sendeauszug(int anzahl)
{
    Kontoauszug auszug;
    auszug.trennzeichen = QStringLiteral(";");
    for (int i = 0; i < anzahl; ++i) {
        auszug.zeilen << QStringLiteral("%1.%2.2024;Müller GmbH;Rechnung %3;-%4,%5")
                             .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                             .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                             .arg(i)
                             .arg(i % 900 + 1)
                             .arg(i % 100, 2, 10, QLatin1Char('0'));
    }
    auszug.anz_zeilen = auszug.zeilen.size();
    auszug.anz_spalten = 4;
    return auszug;
}

// The form that maps such a statement onto the account "Girokonto".
inline Laufeingabe sendeeingabe(const Kontoauszug &auszug)
{
    Laufeingabe eingabe;
    eingabe.formular.text(Textfeld::ed_datum) = QStringLiteral("1");
    eingabe.formular.text(Textfeld::ed_klient) = QStringLiteral("2");
    eingabe.formular.text(Textfeld::ed_komm1) = QStringLiteral("3");
    eingabe.formular.text(Textfeld::ed_betrag) = QStringLiteral("4");
    eingabe.formular.text(Textfeld::ed_datumvon) = QStringLiteral("01.01.2024");
    eingabe.auszug = &auszug;
    eingabe.konto = QStringLiteral("Girokonto");
    return eingabe;
}
