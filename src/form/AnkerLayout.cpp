#include "form/AnkerLayout.h"

#include <QWidget>
#include <QWidgetItem>

AnkerLayout::AnkerLayout(QSize bezugsgroesse, QWidget *eltern)
    : QLayout(eltern)
    , m_bezug(bezugsgroesse)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

AnkerLayout::~AnkerLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void AnkerLayout::addWidget(QWidget *widget, QRect ort, int anker)
{
    addChildWidget(widget);
    m_eintraege.append({ new QWidgetItem(widget), ort, anker });
    invalidate();
}

QRect AnkerLayout::ortBei(QRect ort, int anker, QSize bezugsgroesse, QSize groesse)
{
    // One axis: the change in the parent's extent goes to the position when
    // only the far edge is anchored, to the extent when both edges are.
    auto achse = [](int anfang, int laenge, bool nah, bool fern, int zuwachs) {
        if (nah && fern)
            return std::pair(anfang, laenge + zuwachs);
        if (fern)
            return std::pair(anfang + zuwachs, laenge);
        return std::pair(anfang, laenge);
    };
    const auto [x, breite]
        = achse(ort.x(), ort.width(), anker & L, anker & R, groesse.width() - bezugsgroesse.width());
    const auto [y, hoehe]
        = achse(ort.y(), ort.height(), anker & T, anker & B, groesse.height() - bezugsgroesse.height());
    return QRect(x, y, qMax(0, breite), qMax(0, hoehe));
}

void AnkerLayout::addItem(QLayoutItem *item) { m_eintraege.append({ item, item->geometry(), L | T }); }

QLayoutItem *AnkerLayout::itemAt(int index) const
{
    return index >= 0 && index < m_eintraege.size() ? m_eintraege[index].item : nullptr;
}

QLayoutItem *AnkerLayout::takeAt(int index)
{
    if (index < 0 || index >= m_eintraege.size())
        return nullptr;
    return m_eintraege.takeAt(index).item;
}

int AnkerLayout::count() const { return int(m_eintraege.size()); }

QSize AnkerLayout::sizeHint() const { return m_bezug; }

QSize AnkerLayout::minimumSize() const { return QSize(0, 0); }

void AnkerLayout::setGeometry(const QRect &rechteck)
{
    QLayout::setGeometry(rechteck);
    for (const Eintrag &e : std::as_const(m_eintraege)) {
        const QRect ort = ortBei(e.ort, e.anker, m_bezug, rechteck.size()).translated(rechteck.topLeft());
        // The rectangle is the widget's own, not the style's layout rectangle,
        // which on some styles is inset around push buttons.
        if (QWidget *widget = e.item->widget())
            widget->setGeometry(ort);
        else
            e.item->setGeometry(ort);
    }
}
