#include "form/Fenster1.h"

#include "form/Plattform.h"
#include "importform/Spaltennamen.h"
#include "presets/Voreinstellungen.h"
#include "statement/AuszugsModell.h"
#include "statement/Camtdatei.h"
#include "statement/Kodierungshinweis.h"
#include "statement/Laden.h"

#include <QFileInfo>
#include <QHeaderView>

namespace {

const QString keineDatei = QStringLiteral("Zuerst Datei auswählen");

// The table of a camt file or zip; of several accounts the user picks one.
// Nothing when the user cancels.
std::optional<Ergebnis<Kontoauszug>> camtLaden(
    const QString &pfad, Plattform &plattform, QWidget *fenster, QStringList &warnungen)
{
    const Ergebnis<Umsatzinhalt> inhalt = leseCamtDatei(pfad);
    if (!inhalt.ok())
        return Ergebnis<Kontoauszug>(Fehler { inhalt.meldung() });
    const QStringList konten = camtKonten(inhalt.wert());
    qsizetype konto = 0;
    if (konten.size() > 1) {
        const int wahl = plattform.frage(fenster,
            QStringLiteral("Die Datei enthält Umsätze mehrerer Konten. Welches soll gelesen werden?"),
            konten + QStringList { QStringLiteral("Abbrechen") });
        if (wahl < 0 || wahl >= konten.size())
            return std::nullopt;
        konto = wahl;
    }
    warnungen = camtWarnungen(inhalt.wert(), konto);
    return camtAuszug(inhalt.wert(), konto);
}

} // namespace

void Fenster1::Dateiauswahl()
{
    f = m_plattform.dateiWaehlen(this);
    if (!f.isEmpty())
        StaticText3()->setText(QFileInfo(f).fileName());
}

void Fenster1::Laden()
{
    if (!auszugLesen())
        return;
    // A recognised layout settles the encoding too: one question per load.
    if (bankformatNachDemLaden())
        return;
    // A camt file says its encoding itself.
    if (dateiart(f) != Dateiart::Text)
        return;
    // Asked once per load: the reload below asks nothing.
    const int eingestellt = pop_Encoding()->currentIndex();
    const std::optional<Zeichensatz> passend = kodierungshinweisFuerDatei(f, eingestellt);
    if (!passend)
        return;
    const QString name = zeichensatzName(*passend);
    const QString frage = u"Die Datei scheint " + name + u" kodiert zu sein; eingestellt ist "
        + zeichensatzName(Zeichensatz(eingestellt)) + u". Mit " + name + u" neu einlesen?";
    if (m_plattform.frage(this, frage, { QStringLiteral("Neu einlesen"), QStringLiteral("So lassen") }) != 0)
        return;
    pop_Encoding()->setCurrentIndex(int(*passend));
    auszugLesen();
}

bool Fenster1::auszugLesen()
{
    const QString vorher = auszug.trennzeichen;
    auszug.trennzeichen = trennzeichenAusEingabe(ed_separator()->text());
    if (f.isEmpty()) {
        m_plattform.meldung(this, keineDatei);
        return false;
    }
    if (!QFileInfo::exists(f)) {
        m_plattform.meldung(this, meldungDateiFehlt(f));
        return false;
    }

    QStringList warnungen;
    std::optional<Ergebnis<Kontoauszug>> gelesen;
    if (dateiart(f) == Dateiart::Text)
        gelesen = ladeKontoauszugAusDatei(f, pop_Encoding()->currentIndex(), auszug.trennzeichen);
    else
        gelesen = camtLaden(f, m_plattform, this, warnungen);
    if (!gelesen) {
        // Cancelled: the loaded lines keep the separator that cuts them.
        auszug.trennzeichen = vorher;
        return false;
    }
    Ergebnis<Kontoauszug> &geladen = *gelesen;
    if (!geladen.ok())
        m_plattform.meldung(this, geladen.meldung());
    // Every column gets the same width, so the header's default size gives
    // it at once, however many columns a line makes; the reset below applies it.
    Listbox1()->horizontalHeader()->setDefaultSectionSize(spaltenbreite(ed_breite()->text()));
    // On failure the statement is emptied but keeps the separator, so the
    // counts and the table agree all the same. The model lets go of the old
    // lines first.
    m_modell->setzeAuszug(nullptr);
    if (geladen.ok()) {
        auszug = std::move(geladen).wert();
    } else {
        Kontoauszug leer;
        leer.trennzeichen = auszug.trennzeichen;
        auszug = std::move(leer);
        // The previous file's heading and layout no longer describe what is loaded.
        m_dateiprobe = {};
        m_bankformat.reset();
        dateinameZeigen();
    }
    m_tabelleninhalt = auszug;
    m_modell->setzeAuszug(&m_tabelleninhalt);
    if (geladen.ok() && !warnungen.isEmpty())
        m_plattform.meldung(this, warnungen.join(u"\n\n"));
    return geladen.ok();
}

void Fenster1::btn_datei_Action()
{
    Dateiauswahl();
    if (!f.isEmpty() && QFileInfo::exists(f))
        Laden();
    else
        m_plattform.meldung(this, keineDatei);
}

void Fenster1::PushButton1_Action()
{
    if (!f.isEmpty())
        Laden();
    else
        m_plattform.meldung(this, keineDatei);
}

void Fenster1::Spaltennamen()
{
    for (const auto &[spalte, text] : spaltennamen(formular(), m_modell->columnCount()))
        m_modell->setzeUeberschrift(spalte, text);
}

void Fenster1::Spaltennamen_benennen_Action()
{
    if (!f.isEmpty())
        Spaltennamen();
}

void Fenster1::pop_preset_Change()
{
    finoxabuchungsliste = false;
    const Voreinstellung *voreinstellung = findeVoreinstellung(pop_preset()->currentText());
    if (!voreinstellung)
        return;
    finoxabuchungsliste = voreinstellung->finoxabuchungsliste;
    Importformular mitVoreinstellung = formular();
    wendeAn(*voreinstellung, mitVoreinstellung);
    setzeFormular(mitVoreinstellung);

    Dateiauswahl();
    if (!f.isEmpty() && QFileInfo::exists(f))
        Laden();
    else
        m_plattform.meldung(this, QStringLiteral("Keine Datei ausgewählt"));
}
