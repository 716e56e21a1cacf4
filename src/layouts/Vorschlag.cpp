/*
 * Builds an import proposal for a file no layout fits and turns it into settings. schlageVor
 * guesses the separator, reads the probe as a Tabellenbild, and lets an Auswahl hand out columns
 * field by field: dates, then amounts, then the sign column, then payee and purpose. Each column
 * is marked used through vergib, so later searches skip it, though a payee column may also become
 * the comment column. Heading words give each column a Rolle and a purpose rank, and cell contents
 * decide where headings are missing or unclear. vorschlagsEinstellungen then writes the proposal's
 * form out as key and value pairs.
 */
#include "layouts/Vorschlag.h"

#include "layouts/Tabellenbild.h"
#include "settings/Einstellungsdatei.h"
#include "text/Text.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

namespace {

using enum Textfeld;

// A heading in one spelling: lower case, umlauts and accents written out.
QString einfach(const QString &ueberschrift)
{
    // Case folding comes first, so only lower-case umlauts need replacing: "Empfänger" becomes
    // "empfaenger", "Bénéficiaire" becomes "beneficiaire".
    QString text = ueberschrift.simplified().toCaseFolded();
    text.replace(u'ä', QStringLiteral("ae"));
    text.replace(u'ö', QStringLiteral("oe"));
    text.replace(u'ü', QStringLiteral("ue"));
    text.replace(u'ß', QStringLiteral("ss"));
    for (const auto &[von, nach] :
        { std::pair { u'é', u'e' }, { u'è', u'e' }, { u'ê', u'e' }, { u'à', u'a' } })
        text.replace(QChar(von), QChar(nach));
    return text;
}

bool enthaeltEines(const QString &text, std::initializer_list<QStringView> woerter)
{
    // A substring test, so "umsatz" also matches "Umsatzbetrag" and the word may sit anywhere in
    // the heading.
    return std::any_of(
        woerter.begin(), woerter.end(), [&text](QStringView wort) { return text.contains(wort); });
}

// What a heading's words say a column holds; the order of the tests matters
// ("Debit Amount" is a debit column, "Wertstellungsdatum" a value date).
enum class Rolle { Keine, SollHaben, Valuta, Buchungsdatum, Datum, Soll, Haben, Betrag, Klient };

// Tests run top down and the first hit decides: "Wertstellungsdatum" stops at Valuta before
// "datum", "Debit Amount" at Soll before "amount", and "Umsatzart" at Keine before the amount test
// sees "umsatz". An empty heading, as every column has without a heading line, gives Keine.
Rolle rolle(const QString &ueberschrift)
{
    const QString h = einfach(ueberschrift);
    if (h.isEmpty())
        return Rolle::Keine;
    if (enthaeltEines(h, { u"soll/haben", u"s/h" }))
        return Rolle::SollHaben;
    if (enthaeltEines(
            h, { u"valuta", u"wertstellung", u"value date", u"date de valeur", u"date of receipt" }))
        return Rolle::Valuta;
    if (enthaeltEines(h,
            { u"buchungstag", u"buchungsdatum", u"booking date", u"transaction date", u"belegdatum",
                u"voucher date", u"posting date" }))
        return Rolle::Buchungsdatum;
    if (enthaeltEines(h, { u"datum", u"date" }) || h == u"buchung")
        return Rolle::Datum;
    // Balance, foreign-currency and rate columns hold amounts too; ruling them out here keeps them
    // from the Soll, Haben and Betrag tests below.
    if (enthaeltEines(h,
            { u"saldo", u"balance", u"kontostand", u"solde", u"ursprung", u"original", u"fremdw", u"foreign",
                u"individual", u"einzelbetrag", u"umsatzart", u"umsatztyp", u"umsatzzeit", u"abgerechnet",
                u"exchange", u"kurs" }))
        return Rolle::Keine;
    if (enthaeltEines(
            h, { u"soll", u"belastung", u"debit", u"ausgang", u"money out", u"paid out", u"ausgabe" }))
        return Rolle::Soll;
    if (enthaeltEines(
            h, { u"haben", u"gutschrift", u"credit", u"eingang", u"money in", u"paid in", u"einnahme" }))
        return Rolle::Haben;
    if (enthaeltEines(h, { u"betrag", u"umsatz", u"amount", u"montant", u"summe" }))
        return Rolle::Betrag;
    // Account and reference headings are ruled out before the payee words, so "Kontonummer
    // Empfänger" is no payee column; " id" needs a word before it.
    if (enthaeltEines(h,
            { u"iban", u"bic", u"blz", u"swift", u"konto", u"account", u"nummer", u"number", u"referenz",
                u"rekening", u"compte", u"kontonr", u"reference", u"mandat", u" id" }))
        return Rolle::Keine;
    if (enthaeltEines(h,
            { u"empfaenger", u"auftraggeber", u"zahlungspflichtig", u"beguenstigt", u"zahlungsbeteiligt",
                u"payee", u"partner name", u"beneficiary", u"counterparty", u"gegenpartei", u"recipient",
                u"merchant", u"haendler", u"name", u"naam", u"tegenpartij", u"begunstigde", u"beneficiaire",
                u"mottagare", u"modtager", u"mottaker", u"navn", u"namn", u"nimi" }))
        return Rolle::Klient;
    return Rolle::Keine;
}

// How well a heading names the purpose of a booking: 3 the purpose itself,
// 2 the kind of booking, 1 a description; 0 not at all.
int zweckRang(const QString &ueberschrift)
{
    const QString h = einfach(ueberschrift);
    // IBAN and BIC columns rank 0 even when their heading also holds a purpose word; further down,
    // only the exact heading "type" ranks 2, not any heading containing it.
    if (enthaeltEines(h, { u"iban", u"bic" }))
        return 0;
    if (enthaeltEines(h,
            { u"verwendungszweck", u"vwz", u"zweck", u"reason for payment", u"payment reference", u"purpose",
                u"memo", u"mitteilung" }))
        return 3;
    if (enthaeltEines(h,
            { u"buchungstext", u"umsatztext", u"vorgang", u"transaction type", u"transaktionstyp",
                u"umsatzart", u"umsatztyp" })
        || h == u"type")
        return 2;
    if (enthaeltEines(h, { u"beschreibung", u"description", u"details", u"text" }))
        return 1;
    return 0;
}

// Day first when a "/" date can only be read so, month first when it can
// only be read the other way; one order for the whole column.
Datumsfolge folgeDerSpalte(const Tabellenbild &bild, qsizetype spalte)
{
    // Only the first two numbers of a date written with "/" are looked at.
    static const QRegularExpression muster(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/"));
    bool monatZuerst = false;
    for (const qsizetype i : bild.datenzeilen) {
        const QRegularExpressionMatch treffer = muster.match(bild.zellen[i].value(spalte));
        if (!treffer.hasMatch())
            continue;
        // A first number above 12 can only be a day and settles the column at once, even after a
        // line that looked month first. "31/01/2024" gives TagZuerst, "01/31/2024" alone gives
        // MonatZuerst, and "05/06/2024" alone leaves Automatisch.
        if (treffer.capturedView(1).toInt() > 12)
            return Datumsfolge::TagZuerst;
        monatZuerst = monatZuerst || treffer.capturedView(2).toInt() > 12;
    }
    return monatZuerst ? Datumsfolge::MonatZuerst : Datumsfolge::Automatisch;
}

class Auswahl
{
public:
    // Keeps a reference to bild, which must outlive it; without a heading every column's role is
    // Keine.
    explicit Auswahl(const Tabellenbild &bild)
        : m_bild(bild)
        , m_spalten(bild.spaltenzahl())
    {
        for (qsizetype k = 0; k < m_spalten; ++k)
            m_rollen << rolle(bild.ueberschrift(k));
    }

    bool frei(qsizetype k) const { return !m_vergeben.contains(k); }
    void vergib(qsizetype k) { m_vergeben << k; }
    qsizetype spalten() const { return m_spalten; }
    Rolle rolleVon(qsizetype k) const { return m_rollen[k]; }

    // A column counts as dates when at least 60% of its filled booking cells are dates, e.g. 6 of
    // 10.
    bool istDatum(qsizetype k) const { return m_bild.anteil(k, Zellart::Datum) >= 0.6; }
    bool istBetrag(qsizetype k) const
    {
        return m_bild.anteil(k, Zellart::Betrag) >= 0.6 && m_bild.spaltenart(k) != Zellart::Leer;
    }
    bool istText(qsizetype k) const { return m_bild.spaltenart(k) == Zellart::Text; }

    // The first free column with one of the roles whose cells pass `test`,
    // the roles tried in order; the last such column when `letzte`.
    template <typename Test>
    std::optional<qsizetype> finde(std::initializer_list<Rolle> rollen, Test test, bool letzte = false) const
    {
        // Roles are tried in the order given; a later role is only looked at when no column of an
        // earlier one passes. With letzte the scan goes on to the passing column furthest right of
        // that role.
        for (const Rolle r : rollen) {
            std::optional<qsizetype> gefunden;
            for (qsizetype k = 0; k < m_spalten; ++k) {
                if (frei(k) && m_rollen[k] == r && test(k)) {
                    gefunden = k;
                    if (!letzte)
                        break;
                }
            }
            if (gefunden)
                return gefunden;
        }
        return std::nullopt;
    }

    // The free text column whose cells differ most, as a payee's do; a
    // column of times or codes without letters is no payee.
    std::optional<qsizetype> vielfaeltigsterText() const
    {
        std::optional<qsizetype> beste;
        qsizetype besteAnzahl = 0;
        for (qsizetype k = 0; k < m_spalten; ++k) {
            if (!frei(k) || !istText(k))
                continue;
            QSet<QString> werte;
            qsizetype mitBuchstaben = 0;
            for (const qsizetype i : m_bild.datenzeilen) {
                const QString zelle = m_bild.zellen[i].value(k).simplified();
                werte.insert(zelle);
                mitBuchstaben
                    += std::any_of(zelle.cbegin(), zelle.cend(), [](QChar c) { return c.isLetter(); });
            }
            // At least half the booking lines need a letter in this column: with 10 bookings, a
            // column with 4 such cells is skipped. On equal counts of distinct values, the column
            // further left stays.
            if (mitBuchstaben * 2 < m_bild.datenzeilen.size())
                continue;
            if (werte.size() > besteAnzahl) {
                besteAnzahl = werte.size();
                beste = k;
            }
        }
        return beste;
    }

private:
    const Tabellenbild &m_bild;
    qsizetype m_spalten;
    QList<Rolle> m_rollen;
    QList<qsizetype> m_vergeben;
};

} // namespace

Vorschlag schlageVor(const Dateiprobe &probe)
{
    Vorschlag vorschlag;
    const QString trennzeichen = vermutetesTrennzeichen(probe);
    const Tabellenbild bild = tabellenbild(probe, trennzeichen);
    Importformular &f = vorschlag.formular;
    // A tab is written as the two characters backslash and t.
    f.text(ed_separator) = trennzeichen == u"\t" ? QStringLiteral("\\t") : trennzeichen;
    f.encoding = probe.encoding;
    // Without bookings the proposal carries only separator and encoding.
    if (bild.datenzeilen.isEmpty())
        return vorschlag;
    // The heading's index from 0 becomes a line number from 1, and -1 becomes 0. zellen has one
    // entry per probe line, joined records included, so this counts probe lines.
    vorschlag.kopfzeile = bild.kopfzeile + 1;

    Auswahl auswahl(bild);
    QList<std::pair<Textfeld, qsizetype>> gewaehlt;
    // Marks the column used so later finde calls skip it, and records field and column in the
    // order chosen, which becomes the order of vorschlag.spalten.
    const auto waehle = [&](Textfeld feld, std::optional<qsizetype> spalte) {
        if (!spalte)
            return false;
        auswahl.vergib(*spalte);
        gewaehlt.append({ feld, *spalte });
        return true;
    };
    const auto datum = [&](qsizetype k) { return auswahl.istDatum(k); };
    const auto betrag = [&](qsizetype k) { return auswahl.istBetrag(k); };
    const auto text = [&](qsizetype k) { return auswahl.istText(k); };
    const auto beliebig = [](qsizetype) { return true; };

    // Dates: by the heading's words, else the first date column, and a second
    // one as the value date where no heading says otherwise.
    std::optional<qsizetype> datumsspalte = auswahl.finde({ Rolle::Buchungsdatum, Rolle::Datum }, datum);
    std::optional<qsizetype> valutaspalte = auswahl.finde({ Rolle::Valuta }, datum);
    // Without a date heading, the first date column without a role, else a value-date column,
    // becomes the booking date; if that is the value-date column found above, it serves only as
    // the booking date.
    if (!datumsspalte)
        datumsspalte = auswahl.finde({ Rolle::Keine, Rolle::Valuta }, datum);
    if (datumsspalte && valutaspalte == datumsspalte)
        valutaspalte.reset();
    waehle(ed_datum, datumsspalte);
    // Only without any heading line is a second date column read as the value date, the first
    // being taken already.
    if (!valutaspalte && bild.kopfzeile < 0)
        valutaspalte = auswahl.finde({ Rolle::Keine }, datum);
    waehle(ed_valuta, valutaspalte);

    // The amount: one column, or a debit and a credit column.
    // A debit or credit column may be empty at the file's start.
    const auto betragOderLeer = [&](qsizetype k) { return betrag(k) || bild.spaltenart(k) == Zellart::Leer; };
    // Debit and credit columns are looked up here but used only when no Betrag column passes; of
    // several Betrag columns the last one is taken.
    const std::optional<qsizetype> soll = auswahl.finde({ Rolle::Soll }, betragOderLeer);
    const std::optional<qsizetype> haben = auswahl.finde({ Rolle::Haben }, betragOderLeer);
    if (!waehle(ed_betrag, auswahl.finde({ Rolle::Betrag }, betrag, true))) {
        // The credit column goes into the amount field and the debit column into its own; either
        // may be missing.
        if (soll || haben) {
            waehle(ed_betrag, haben);
            waehle(ed_soll, soll);
        } else {
            // Without heading words, an amount column must hold at least one formatted amount, so
            // a column of digits alone (spaltenart Zahl), such as a count, is not taken.
            waehle(ed_betrag, auswahl.finde({ Rolle::Keine }, [&](qsizetype k) {
                return betrag(k) && bild.spaltenart(k) == Zellart::Betrag;
            }));
        }
    }
    // Any column named as debit/credit sign is taken, whatever its cells hold.
    waehle(ed_soll_haben, auswahl.finde({ Rolle::SollHaben }, beliebig));

    // The payee: the columns named so (up to two, joined), else the best
    // description, else the text column whose cells differ most.
    QList<qsizetype> klienten;
    // Payee columns are taken left to right, at most two.
    for (qsizetype k = 0; k < auswahl.spalten() && klienten.size() < 2; ++k)
        if (auswahl.frei(k) && auswahl.rolleVon(k) == Rolle::Klient && text(k))
            klienten << k;
    std::optional<qsizetype> zweck;
    // The inner loop stops once zweck is set, so the highest rank found, from 3 down, decides and
    // lower ranks are skipped.
    for (const int rang : { 3, 2, 1 }) {
        for (qsizetype k = 0; k < auswahl.spalten() && !zweck; ++k)
            if (auswahl.frei(k) && !klienten.contains(k) && zweckRang(bild.ueberschrift(k)) == rang
                && text(k))
                zweck = k;
    }
    // Without a named payee, the first description column (rank 1) is taken; failing that, the
    // purpose column itself if it ranks 3; then another rank 3 or 2 column; last, the most varied
    // text column.
    if (klienten.isEmpty()) {
        std::optional<qsizetype> beschreibung;
        for (qsizetype k = 0; k < auswahl.spalten() && !beschreibung; ++k)
            if (auswahl.frei(k) && zweckRang(bild.ueberschrift(k)) == 1 && text(k))
                beschreibung = k;
        if (!beschreibung && zweck && zweckRang(bild.ueberschrift(*zweck)) == 3)
            beschreibung = zweck;
        for (const int rang : { 3, 2 }) {
            for (qsizetype k = 0; k < auswahl.spalten() && !beschreibung; ++k)
                if (auswahl.frei(k) && k != zweck && zweckRang(bild.ueberschrift(k)) == rang && text(k))
                    beschreibung = k;
        }
        if (!beschreibung)
            beschreibung = auswahl.vielfaeltigsterText();
        if (beschreibung)
            klienten << *beschreibung;
    }
    // Each payee column is added under the same field ed_klient; below they are joined.
    for (const qsizetype k : std::as_const(klienten))
        waehle(ed_klient, k);
    // Without a purpose column the payee's text goes into the comment too,
    // since the payee rule cuts it at its first "/".
    if (!zweck && !klienten.isEmpty() && bild.kopfzeile < 0)
        zweck = klienten.front();
    if (zweck) {
        // Added directly rather than through waehle, since the column may already be a payee's.
        gewaehlt.append({ ed_komm1, *zweck });
        auswahl.vergib(*zweck);
    }

    QStringList klientText;
    for (const auto &[feld, spalte] : std::as_const(gewaehlt)) {
        // Column numbers count from 1, so column 7 from 0 becomes 8.
        vorschlag.spalten << Vorschlagsspalte { feld, spalte + 1, bild.ueberschrift(spalte),
            bild.beispiel(spalte) };
        if (feld == ed_klient)
            klientText << Text::ganzzahlAlsText(spalte + 1);
        else
            f.text(feld) = Text::ganzzahlAlsText(spalte + 1);
    }
    // Payee columns are joined by commas, e.g. columns 3 and 4 from 0 give "4,5"; the text is
    // empty when none was chosen.
    f.text(ed_klient) = klientText.join(u',');
    if (datumsspalte)
        f.datumsfolge = folgeDerSpalte(bild, *datumsspalte);
    return vorschlag;
}

QList<std::pair<QString, QString>> vorschlagsEinstellungen(const Vorschlag &vorschlag)
{
    enum class Ziel { Textfeld, Encoding, Datumsfolge };
    // The two settings that are no text field: Encoding at place 2 and Datumsfolge at place 15.
    static constexpr std::array<std::pair<int, Schluesselplatz<Ziel>>, 2> eigene = { {
        { 2, { u"Encoding", Ziel::Encoding } },
        { 15, { u"Datumsfolge", Ziel::Datumsfolge } },
    } };
    // Sized for every text field entry with a vorschlagsplatz plus the two own keys, all computed
    // at compile time.
    static constexpr auto reihe
        = nachPlatz<anzahlMitPlatz(&Textfeldeintrag::vorschlagsplatz) + eigene.size()>(
            &Textfeldeintrag::vorschlagsplatz, 1, Ziel::Textfeld, eigene);

    const Importformular &f = vorschlag.formular;
    QList<std::pair<QString, QString>> einstellungen;
    // Each entry writes its key with the matching value from the form: a text field's text, the
    // encoding as integer text, or the date order's text.
    for (const auto &s : reihe) {
        switch (s.ziel) {
        case Ziel::Textfeld:
            einstellungen.append({ s.schluessel.toString(), f.text(s.feld) });
            break;
        case Ziel::Encoding:
            einstellungen.append({ s.schluessel.toString(), Text::ganzzahlAlsText(f.encoding) });
            break;
        case Ziel::Datumsfolge:
            einstellungen.append({ s.schluessel.toString(), datumsfolgeText(f.datumsfolge) });
            break;
        }
    }
    return einstellungen;
}
