/*
 * Proposes, for a file that fits no known layout, which columns hold the booking date, value date,
 * amount, debit, direction indicator, payee and status, and collects every doubt that keeps the
 * proposal from being applied unasked. erkenneSpalten guesses the separator, rewrites eight-digit
 * and dashed dates into the dot form while noting each cell's original form, builds the table
 * picture from that rewritten probe and takes schlageVor's proposal. Pruefung then checks that
 * proposal's form and corrects it in place, one step at a time, adding German sentences to the
 * result's doubts. spaltenliste finally rebuilds the column list from the corrected form, and the
 * result counts as sure only when no doubt was raised.
 */
#include "layouts/Spaltenerkennung.h"

#include "booking/Datumsschritt.h"
#include "layouts/Tabellenbild.h"
#include "statement/Feldschnitt.h"
#include "text/Datum.h"
#include "text/Text.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace {

using enum Textfeld;

QString einfach(const QString &text)
{
    // Spaces are collapsed and case is folded first, then the listed accents become ASCII, so
    // "Empfänger " and "EMPFAENGER" both give "empfaenger" and one keyword list serves every
    // spelling.
    QString t = text.simplified().toCaseFolded();
    for (const auto &[von, nach] : { std::pair { u"ä", u"ae" }, { u"ö", u"oe" }, { u"ü", u"ue" },
             { u"ß", u"ss" }, { u"å", u"a" }, { u"ø", u"o" }, { u"æ", u"ae" }, { u"é", u"e" }, { u"è", u"e" },
             { u"ê", u"e" }, { u"à", u"a" }, { u"ç", u"c" } })
        t.replace(QString::fromUtf16(von), QString::fromUtf16(nach));
    return t;
}

// Matching is by substring, so a heading "Buchungstext" contains "text"; callers pass text already
// run through einfach, hence the keywords are lower case and without umlauts.
bool enthaeltEines(const QString &text, std::initializer_list<QStringView> woerter)
{
    return std::any_of(woerter.begin(), woerter.end(), [&text](QStringView w) { return text.contains(w); });
}

// Which date a heading names, in German, English, French, Dutch and the
// Nordic languages; the higher, the more it is the booking date.
enum class Datumsrolle { Valuta = 0, Auftrag = 1, Neutral = 2, Buchung = 3 };

Datumsrolle datumsrolle(const QString &ueberschrift)
{
    const QString h = einfach(ueberschrift);
    // Valuta is tested first, so a heading naming both dates, such as "Buchungstag
    // (Wertstellung)", counts as Valuta and never outranks a booking-date column.
    if (enthaeltEines(h,
            { u"valuta", u"wertstellung", u"value date", u"valeur", u"rentedatum", u"valoer",
                u"valuteringsdag", u"valutadag", u"arvopaiva", u"date of receipt" }))
        return Datumsrolle::Valuta;
    // Plain "buchung" counts only as the whole heading: as a substring it would also match
    // headings such as "Buchungstext".
    if (enthaeltEines(h,
            { u"buchungstag", u"buchungsdatum", u"booking date", u"booked", u"posting date", u"posted",
                u"completed", u"abgeschlossen", u"comptabilisation", u"boekdatum", u"boekingsdatum",
                u"bokforingsdag", u"bokforingsdato", u"bokfoert", u"bogfoeringsdato", u"bogfort",
                u"kirjauspaiva", u"voucher date", u"belegdatum" })
        || h == u"buchung")
        return Datumsrolle::Buchung;
    if (enthaeltEines(h,
            { u"started", u"start", u"auftrag", u"created", u"initiated", u"erstellt", u"ausfuehrung",
                u"transaktionsdatum", u"transaction date", u"operation", u"transactiedatum", u"kaufdatum" }))
        return Datumsrolle::Auftrag;
    // Neutral ranks between Auftrag and Buchung, so a bare "Datum" beats an order date but yields
    // to a named booking date.
    return Datumsrolle::Neutral;
}

// A column beside the amount that a heading says is no booking's amount.
bool keinBuchungsbetrag(const QString &ueberschrift)
{
    const QString h = einfach(ueberschrift);
    // By substring, so "Kontostand", "Original amount" and "Exchange rate" all say the column is
    // no booking's amount.
    return enthaeltEines(h,
        { u"saldo", u"balance", u"solde", u"kontostand", u"stand", u"behallning", u"ursprung", u"original",
            u"fremdw", u"foreign", u"devise", u"vreemde", u"exchange", u"kurs", u"koers", u"rate", u"gebuehr",
            u"fee", u"frais", u"kosten", u"einzel", u"individual" });
}

bool nenntKlient(const QString &ueberschrift)
{
    const QString h = einfach(ueberschrift);
    // Description and purpose headings count as well, so a column headed "Verwendungszweck" is
    // taken as naming the payee.
    return enthaeltEines(h,
        { u"empfaenger", u"auftraggeber", u"zahlungspflichtig", u"beguenstigt", u"zahlungsbeteiligt",
            u"payee", u"payer", u"name", u"beneficiary", u"counterparty", u"gegenpartei", u"gegenkonto",
            u"recipient", u"merchant", u"haendler", u"tegenrekening", u"tegenpartij", u"beneficiaire",
            u"mottagare", u"modtager", u"mottaker", u"saaja", u"description", u"beschreibung",
            u"umsatzbeschreibung", u"omschrijving", u"libelle", u"buchungstext", u"verwendungszweck",
            u"reason for payment", u"text", u"details", u"verwendung" });
}

// The pending values a status column holds for lines the bank has not booked.
const QStringList &vorgemerktWerte()
{
    // Built once; the same list both detects a status column and becomes the layout's pending
    // values.
    static const QStringList werte { QStringLiteral("offen"), QStringLiteral("vorgemerkt"),
        QStringLiteral("Umsatz vorgemerkt"), QStringLiteral("pending"), QStringLiteral("nicht gebucht"),
        QStringLiteral("in Bearbeitung") };
    return werte;
}

// An amount in hundredths, sign before or after, currency and grouping left out.
std::optional<qint64> hundertstelAus(QStringView zelle)
{
    QString t;
    bool negativ = false;
    // Only digits and both separators are kept; a minus anywhere, before or after, makes the
    // amount negative, so "12,50-" and "-12,50 EUR" both give -1250.
    for (const QChar c : zelle) {
        if (c.isDigit() || c == u'.' || c == u',')
            t += c;
        else if (c == u'-' || c == u'−')
            negativ = true;
    }
    if (t.isEmpty())
        return std::nullopt;
    // The last separator, whichever of the two it is, is the candidate decimal mark.
    qsizetype marke = std::max(t.lastIndexOf(u'.'), t.lastIndexOf(u','));
    QString ganz = t;
    QString teil;
    // It is a decimal mark only with one or two digits after it: "1.234,5" splits into "1.234" and
    // "5"; "1,234" has three, so the comma is taken as grouping and the value is 123400.
    if (marke >= 0 && t.size() - marke - 1 <= 2 && t.size() - marke - 1 >= 1) {
        ganz = t.first(marke);
        teil = t.mid(marke + 1);
    }
    // Whatever separators remain in the whole part are grouping: "1.234" becomes 1234.
    ganz.remove(u'.');
    ganz.remove(u',');
    // "5" becomes "50", so "1.234,5" gives 1234 × 100 + 50 = 123450; no fraction gives "00".
    while (teil.size() < 2)
        teil += u'0';
    bool ok = false;
    const qint64 wert
        = (ganz.isEmpty() ? QStringLiteral("0") : ganz).toLongLong(&ok) * 100 + teil.toLongLong();
    if (!ok)
        return std::nullopt;
    return negativ ? -wert : wert;
}

// A date of the column: "." and ISO forms, "/" in the given order.
std::optional<Datum> datumAus(QStringView zelle, Datumsfolge folge)
{
    Datum d;
    // Datum's own reading is tried first; the slash pattern below is only the fallback.
    if (d.liesText(zelle))
        return d;
    // Anchored at the start only, so a time after the date ("31/01/2020 10:15") still matches.
    static const QRegularExpression muster(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2,4})"));
    const QRegularExpressionMatch m = muster.match(zelle);
    if (!m.hasMatch())
        return std::nullopt;
    int a = m.capturedView(1).toInt();
    int b = m.capturedView(2).toInt();
    int j = m.capturedView(3).toInt();
    // Two-digit years are taken as 2000 onward: "31/01/20" gives 2020.
    if (j < 100)
        j += 2000;
    // Automatisch swaps only when the second number cannot be a month: "01/31/2020" gives a = 1, b
    // = 31, swapped to day 31, month 1; "05/06/2020" stays day 5, month 6.
    if (folge == Datumsfolge::MonatZuerst || (folge == Datumsfolge::Automatisch && a <= 12 && b > 12))
        std::swap(a, b);
    Datum ergebnis;
    // After the swap a is the day and b the month; setzeJahrMonatTag rejects impossible days such
    // as 31 February.
    if (a > 31 || b > 12 || !ergebnis.setzeJahrMonatTag(j, b, a))
        return std::nullopt;
    return ergebnis;
}

// Dates some banks write that the cell kinds do not take: "20200131" reads
// as a number, "31-01-2020" by the "-" rule as the year 31. Such cells are
// seen as "31.01.2020", and the form of each is kept for the layout.
struct Datumsformen
{
    // A copy of the input probe: lines without such a date are as they were.
    Dateiprobe probe; // the probe with those cells rewritten
    // Keyed by the probe's line index and the cell's column; cells without an entry are in a form
    // the cell kinds take.
    QHash<std::pair<qsizetype, qsizetype>, QString> form; // (line, column) -> form
};

QString datumsformDerZelle(QStringView zelle, QString &umgeschrieben)
{
    static const QRegularExpression acht(QStringLiteral("^\\d{8}$"));
    static const QRegularExpression strich(QStringLiteral("^\\d{1,2}-\\d{1,2}-\\d{4}$"));
    const QString text = zelle.trimmed().toString();
    QString form;
    if (acht.match(text).hasMatch())
        form = QStringLiteral("JJJJMMTT");
    else if (strich.match(text).hasMatch())
        form = QStringLiteral("TT-MM-JJJJ");
    Datum d;
    // A plausible year only: "20991231" may be a number as well.
    if (form.isEmpty() || !liesDatumsform(text, form, d) || d.jahr() < 1990 || d.jahr() > 2099)
        return QString();
    // The cell's new text is the dot form Datum gives; the returned form lets the layout read the
    // original cells later.
    umgeschrieben = d.alsText();
    return form;
}

Datumsformen datumsformen(const Dateiprobe &probe, const QString &trennzeichen)
{
    Datumsformen ergebnis { probe, {} };
    // Only as many lines as the table picture looks at are rewritten.
    const qsizetype anzahl = std::min(probe.zeilen.size(), bildzeilen);
    for (qsizetype i = 0; i < anzahl; ++i) {
        // A record over several lines stays as it is.
        if (probe.zeilen[i].count(u'"') % 2 == 1)
            continue;
        QStringList z = zellen(probe.zeilen[i], trennzeichen);
        bool geaendert = false;
        for (qsizetype k = 0; k < z.size(); ++k) {
            QString neu;
            const QString form = datumsformDerZelle(z[k], neu);
            if (form.isEmpty())
                continue;
            // The key uses the probe's line index, which Pruefung looks up with the table's row
            // index, so both must count lines alike.
            ergebnis.form.insert({ i, k }, form);
            z[k] = neu;
            geaendert = true;
        }
        if (!geaendert)
            continue;
        // Cells are rejoined, so any cell holding the separator or a quote is quoted again with
        // doubled quotes: with ";" the cell Müller; GmbH becomes "Müller; GmbH".
        for (QString &zelle : z)
            if (zelle.contains(trennzeichen) || zelle.contains(u'"'))
                zelle = u'"' + QString(zelle).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        // Only lines with at least one rewritten date are rejoined; the others keep their exact
        // text.
        ergebnis.probe.zeilen[i] = z.join(trennzeichen);
    }
    return ergebnis;
}

qsizetype spalteVon(const Importformular &f, Textfeld feld)
{
    // The form holds columns counted from 1 as text; this gives the index counted from 0, and
    // callers treat a result below 0 as no column.
    return Text::fuehrendeGanzzahl(f.text(feld).trimmed()) - 1;
}

class Pruefung
{
public:
    // m_f refers to the proposal's form inside `e`, so every correction lands in the result; the
    // picture, the forms and `e` must outlive this object.
    Pruefung(const Tabellenbild &bild, const Datumsformen &formen, Spaltenerkennung &e)
        : m_bild(bild)
        , m_formen(formen)
        , m_e(e)
        , m_f(e.vorschlag.formular)
    {
        // The table: the lines after the heading with the field count most
        // booking lines have; a preamble, a footer or a line of another
        // table is left to the run.
        QHash<qsizetype, qsizetype> anzahl;
        // Tally of booking lines per field count.
        for (const qsizetype i : bild.datenzeilen)
            ++anzahl[bild.zellen[i].size()];
        qsizetype n = 0;
        // The most frequent count wins, the larger on a tie: 10 lines of 5 fields and 10 of 6 give
        // 6.
        for (auto it = anzahl.cbegin(); it != anzahl.cend(); ++it)
            if (it.value() > anzahl.value(n) || (it.value() == anzahl.value(n) && it.key() > n))
                n = it.key();
        m_feldanzahl = n;
        for (qsizetype i = bild.kopfzeile + 1; i < bild.zellen.size(); ++i)
            if (bild.zellen[i].size() == n && !istSaldozeile(bild.zellen[i]))
                m_zeilen << i;
    }

    QString zelle(qsizetype zeile, qsizetype spalte) const
    {
        // value() gives an empty string for a column past the line's end, so short lines read as
        // empty cells.
        return m_bild.zellen[zeile].value(spalte).trimmed();
    }
    QString name(qsizetype spalte) const
    {
        const QString u = m_bild.ueberschrift(spalte);
        // Labels count from 1, as the user sees them: "Spalte 3 „Betrag“", or "Spalte 3" without a
        // heading.
        return u.isEmpty() ? QStringLiteral("Spalte %1").arg(spalte + 1)
                           : QStringLiteral("Spalte %1 „%2“").arg(spalte + 1).arg(u);
    }
    void zweifel(const QString &text)
    {
        // Each doubt text is kept once, though several checks may raise it.
        if (!m_e.zweifel.contains(text))
            m_e.zweifel << text;
    }
    bool istDatumsspalte(qsizetype k) const
    {
        // At least 60 % of the cells must be dates, and the column as a whole must not be empty.
        return m_bild.anteil(k, Zellart::Datum) >= 0.6 && m_bild.spaltenart(k) != Zellart::Leer;
    }
    bool istBetragsspalte(qsizetype k) const
    {
        return m_bild.spaltenart(k) == Zellart::Betrag && m_bild.anteil(k, Zellart::Betrag) >= 0.6;
    }

    void datum()
    {
        // The date column the proposal chose; without one no other date check runs.
        qsizetype d = spalteVon(m_f, ed_datum);
        if (d < 0) {
            zweifel(QStringLiteral("Keine Spalte hält in jeder Zeile ein Datum."));
            return;
        }
        // Another date column: a heading decides which is the booking date;
        // without one the date that is never after the other (a card's
        // voucher date before its booking, a booking before its value date).
        for (qsizetype k = 0; k < m_bild.spaltenzahl(); ++k) {
            // A column repeating the chosen dates on every line is no rival.
            if (k == d || !istDatumsspalte(k) || gleicheWerte(k, d))
                continue;
            if (m_bild.kopfzeile >= 0) {
                const Datumsrolle rd = datumsrolle(m_bild.ueberschrift(d));
                const Datumsrolle rk = datumsrolle(m_bild.ueberschrift(k));
                // The higher role wins; a lower one leaves d as it is without a doubt.
                if (rk > rd)
                    d = waehleDatum(k, d);
                else if (rk == rd)
                    zweifel(QStringLiteral(
                        "%1 und %2 halten beide Daten; welches das Buchungsdatum ist, sagt die "
                        "Kopfzeile nicht.")
                                .arg(name(d), name(k)));
                continue;
            }
            // A timestamp of the booking ("28.06.2013 00:00:30:989") names its day.
            const int stempel = zeitstempel(d, k);
            // The timestamp rule decides first; only when it says nothing are the dates compared.
            const int ordnung = stempel != 0 ? stempel : vergleiche(d, k);
            // Above 0 means d is sometimes after k and never before it, so the earlier column k
            // becomes the booking date; below 0 keeps d. Later columns are then compared with the
            // new d.
            if (ordnung > 0)
                d = waehleDatum(k, d);
            else if (ordnung == 0)
                zweifel(QStringLiteral(
                    "%1 und %2 halten beide Daten, mal das eine früher, mal das andere; welches "
                    "das Buchungsdatum ist, bleibt offen.")
                            .arg(name(d), name(k)));
        }
        // The format is settled before the cells are checked, for the final booking-date column.
        datumsform(d);
        bool schraegstrich = false;
        for (const qsizetype i : std::as_const(m_zeilen)) {
            const QString z = zelle(i, d);
            // The picture holds the rewritten probe, so "20200131" already reads as a date here.
            if (zellart(z) != Zellart::Datum) {
                zweifel(QStringLiteral("Zeile %1 hat in %2 kein Datum („%3“).")
                            .arg(i + 1)
                            .arg(name(d), Text::anzeigeText(z).left(40)));
                // Only the first line without a date is reported.
                break;
            }
            schraegstrich = schraegstrich || z.contains(u'/');
        }
        // Any slash date while the form still leaves the order to Automatisch raises this doubt.
        if (schraegstrich && m_f.datumsfolge == Datumsfolge::Automatisch)
            zweifel(QStringLiteral("Ob in %1 der Tag oder der Monat vorn steht, zeigt keine Zeile.")
                        .arg(name(d)));
    }

    // A form the cell kinds do not take goes into the layout, one form for
    // the booking and the value date. Eight digits are a date only where the
    // heading says so.
    void datumsform(qsizetype d)
    {
        // True when all non-empty cells of column k share one form, stored in `form`; cells
        // without an entry count as the empty form, so a column mixing "20200131" and "31.01.2020"
        // fails.
        const auto formDerSpalte = [&](qsizetype k, QString &form) {
            bool erste = true;
            for (const qsizetype i : std::as_const(m_zeilen)) {
                if (zelle(i, k).isEmpty())
                    continue;
                const QString f = m_formen.form.value({ i, k });
                if (!erste && f != form)
                    return false;
                form = f;
                erste = false;
            }
            return true;
        };
        QString form;
        if (!formDerSpalte(d, form)) {
            zweifel(QStringLiteral("%1 hält Daten in mehr als einer Form.").arg(name(d)));
            return;
        }
        const qsizetype v = spalteVon(m_f, ed_valuta);
        // The layout holds one format for both dates, so a value-date column must agree with the
        // booking date; an empty value-date column keeps the booking date's form.
        QString valutaform = form;
        if (v >= 0 && (!formDerSpalte(v, valutaform) || valutaform != form)) {
            zweifel(QStringLiteral("%1 und %2 schreiben Daten in verschiedener Form.").arg(name(d), name(v)));
            return;
        }
        // No rewritten cells: the cell kinds read the dates as they are, and no format is set.
        if (form.isEmpty())
            return;
        m_f.datumsformat = form;
        const QString h = einfach(m_bild.ueberschrift(d));
        // Eight digits could be a number, so they are trusted as a date only under a heading with
        // a date role or a date word.
        if (form == u"JJJJMMTT" && datumsrolle(m_bild.ueberschrift(d)) == Datumsrolle::Neutral
            && !enthaeltEines(h, { u"datum", u"date", u"dato", u"dag", u"tag", u"paiva" }))
            zweifel(QStringLiteral("%1 hält achtstellige Zahlen; ob es Daten (JJJJMMTT) sind, sagt die "
                                   "Kopfzeile nicht.")
                        .arg(name(d)));
    }

    void betrag()
    {
        // The single signed amount column and the separate debit column; either alone may exist.
        const qsizetype b = spalteVon(m_f, ed_betrag);
        const qsizetype s = spalteVon(m_f, ed_soll);
        if (b < 0 && s < 0) {
            zweifel(QStringLiteral("Keine Spalte hält in jeder Zeile einen Betrag."));
            return;
        }
        bool negativ = false;
        bool einer = false;
        for (const qsizetype i : std::as_const(m_zeilen)) {
            for (const qsizetype k : { b, s }) {
                if (k < 0)
                    continue;
                const QString z = zelle(i, k);
                const Zellart a = zellart(z);
                // Amount, plain number or empty are accepted; the first other cell raises a doubt
                // and ends all further amount checks.
                if (a != Zellart::Betrag && a != Zellart::Zahl && a != Zellart::Leer) {
                    zweifel(QStringLiteral("Zeile %1 hat in %2 keinen Betrag („%3“).")
                                .arg(i + 1)
                                .arg(name(k), Text::anzeigeText(z).left(40)));
                    return;
                }
                einer = einer || a != Zellart::Leer;
                // A minus anywhere in either column means the signs already carry the direction.
                negativ = negativ || z.contains(u'-');
            }
        }
        if (!einer)
            zweifel(QStringLiteral("Keine Zeile hat einen Betrag."));
        if (const qsizetype sh = spalteVon(m_f, ed_soll_haben); sh >= 0) {
            // The run reads "S" as a debit, and nothing else.
            for (const qsizetype i : std::as_const(m_zeilen)) {
                // Quotes and case are dropped before comparing with "S" and "H".
                const QString z = QString(zelle(i, sh)).remove(u'"').trimmed().toUpper();
                if (!z.isEmpty() && z != u"S" && z != u"H") {
                    zweifel(QStringLiteral("%1 kennzeichnet die Richtung mit „%2“.").arg(name(sh), z));
                    break;
                }
            }
        } else if (s < 0 && !negativ && !m_zeilen.isEmpty()) {
            // Here b is at least 0: the early return left only cases with an amount or a debit
            // column, and s is below 0.
            vorzeichen(b);
        }
        for (qsizetype k = 0; k < m_bild.spaltenzahl(); ++k) {
            // Skipped: the chosen columns, columns mostly without amounts, and those whose heading
            // names a balance, fee, rate or foreign amount.
            if (k == b || k == s || !istBetragsspalte(k) || keinBuchungsbetrag(m_bild.ueberschrift(k)))
                continue;
            if (b >= 0 && gleicheWerte(k, b))
                continue;
            // A running balance or a foreign-currency amount is no rival either; any column left
            // is reported as a possible amount.
            if (istSaldo(k, b, s) || inFremdwaehrung(k, b >= 0 ? b : s))
                continue;
            zweifel(QStringLiteral("%1 könnte ebenso der Betrag sein.").arg(name(k)));
        }
    }

    // No amount is negative: all credits, unless a column of indicators says
    // which are debits. The run reads "S" and "H"; others only a layout.
    void vorzeichen(qsizetype b)
    {
        // Indicator values accepted when a column holds only one of them.
        static const QSet<QString> kennzeichen { QStringLiteral("S"), QStringLiteral("H"),
            QStringLiteral("SOLL"), QStringLiteral("HABEN"), QStringLiteral("D"), QStringLiteral("C"),
            QStringLiteral("DR"), QStringLiteral("CR"), QStringLiteral("DEBIT"), QStringLiteral("CREDIT"),
            QStringLiteral("AF"), QStringLiteral("BIJ"), QStringLiteral("-"), QStringLiteral("+") };
        for (qsizetype k = 0; k < m_bild.spaltenzahl(); ++k) {
            if (k == b)
                continue;
            QSet<QString> werte;
            for (const qsizetype i : std::as_const(m_zeilen))
                if (const QString z = zelle(i, k).remove(u'"').toUpper(); !z.isEmpty())
                    werte.insert(z);
            // Two short codes, whichever: "X"/"Y" may mean debit and credit as well.
            const auto kurz = [](const QString &w) {
                // Short: at most six characters and no digit.
                return w.size() <= 6
                    && std::none_of(w.cbegin(), w.cend(), [](QChar c) { return c.isDigit(); });
            };
            // A candidate column holds two short values, or one known indicator.
            const bool zwei = werte.size() == 2 && std::all_of(werte.cbegin(), werte.cend(), kurz);
            const bool eines = werte.size() == 1 && kennzeichen.contains(*werte.cbegin());
            if (!zwei && !eines)
                continue;
            // The run reads "S" as a debit; other pairs banks write become the
            // layout's indicator values, debit first. "CR" alone marks credits.
            if (std::all_of(
                    werte.cbegin(), werte.cend(), [](const QString &w) { return w == u"S" || w == u"H"; })) {
                // A column of only "S" and "H" needs no indicator values: the direction column
                // alone suffices.
                m_f.text(ed_soll_haben) = Text::ganzzahlAlsText(k + 1);
                return;
            }
            static const QList<std::pair<QString, QString>> paare {
                { QStringLiteral("SOLL"), QStringLiteral("HABEN") },
                { QStringLiteral("D"), QStringLiteral("C") }, { QStringLiteral("DR"), QStringLiteral("CR") },
                { QStringLiteral("DEBIT"), QStringLiteral("CREDIT") },
                { QStringLiteral("AF"), QStringLiteral("BIJ") }, { QStringLiteral("-"), QStringLiteral("+") }
            };
            // A pair must match exactly, debit value first, e.g. {"DR","CR"} sets sollkennzeichen
            // "DR" and habenkennzeichen "CR"; a lone "CR" sets the credit value only.
            for (const auto &[soll, haben] : paare) {
                const bool paar = werte.size() == 2 && werte.contains(soll) && werte.contains(haben);
                const bool nurHaben = werte.size() == 1 && haben == u"CR" && werte.contains(haben);
                if (!paar && !nurHaben)
                    continue;
                m_f.text(ed_soll_haben) = Text::ganzzahlAlsText(k + 1);
                if (paar)
                    m_f.sollkennzeichen << soll;
                m_f.habenkennzeichen << haben;
                return;
            }
            // Sorted, so the doubt names the values in a stable order, as in „X“/„Y“.
            QStringList liste = werte.values();
            liste.sort();
            zweifel(
                QStringLiteral("Kein Betrag in %1 ist negativ; %2 könnte mit „%3“ die Richtung kennzeichnen.")
                    .arg(name(b), name(k), liste.join(QStringLiteral("“/„"))));
            // Only the first candidate column is weighed, matched or not.
            return;
        }
    }

    void klient()
    {
        // The payee columns the proposal chose, counted from 0.
        QList<qsizetype> gewaehlt = klienten();
        // An account number under a heading such as "Tegenrekening" names no payee.
        if (gewaehlt.size() == 1 && istKontonummernspalte(gewaehlt.front())) {
            // A single column of account numbers gives way to the first other payee-like column
            // whose heading names a payee and which holds no account numbers.
            for (qsizetype k = 0; k < m_feldanzahl; ++k) {
                if (k != gewaehlt.front() && istKlientenspalte(k) && nenntKlient(m_bild.ueberschrift(k))
                    && !istKontonummernspalte(k)) {
                    m_f.text(ed_klient) = Text::ganzzahlAlsText(k + 1);
                    gewaehlt = { k };
                    break;
                }
            }
            // No replacement was found.
            if (istKontonummernspalte(gewaehlt.front())) {
                zweifel(QStringLiteral("%1 hält Kontonummern; wer der Empfänger ist, bleibt offen.")
                            .arg(name(gewaehlt.front())));
                return;
            }
        }
        // The same text on every line under a heading such as "Description",
        // beside "Description 2" with short texts that differ: an account's
        // name, not the payee.
        if (gewaehlt.size() == 1 && m_zeilen.size() >= 2
            && gleicheWerte(gewaehlt.front(), gewaehlt.front(), true)) {
            const qsizetype g = gewaehlt.front();
            // The first four letters of the simplified heading: "Description" and "Description 2"
            // share "desc"; a heading shorter than that skips the search.
            const QString stamm = einfach(m_bild.ueberschrift(g)).left(4);
            // A sibling column with short varying texts (average at most 40 characters) may be the
            // real payee, so the choice stays open.
            for (qsizetype k = 0; k < m_feldanzahl && stamm.size() == 4; ++k) {
                if (k != g && einfach(m_bild.ueberschrift(k)).startsWith(stamm) && istKlientenspalte(k)
                    && mittlereLaenge(k) <= 40) {
                    zweifel(
                        QStringLiteral("%1 hält in jeder Zeile denselben Text; ob %2 den Empfänger nennt, "
                                       "bleibt offen.")
                            .arg(name(g), name(k)));
                    return;
                }
            }
        }
        // A chosen column whose heading names a payee is accepted without more checks.
        bool benannt = false;
        for (const qsizetype k : gewaehlt)
            benannt = benannt || nenntKlient(m_bild.ueberschrift(k));
        if (benannt)
            return;
        QStringList andere;
        for (qsizetype k = 0; k < m_bild.spaltenzahl(); ++k)
            if (!gewaehlt.contains(k) && istKlientenspalte(k))
                andere << name(k);
        // No chosen column is a doubt; one chosen column without a rival is accepted even unnamed.
        if (gewaehlt.isEmpty())
            zweifel(QStringLiteral("Keine Spalte nennt den Empfänger."));
        else if (!andere.isEmpty())
            zweifel(QStringLiteral("Ob %1 oder %2 den Empfänger nennt, sagt die Kopfzeile nicht.")
                        .arg(name(gewaehlt.front()), andere.join(QStringLiteral(" oder "))));
    }

    // A status column with a pending value: those lines are left out.
    void status()
    {
        // Columns are searched left to right; the first holding a pending value on any table line
        // becomes the status column, counted from 1.
        for (qsizetype k = 0; k < m_feldanzahl; ++k) {
            for (const qsizetype i : std::as_const(m_zeilen)) {
                if (Statusregel::nennt(zelle(i, k), vorgemerktWerte())) {
                    m_f.status.spalte = k + 1;
                    m_f.status.vorgemerkt = vorgemerktWerte();
                    return;
                }
            }
        }
    }

    // Lines before the heading are no bookings: the heading marks the start.
    void vorspann(const Dateiprobe &probe)
    {
        // Nothing to skip when there is no heading or it is the first line.
        if (m_bild.kopfzeile <= 0)
            return;
        QString puffer;
        // The heading's own text, quotes removed, becomes the start marker; puffer only backs the
        // view until it is copied.
        m_f.text(ed_startpos) = Feldschnitt::ohneQuotes(probe.zeilen[m_bild.kopfzeile], puffer).toString();
    }

private:
    QList<qsizetype> klienten() const
    {
        QList<qsizetype> liste;
        // Entries such as "4, 6" give indices 3 and 5.
        for (const QStringView teil : QStringView(m_f.text(ed_klient)).split(u',', Qt::SkipEmptyParts))
            liste << Text::fuehrendeGanzzahl(teil.trimmed()) - 1;
        return liste;
    }

    bool istKontonummernspalte(qsizetype k) const
    {
        // IBAN-like: two letters, two digits, then at least eight letters, digits or spaces, as in
        // "DE89 3704 0044 0532 0130 00".
        static const QRegularExpression iban(QStringLiteral("^[A-Z]{2}\\d{2}[A-Z0-9 ]{8,}$"));
        qsizetype nummern = 0;
        qsizetype voll = 0;
        for (const qsizetype i : std::as_const(m_zeilen)) {
            const QString z = QString(zelle(i, k)).remove(u'"').trimmed();
            if (z.isEmpty())
                continue;
            ++voll;
            nummern += iban.match(z).hasMatch();
        }
        // More than half of the non-empty cells must match; an empty column is none.
        return voll > 0 && nummern * 2 > voll;
    }

    qsizetype mittlereLaenge(qsizetype k) const
    {
        qsizetype summe = 0;
        for (const qsizetype i : std::as_const(m_zeilen))
            summe += zelle(i, k).size();
        // Integer average over all table lines, empty cells included; 0 without lines.
        return m_zeilen.isEmpty() ? 0 : summe / m_zeilen.size();
    }

    // A text that differs from line to line and holds letters: not an
    // account's name repeated, nor a reference of digits.
    bool istKlientenspalte(qsizetype k) const
    {
        // Only text columns, and only with at least two lines, since the check needs values that
        // differ.
        if (m_bild.spaltenart(k) != Zellart::Text || m_zeilen.size() < 2)
            return false;
        // A column already used for a date, an amount, a direction or the first comment, or as
        // status, is no payee.
        for (const Textfeld feld : { ed_datum, ed_valuta, ed_betrag, ed_soll, ed_soll_haben, ed_komm1 })
            if (spalteVon(m_f, feld) == k)
                return false;
        if (k + 1 == m_f.status.spalte)
            return false;
        QSet<QString> werte;
        qsizetype mitBuchstaben = 0;
        qsizetype buchstaben = 0;
        qsizetype zeichen = 0;
        // Counts distinct values, lines with any letter, and letters against non-space characters.
        for (const qsizetype i : std::as_const(m_zeilen)) {
            const QString z = zelle(i, k);
            werte.insert(z);
            mitBuchstaben += std::any_of(z.cbegin(), z.cend(), [](QChar c) { return c.isLetter(); });
            for (const QChar c : z) {
                buchstaben += c.isLetter();
                zeichen += !c.isSpace();
            }
        }
        // Mostly letters: a code such as "A01234BC01234567" is none.
        return werte.size() > 1 && mitBuchstaben * 2 > m_zeilen.size() && buchstaben * 2 > zeichen;
    }

    qsizetype waehleDatum(qsizetype neu, qsizetype alt)
    {
        // The displaced column becomes the value date unless the value date already points
        // elsewhere: booking date 1 losing to column 3 gives ed_datum "3", ed_valuta "1".
        m_f.text(ed_datum) = Text::ganzzahlAlsText(neu + 1);
        if (spalteVon(m_f, ed_valuta) == neu || spalteVon(m_f, ed_valuta) < 0)
            m_f.text(ed_valuta) = Text::ganzzahlAlsText(alt + 1);
        return neu;
    }

    // Column a holds what b holds on every line; with `konstant`, what a
    // holds on the first line.
    bool gleicheWerte(qsizetype a, qsizetype b, bool konstant = false) const
    {
        // Quotes and inner spacing are ignored when comparing.
        const auto ohneSchutz = [](QString z) { return z.remove(u'"').simplified(); };
        for (const qsizetype i : std::as_const(m_zeilen))
            if (ohneSchutz(zelle(i, a)) != ohneSchutz(zelle(konstant ? m_zeilen.front() : i, b)))
                return false;
        return true;
    }

    // The currency code beside an amount column ("EUR", "USD"), if there is one.
    qsizetype waehrungsspalte(qsizetype k) const
    {
        static const QRegularExpression code(QStringLiteral("^[A-Z]{3}$"));
        // The right neighbour is tried first, then the left, within the table's field count.
        for (const qsizetype n : { k + 1, k - 1 }) {
            if (n < 0 || n >= m_feldanzahl)
                continue;
            // Every table line must hold three capital letters, quotes dropped.
            const bool codes = std::all_of(m_zeilen.cbegin(), m_zeilen.cend(),
                [&](qsizetype i) { return code.match(QString(zelle(i, n)).remove(u'"')).hasMatch(); });
            if (codes && !m_zeilen.isEmpty())
                return n;
        }
        return -1;
    }

    // An amount in another currency than the account's: its currency column
    // changes from line to line while the chosen amount's stays the same.
    bool inFremdwaehrung(qsizetype k, qsizetype b) const
    {
        const qsizetype wk = waehrungsspalte(k);
        const qsizetype wb = waehrungsspalte(b);
        if (wk < 0 || wb < 0 || wk == wb)
            return wk >= 0 && keinBuchungsbetrag(m_bild.ueberschrift(wk));
        // Foreign when the chosen amount's currency is the same on all lines and k's currency
        // differs from it on at least one.
        return gleicheWerte(wb, wb, true) && !gleicheWerte(wk, wb);
    }

    // -1 when a column of timestamps starts with a's dates on every line and
    // not always with b's, 1 the other way round, else 0.
    int zeitstempel(qsizetype a, qsizetype b) const
    {
        for (qsizetype t = 0; t < m_feldanzahl; ++t) {
            if (t == a || t == b || m_zeilen.isEmpty())
                continue;
            bool mitA = true;
            bool mitB = true;
            for (const qsizetype i : std::as_const(m_zeilen)) {
                const QString z = zelle(i, t);
                const QString da = zelle(i, a);
                const QString db = zelle(i, b);
                // The timestamp must be longer than the date and begin with it: "28.06.2013
                // 00:00:30:989" begins with "28.06.2013".
                mitA = mitA && z.size() > da.size() && z.startsWith(da);
                mitB = mitB && z.size() > db.size() && z.startsWith(db);
            }
            // A column fitting both dates, or neither, decides nothing; the next one is tried.
            if (mitA != mitB)
                return mitA ? -1 : 1;
        }
        return 0;
    }

    // 1 when `a` is sometimes after `b` and never before it, -1 the other
    // way round, 0 when both happen.
    int vergleiche(qsizetype a, qsizetype b) const
    {
        bool aSpaeter = false;
        bool bSpaeter = false;
        for (const qsizetype i : std::as_const(m_zeilen)) {
            const std::optional<Datum> da = datumAus(zelle(i, a), m_f.datumsfolge);
            const std::optional<Datum> db = datumAus(zelle(i, b), m_f.datumsfolge);
            // Lines where either date fails to read are left out; if none is left, the result is
            // 0.
            if (!da || !db)
                continue;
            aSpaeter = aSpaeter || *da > *db;
            bSpaeter = bSpaeter || *db > *da;
        }
        if (aSpaeter && !bSpaeter)
            return 1;
        if (bSpaeter && !aSpaeter)
            return -1;
        return 0;
    }

    // A running balance: each value follows from the line before plus the
    // amount, in the file's order or the other way round.
    bool istSaldo(qsizetype k, qsizetype b, qsizetype s) const
    {
        QList<qint64> saldo;
        QList<qint64> betrag;
        for (const qsizetype i : std::as_const(m_zeilen)) {
            const std::optional<qint64> w = hundertstelAus(zelle(i, k));
            if (!w)
                return false;
            qint64 summe = 0;
            // Each line's booking amount: the signed amount, minus the debit's size when a debit
            // column exists.
            if (b >= 0)
                summe += hundertstelAus(zelle(i, b)).value_or(0);
            if (s >= 0)
                summe -= std::abs(hundertstelAus(zelle(i, s)).value_or(0));
            saldo << *w;
            betrag << summe;
        }
        // A single line proves no running balance.
        if (saldo.size() < 2)
            return false;
        bool vorwaerts = true;
        bool rueckwaerts = true;
        for (qsizetype i = 1; i < saldo.size(); ++i) {
            // Oldest first: 100,00 then 90,00 after a booking of -10,00 gives 9000 = 10000 - 1000.
            vorwaerts = vorwaerts && saldo[i] == saldo[i - 1] + betrag[i];
            // Newest first: the earlier line's balance is the next line's plus the earlier line's
            // own amount.
            rueckwaerts = rueckwaerts && saldo[i - 1] == saldo[i] + betrag[i - 1];
        }
        return vorwaerts || rueckwaerts;
    }

    const Tabellenbild &m_bild;
    const Datumsformen &m_formen;
    Spaltenerkennung &m_e;
    Importformular &m_f;
    qsizetype m_feldanzahl = 0;
    QList<qsizetype> m_zeilen;
};

// The proposal's list of columns, again from its form.
void spaltenliste(Vorschlag &v, const Tabellenbild &bild)
{
    // Rebuilt from scratch, since the checks may have moved columns in the form.
    v.spalten.clear();
    for (const Textfeld feld :
        { ed_datum, ed_valuta, ed_betrag, ed_soll, ed_soll_haben, ed_klient, ed_komm1 }) {
        for (const QStringView teil : QStringView(v.formular.text(feld)).split(u',', Qt::SkipEmptyParts)) {
            const qint64 spalte = Text::fuehrendeGanzzahl(teil.trimmed());
            // Entries without a positive number are dropped; the heading and example are looked up
            // counted from 0.
            if (spalte > 0)
                v.spalten << Vorschlagsspalte { feld, spalte, bild.ueberschrift(spalte - 1),
                    bild.beispiel(spalte - 1) };
        }
    }
}

} // namespace

QString Spaltenerkennung::spaltenText() const
{
    QStringList teile;
    for (const Vorschlagsspalte &s : vorschlag.spalten) {
        // One entry per column, e.g. "<field heading> Spalte 4 „Betrag“", joined by commas.
        QString teil = QStringLiteral("%1 Spalte %2").arg(spaltenueberschrift(s.feld)).arg(s.spalte);
        if (!s.ueberschrift.isEmpty())
            teil += QStringLiteral(" „%1“").arg(s.ueberschrift);
        teile << teil;
    }
    return teile.join(QStringLiteral(", "));
}

QString Spaltenerkennung::zusammenfassung() const
{
    if (vorschlag.leer())
        return QStringLiteral(
            "Bankformat unbekannt, keine Zeile sieht aus wie eine Buchung mit Datum und Betrag.");
    QString text = QStringLiteral("Bankformat unbekannt, Spalten erkannt: %1.").arg(spaltenText());
    // Doubts are appended only when the proposal is not sure.
    if (!sicher)
        text += QStringLiteral(" Unsicher: ") + zweifel.join(u' ');
    return text;
}

Spaltenerkennung erkenneSpalten(const Dateiprobe &probe)
{
    Spaltenerkennung e;
    const QString trennzeichen = vermutetesTrennzeichen(probe);
    // The dates are rewritten before the picture is built, so the cell kinds see them in the dot
    // form.
    const Datumsformen formen = datumsformen(probe, trennzeichen);
    const Tabellenbild bild = tabellenbild(formen.probe, trennzeichen);
    // Proposed from the rewritten picture, with the original probe's encoding.
    e.vorschlag = schlageVor(bild, probe.encoding);
    if (e.vorschlag.leer()) {
        e.zweifel << QStringLiteral("Keine Zeile sieht aus wie eine Buchung mit Datum und Betrag.");
        return e;
    }
    Pruefung pruefung(bild, formen, e);
    // Status runs before the payee check, which excludes the status column; date and amount run
    // before it too, since the columns they settle cannot be the payee.
    pruefung.vorspann(probe);
    pruefung.status();
    pruefung.datum();
    pruefung.betrag();
    pruefung.klient();
    // Last, so the list shows the form as the checks left it.
    spaltenliste(e.vorschlag, bild);
    // Sure only when no check raised a doubt.
    e.sicher = e.zweifel.isEmpty();
    return e;
}
