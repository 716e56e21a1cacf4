#include "layouts/Erkennung.h"

#include "layouts/Tabellenbild.h"
#include "statement/Umsatztabelle.h"
#include "text/Text.h"

#include <QHash>

#include <algorithm>

namespace {

using enum Textfeld;

// The first lines of the file, cut once for every separator a layout uses.
class Schnitte
{
public:
    explicit Schnitte(const Dateiprobe &probe)
        : m_probe(probe)
    {
    }

    // Normalised cells of the first lines, without empty cells at the end.
    const QList<QStringList> &normal(const QString &trennzeichen)
    {
        auto it = m_normal.find(trennzeichen);
        if (it == m_normal.end()) {
            QList<QStringList> zeilen;
            for (const QStringList &z : roh(trennzeichen))
                zeilen << normalisiert(z);
            it = m_normal.insert(trennzeichen, zeilen);
        }
        return *it;
    }

    const QList<QStringList> &roh(const QString &trennzeichen)
    {
        auto it = m_roh.find(trennzeichen);
        if (it == m_roh.end()) {
            QList<QStringList> zeilen;
            const qsizetype anzahl = std::min(m_probe.zeilen.size(), suchzeilen);
            for (qsizetype i = 0; i < anzahl; ++i)
                zeilen << zellen(m_probe.zeilen[i], trennzeichen);
            it = m_roh.insert(trennzeichen, zeilen);
        }
        return *it;
    }

    // A heading lies within the first lines; comdirect's is line 24.
    static constexpr qsizetype suchzeilen = 100;

private:
    const Dateiprobe &m_probe;
    QHash<QString, QList<QStringList>> m_normal;
    QHash<QString, QList<QStringList>> m_roh;
};

QString zeichenName(const QString &trennzeichen)
{
    return trennzeichen == u"\t" ? QStringLiteral("Tabulator") : u'„' + trennzeichen + u'“';
}

QString eingabeFuer(const QString &trennzeichen)
{
    return trennzeichen == u"\t" ? QStringLiteral("\\t") : trennzeichen;
}

// Where the `n`-th column (from 1) of the layout's heading stands in the
// file's, found by its name; 0 when it is gone. A renamed column of a
// heading as long as before keeps its place. Columns past the heading
// (lines longer than their heading) move with the heading's end.
qint64 neueSpalte(qint64 n, const QStringList &alt, const QStringList &neu)
{
    if (n <= 0)
        return 0;
    if (n > alt.size())
        return n + (neu.size() - alt.size());
    const QString &name = alt[n - 1];
    // The same name twice (two "Amount" columns): the same occurrence.
    const qsizetype vorkommen = std::count(alt.cbegin(), alt.cbegin() + (n - 1), name);
    qsizetype gesehen = 0;
    for (qsizetype i = 0; i < neu.size(); ++i) {
        if (neu[i] == name && gesehen++ == vorkommen)
            return i + 1;
    }
    return alt.size() == neu.size() && !alt.contains(neu[n - 1]) ? n : 0;
}

QString neueSpalten(const QString &feld, const QStringList &alt, const QStringList &neu)
{
    if (feld.trimmed().isEmpty())
        return feld;
    // "4,5": each column of the payee list on its own.
    QStringList teile;
    for (const QStringView teil : QStringView(feld).split(u',')) {
        const qint64 spalte = neueSpalte(Text::fuehrendeGanzzahl(teil.trimmed()), alt, neu);
        if (spalte > 0)
            teile << Text::ganzzahlAlsText(spalte);
    }
    return teile.join(u',');
}

Bankformat angepasst(const Bankformat &format, const QStringList &alt, const QStringList &neu,
    const QStringList &neuRoh, const QString &trennzeichen, qint64 kopfzeile)
{
    Bankformat ergebnis = format;
    ergebnis.datei.clear();
    ergebnis.formular.text(ed_separator) = eingabeFuer(trennzeichen);
    for (const Textfeldeintrag &t : textfelder)
        if (nenntSpalte(t.feld))
            ergebnis.formular.text(t.feld) = neueSpalten(format.formular.text(t.feld), alt, neu);
    ergebnis.formular.status.spalte = neueSpalte(format.formular.status.spalte, alt, neu);
    ergebnis.erkennung.kopfzeile = neuRoh;
    while (!ergebnis.erkennung.kopfzeile.isEmpty()
        && ergebnis.erkennung.kopfzeile.constLast().trimmed().isEmpty())
        ergebnis.erkennung.kopfzeile.removeLast();
    if (format.erkennung.kopfzeilennummer > 0)
        ergebnis.erkennung.kopfzeilennummer = kopfzeile;
    return ergebnis;
}

// What changed between the layout's heading and the file's, in words.
QStringList spaltenAenderungen(
    const QStringList &alt, const QStringList &altRoh, const QStringList &neu, const QStringList &neuRoh)
{
    QStringList aenderungen;
    const auto roh = [](const QStringList &liste, qsizetype i) { return liste.value(i).simplified(); };
    if (alt.size() == neu.size()) {
        qsizetype anders = 0;
        for (qsizetype i = 0; i < alt.size(); ++i)
            anders += alt[i] != neu[i];
        if (anders * 2 <= alt.size()) {
            for (qsizetype i = 0; i < alt.size(); ++i) {
                if (alt[i] != neu[i])
                    aenderungen << QStringLiteral("Spalte %1 heißt jetzt „%2“ statt „%3“.")
                                       .arg(i + 1)
                                       .arg(roh(neuRoh, i), roh(altRoh, i));
            }
            return aenderungen;
        }
    }
    for (qsizetype i = 0; i < alt.size(); ++i)
        if (!neu.contains(alt[i]))
            aenderungen << QStringLiteral("Spalte „%1“ fehlt.").arg(roh(altRoh, i));
    for (qsizetype i = 0; i < neu.size(); ++i)
        if (!alt.contains(neu[i]))
            aenderungen << QStringLiteral("Spalte „%1“ (Spalte %2) ist neu.").arg(roh(neuRoh, i)).arg(i + 1);
    if (aenderungen.isEmpty())
        aenderungen << QStringLiteral("Die Spalten stehen in anderer Reihenfolge.");
    return aenderungen;
}

// The first line before `bis` that begins with the preamble line's cells
// (a label such as "Kontonummer:" is followed by the account's own), or -1.
qsizetype vorspannZeile(const QList<QStringList> &zeilen, const QStringList &gesucht, qsizetype bis)
{
    for (qsizetype i = 0; i < std::min(bis, zeilen.size()); ++i)
        if (!gesucht.isEmpty() && zeilen[i].size() >= gesucht.size()
            && std::equal(gesucht.cbegin(), gesucht.cend(), zeilen[i].cbegin()))
            return i;
    return -1;
}

struct Naehe
{
    double wert = 0.0;
    Erkennungstreffer treffer;
};

// A layout with a heading: an exact match, or how near the file comes.
std::optional<Naehe> pruefeKopfzeile(const Bankformat &format, qsizetype index, Schnitte &schnitte)
{
    const QString trennzeichen = format.trennzeichen();
    const QStringList kopf = normalisiert(format.erkennung.kopfzeile);
    const QList<QStringList> &zeilen = schnitte.normal(trennzeichen);

    Erkennungstreffer treffer;
    treffer.format = index;
    const qsizetype gefunden = std::find(zeilen.cbegin(), zeilen.cend(), kopf) - zeilen.cbegin();
    if (gefunden < zeilen.size()) {
        treffer.kopfzeile = gefunden + 1;
        QStringList vorhanden;
        for (const QString &vorspann : format.erkennung.vorspann) {
            if (vorspannZeile(zeilen, normalisiert(zellen(vorspann, trennzeichen)), gefunden) >= 0)
                vorhanden << vorspann;
            else
                treffer.aenderungen
                    << QStringLiteral("Vor der Kopfzeile fehlt die Zeile „%1“.").arg(vorspann.simplified());
        }
        const qint64 soll = format.erkennung.kopfzeilennummer;
        if (soll > 0 && soll != treffer.kopfzeile)
            treffer.aenderungen << QStringLiteral("Die Kopfzeile steht in Zeile %1 statt in Zeile %2.")
                                       .arg(treffer.kopfzeile)
                                       .arg(soll);
        treffer.passung = treffer.aenderungen.isEmpty() ? Passung::Genau : Passung::Aehnlich;
        if (treffer.passung == Passung::Aehnlich) {
            treffer.angepasst = angepasst(
                format, kopf, kopf, schnitte.roh(trennzeichen)[gefunden], trennzeichen, treffer.kopfzeile);
            treffer.angepasst.erkennung.vorspann = vorhanden;
        }
        return Naehe { 1.0, treffer };
    }

    // Near: the line that shares the most heading cells, also cut at another separator.
    Naehe beste;
    QStringList kandidaten { trennzeichen };
    for (const QString &t :
        { QStringLiteral(";"), QStringLiteral(","), QStringLiteral("\t"), QStringLiteral("|") })
        if (!kandidaten.contains(t))
            kandidaten << t;
    for (const QString &t : std::as_const(kandidaten)) {
        const QList<QStringList> &andere = schnitte.normal(t);
        for (qsizetype i = 0; i < andere.size(); ++i) {
            const QStringList &zeile = andere[i];
            if (zeile.size() < 2)
                continue;
            qsizetype gemeinsam = 0;
            for (const QString &zelle : kopf)
                gemeinsam += zelle.isEmpty() ? 0 : zeile.contains(zelle);
            const double wert = double(gemeinsam) / double(std::max(kopf.size(), zeile.size()));
            // Near only when most columns of both are the same; a file that
            // shares a few headings is unknown, and read by what it holds.
            if (gemeinsam < 2 || wert <= 0.5 || wert <= beste.wert)
                continue;
            const QStringList &roh = schnitte.roh(t)[i];
            beste.wert = wert;
            beste.treffer = Erkennungstreffer { index, Passung::Aehnlich, i + 1, {}, {} };
            if (t != trennzeichen)
                beste.treffer.aenderungen << QStringLiteral("Das Trennzeichen ist %1 statt %2.")
                                                 .arg(zeichenName(t), zeichenName(trennzeichen));
            if (zeile != kopf)
                beste.treffer.aenderungen << spaltenAenderungen(kopf, format.erkennung.kopfzeile, zeile, roh);
            beste.treffer.angepasst = angepasst(format, kopf, zeile, roh, t, i + 1);
        }
    }
    if (beste.wert <= 0.0)
        return std::nullopt;
    return beste;
}

// A layout without a heading: every line of the file's start has the
// layout's field count, and every column the layout's kind.
bool passtForm(const Bankformat &format, Schnitte &schnitte)
{
    const QList<Zellart> &form = format.erkennung.form;
    qsizetype gesehen = 0;
    std::vector<bool> gefuellt(std::size_t(form.size()), false);
    for (const QStringList &zeile : schnitte.roh(format.trennzeichen())) {
        if (zeile.size() == 1 && zeile.front().trimmed().isEmpty())
            continue;
        if (zeile.size() != form.size())
            return false;
        for (qsizetype k = 0; k < form.size(); ++k) {
            const Zellart ist = zellart(zeile[k]);
            if (ist == Zellart::Leer)
                continue;
            gefuellt[std::size_t(k)] = true;
            const Zellart soll = form[k];
            const bool passt
                = soll == Zellart::Text ? ist != Zellart::Datum : soll != Zellart::Leer && passtZu(soll, ist);
            if (!passt)
                return false;
        }
        // Enough lines to tell; the rest of the file is the bank's as well.
        if (++gesehen == 30)
            break;
    }
    for (qsizetype k = 0; k < form.size(); ++k) {
        const bool mussGefuellt
            = form[k] == Zellart::Datum || form[k] == Zellart::Betrag || form[k] == Zellart::Zahl;
        if (mussGefuellt && !gefuellt[std::size_t(k)])
            return false;
    }
    return gesehen > 0;
}

} // namespace

Erkennung erkenne(const Dateiprobe &probe, const QList<Bankformat> &formate)
{
    Schnitte schnitte(probe);
    Erkennung ergebnis;
    std::optional<Naehe> naechste;
    QList<Erkennungstreffer> formtreffer;
    for (qsizetype i = 0; i < formate.size(); ++i) {
        const Bankformat &format = formate[i];
        if (!format.erkennung.kopfzeile.isEmpty()) {
            std::optional<Naehe> naehe = pruefeKopfzeile(format, i, schnitte);
            if (!naehe)
                continue;
            // The first exact match wins: the user's own come first.
            if (naehe->treffer.passung == Passung::Genau) {
                ergebnis.treffer = { naehe->treffer };
                return ergebnis;
            }
            if (!naechste || naehe->wert > naechste->wert)
                naechste = std::move(naehe);
        } else if (!format.erkennung.form.isEmpty() && passtForm(format, schnitte)) {
            // A built-in layout with the same shape as one of the user's own is left out.
            const bool schonDa = std::any_of(formtreffer.cbegin(), formtreffer.cend(),
                [&](const Erkennungstreffer &t) { return formate[t.format].erkennung == format.erkennung; });
            if (!schonDa)
                formtreffer << Erkennungstreffer { i, Passung::Form, 0, {}, {} };
        }
    }
    if (!formtreffer.isEmpty())
        ergebnis.treffer = formtreffer;
    else if (naechste)
        ergebnis.treffer = { naechste->treffer };
    return ergebnis;
}

QString erkennungsText(const Erkennung &erkennung, const QList<Bankformat> &formate)
{
    if (erkennung.keine())
        return QStringLiteral("Die Datei passt zu keinem bekannten Bankformat.");
    const Erkennungstreffer &erster = erkennung.treffer.front();
    const QString &name = formate[erster.format].name;
    switch (erster.passung) {
    case Passung::Genau:
        return QStringLiteral("Die Datei hat das Bankformat „%1“.").arg(name);
    case Passung::Form: {
        if (erkennung.treffer.size() == 1)
            return QStringLiteral("Die Datei hat der Form nach das Bankformat „%1“.").arg(name);
        QStringList namen;
        for (const Erkennungstreffer &t : erkennung.treffer)
            namen << u'„' + formate[t.format].name + u'“';
        const QString letzter = namen.takeLast();
        return QStringLiteral("Die Datei passt der Form nach zu den Bankformaten %1 und %2.")
            .arg(namen.join(QStringLiteral(", ")), letzter);
    }
    case Passung::Aehnlich:
        return QStringLiteral("Die Datei sieht aus wie das Bankformat „%1“, aber: %2")
            .arg(name, erster.aenderungen.join(u' '));
    }
    return {};
}

Bankformat fuerDatei(const Bankformat &format, const Dateiprobe &probe)
{
    Bankformat ergebnis = format;
    const auto satz = Zeichensatz(probe.encoding);
    if (satz == Zeichensatz::UTF8 || satz == Zeichensatz::UTF16)
        ergebnis.formular.encoding = probe.encoding;
    // An MT940 or OFX file shares the camt table and its layout, but is named as what it is.
    if (!probe.leser.isEmpty()
        && normalisiert(format.erkennung.kopfzeile) == normalisiert(umsatzUeberschriften()))
        ergebnis.name = probe.leser;
    return ergebnis;
}

Bankformaterkennung erkennungAusDatei(const Dateiprobe &probe, const QString &trennzeichen)
{
    Bankformaterkennung erkennung;
    const Tabellenbild bild = tabellenbild(probe, trennzeichen);
    if (bild.kopfzeile >= 0) {
        erkennung.kopfzeile = bild.zellen[bild.kopfzeile];
        while (!erkennung.kopfzeile.isEmpty() && erkennung.kopfzeile.constLast().trimmed().isEmpty())
            erkennung.kopfzeile.removeLast();
        erkennung.kopfzeilennummer = bild.kopfzeile + 1;
        return erkennung;
    }
    for (qsizetype k = 0; k < bild.spaltenzahl(); ++k)
        erkennung.form << bild.spaltenart(k);
    return erkennung;
}
