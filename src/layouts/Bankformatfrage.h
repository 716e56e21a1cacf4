#pragma once

#include "importform/Importformular.h"
#include "layouts/Bankformat.h"
#include "layouts/Dateiprobe.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the window does about a file it has just loaded. It asks only when
// the form does not fit the file: whether to take the layout it recognised,
// or a mapping proposed for it. Each answer but the last ("So lassen") fills
// the form with a layout. Where the form fits, a recognised layout is only
// named.

// How a layout came into the form, for the preview's summary.
enum class Bankformatherkunft : quint8 {
    Erkannt, // the form already was the layout the file was recognised as
    Uebernommen, // recognised, and taken when asked
    Angepasst, // a near match, taken with what still fits
    Angewandt, // chosen by name from the menu
    Vorgeschlagen, // the columns proposed for a file no layout fits
    Belassen, // recognised, while the form's own columns fit and stay
};

// The form's columns against the loaded file.
enum class Formularstand : quint8 {
    Leer, // no date or amount column yet
    Passt, // the run's column check over the loaded lines passes
    PasstNicht, // the mapping would stop the run
};

struct Bankformatangebot
{
    QString knopf; // "Übernehmen", or the layout's name where several fit
    Bankformat format; // as it applies to the file
    Bankformatherkunft herkunft = Bankformatherkunft::Uebernommen;
};

struct Bankformatfrage
{
    // The form already is the recognised layout: nothing to ask, and what
    // the settings file does not keep (the status rule, the date form, the
    // debit and credit marks) applies.
    std::optional<Bankformat> eingestellt;
    // The form fits and stays; the one layout the file was recognised as,
    // to be named and whose status rule applies.
    std::optional<Bankformat> erkannt;
    QString text; // empty: nothing to ask
    QList<Bankformatangebot> angebote;

    // The buttons: each offer's, then "So lassen".
    QStringList knoepfe() const;
    bool keine() const { return !eingestellt && !erkannt && text.isEmpty(); }
};

// What to do about a file whose start is `probe`, given the layouts in order
// of precedence and the form as it is. A layout the file is recognised as is
// offered when the form does not fit; else, for a file no layout fits, the
// proposed columns, each with its heading and an example cell. Nothing is
// asked when the form fits or already is what would be offered. A camt or
// OFX file (not `textdatei`) is its reader's table: its separator is never
// the user's to choose.
Bankformatfrage bankformatfrage(const Dateiprobe &probe, const QList<Bankformat> &formate,
    const Importformular &formular, Formularstand stand, bool textdatei = true);

// True when applying the layout would change nothing the settings file keeps.
bool istEingestellt(const Bankformat &format, const Importformular &formular);

// One sentence for the preview: which layout fills the form and how it came
// there; it says so when the form has been changed since.
QString bankformatVermerk(
    const Bankformat &format, Bankformatherkunft herkunft, const Importformular &formular);
