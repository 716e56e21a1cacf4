#include "booking/Buchungslauf.h"

namespace {

QString senkenfehlerMeldung(qint64 zeile, qint64 uebergeben, const QString &fehler)
{
    QString meldung
        = u"Die Buchung aus Zeile " + QString::number(zeile) + u" konnte nicht an Finoxa übergeben werden. ";
    if (uebergeben == 0)
        meldung += u"Bis dahin wurde keine Buchung übergeben.";
    else if (uebergeben == 1)
        meldung += u"Bis dahin wurde 1 Buchung übergeben.";
    else
        meldung += u"Bis dahin wurden " + QString::number(uebergeben) + u" Buchungen übergeben.";
    if (!fehler.isEmpty())
        meldung += u"\n\n" + fehler;
    return meldung;
}

} // namespace

QString Laufergebnis::rueckgabe() const
{
    return art == Art::Bestanden ? QString() : QStringLiteral("Fehler");
}

Laufergebnis buchungslauf(const Laufeingabe &eingabe, Buchungssenke &senke)
{
    Laufergebnis ergebnis;
    const QString spaltenfehler = auswerten(eingabe, [&](const Zeilenauswertung &z) {
        ++ergebnis.zaehler[z.auslassung];
        if (z.auslassung != Auslassung::Keine)
            return true;
        if (senke.auslassen(z.buchung)) {
            ++ergebnis.imJournal;
            return true;
        }
        QString fehler;
        if (!senke.uebergeben(z.buchung, fehler)) {
            ergebnis.art = Laufergebnis::Art::Senkenfehler;
            ergebnis.zeile = z.zeile;
            ergebnis.meldung = senkenfehlerMeldung(ergebnis.zeile, ergebnis.uebergeben, fehler);
            return false;
        }
        ++ergebnis.uebergeben;
        return true;
    });
    if (!spaltenfehler.isEmpty()) {
        ergebnis.art = Laufergebnis::Art::Spaltentest;
        ergebnis.meldung = spaltenfehler;
    }
    return ergebnis;
}
