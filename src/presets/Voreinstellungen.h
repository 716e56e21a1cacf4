#pragma once

#include "importform/Importformular.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>

// Ready-made column mappings for known statement formats.

// The items of pop_preset in their order; item 0 is "Selbstdefiniert".
QStringList voreinstellungsEintraege();

struct Voreinstellung
{
    QString schluessel; // compared with the chosen item, case ignored
    QList<std::pair<Textfeld, QString>> felder; // in the order they are written
    std::optional<bool> chk_neg; // set after the fields, or left alone
    bool finoxabuchungsliste = false;
};

// The first row whose key equals `eintrag` with case ignored; nullptr for
// "Selbstdefiniert" and anything unknown.
const Voreinstellung *findeVoreinstellung(QStringView eintrag);

// Writes the row's fields into the form in its order, then chk_neg when the
// row sets it. Every other part of the form is left alone.
void wendeAn(const Voreinstellung &voreinstellung, Importformular &formular);
