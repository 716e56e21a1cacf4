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
    // --reverse-sign, --no-reverse-sign and --only-negative, --no-only-negative:
    // the check boxes either way, after the settings and the preset; unset
    // leaves them as those have them. Of both forms the last one holds.
    std::optional<bool> vorzeichenUmkehren;
    std::optional<bool> nurNegative;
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
