#pragma once

#include "importform/Importformular.h"
#include "layouts/Bankformat.h"
#include "layouts/Dateiprobe.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the window asks about a file it has just loaded: whether to take the
// layout it recognised, or a mapping proposed for it. Each answer but the
// last ("So lassen") fills the form with a layout.

// How a layout came into the form, for the preview's summary.
enum class Bankformatherkunft : quint8 {
    Erkannt, // the form already was the layout the file was recognised as
    Uebernommen, // recognised, and taken when asked
    Angepasst, // a near match, taken with what still fits
    Angewandt, // chosen by name from the menu
    Vorgeschlagen, // the columns proposed for a file no layout fits
};

struct Bankformatangebot
{
    QString knopf; // "Übernehmen", or the layout's name where several fit
    Bankformat format; // as it applies to the file
    Bankformatherkunft herkunft = Bankformatherkunft::Uebernommen;
};

struct Bankformatfrage
{
    // The form already is the recognised layout: nothing to ask, and the
    // layout's status rule, which the settings file does not keep, applies.
    std::optional<Bankformat> eingestellt;
    QString text; // empty: nothing to ask
    QList<Bankformatangebot> angebote;

    // The buttons: each offer's, then "So lassen".
    QStringList knoepfe() const;
    bool keine() const { return !eingestellt && text.isEmpty(); }
};

// The question for a file whose start is `probe`, given the layouts in order
// of precedence and the form as it is. None when no layout fits.
Bankformatfrage bankformatfrage(
    const Dateiprobe &probe, const QList<Bankformat> &formate, const Importformular &formular);

// For a file no layout fits and the form's mapping does not fit either: the
// proposed columns, each with its heading and an example cell. None when no
// line reads as a booking.
Bankformatfrage vorschlagsfrage(const Dateiprobe &probe, const Importformular &formular);

// True when applying the layout would change nothing the settings file keeps.
bool istEingestellt(const Bankformat &format, const Importformular &formular);

// One sentence for the preview: which layout fills the form and how it came
// there; it says so when the form has been changed since.
QString bankformatVermerk(
    const Bankformat &format, Bankformatherkunft herkunft, const Importformular &formular);
