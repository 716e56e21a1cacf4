#pragma once

#include "booking/Buchung.h"

#include <QString>

// What identifies a transaction for the journal: the account, datum,
// valuta, betrag, the direction of the money, klient and kommentar.
// Category and the user-defined text may change between two sends of the
// same line without making it a new transaction.
qint64 fingerabdruck(const QString &konto, const Buchung &buchung);
