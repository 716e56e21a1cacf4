/*
 * Decides what the window asks after a file is loaded. bankformatfrage runs the layout recognition
 * and then takes one of these paths: it reports a layout the form already holds, or names a layout
 * while the user's fitting columns stay, or offers one or several layouts, or offers a near match
 * adjusted to the file, or falls back to vorschlagsfrage for a proposed column mapping.
 * istEingestellt applies a layout to a copy of the form and compares the two; every path uses it
 * so that nothing is offered that would change nothing. bankformatVermerk uses the same comparison
 * to tell whether the form changed after a layout was taken.
 */
#include "layouts/Bankformatfrage.h"

#include "layouts/Erkennung.h"
#include "layouts/Spaltenerkennung.h"
#include "layouts/Vorschlag.h"
#include "settings/Einstellungsdatei.h"
#include "statement/Laden.h"
#include "text/Text.h"

namespace {

const QString uebernehmen = QStringLiteral("Übernehmen");

// Wraps a name in the German quotation marks „…“ used in every message here.
QString zitiert(const QString &name) { return u'„' + name + u'“'; }

// „A“, „B“ oder „C“
QString oderListe(QStringList namen)
{
    // One name gives just that name; three give „A“, „B“ oder „C“. The list must hold at least one
    // name, since takeLast needs a non-empty list; the only caller passes two or more.
    const QString letzter = namen.takeLast();
    return namen.isEmpty() ? letzter : namen.join(QStringLiteral(", ")) + QStringLiteral(" oder ") + letzter;
}

} // namespace

QStringList Bankformatfrage::knoepfe() const
{
    QStringList k;
    for (const Bankformatangebot &angebot : angebote)
        k << angebot.knopf;
    // "So lassen" always comes last, so its index equals angebote.size(); any lower index picks
    // the offer at the same position.
    return k << QStringLiteral("So lassen");
}

bool istEingestellt(const Bankformat &format, const Importformular &formular)
{
    // Works on a copy. The layout is applied to it, then the fields the layout brings anew each
    // time are put back from the form, so only what the settings file keeps can make the two
    // differ.
    Importformular mitFormat = formular;
    wendeAn(format, mitFormat);
    // What the settings file does not keep comes with the layout each time.
    mitFormat.status = formular.status;
    mitFormat.datumsformat = formular.datumsformat;
    mitFormat.datenende = formular.datenende;
    mitFormat.sollkennzeichen = formular.sollkennzeichen;
    mitFormat.habenkennzeichen = formular.habenkennzeichen;
    return mitFormat == formular;
}

namespace {

// "Die Datei enthält kein „;“, sie ist durch „,“ getrennt. " when the form's
// separator is in no line of the file's start and the offer cuts it otherwise;
// empty when not.
QString trennzeichenSatz(const Dateiprobe &probe, const Importformular &formular, const Bankformat &angebot)
{
    // Empty when either separator is empty or both are the same. It is also empty when the chosen
    // separator occurs in any probed line, since the form's choice may then be right. Example:
    // form ";" and offer ",", with no ";" in any line, gives "Die Datei enthält kein „;“, sie ist
    // durch „,“ getrennt. ".
    const QString gewaehlt = trennzeichenAusEingabe(formular.text(Textfeld::ed_separator));
    const QString angeboten = angebot.trennzeichen();
    if (gewaehlt.isEmpty() || angeboten.isEmpty() || gewaehlt == angeboten)
        return {};
    for (const QString &zeile : probe.zeilen)
        if (zeile.contains(gewaehlt))
            return {};
    const QString keines = gewaehlt == u"\t" ? QStringLiteral("keinen Tabulator")
                                             : QStringLiteral("kein ") + zitiert(gewaehlt);
    const QString durch = angeboten == u"\t" ? QStringLiteral("Tabulatoren") : zitiert(angeboten);
    return QStringLiteral("Die Datei enthält %1, sie ist durch %2 getrennt. ").arg(keines, durch);
}

// The question's text: the separator's sentence first, after which the file
// is "sie".
QString mitTrennzeichen(const QString &satz, const QString &frage)
{
    // The separator sentence ends in ". ", so the question then starts a new sentence with "Sie";
    // without that sentence it starts with "Die Datei".
    if (satz.isEmpty())
        return QStringLiteral("Die Datei ") + frage;
    return satz + QStringLiteral("Sie ") + frage;
}

// A near match that lost its date or amount column would not run: the file
// counts as unknown.
bool liestBuchungen(const Bankformat &format)
{
    // Readable means a date column and at least one of the amount or debit columns is named.
    const Importformular &f = format.formular;
    return !f.text(Textfeld::ed_datum).trimmed().isEmpty()
        && !(
            f.text(Textfeld::ed_betrag).trimmed().isEmpty() && f.text(Textfeld::ed_soll).trimmed().isEmpty());
}

Bankformatfrage vorschlagsfrage(const Dateiprobe &probe, const Importformular &formular, Formularstand stand)
{
    Bankformatfrage frage;
    const Spaltenerkennung erkennung = erkenneSpalten(probe);
    const Vorschlag &vorschlag = erkennung.vorschlag;
    // The column recognition found nothing to propose, so the result asks nothing and is keine().
    if (vorschlag.leer())
        return frage;

    // The proposal's keys, as "--propose" prints them, and the pending lines
    // the recognition found; the check boxes stay the user's.
    Bankformat format;
    // Starts from the form, so whatever the proposal's keys leave unset stays as the user has it.
    format.formular = formular;
    QString kontoname;
    for (const auto &[schluessel, wert] : vorschlagsEinstellungen(vorschlag))
        setzeEinstellung(schluessel, wert, format.formular, kontoname);
    // The status rule is not among the keys, so it is taken from the proposal directly.
    format.formular.status = vorschlag.formular.status;
    // The proposal is what the form already holds: nothing to ask.
    if (istEingestellt(format, formular))
        return frage;

    QStringList spalten;
    for (const Vorschlagsspalte &spalte : vorschlag.spalten) {
        // Each line shows the field's heading and the column number, then the file's own heading
        // cell if there is one, then an example cell shortened to 60 characters.
        QString zeile
            = QStringLiteral("%1: Spalte %2").arg(spaltenueberschrift(spalte.feld)).arg(spalte.spalte);
        if (!spalte.ueberschrift.isEmpty())
            zeile += u' ' + zitiert(spalte.ueberschrift);
        if (!spalte.beispiel.isEmpty())
            zeile += QStringLiteral(", z.B. ") + zitiert(Text::anzeigeText(spalte.beispiel).left(60));
        spalten << zeile;
    }
    const QString satz = trennzeichenSatz(probe, formular, format);
    // The extra reason is given only without a separator sentence, because that sentence already
    // says why the form does not fit.
    QString grund;
    if (satz.isEmpty())
        grund = stand == Formularstand::Leer
            ? QStringLiteral(", und im Formular sind noch keine Spalten eingetragen")
            : QStringLiteral(", und die Spalten im Formular passen nicht zu ihr");
    // What the recognition doubts is for the user to check before taking it.
    const QString zweifel = erkennung.sicher
        ? QString()
        : QStringLiteral("Unsicher: ") + erkennung.zweifel.join(u' ') + QStringLiteral("\n\n");
    frage.text = mitTrennzeichen(satz,
        QStringLiteral(
            "passt zu keinem bekannten Bankformat%1. Vorschlag:\n\n%2\n\n%3Diese Spalten übernehmen?")
            .arg(grund, spalten.join(u'\n'), zweifel));
    frage.angebote << Bankformatangebot { uebernehmen, format, Bankformatherkunft::Vorgeschlagen };
    return frage;
}

} // namespace

Bankformatfrage bankformatfrage(const Dateiprobe &probe, const QList<Bankformat> &formate,
    const Importformular &formular, Formularstand stand, bool textdatei)
{
    Bankformatfrage frage;
    const Erkennung erkennung = erkenne(probe, formate);
    const bool passt = stand == Formularstand::Passt;
    // Only a near match reaches this branch as the first hit; an exact match or shape matches go
    // to the branch below.
    if (!erkennung.keine() && erkennung.treffer.front().passung == Passung::Aehnlich) {
        const Erkennungstreffer &erster = erkennung.treffer.front();
        // fuerDatei takes the file's encoding where it is UTF-8 or UTF-16, and renames the layout
        // after the reader of a camt-table file.
        Bankformat angepasst = fuerDatei(erster.angepasst, probe);
        if (istEingestellt(angepasst, formular)) {
            frage.eingestellt = std::move(angepasst);
            return frage;
        }
        // A near match is never named as the file's layout.
        if (passt)
            return frage;
        // A near match that cannot read bookings is neither offered nor named; control goes on to
        // the proposal at the end.
        if (liestBuchungen(angepasst)) {
            // For a camt or OFX file the separator is fixed by its reader, so no separator
            // sentence is made.
            frage.text = mitTrennzeichen(textdatei ? trennzeichenSatz(probe, formular, angepasst) : QString(),
                QStringLiteral("sieht aus wie ein Kontoauszug im Format %1, aber: %2 Die Spalten und "
                               "Einstellungen, die noch passen, übernehmen?")
                    .arg(zitiert(formate[erster.format].name), erster.aenderungen.join(u' ')));
            frage.angebote << Bankformatangebot { uebernehmen, angepasst, Bankformatherkunft::Angepasst };
            return frage;
        }
    } else if (!erkennung.keine()) {
        // Exact or shape matches. As soon as one of them is already in the form, the offers
        // collected so far are dropped and nothing is asked.
        QStringList namen;
        for (const Erkennungstreffer &treffer : erkennung.treffer) {
            Bankformat format = fuerDatei(formate[treffer.format], probe);
            if (istEingestellt(format, formular)) {
                frage.eingestellt = std::move(format);
                frage.angebote.clear();
                return frage;
            }
            namen << zitiert(format.name);
            frage.angebote << Bankformatangebot { format.name, std::move(format),
                Bankformatherkunft::Uebernommen };
        }
        // The user's columns fit: they stay, and the layout is only named.
        if (passt) {
            // erkannt is set only when erkennung.eindeutig(); otherwise no layout is named, and
            // the user's columns still stay.
            if (erkennung.eindeutig())
                frage.erkannt = frage.angebote.front().format;
            frage.angebote.clear();
            return frage;
        }
        // The separator sentence is built against the first offer only.
        const QString satz
            = textdatei ? trennzeichenSatz(probe, formular, frage.angebote.front().format) : QString();
        if (frage.angebote.size() == 1) {
            // With one offer its button reads "Übernehmen"; with several, each button keeps the
            // layout's name.
            frage.angebote.front().knopf = uebernehmen;
            frage.text = mitTrennzeichen(satz,
                QStringLiteral("sieht aus wie ein Kontoauszug im Format %1. Spalten und Einstellungen dafür "
                               "übernehmen?")
                    .arg(namen.front()));
        } else {
            frage.text = mitTrennzeichen(satz,
                QStringLiteral("sieht aus wie ein Kontoauszug im Format %1. Welches davon übernehmen?")
                    .arg(oderListe(namen)));
        }
        return frage;
    }
    // Reached with no match, or with a near match that cannot read bookings.
    if (passt)
        return frage;
    return vorschlagsfrage(probe, formular, stand);
}

QString bankformatVermerk(
    const Bankformat &format, Bankformatherkunft herkunft, const Importformular &formular)
{
    const QString name = zitiert(format.name);
    QString text;
    switch (herkunft) {
    case Bankformatherkunft::Erkannt:
        text = QStringLiteral("Bankformat %1 erkannt").arg(name);
        break;
    case Bankformatherkunft::Uebernommen:
        text = QStringLiteral("Bankformat %1 erkannt und übernommen").arg(name);
        break;
    case Bankformatherkunft::Angepasst:
        text = QStringLiteral("Bankformat %1 mit geänderten Spalten übernommen").arg(name);
        break;
    case Bankformatherkunft::Angewandt:
        text = QStringLiteral("Bankformat %1 angewandt").arg(name);
        break;
    case Bankformatherkunft::Vorgeschlagen:
        text = QStringLiteral("Vorgeschlagene Spalten übernommen");
        break;
    // Returns early, so no "changed since" clause is added.
    case Bankformatherkunft::Belassen:
        // The form was never the layout: nothing to say about changes since.
        return QStringLiteral("Bankformat %1 erkannt; die Spalten im Formular passen und bleiben "
                              "(Ablage → Bankformat anwenden übernimmt es).")
            .arg(name);
    }
    // Any other origin says whether the form no longer equals the layout, for example after the
    // user edited a column.
    if (!istEingestellt(format, formular))
        text += QStringLiteral("; das Formular ist seither geändert");
    return text + u'.';
}
