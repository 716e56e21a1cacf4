/*
 * Sets text sizes in pixels, and for a label of a given size steps the size down until its text
 * fits.
 */
#include "form/Schrift.h"

#include <QLabel>

#include <algorithm>

void setzeSchriftgroesse(QWidget *w, int pixel)
{
    QFont schrift = w->font();
    schrift.setPixelSize(pixel);
    w->setFont(schrift);
}

void setzeSchriftgroesse(QLabel *label, int pixel, QSize groesse)
{
    const auto passt = [&] {
        if (label->wordWrap())
            return label->heightForWidth(groesse.width()) <= groesse.height();
        const QSize noetig = label->sizeHint();
        return noetig.width() <= groesse.width() && noetig.height() <= groesse.height();
    };
    // Not below three quarters: smaller still would be hard to read.
    const int kleinste = std::max(1, pixel * 3 / 4);
    setzeSchriftgroesse(label, pixel);
    // Shrinks one pixel at a time: 12 pixels gives kleinste 9, so 12, 11, 10 and 9 are tried, and
    // 9 stays even if the text still does not fit.
    while (pixel > kleinste && !passt())
        setzeSchriftgroesse(label, --pixel);
}
