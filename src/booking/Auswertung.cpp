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
#include <tuple>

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

// The first line after the first start marker that begins with a layout's
// end marker (without quotes and leading blanks), `anzahl` when none does.
// Counted from the first start marker: a file may list the bookings to come
// above the booked ones, under the same heading and a title like the marker.
qint64 endzeile(const Zeilenliste &zeilen, qint64 anzahl, QStringView startmarke, QStringView marke)
{
    if (marke.isEmpty())
        return anzahl;
    QString zeile;
    QString puffer;
    bool begonnen = startmarke.isEmpty();
    for (qint64 i = 0; i < anzahl; ++i) {
        const QStringView text = Feldschnitt::ohneQuotes(zeilen.lesen(i, zeile), puffer);
        if (begonnen && i > 0 && text.trimmed().startsWith(marke))
            return i;
        begonnen = begonnen || Text::enthaelt(text, startmarke);
    }
    return anzahl;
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

// A balance line: besides dates and amounts only a balance word
// ("Endsaldo", "Kontostand:"), which a bank writes before or after its
// table. "Saldo nach Abschluss" is a booking's text, not such a word.
bool istSaldozeile(const Zeilenfelder &felder)
{
    static constexpr QStringView woerter[] = { u"saldo", u"anfangssaldo", u"endsaldo", u"kontostand",
        u"online-saldo", u"alter kontostand", u"neuer kontostand", u"opening balance", u"closing balance",
        u"balance", u"solde", u"saldo alt", u"saldo neu" };
    bool wort = false;
    for (qint64 k = 1; k <= felder.anzahl(); ++k) {
        QStringView feld = felder.feld(k).trimmed();
        if (feld.startsWith(u'"') && feld.endsWith(u'"') && feld.size() >= 2)
            feld = feld.sliced(1, feld.size() - 2).trimmed();
        if (feld.endsWith(u':'))
            feld.chop(1);
        if (feld.isEmpty())
            continue;
        const bool buchstabe = std::any_of(feld.begin(), feld.end(), [](QChar c) { return c.isLetter(); });
        if (!buchstabe)
            continue;
        const bool waehrung = feld.size() <= 4
            && (feld.endsWith(u"EUR") || feld.endsWith(u"CHF") || feld.endsWith(u"USD")
                || feld.endsWith(u"GBP") || feld.endsWith(u"€"));
        const bool mitWaehrung = feld.endsWith(u" EUR") || feld.endsWith(u" CHF") || feld.endsWith(u" €");
        if (waehrung || (mitWaehrung && feld.front().isDigit()) || (mitWaehrung && feld.front() == u'-'))
            continue;
        if (wort || std::none_of(std::begin(woerter), std::end(woerter), [feld](QStringView w) {
                return feld.compare(w, Qt::CaseInsensitive) == 0;
            }))
            return false;
        wort = true;
    }
    return wort;
}

// Under a layout's indicator values: its debit values are debits; with only
// credit values given ("CR" beside unsigned charges), any other value is one.
bool istSollkennzeichen(QStringView kennzeichen, const Importformular &formular)
{
    if (formular.sollkennzeichen.isEmpty())
        return !Statusregel::nennt(kennzeichen, formular.habenkennzeichen);
    return Statusregel::nennt(kennzeichen, formular.sollkennzeichen);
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
    static constexpr QStringView texte[] = {
#define AUSLASSUNG_TEXT(name, text) text,
        AUSLASSUNGEN(AUSLASSUNG_TEXT)
#undef AUSLASSUNG_TEXT
    };
    return texte[std::size_t(auslassung)].toString();
}

qint64 Auswertungszaehler::ausgelassen() const
{
    return std::accumulate(anzahl.begin() + 1, anzahl.end(), qint64(0));
}

Ergebnis<Schraegstrichfolge> auswerten(const Laufeingabe &eingabe, const Zeilenbesuch &besuch)
{
    static const Kontoauszug keinAuszug;
    const Kontoauszug &auszug = eingabe.auszug ? *eingabe.auszug : keinAuszug;
    const Importformular &formular = eingabe.formular;
    const qint64 anzahl = std::min<qint64>(auszug.anz_zeilen, auszug.zeilen.size());

    const Spaltenzuordnung z = Spaltenzuordnung::lesen(formular);
    if (Ergebnis<void> spalten = z.pruefen(auszug.anz_spalten); !spalten.ok())
        return spalten.fehler();

    Datum arbeitsdatum = eingabe.jetzt;
    std::optional<Datum> buchungsdatum; // the day `datum` holds
    Zeilenfelder felder(auszug.anz_spalten);
    const Datumsbereich bereich = datumsbereich(formular, eingabe.jetzt);
    // The table: from the last start marker before its end.
    const qint64 ende
        = endzeile(auszug.zeilen, anzahl, formular.text(Textfeld::ed_startpos), formular.datenende);
    const qint64 start = startzeile(auszug.zeilen, ende, formular.text(Textfeld::ed_startpos));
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
        // Counted on the line as loaded; only a line whose fields are read
        // becomes text.
        const QByteArrayView bytes = auszug.zeilen.bytes(i);
        const qint64 n = std::min<qint64>(auszug.anz_spalten, schnitt.anzahl(bytes));
        feldanzahlen.zaehle(n);
        const bool mitStatus = statusregel.spalte >= 1 && statusregel.spalte <= n;
        // A line without a "/" has no "/" date.
        const bool mitSchraegstrich = i >= start && i < ende && z.datum >= 1
            && schraegstriche.folge() != Schraegstrichfolge::TagZuerst && bytes.contains('/');
        bool nichtGebucht = false;
        if (mitStatus || mitSchraegstrich) {
            const QStringView zeile = auszug.zeilen.lesen(i, puffer);
            nichtGebucht
                = mitStatus && statusregel.laesstAus(feldAn(zeile, schnitt, statusregel.spalte, ohneQuotes));
            if (mitSchraegstrich)
                schraegstriche.pruefe(feldAn(zeile, schnitt, z.datum, ohneQuotes));
        }
        if (i >= start && i < ende && !nichtGebucht)
            inhalt.zaehle(n);
    }
    const bool tagZuerst = formular.datumsfolge == Datumsfolge::Automatisch
        ? schraegstriche.folge() == Schraegstrichfolge::TagZuerst
        : formular.datumsfolge == Datumsfolge::TagZuerst;
    const QString &datumsform = formular.datumsformat;
    const bool mitKennzeichen = !formular.sollkennzeichen.isEmpty() || !formular.habenkennzeichen.isEmpty();
    if (Ergebnis<void> geprueft
        = inhalt.pruefen(auszug, schnitt, start, ende, tagZuerst, statusregel, datumsform);
        !geprueft.ok())
        return geprueft.fehler();
    const Schraegstrichfolge folge = schraegstriche.folge();
    Zeilenpruefung pruefung(feldanzahlen.haeufigste());

    const bool nulImFormular = eingabe.konto.contains(QChar(0)) || z.spaltenname.contains(QChar(0));
    Buchung buchung;
    // A line of the other table of a file with two (bookings to come beside
    // the booked ones): the booked table's field count and a date under the
    // date column. Above the booked table only below a heading like its own.
    const qint64 tabellenfelder = feldanzahlen.haeufigste();
    const auto andereTabelle = [&](qint64 i) {
        const QStringView zeile = auszug.zeilen.lesen(i, puffer);
        if (std::min<qint64>(auszug.anz_spalten, schnitt.anzahl(auszug.zeilen.bytes(i))) != tabellenfelder)
            return false;
        felder.fuellen(zeile, auszug.trennzeichen);
        if (!felder.vorhanden(z.datum))
            return false;
        Datum gelesen;
        return datumsform.isEmpty() ? liesKalenderdatum(felder.feld(z.datum), gelesen, tagZuerst)
                                    : liesDatumsform(felder.feld(z.datum), datumsform, gelesen);
    };
    qint64 obereTabelle = -1;
    for (qint64 i = start - 1; i >= 0 && obereTabelle < 0; --i) {
        QString ohne;
        if (Text::enthaelt(Feldschnitt::ohneQuotes(auszug.zeilen.lesen(i, puffer), ohne),
                formular.text(Textfeld::ed_startpos)))
            obereTabelle = i;
    }
    for (qint64 i = 0; i < start; ++i) {
        const bool vorgemerkt = obereTabelle >= 0 && i > obereTabelle && andereTabelle(i);
        if (!besuch({ i + 1, vorgemerkt ? Auslassung::Vorgemerkt : Auslassung::VorDatenanfang, buchung }))
            return folge;
    }

    Buchungsrichtung richtung(
        { eingabe.konto, formular.chk_neg, formular.chk_vz, eingabe.finoxabuchungsliste, z.sollEingetragen });
    for (qint64 i = start; i < ende; ++i) {
        zeilenanfang(buchung);
        const Datum arbeitsdatumVorher = arbeitsdatum;
        const std::optional<Datum> buchungsdatumVorher = buchungsdatum;
        const QStringView zeile = auszug.zeilen.lesen(i, puffer);
        felder.fuellen(zeile, auszug.trennzeichen);

        if (felder.vorhanden(z.kategorie))
            kategorieschritt(felder.feld(z.kategorie), buchung.kategorie);
        bool datumGelesen = false;
        if (felder.vorhanden(z.datum)) {
            if (datumsform.isEmpty()) {
                datumGelesen = datumsschritt(felder.feld(z.datum), arbeitsdatum, buchung.datum, tagZuerst);
            } else {
                // Under a layout's date form a field in another form is no
                // date, never read by the run's "-" or "/" rules.
                datumGelesen = liesDatumsform(felder.feld(z.datum), datumsform, arbeitsdatum);
                arbeitsdatum.schreibeText(buchung.datum);
            }
            buchungsdatum = arbeitsdatum;
        }
        if (felder.vorhanden(z.valuta)) {
            if (datumsform.isEmpty()) {
                valutaschritt(felder.feld(z.valuta), arbeitsdatum, buchung.valuta, tagZuerst);
            } else {
                liesDatumsform(felder.feld(z.valuta), datumsform, arbeitsdatum);
                arbeitsdatum.schreibeText(buchung.valuta);
            }
        }
        klientschritt(z, felder, buchung.klient);
        if (felder.vorhanden(z.soll_haben)) {
            const QStringView kennzeichen = felder.feld(z.soll_haben);
            // A layout's indicator values decide; without them only "S" is a debit.
            if (!mitKennzeichen)
                richtung.kennzeichenschritt(kennzeichen);
            else
                richtung.kennzeichenschritt(
                    istSollkennzeichen(kennzeichen, formular) ? QStringView(u"S") : QStringView(u"H"));
        }
        if (felder.vorhanden(z.betrag))
            richtung.betragsschritt(felder.feld(z.betrag), felder.feld(2), buchung);
        if (felder.vorhanden(z.soll))
            richtung.sollschritt(felder.feld(z.soll), buchung);
        richtung.vorzeichenschritt(buchung);
        if (felder.vorhanden(z.komm1))
            kommentarschritt(z, felder, buchung.kommentar);
        selbstdefiniertschritt(z, felder, buchung.selbstdefiniert);
        // The texts come from the line and the form: without a NUL in
        // either there is none to remove.
        if (nulImFormular || zeile.contains(QChar(0)))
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
            // Nor does its value date become the date of the line after it.
            arbeitsdatum = arbeitsdatumVorher;
            buchungsdatum = buchungsdatumVorher;
        } else if (istSaldozeile(felder)) {
            auslassung = Auslassung::Saldo;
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
        std::array<QStringView, anzahlBuchungsfelder> quellen {};
        quellen[std::size_t(Buchungsfeld::kategorie)] = felder.feld(z.kategorie);
        quellen[std::size_t(Buchungsfeld::klient)]
            = felder.feld(z.klientListe ? z.klientSpalten.value(0) : z.klient);
        quellen[std::size_t(Buchungsfeld::kommentar)] = felder.feld(z.komm1);
        quellen[std::size_t(Buchungsfeld::selbstdefiniert)] = felder.feld(z.selbstdef);
        const std::array<QStringView, 4> kommentarteile { felder.feld(z.komm1), felder.feld(z.komm2),
            felder.feld(z.komm3), felder.feld(z.komm4) };
        if (!besuch({ i + 1, auslassung, buchung, std::move(hinweis.text), hinweis.arten,
                felder.feld(auszug.referenzspalte), zeile, quellen, kommentarteile }))
            return folge;
    }
    buchung = Buchung();
    for (qint64 i = ende; i < anzahl; ++i) {
        const Auslassung grund = andereTabelle(i) ? Auslassung::Vorgemerkt : Auslassung::NachDatenende;
        if (!besuch({ i + 1, grund, buchung }))
            return folge;
    }
    return folge;
}

namespace {

// The texts a kept line names by number instead of copying them.
enum Festtext : quint32 { Konto, Gegenkonto, Sonstiges, KeinBetrag, anzahlFesttexte };

QStringView festtext(quint32 nummer, QStringView konto)
{
    switch (nummer) {
    case Konto:
        return konto;
    case Gegenkonto:
        return Buchungsrichtung::gegenkonto();
    case Sonstiges:
        return u"Sonstiges";
    default:
        return u"0000";
    }
}

bool istZiffer(QChar c) { return c >= u'0' && c <= u'9'; }

// "05.01.2023" as the number 20230105, when the text is just that.
std::optional<quint32> gepacktesDatum(QStringView text)
{
    if (text.size() != 10 || text[2] != u'.' || text[5] != u'.')
        return std::nullopt;
    quint32 tag = 0;
    quint32 monat = 0;
    quint32 jahr = 0;
    for (qsizetype k : { 0, 1, 3, 4, 6, 7, 8, 9 }) {
        if (!istZiffer(text[k]))
            return std::nullopt;
        const quint32 ziffer = text[k].unicode() - u'0';
        quint32 &teil = k < 2 ? tag : k < 5 ? monat : jahr;
        teil = teil * 10 + ziffer;
    }
    return (jahr * 100 + monat) * 100 + tag;
}

// An amount's text of up to 15 digits and minus signs ("050", "1250-") as
// four bits a character, 0xF after the last.
constexpr qsizetype hoechstensZiffern = 15;

std::optional<quint64> gepackteZiffern(QStringView text)
{
    if (text.size() > hoechstensZiffern)
        return std::nullopt;
    quint64 gepackt = ~quint64(0);
    for (qsizetype k = text.size() - 1; k >= 0; --k) {
        const QChar c = text[k];
        if (!istZiffer(c) && c != u'-')
            return std::nullopt;
        gepackt = gepackt << 4 | (c == u'-' ? 10 : quint64(c.unicode() - u'0'));
    }
    return gepackt;
}

// Whether `teil` is a piece of `ganzes`, by address.
bool liegtIn(QStringView teil, QStringView ganzes)
{
    const auto anfang = reinterpret_cast<quintptr>(ganzes.data());
    const auto stelle = reinterpret_cast<quintptr>(teil.data());
    return stelle >= anfang
        && stelle + quintptr(teil.size()) * sizeof(QChar) <= anfang + quintptr(ganzes.size()) * sizeof(QChar);
}

} // namespace

Ergebnis<Auswertung> Auswertung::auswerten(const Laufeingabe &eingabe)
{
    Auswertung a;
    a.m_auszug = eingabe.auszug;
    a.m_konto = eingabe.konto;
    a.m_spaltenname = Spaltenzuordnung::lesen(eingabe.formular).spaltenname;
    if (eingabe.auszug) {
        const qint64 zeilen = std::min<qint64>(eingabe.auszug->anz_zeilen, eingabe.auszug->zeilen.size());
        a.m_saetze.reserve(std::size_t(std::max<qint64>(zeilen, 0)));
    }
    const Ergebnis<Schraegstrichfolge> folge = ::auswerten(eingabe, [&a](const Zeilenauswertung &z) {
        a.aufnehmen(z);
        return true;
    });
    if (!folge.ok())
        return Fehler { folge.meldung() };
    a.m_folge = folge.wert();
    return a;
}

std::pair<Auswertung::Ortart, Auswertung::Ort> Auswertung::ablegen(
    QStringView text, QStringView quelle, QStringView zeile, bool datum)
{
    if (text.isEmpty())
        return { Ortart::Leer, {} };
    if (quelle.startsWith(text) && liegtIn(quelle, zeile))
        return { Ortart::Zeile, { quint32(quelle.data() - zeile.data()), quint32(text.size()) } };
    for (quint32 nummer = 0; nummer < anzahlFesttexte; ++nummer) {
        if (text == festtext(nummer, m_konto))
            return { Ortart::Fest, { nummer, 0 } };
    }
    if (datum) {
        if (const std::optional<quint32> gepackt = gepacktesDatum(text))
            return { Ortart::Datum, { *gepackt, 0 } };
    }
    if (const std::optional<quint64> ziffern = gepackteZiffern(text))
        return { Ortart::Ziffern, { quint32(*ziffern), quint32(*ziffern >> 32) } };
    const Ort ort { quint32(m_ablage.size()), quint32(text.size()) };
    m_ablage += text;
    return { Ortart::Ablage, ort };
}

void Auswertung::aufnehmen(const Zeilenauswertung &z)
{
    Satz satz {};
    satz.auslassung = z.auslassung;
    satz.hinweisarten = z.hinweisarten;
    const auto &felder = buchungsfelder();
    for (std::size_t k = 0; k < felder.size(); ++k) {
        const QStringView text = z.buchung.*felder[k].text;
        // The custom field is its label, "#" and the field.
        if (k == std::size_t(Buchungsfeld::selbstdefiniert) && text.startsWith(m_spaltenname)
            && text.size() > m_spaltenname.size() && text[m_spaltenname.size()] == u'#') {
            const QStringView feld = text.sliced(m_spaltenname.size() + 1);
            const QStringView quelle = z.quellen[k];
            if (feld.isEmpty() || (quelle.startsWith(feld) && liegtIn(quelle, z.zeilentext))) {
                satz.arten[k] = Ortart::NachSpaltenname;
                satz.orte[k] = { feld.isEmpty() ? 0 : quint32(quelle.data() - z.zeilentext.data()),
                    quint32(feld.size()) };
                continue;
            }
        }
        if (k == std::size_t(Buchungsfeld::kommentar) && alsTeile(text, z, satz.orte[k])) {
            satz.arten[k] = Ortart::Teile;
            continue;
        }
        const bool datum = k == std::size_t(Buchungsfeld::datum) || k == std::size_t(Buchungsfeld::valuta);
        std::tie(satz.arten[k], satz.orte[k]) = ablegen(text, z.quellen[k], z.zeilentext, datum);
    }
    std::tie(satz.arten[anzahlBuchungsfelder], satz.orte[anzahlBuchungsfelder])
        = ablegen(z.hinweis, {}, {}, false);
    std::tie(satz.arten[anzahlBuchungsfelder + 1], satz.orte[anzahlBuchungsfelder + 1])
        = ablegen(z.referenz, z.referenz, z.zeilentext, false);
    m_saetze.push_back(satz);
    ++m_zaehler[z.auslassung];
}

// A comment joined from more than one field, as the pieces of the line it
// was joined from: the first field, then each further one that is not empty,
// a carriage return between them.
bool Auswertung::alsTeile(QStringView text, const Zeilenauswertung &z, Ort &ort)
{
    std::array<QStringView, 4> teile;
    std::size_t anzahl = 0;
    qsizetype stelle = 0;
    for (std::size_t k = 0; k < z.kommentarteile.size(); ++k) {
        const QStringView teil = z.kommentarteile[k];
        if (k > 0 && teil.isEmpty())
            continue;
        if (k > 0 && (stelle >= text.size() || text[stelle++] != u'\r'))
            return false;
        if (!text.sliced(stelle).startsWith(teil) || (!teil.isEmpty() && !liegtIn(teil, z.zeilentext)))
            return false;
        stelle += teil.size();
        teile[anzahl++] = teil;
    }
    // One piece is the comment field itself.
    if (stelle != text.size() || anzahl < 2)
        return false;
    if (m_teile.empty())
        m_teile.reserve(m_saetze.capacity() * 2);
    ort = { quint32(m_teile.size()), quint32(anzahl) };
    for (std::size_t k = 0; k < anzahl; ++k)
        m_teile.push_back({ quint32(teile[k].data() - z.zeilentext.data()), quint32(teile[k].size()) });
    return true;
}

QStringView Auswertung::text(const Satz &satz, std::size_t k, QStringView zeile, QString &puffer) const
{
    const Ort ort = satz.orte[k];
    switch (satz.arten[k]) {
    case Ortart::Leer:
        break;
    case Ortart::Zeile:
        return zeile.sliced(ort.wert, ort.laenge);
    case Ortart::Ablage:
        return QStringView(m_ablage).sliced(ort.wert, ort.laenge);
    case Ortart::Fest:
        return festtext(ort.wert, m_konto);
    case Ortart::Datum: {
        const quint32 tag = ort.wert % 100;
        const quint32 monat = ort.wert / 100 % 100;
        const quint32 jahr = ort.wert / 10000;
        puffer.resize(10);
        QChar *z = puffer.data();
        const auto ziffern = [&z](quint32 zahl, int stellen) {
            for (int s = stellen - 1; s >= 0; --s, zahl /= 10)
                z[s] = QChar(char16_t(u'0' + zahl % 10));
            z += stellen;
        };
        ziffern(tag, 2);
        *z++ = u'.';
        ziffern(monat, 2);
        *z++ = u'.';
        ziffern(jahr, 4);
        return puffer;
    }
    case Ortart::Ziffern: {
        puffer.resize(0);
        for (quint64 gepackt = quint64(ort.laenge) << 32 | ort.wert; (gepackt & 0xF) != 0xF; gepackt >>= 4)
            puffer += (gepackt & 0xF) == 10 ? QChar(u'-') : QChar(char16_t(u'0' + (gepackt & 0xF)));
        return puffer;
    }
    case Ortart::Teile:
        puffer.resize(0);
        for (quint32 t = 0; t < ort.laenge; ++t) {
            if (t > 0)
                puffer += u'\r';
            const Ort teil = m_teile[ort.wert + t];
            puffer += zeile.sliced(teil.wert, teil.laenge);
        }
        return puffer;
    case Ortart::NachSpaltenname:
        puffer = m_spaltenname;
        puffer += u'#';
        puffer += zeile.sliced(ort.wert, ort.laenge);
        return puffer;
    }
    return {};
}

void Auswertung::besuchen(const Zeilenbesuch &besuch) const
{
    Buchung buchung;
    QString zeilenpuffer;
    QString puffer;
    const auto &felder = buchungsfelder();
    for (std::size_t i = 0; i < m_saetze.size(); ++i) {
        const Satz &satz = m_saetze[i];
        // Outside the table no step read the line.
        const QStringView zeile = !mitTexten(satz.auslassung)
            ? QStringView()
            : m_auszug->zeilen.lesen(qsizetype(i), zeilenpuffer);
        for (std::size_t k = 0; k < felder.size(); ++k)
            setzeText(buchung.*felder[k].text, text(satz, k, zeile, puffer));
        QString hinweis = text(satz, anzahlBuchungsfelder, zeile, puffer).toString();
        const QStringView referenz = text(satz, anzahlBuchungsfelder + 1, zeile, puffer);
        if (!besuch(
                { qint64(i) + 1, satz.auslassung, buchung, std::move(hinweis), satz.hinweisarten, referenz }))
            return;
    }
}

qint64 Auswertung::speicherBytes() const
{
    return qint64(m_saetze.capacity() * sizeof(Satz)) + m_ablage.capacity() * qint64(sizeof(QChar))
        + qint64(m_teile.capacity() * sizeof(Ort));
}
