#include "booking/Buchungslauf.h"

namespace {

QString senkenfehlerMeldung(qint64 zeile, Uebergabe uebergabe, qint64 uebergeben, const QString &fehler)
{
    QString meldung = u"Die Buchung aus Zeile " + QString::number(zeile);
    if (uebergabe == Uebergabe::Ungewiss)
        meldung += u" wurde möglicherweise an Finoxa übergeben: Das Buchungsskript wurde mitten im Lauf "
                   u"beendet. Bitte in Finoxa nachsehen, ob sie angekommen ist. ";
    else
        meldung += u" konnte nicht an Finoxa übergeben werden. ";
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

QString abbruchMeldung(qint64 zeile, qint64 uebergeben)
{
    const QString bisher = uebergeben == 0 ? QStringLiteral("keine Buchung wurde")
        : uebergeben == 1                  ? QStringLiteral("1 Buchung wurde")
                                           : QString::number(uebergeben) + u" Buchungen wurden";
    return u"Senden abgebrochen: " + bisher + u" an Finoxa übergeben. Ein späteres Senden müsste mit Zeile "
        + QString::number(zeile) + u" der Datei weitergehen.";
}

qint64 zuUebergeben(const Laufeingabe &eingabe)
{
    qint64 anzahl = 0;
    auswerten(eingabe, [&](const Zeilenauswertung &z) {
        anzahl += z.auslassung == Auslassung::Keine;
        return true;
    });
    return anzahl;
}

} // namespace

QString Laufergebnis::rueckgabe() const
{
    return art == Art::Bestanden ? QString() : QStringLiteral("Fehler");
}

Laufergebnis buchungslauf(const Laufeingabe &eingabe, Buchungssenke &senke, const Laufbeobachter &beobachter)
{
    Laufergebnis ergebnis;
    const qint64 gesamt = beobachter.fortschritt ? zuUebergeben(eingabe) - senke.vorabAusgelassen() : 0;
    const QString spaltenfehler = auswerten(eingabe, [&](const Zeilenauswertung &z) {
        if (z.auslassung != Auslassung::Keine) {
            ++ergebnis.zaehler[z.auslassung];
            return true;
        }
        if (beobachter.abbrechen && beobachter.abbrechen()) {
            ergebnis.art = Laufergebnis::Art::Abgebrochen;
            ergebnis.zeile = z.zeile;
            ergebnis.meldung = abbruchMeldung(ergebnis.zeile, ergebnis.uebergeben);
            return false;
        }
        if (senke.auslassen(z.buchung)) {
            ++ergebnis.imJournal;
            return true;
        }
        ++ergebnis.zaehler[z.auslassung];
        if (beobachter.hinweis && !z.hinweis.isEmpty())
            beobachter.hinweis(z);
        if (beobachter.fortschritt)
            beobachter.fortschritt(ergebnis.uebergeben + 1, gesamt);
        QString fehler;
        const Uebergabe uebergabe = senke.uebergeben(z.buchung, fehler);
        if (uebergabe != Uebergabe::Erfolgt) {
            ergebnis.art = uebergabe == Uebergabe::Ungewiss ? Laufergebnis::Art::Ungewiss
                                                            : Laufergebnis::Art::Senkenfehler;
            ergebnis.zeile = z.zeile;
            ergebnis.meldung = senkenfehlerMeldung(ergebnis.zeile, uebergabe, ergebnis.uebergeben, fehler);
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
