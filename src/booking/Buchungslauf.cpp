#include "booking/Buchungslauf.h"

#include "booking/Buchungsrichtung.h"
#include "booking/Datumsschritt.h"
#include "booking/Spaltenzuordnung.h"
#include "booking/Textpuffer.h"
#include "booking/Textschritte.h"
#include "booking/Zeilenfelder.h"
#include "text/Text.h"

#include <algorithm>

namespace {

// The index of the last line that contains the start marker, 0 when none
// does or the marker is empty. That line is itself imported.
qint64 startzeile(const QStringList &zeilen, qint64 anzahl, QStringView marke)
{
    if (marke.isEmpty())
        return 0;
    for (qint64 i = anzahl - 1; i >= 0; --i) {
        if (Text::enthaelt(zeilen.at(i), marke))
            return i;
    }
    return 0;
}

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

void zeilenanfang(Buchung &buchung)
{
    setzeText(buchung.betrag, u"0000");
    buchung.von_konto.resize(0);
    buchung.an_konto.resize(0);
    setzeText(buchung.kategorie, u"Sonstiges");
    buchung.klient.resize(0);
    buchung.kommentar.resize(0);
}

} // namespace

QString Laufergebnis::rueckgabe() const
{
    return art == Art::Bestanden ? QString() : QStringLiteral("Fehler");
}

Laufergebnis buchungslauf(const Laufeingabe &eingabe, Buchungssenke &senke)
{
    static const Kontoauszug keinAuszug;
    const Kontoauszug &auszug = eingabe.auszug ? *eingabe.auszug : keinAuszug;
    const Importformular &formular = eingabe.formular;
    const qint64 anzahl = std::min<qint64>(auszug.anz_zeilen, auszug.zeilen.size());

    Datum arbeitsdatum = eingabe.jetzt;
    Zeilenfelder felder(auszug.anz_spalten);

    const Datumsbereich bereich = datumsbereich(formular, eingabe.jetzt);
    const qint64 start = startzeile(auszug.zeilen, anzahl, formular.text(Textfeld::ed_startpos));

    Laufergebnis ergebnis;
    const Spaltenzuordnung z = Spaltenzuordnung::lesen(formular);
    const QString fehlerMeldung = z.pruefen(auszug.anz_spalten);
    if (!fehlerMeldung.isEmpty()) {
        ergebnis.art = Laufergebnis::Art::Spaltentest;
        ergebnis.meldung = fehlerMeldung;
        return ergebnis;
    }

    Buchungsrichtung richtung(
        { eingabe.konto, formular.chk_neg, formular.chk_vz, eingabe.finoxabuchungsliste, z.sollEingetragen });
    Buchung buchung;
    for (qint64 i = start; i < anzahl; ++i) {
        zeilenanfang(buchung);
        felder.fuellen(auszug.zeilen.at(i), auszug.trennzeichen);

        if (felder.vorhanden(z.kategorie))
            kategorieschritt(felder.feld(z.kategorie), buchung.kategorie);
        if (felder.vorhanden(z.datum))
            datumsschritt(felder.feld(z.datum), arbeitsdatum, buchung.datum);
        if (felder.vorhanden(z.valuta))
            valutaschritt(felder.feld(z.valuta), arbeitsdatum, buchung.valuta);
        klientschritt(z, felder, buchung.klient);
        if (felder.vorhanden(z.soll_haben))
            richtung.kennzeichenschritt(felder.feld(z.soll_haben));
        if (felder.vorhanden(z.betrag))
            richtung.betragsschritt(felder.feld(z.betrag), felder.feld(2), buchung);
        if (felder.vorhanden(z.soll))
            richtung.sollschritt(felder.feld(z.soll), buchung);
        richtung.vorzeichenschritt(buchung);
        if (felder.vorhanden(z.komm1))
            kommentarschritt(z, felder, buchung.kommentar);
        selbstdefiniertschritt(z, felder, buchung.selbstdefiniert);
        if (!bereichstest(buchung.datum, arbeitsdatum, bereich))
            continue;

        QString fehler;
        if (!senke.uebergeben(buchung, fehler)) {
            ergebnis.art = Laufergebnis::Art::Senkenfehler;
            ergebnis.zeile = i + 1;
            ergebnis.meldung = senkenfehlerMeldung(ergebnis.zeile, ergebnis.uebergeben, fehler);
            return ergebnis;
        }
        ++ergebnis.uebergeben;
    }
    return ergebnis;
}
