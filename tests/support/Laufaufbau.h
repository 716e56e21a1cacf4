#pragma once

#include "booking/Buchungslauf.h"
#include "statement/Feldschnitt.h"
#include "text/Text.h"

#include <QStringList>

#include <algorithm>

// Builds the input of a booking run from plain texts, as loading and the
// window would leave it.

// The lines as loaded: anz_spalten is the largest field count of a line that
// has more than one field.
inline Kontoauszug auszugAus(const QStringList &zeilen, const QString &trennzeichen = QStringLiteral(";"))
{
    Kontoauszug auszug;
    auszug.zeilen = zeilen;
    auszug.anz_zeilen = zeilen.size();
    auszug.trennzeichen = trennzeichen;
    const Feldschnitt schnitt(trennzeichen);
    for (const QString &zeile : zeilen) {
        if (const qint64 anzahl = schnitt.anzahl(zeile); anzahl > 1)
            auszug.anz_spalten = std::max(auszug.anz_spalten, anzahl);
    }
    return auszug;
}

// Entries "ed_datum=1"; "chk_neg" and "chk_vz" alone switch the box on.
// Returns false for a name the form does not have.
inline bool trageEin(Importformular &formular, const QString &eintrag)
{
    if (eintrag == u"chk_neg") {
        formular.chk_neg = true;
        return true;
    }
    if (eintrag == u"chk_vz") {
        formular.chk_vz = true;
        return true;
    }
    const qsizetype gleich = eintrag.indexOf(u'=');
    const QString name = eintrag.left(gleich);
    for (int i = 0; i < anzahlTextfelder; ++i) {
        if (textfeldName(Textfeld(i)) == name) {
            formular.texte[i] = eintrag.mid(gleich + 1);
            return true;
        }
    }
    return false;
}

inline Importformular formularAus(const QStringList &eintraege)
{
    Importformular formular;
    for (const QString &eintrag : eintraege) {
        if (!trageEin(formular, eintrag))
            qFatal("Unbekanntes Formularfeld: %s", qUtf8Printable(eintrag));
    }
    return formular;
}
