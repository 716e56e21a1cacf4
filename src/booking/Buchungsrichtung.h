#pragma once

#include "booking/Buchung.h"

#include <QString>
#include <QStringView>

// The amount of a row and the direction of its booking: which of the
// selected account and the counter-account "Unbekannt" the money leaves.
class Buchungsrichtung
{
public:
    struct Regeln
    {
        QString konto; // the selected account
        bool chk_neg = false; // only debits are imported
        bool chk_vz = false; // the direction is reversed
        bool finoxabuchungsliste = false; // column 2 "Unbekannt" marks a debit
        bool sollEingetragen = false; // ed_soll is not empty
    };

    explicit Buchungsrichtung(Regeln regeln);

    static QStringView gegenkonto() { return u"Unbekannt"; }

    // The indicator holds for later rows until a row carries one again. The
    // view must stay valid for the run: it points into a loaded line.
    void kennzeichenschritt(QStringView feld) { m_kennzeichen = feld; }
    QStringView kennzeichen() const { return m_kennzeichen; }

    // `spalte2` is the row's field at column 2, for a Finoxa booking list.
    void betragsschritt(QStringView feld, QStringView spalte2, Buchung &buchung);
    // A separate debit column, used when the amount column gave nothing.
    void sollschritt(QStringView feld, Buchung &buchung);
    void vorzeichenschritt(Buchung &buchung) const;

private:
    // Cleans and normalises `feld` into m_betrag, a field that is no amount as
    // an empty one; true when it carries a minus.
    bool normalisieren(QStringView feld);
    void alsSoll(Buchung &buchung) const;

    Regeln m_regeln;
    QStringView m_kennzeichen = u"H";
    QString m_gereinigt;
    QString m_betrag;
};
