/*
 * Derives the column headings of an import form, and a bounded column width, from the numbers
 * entered in the form's fields.
 */
#include "statement/Spaltennamen.h"

#include "text/Text.h"

#include <array>
#include <limits>

namespace {

struct Benennung
{
    Textfeld feld;
    const char16_t *ueberschrift;
};

// Each form field paired with the heading its column gets; spaltennamen walks them in this order.
constexpr std::array<Benennung, 11> benennungen { {
    { Textfeld::ed_datum, u"Datum" },
    { Textfeld::ed_betrag, u"Betrag" },
    { Textfeld::ed_soll, u"Betrag (Soll)" },
    { Textfeld::ed_klient, u"Klient" },
    { Textfeld::ed_kategorie, u"Kategorie" },
    { Textfeld::ed_valuta, u"Valuta" },
    { Textfeld::ed_komm1, u"Kommentar 1" },
    { Textfeld::ed_komm2, u"Kommentar 2" },
    { Textfeld::ed_komm3, u"Kommentar 3" },
    { Textfeld::ed_komm4, u"Kommentar 4" },
    { Textfeld::ed_soll_haben, u"Soll/Haben" },
} };

constexpr int standardBreite = 150;
// A header wider than any screen only invites overflow when the view adds the widths up.
constexpr qint64 groessteBreite = 10000;

} // namespace

QList<QPair<int, QString>> spaltennamen(const Importformular &formular, qint64 spaltenzahl)
{
    QList<QPair<int, QString>> namen;
    for (const Benennung &b : benennungen) {
        const qint64 spalte = Text::fuehrendeGanzzahl(formular.text(b.feld));
        // Only numbers from 1 up to spaltenzahl that fit an int count; 0, a negative number or a
        // column past the table is left out, and two fields naming the same column both appear.
        if (spalte > 0 && spalte <= spaltenzahl && spalte <= std::numeric_limits<int>::max())
            namen.append({ int(spalte), QString::fromUtf16(b.ueberschrift) });
    }
    return namen;
}

int spaltenbreite(QStringView ed_breite)
{
    const qint64 zahl = Text::fuehrendeGanzzahl(ed_breite);
    // A width of 0 or below falls back to 150, and 25000 is cut to 10000.
    return zahl > 0 ? int(qMin(zahl, groessteBreite)) : standardBreite;
}
