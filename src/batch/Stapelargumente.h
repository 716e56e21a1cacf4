#pragma once

#include "text/Ergebnis.h"

#include <QString>
#include <QStringList>

#include <optional>

// The command line of csv-import-batch.
struct Stapelargumente
{
    QString einstellungen; // --settings; empty: the user's settings file
    QString voreinstellung; // --preset
    QString bankformat; // --layout NAME, or "auto" for the one recognised
    bool bankformateZeigen = false; // --layouts
    bool vorschlagen = false; // --propose
    QStringList setzen; // --set KEY=VALUE, in order
    QString konto; // --account
    QString iban; // --iban: the account of a camt file that holds several
    std::optional<QString> von; // --from
    std::optional<QString> bis; // --to
    bool vorzeichenUmkehren = false; // --reverse-sign
    bool nurNegative = false; // --only-negative
    bool probelauf = false; // --dry-run
    bool duplikateErlauben = false; // --allow-duplicates
    bool journalZeigen = false; // --journal
    bool hilfe = false; // --help
    bool version = false; // --version
    QString kontoauszug; // STATEMENT
};

// `argumente` without the program name.
Ergebnis<Stapelargumente> leseStapelargumente(const QStringList &argumente);

QString stapelKurzhilfe();
QString stapelHilfe();
