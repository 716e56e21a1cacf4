#pragma once

#include "booking/Buchung.h"

#include <QString>
#include <QStringView>

#include <optional>

// Which way a booking moves money, seen from the selected account.
enum class Richtung : quint8 {
    Keine, // no amount direction: both accounts empty
    Soll, // the money leaves the selected account
    Haben, // the money reaches it
};

// From the two account names the booking script receives.
Richtung richtungAus(const Buchung &buchung, QStringView konto);

// The value of an amount text in hundredths: digits only, at most 15 of
// them; anything else has no value.
std::optional<qint64> hundertstelWert(QStringView betrag);

// Hundredths as money with its direction: "108000" as a debit is
// "−1.080,00", as a credit or without direction "1.080,00". A text that
// has no value is shown as it is.
QString geldbetrag(QStringView betrag, Richtung richtung);
QString geldbetrag(qint64 hundertstel);
