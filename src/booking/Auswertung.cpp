#include "booking/Auswertung.h"

#include "booking/Buchungsrichtung.h"
#include "booking/Datumsschritt.h"
#include "booking/Inhaltspruefung.h"
#include "booking/Skriptsenke.h"
#include "booking/Spaltenzuordnung.h"
#include "booking/Textpuffer.h"
#include "booking/Textschritte.h"
#include "booking/Zeilenfelder.h"
#include "statement/Feldschnitt.h"
#include "text/Text.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// The index of the last line that contains the start marker, 0 when none
// does or the marker is empty. That line is itself imported. The marker is
// looked for in the line as the table shows it, without quotes.
qint64 startzeile(const Zeilenliste &zeilen, qint64 anzahl, QStringView marke)
{
    if (marke.isEmpty())
        return 0;
    QString zeile;
    QString puffer;
    for (qint64 i = anzahl - 1; i >= 0; --i) {
        if (Text::enthaelt(Feldschnitt::ohneQuotes(zeilen.lesen(i, zeile), puffer), marke))
            return i;
    }
    return 0;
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

// A line the status column marks as not booked is no booking of the account.
Auslassung statusAuslassung(const Statusregel &regel, const Zeilenfelder &felder)
{
    if (regel.spalte < 1 || !felder.vorhanden(regel.spalte))
        return Auslassung::Keine;
    const QStringView feld = felder.feld(regel.spalte);
    if (Statusregel::nennt(feld, regel.vorgemerkt))
        return Auslassung::Vorgemerkt;
    if (Statusregel::nennt(feld, regel.nurInformation))
        return Auslassung::NurZurInformation;
    return Auslassung::Keine;
}

void hinweisAnhaengen(QString &hinweis, QStringView text)
{
    if (!hinweis.isEmpty())
        hinweis += u"; ";
    hinweis += text;
}

// A two-byte text read as single bytes has a NUL between its characters. No
// script argument can hold one, so none is handed over: the preview, the dry
// run and the real run all show the texts without them.
void ohneNul(Buchung &buchung)
{
    for (const Buchungsfeldangabe &feld : buchungsfelder()) {
        QString &text = buchung.*feld.text;
        if (text.contains(QChar(0)))
            text.remove(QChar(0));
    }
    // A category field of NULs alone is as empty as an empty one.
    if (buchung.kategorie.isEmpty())
        setzeText(buchung.kategorie, u"Sonstiges");
}

} // namespace

QString auslassungsText(Auslassung auslassung)
{
    switch (auslassung) {
    case Auslassung::Keine:
        break;
    case Auslassung::VorDatenanfang:
        return QStringLiteral("vor Datenanfang");
    case Auslassung::AusserhalbDatumsbereich:
        return QStringLiteral("außerhalb des Datumsbereichs");
    case Auslassung::KeinSollUmsatz:
        return QStringLiteral("kein Soll-Umsatz");
    case Auslassung::KeineUmsatzzeile:
        return QStringLiteral("keine Umsatzzeile");
    case Auslassung::Vorgemerkt:
        return QStringLiteral("vorgemerkt");
    case Auslassung::NurZurInformation:
        return QStringLiteral("nur zur Information");
    }
    return {};
}

qint64 Auswertungszaehler::ausgelassen() const
{
    return std::accumulate(anzahl.begin() + 1, anzahl.end(), qint64(0));
}

QString auswerten(const Laufeingabe &eingabe, const Zeilenbesuch &besuch)
{
    static const Kontoauszug keinAuszug;
    const Kontoauszug &auszug = eingabe.auszug ? *eingabe.auszug : keinAuszug;
    const Importformular &formular = eingabe.formular;
    const qint64 anzahl = std::min<qint64>(auszug.anz_zeilen, auszug.zeilen.size());

    const Spaltenzuordnung z = Spaltenzuordnung::lesen(formular);
    QString spaltenfehler = z.pruefen(auszug.anz_spalten);
    if (!spaltenfehler.isEmpty())
        return spaltenfehler;

    Datum arbeitsdatum = eingabe.jetzt;
    std::optional<Datum> buchungsdatum; // the day `datum` holds
    Zeilenfelder felder(auszug.anz_spalten);
    const Datumsbereich bereich = datumsbereich(formular, eingabe.jetzt);
    const qint64 start = startzeile(auszug.zeilen, anzahl, formular.text(Textfeld::ed_startpos));
    // One pass before the run, touching every line once: how "/" dates are
    // read, and the field count a line is compared with.
    const Feldschnitt schnitt(auszug.trennzeichen);
    QString ohneQuotes;
    QString puffer; // the line at hand in UTF-16, its memory reused line after line
    Feldanzahlen feldanzahlen;
    Schraegstrichsuche schraegstriche;
    Inhaltspruefung inhalt(z);
    const Statusregel &statusregel = formular.status.spalte > 0 ? formular.status : auszug.statusregel;
    for (qint64 i = 0; i < anzahl; ++i) {
        const QStringView zeile = auszug.zeilen.lesen(i, puffer);
        const qint64 n = feldanzahl(zeile, schnitt, auszug.anz_spalten);
        feldanzahlen.zaehle(n);
        const bool nichtGebucht = statusregel.spalte >= 1 && statusregel.spalte <= n
            && statusregel.laesstAus(feldAn(zeile, schnitt, statusregel.spalte, ohneQuotes));
        if (i >= start && !nichtGebucht)
            inhalt.zaehle(n);
        if (i >= start && z.datum >= 1 && schraegstriche.folge() != Schraegstrichfolge::TagZuerst)
            schraegstriche.pruefe(feldAn(zeile, schnitt, z.datum, ohneQuotes));
    }
    const bool tagZuerst = formular.datumsfolge == Datumsfolge::Automatisch
        ? schraegstriche.folge() == Schraegstrichfolge::TagZuerst
        : formular.datumsfolge == Datumsfolge::TagZuerst;
    if (QString meldung = inhalt.pruefen(auszug, schnitt, start, anzahl, tagZuerst, statusregel);
        !meldung.isEmpty())
        return meldung;
    Zeilenpruefung pruefung(feldanzahlen.haeufigste());

    Buchung buchung;
    for (qint64 i = 0; i < start; ++i) {
        if (!besuch({ i + 1, Auslassung::VorDatenanfang, buchung }))
            return {};
    }

    Buchungsrichtung richtung(
        { eingabe.konto, formular.chk_neg, formular.chk_vz, eingabe.finoxabuchungsliste, z.sollEingetragen });
    for (qint64 i = start; i < anzahl; ++i) {
        zeilenanfang(buchung);
        felder.fuellen(auszug.zeilen.lesen(i, puffer), auszug.trennzeichen);

        if (felder.vorhanden(z.kategorie))
            kategorieschritt(felder.feld(z.kategorie), buchung.kategorie);
        bool datumGelesen = false;
        if (felder.vorhanden(z.datum)) {
            datumGelesen = datumsschritt(felder.feld(z.datum), arbeitsdatum, buchung.datum, tagZuerst);
            buchungsdatum = arbeitsdatum;
        }
        if (felder.vorhanden(z.valuta))
            valutaschritt(felder.feld(z.valuta), arbeitsdatum, buchung.valuta, tagZuerst);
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
        ohneNul(buchung);

        Zeilenhinweis hinweis = pruefung.pruefe(datumGelesen, buchung.datum, felder.feld(z.betrag),
            z.sollEingetragen ? felder.feld(z.soll) : QStringView(), felder.anzahl());
        // Run for every line: it sets the working date that the next line starts from.
        const bool imBereich = bereichstest(buchungsdatum, arbeitsdatum, bereich);
        Auslassung auslassung = statusAuslassung(statusregel, felder);
        if (auslassung != Auslassung::Keine) {
            // The status says it all; the date range and direction do not matter.
        } else if (!datumGelesen && hinweis.arten.hat(Hinweisart::KeinBetrag)) {
            // A heading, a footer or a blank line: a booking of 0,00 dated
            // like the line before is no booking of the bank's.
            auslassung = Auslassung::KeineUmsatzzeile;
        } else if (!imBereich) {
            auslassung = Auslassung::AusserhalbDatumsbereich;
        } else if (formular.chk_neg && buchung.von_konto.isEmpty() && buchung.an_konto.isEmpty()) {
            // With only debits imported, a credit leaves both accounts empty.
            auslassung = Auslassung::KeinSollUmsatz;
        }
        // Known before the run: the script would be refused this booking.
        if (auslassung == Auslassung::Keine && !zuLangFuerSkript(buchung).isEmpty()) {
            hinweisAnhaengen(hinweis.text, u"Text zu lang für das Buchungsskript");
            hinweis.arten.setze(Hinweisart::TextZuLang);
        }
        const QStringView referenz = felder.feld(auszug.referenzspalte);
        if (!besuch({ i + 1, auslassung, buchung, std::move(hinweis.text), hinweis.arten, referenz }))
            return {};
    }
    return {};
}

Schraegstrichfolge schraegstrichfolge(const Laufeingabe &eingabe)
{
    if (!eingabe.auszug)
        return Schraegstrichfolge::Keine;
    const Kontoauszug &auszug = *eingabe.auszug;
    const qint64 anzahl = std::min<qint64>(auszug.anz_zeilen, auszug.zeilen.size());
    const qint64 start = startzeile(auszug.zeilen, anzahl, eingabe.formular.text(Textfeld::ed_startpos));
    return erkenneSchraegstrichfolge(auszug, Spaltenzuordnung::lesen(eingabe.formular).datum, start, anzahl);
}
