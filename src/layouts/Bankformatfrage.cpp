#include "layouts/Bankformatfrage.h"

#include "layouts/Erkennung.h"
#include "layouts/Vorschlag.h"
#include "settings/Einstellungsdatei.h"
#include "text/Text.h"

namespace {

const QString uebernehmen = QStringLiteral("Übernehmen");

QString zitiert(const QString &name) { return u'„' + name + u'“'; }

// „A“, „B“ oder „C“
QString oderListe(QStringList namen)
{
    const QString letzter = namen.takeLast();
    return namen.isEmpty() ? letzter : namen.join(QStringLiteral(", ")) + QStringLiteral(" oder ") + letzter;
}

} // namespace

QStringList Bankformatfrage::knoepfe() const
{
    QStringList k;
    for (const Bankformatangebot &angebot : angebote)
        k << angebot.knopf;
    return k << QStringLiteral("So lassen");
}

bool istEingestellt(const Bankformat &format, const Importformular &formular)
{
    Importformular mitFormat = formular;
    wendeAn(format, mitFormat);
    mitFormat.status = formular.status;
    return mitFormat == formular;
}

Bankformatfrage bankformatfrage(
    const Dateiprobe &probe, const QList<Bankformat> &formate, const Importformular &formular)
{
    Bankformatfrage frage;
    const Erkennung erkennung = erkenne(probe, formate);
    if (erkennung.keine())
        return frage;

    const Erkennungstreffer &erster = erkennung.treffer.front();
    if (erster.passung == Passung::Aehnlich) {
        Bankformat angepasst = fuerDatei(erster.angepasst, probe);
        if (istEingestellt(angepasst, formular)) {
            frage.eingestellt = std::move(angepasst);
            return frage;
        }
        frage.text = QStringLiteral("Die Datei sieht aus wie ein Kontoauszug im Format %1, aber: %2 Die "
                                    "Spalten und Einstellungen, die noch passen, übernehmen?")
                         .arg(zitiert(formate[erster.format].name), erster.aenderungen.join(u' '));
        frage.angebote << Bankformatangebot { uebernehmen, angepasst, Bankformatherkunft::Angepasst };
        return frage;
    }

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
    if (frage.angebote.size() == 1) {
        frage.angebote.front().knopf = uebernehmen;
        frage.text = QStringLiteral("Die Datei sieht aus wie ein Kontoauszug im Format %1. Spalten und "
                                    "Einstellungen dafür übernehmen?")
                         .arg(namen.front());
    } else {
        frage.text = QStringLiteral("Die Datei sieht aus wie ein Kontoauszug im Format %1. Welches davon "
                                    "übernehmen?")
                         .arg(oderListe(namen));
    }
    return frage;
}

Bankformatfrage vorschlagsfrage(const Dateiprobe &probe, const Importformular &formular)
{
    Bankformatfrage frage;
    const Vorschlag vorschlag = schlageVor(probe);
    if (vorschlag.leer())
        return frage;

    // The proposal's keys, as "--propose" prints them; the check boxes stay
    // the user's, and a status rule belongs to the layout it came with.
    Bankformat format;
    format.formular = formular;
    format.formular.status = {};
    QString kontoname;
    for (const auto &[schluessel, wert] : vorschlagsEinstellungen(vorschlag))
        setzeEinstellung(schluessel, wert, format.formular, kontoname);
    if (istEingestellt(format, formular))
        return frage;

    QStringList spalten;
    for (const Vorschlagsspalte &spalte : vorschlag.spalten) {
        QString zeile
            = QStringLiteral("%1: Spalte %2").arg(spaltenueberschrift(spalte.feld)).arg(spalte.spalte);
        if (!spalte.ueberschrift.isEmpty())
            zeile += u' ' + zitiert(spalte.ueberschrift);
        if (!spalte.beispiel.isEmpty())
            zeile += QStringLiteral(", z.B. ") + zitiert(Text::anzeigeText(spalte.beispiel).left(60));
        spalten << zeile;
    }
    frage.text = QStringLiteral("Die Datei passt zu keinem bekannten Bankformat, und die Spalten im Formular "
                                "passen nicht zu ihr. Vorschlag:\n\n%1\n\nDiese Spalten übernehmen?")
                     .arg(spalten.join(u'\n'));
    frage.angebote << Bankformatangebot { uebernehmen, format, Bankformatherkunft::Vorgeschlagen };
    return frage;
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
    }
    if (!istEingestellt(format, formular))
        text += QStringLiteral("; das Formular ist seither geändert");
    return text + u'.';
}
