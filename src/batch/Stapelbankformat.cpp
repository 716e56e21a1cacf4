/*
 * Handles the bank-layout options of the batch run: it fills the import form from a named or
 * automatically recognised layout, lists the layouts, and prints a column proposal for a statement
 * file. Each path loads the layout collection through sammlung, which writes any load errors to
 * the error stream. wendeBankformatAn and vorschlagAusgeben check that the file exists and read a
 * sample of it before anything else. When "auto" finds no layout, columns recognised from the
 * sample are applied only if sure, and `erkannt` tells the caller so. Exit statuses are 0 for
 * success, 1 for a failed run and 2 for bad arguments.
 */
#include "batch/Stapelbankformat.h"

#include "layouts/Bankformatsammlung.h"
#include "layouts/Erkennung.h"
#include "layouts/Spaltenerkennung.h"
#include "layouts/Vorschlag.h"
#include "statement/Laden.h"
#include "text/Text.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr int erfolg = 0;
constexpr int laufFehler = 1;
constexpr int argumentFehler = 2;

void meldung(FILE *ziel, const QString &text)
{
    const QByteArray bytes = (text + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), ziel);
}

// One word of a shell's command line: quoted unless it is plain.
QString shellWort(const QString &wort)
{
    // Letters, digits and _,./=- need no quoting; the empty string does not match, since + needs
    // one character, so it comes out as ''.
    static const QRegularExpression schlicht(QStringLiteral("^[A-Za-z0-9_,./=-]+$"));
    if (schlicht.match(wort).hasMatch())
        return wort;
    QString ergebnis = wort;
    // A quote cannot be escaped inside single quotes, so each one closes, adds an escaped quote
    // and reopens: it's becomes 'it'\''s'.
    ergebnis.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + ergebnis + u'\'';
}

QString namensliste(const QList<Bankformat> &formate)
{
    QStringList namen;
    for (const Bankformat &format : formate)
        namen << u'"' + format.name + u'"';
    return namen.join(QStringLiteral(", "));
}

Bankformatsammlung sammlung(FILE *fehler)
{
    Bankformatsammlung s = ladeBankformate();
    for (const QString &text : std::as_const(s.fehler))
        meldung(fehler, text);
    return s;
}

void schreibeVorschlag(const Vorschlag &vorschlag, FILE *ziel)
{
    for (const Vorschlagsspalte &spalte : vorschlag.spalten) {
        QString zeile
            = QStringLiteral("%1: Spalte %2").arg(spaltenueberschrift(spalte.feld)).arg(spalte.spalte);
        if (!spalte.ueberschrift.isEmpty())
            zeile += QStringLiteral(" „%1“").arg(spalte.ueberschrift);
        if (!spalte.beispiel.isEmpty())
            zeile += QStringLiteral(", z.B. „%1“").arg(Text::anzeigeText(spalte.beispiel).left(60));
        meldung(ziel, zeile);
    }
}

QString optionen(const Vorschlag &vorschlag)
{
    QStringList teile;
    for (const auto &[schluessel, wert] : vorschlagsEinstellungen(vorschlag))
        teile << QStringLiteral("--set ") + shellWort(schluessel + u'=' + wert);
    return teile.join(u' ');
}

// No layout fits: the columns read off the file, applied only when sure.
std::optional<int> wendeSpaltenAn(const Spaltenerkennung &spalten, const Dateiprobe &probe,
    Importformular &formular, FILE *fehler, bool &erkannt)
{
    meldung(fehler, spalten.zusammenfassung());
    // Unsure columns change nothing in the form and end with status 2; a non-empty proposal is
    // still printed as --set options for the user to check.
    if (!spalten.sicher) {
        if (!spalten.vorschlag.leer()) {
            meldung(fehler,
                QStringLiteral("Es wird nichts übergeben. Die vorgeschlagenen Spalten, nach Prüfung "
                               "anzugeben statt --layout auto:"));
            meldung(fehler, optionen(spalten.vorschlag));
        }
        return argumentFehler;
    }
    // The check boxes are the user's: a recognition says nothing about them.
    const bool vz = formular.chk_vz;
    const bool neg = formular.chk_neg;
    // An unnamed layout holding only the proposal's form values, adapted to the sample by
    // fuerDatei.
    wendeAn(fuerDatei(Bankformat { QString(), spalten.vorschlag.formular, {}, false, {} }, probe), formular);
    formular.chk_vz = vz;
    formular.chk_neg = neg;
    erkannt = true;
    return std::nullopt;
}

} // namespace

std::optional<int> wendeBankformatAn(
    const Stapelargumente &argumente, Importformular &formular, FILE *fehler, bool &erkannt)
{
    // Reset first, so every early return leaves it false.
    erkannt = false;
    const Bankformatsammlung bankformate = sammlung(fehler);
    const bool automatisch = Text::gleich(argumente.bankformat, u"auto");
    const Bankformat *format
        = automatisch ? nullptr : findeBankformat(bankformate.formate, argumente.bankformat);
    if (!automatisch && !format) {
        meldung(fehler,
            QStringLiteral("Unbekanntes Bankformat \"%1\". Möglich sind: %2")
                .arg(argumente.bankformat, namensliste(bankformate.formate)));
        return argumentFehler;
    }
    // The name is checked before the file, so an unknown layout gives status 2 even when the file
    // is missing.
    if (!QFileInfo::exists(argumente.kontoauszug)) {
        meldung(fehler, meldungDateiFehlt(argumente.kontoauszug));
        return laufFehler;
    }
    const Ergebnis<Dateiprobe> probe = liesDateiprobe(argumente.kontoauszug);
    if (!probe.ok()) {
        meldung(fehler, probe.meldung());
        return laufFehler;
    }

    if (automatisch) {
        const Erkennung erkennung = erkenne(probe.wert(), bankformate.formate);
        // Not a single layout matches, so the columns are read off the sample instead.
        if (erkennung.keine())
            return wendeSpaltenAn(erkenneSpalten(probe.wert()), probe.wert(), formular, fehler, erkannt);
        if (!erkennung.eindeutig()) {
            QString text = erkennungsText(erkennung, bankformate.formate);
            // The first hit decides whether the doubt is only a near match.
            const bool aehnlich = erkennung.treffer.front().passung == Passung::Aehnlich;
            if (aehnlich) {
                // Only a near match: read like a file no layout fits, when
                // its columns are sure.
                if (const Spaltenerkennung spalten = erkenneSpalten(probe.wert()); spalten.sicher) {
                    meldung(fehler, text + QStringLiteral(" Es wird kein Bankformat angewandt."));
                    return wendeSpaltenAn(spalten, probe.wert(), formular, fehler, erkannt);
                }
            }
            if (aehnlich)
                text += QStringLiteral(" Es wird kein Bankformat angewandt. Ein Bankformat lässt sich mit "
                                       "--layout NAME wählen (--layouts listet sie), Spalten für die Datei "
                                       "schlägt --propose vor.");
            else
                text += QStringLiteral(" Bitte eines mit --layout NAME wählen.");
            meldung(fehler, text);
            return argumentFehler;
        }
        // A unique hit gives an index into the collection; the pointer stays valid because
        // bankformate lives until the function returns.
        format = &bankformate.formate[erkennung.treffer.front().format];
    } else if (!format->erkennung.leer()) {
        // Named by the user, applied as asked; a file that does not look like
        // it is worth a word before anything is handed over.
        const Erkennung erkennung = erkenne(probe.wert(), { *format });
        // Only a layout with recognition data is checked; a mismatch is a warning and the layout
        // is still applied.
        if (!erkennung.eindeutig())
            meldung(fehler,
                QStringLiteral("Achtung: Die Datei sieht nicht aus wie das Bankformat \"%1\". %2")
                    .arg(format->name, erkennung.keine() ? QString() : erkennungsText(erkennung, { *format }))
                    .trimmed());
    }
    const Bankformat angewandt = fuerDatei(*format, probe.wert());
    wendeAn(angewandt, formular);
    meldung(fehler, QStringLiteral("Bankformat: %1").arg(angewandt.name));
    return std::nullopt;
}

int bankformateAusgeben(FILE *ausgabe, FILE *fehler)
{
    const Bankformatsammlung bankformate = sammlung(fehler);
    for (const Bankformat &format : bankformate.formate)
        meldung(ausgabe, format.eigenes ? format.name + QStringLiteral(" (eigenes)") : format.name);
    // The layouts that did load are listed even when others failed, but the status is then 1.
    return bankformate.fehler.isEmpty() ? erfolg : laufFehler;
}

int vorschlagAusgeben(const QString &kontoauszug, FILE *ausgabe, FILE *fehler)
{
    if (!QFileInfo::exists(kontoauszug)) {
        meldung(fehler, meldungDateiFehlt(kontoauszug));
        return laufFehler;
    }
    const Ergebnis<Dateiprobe> probe = liesDateiprobe(kontoauszug);
    if (!probe.ok()) {
        meldung(fehler, probe.meldung());
        return laufFehler;
    }
    const Vorschlag vorschlag = schlageVor(probe.wert());
    // An empty proposal is a failed run (1), not an argument error.
    if (vorschlag.leer()) {
        meldung(fehler,
            QStringLiteral("Keine Zeile am Anfang der Datei sieht aus wie eine Buchung mit Datum und Betrag; "
                           "es gibt keinen Vorschlag."));
        return laufFehler;
    }
    // Details go to `fehler`, so `ausgabe` holds only the option line and can be pasted into a
    // command.
    schreibeVorschlag(vorschlag, fehler);
    meldung(ausgabe, optionen(vorschlag));
    return erfolg;
}
