#include "importform/Spaltennamen.h"

#include "text/Text.h"

#include <limits>

namespace {

constexpr int standardBreite = 150;
// A header wider than any screen only invites overflow when the view adds the widths up.
constexpr qint64 groessteBreite = 10000;

} // namespace

QList<QPair<int, QString>> spaltennamen(const Importformular &formular, qint64 spaltenzahl)
{
    QList<QPair<int, QString>> namen;
    for (const Textfeldeintrag &t : textfelder) {
        if (!nenntSpalte(t.feld))
            continue;
        const qint64 spalte = Text::fuehrendeGanzzahl(formular.text(t.feld));
        if (spalte > 0 && spalte <= spaltenzahl && spalte <= std::numeric_limits<int>::max())
            namen.append({ int(spalte), t.ueberschrift.toString() });
    }
    return namen;
}

int spaltenbreite(QStringView ed_breite)
{
    const qint64 zahl = Text::fuehrendeGanzzahl(ed_breite);
    return zahl > 0 ? int(qMin(zahl, groessteBreite)) : standardBreite;
}
