#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

// Places widgets at fixed rectangles given for a reference size of the
// parent, and lets each one follow the edges it is anchored to: it keeps its
// distance to every anchored edge, stretches when anchored to both opposite
// edges, and keeps its left or top distance when anchored to neither.
class AnkerLayout : public QLayout
{
public:
    enum Anker { L = 1, T = 2, R = 4, B = 8 };

    explicit AnkerLayout(QSize bezugsgroesse, QWidget *eltern = nullptr);
    ~AnkerLayout() override;

    // `ort` is the widget's rectangle at the reference size; `anker` a
    // combination of L, T, R and B.
    void addWidget(QWidget *widget, QRect ort, int anker);

    // Where a widget placed at `ort` with `anker` lands in a parent of `groesse`.
    static QRect ortBei(QRect ort, int anker, QSize bezugsgroesse, QSize groesse);

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rechteck) override;

private:
    struct Eintrag
    {
        QLayoutItem *item;
        QRect ort;
        int anker;
    };
    QSize m_bezug;
    QList<Eintrag> m_eintraege;
};
