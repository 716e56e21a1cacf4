#pragma once

#include "bridge/Skriptbruecke.h"

#include <QList>
#include <QStringList>

#include <functional>

// Stands in for the script runner: answers the account-names script with a
// prepared text, records every booking handed over, and can fail a chosen
// booking.
class FakeSkriptausfuehrer : public Skriptausfuehrer
{
public:
    Skriptergebnis ausfuehren(const QString &datei, const QStringList &argumente) override;

    // The scripts of the test program's own folder, run by this stand-in.
    Skriptbruecke bruecke() { return Skriptbruecke(*this, skriptOrdner()); }

    // Output and status of "Kontennamen ermitteln.scpt"; when it fails, its
    // error output is `fehlerausgabe`.
    QString kontennamen;
    Skriptergebnis::Status kontennamenStatus = Skriptergebnis::Status::Ok;
    // Runs while the account-names script runs.
    std::function<void()> beiKontennamen;
    // With a value above 0 the booking script fails on that call (from 1),
    // ending with `scheiternMit` (exit status 1) and this error output.
    int scheitertBeiBuchung = 0;
    Skriptergebnis::Status scheiternMit = Skriptergebnis::Status::Fehlerstatus;
    QString fehlerausgabe = QStringLiteral("Kontenmappe ist gesperrt");

    // Runs inside every booking-script run, with its number (from 1), on the
    // thread that runs the script: a test can hold the send there.
    std::function<void(int)> beiBuchung;

    // The argument lists of every booking-script run, in order.
    QList<QStringList> buchungen;
    int kontennamenAufrufe = 0;
};
