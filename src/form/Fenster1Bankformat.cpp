/*
 * Links the main window's import form with bank layouts. After a load, bankformatNachDemLaden
 * reads the start of the file and asks bankformatfrage whether a layout is already set, fits, or
 * should be proposed; bankformatUebernehmen then fills the form with it. The layout in use and how
 * it came (m_bankformat) and the file start (m_dateiprobe) are state shared with auszugLesen, and
 * dateinameZeigen shows both in StaticText3. The file also saves the form as a user's own layout
 * and rebuilds the "Bankformat anwenden" submenu each time the menu is prepared.
 */
#include "form/Fenster1.h"

#include "booking/Auswertung.h"
#include "booking/Spaltenzuordnung.h"
#include "form/Menue.h"
#include "form/Plattform.h"
#include "layouts/Erkennung.h"
#include "statement/Camtdatei.h"
#include "statement/Laden.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

// Reads the user's own layout folder and the "Bankformate" folder beside the scripts.
// m_bankformatfehlerGezeigt remembers every message already shown, so a broken file is not
// reported again by later calls.
Bankformatsammlung Fenster1::bankformate(bool fehlerZeigen)
{
    Bankformatsammlung sammlung = ladeBankformate(
        eigeneBankformateOrdner(), QDir(m_skripte.ordner()).filePath(QStringLiteral("Bankformate")));
    // With fehlerZeigen false, neu stays empty: nothing is shown and nothing is recorded, so the
    // same errors still count as new for the next call that shows them.
    QStringList neu;
    if (fehlerZeigen)
        for (const QString &fehler : std::as_const(sammlung.fehler))
            if (!m_bankformatfehlerGezeigt.contains(fehler))
                neu << fehler;
    if (!neu.isEmpty()) {
        m_bankformatfehlerGezeigt << neu;
        m_plattform.meldung(this, neu.join(u'\n'));
    }
    return sammlung;
}

// Example: date 0, amount 0 and no debit column gives Leer; date 3 and amount 0 with a debit
// column passes both checks and goes on to the run's evaluation.
Formularstand Fenster1::formularstand() const
{
    const Spaltenzuordnung zuordnung = Spaltenzuordnung::lesen(formular());
    if (zuordnung.datum < 1 && zuordnung.betrag < 1 && !zuordnung.sollEingetragen)
        return Formularstand::Leer;
    // Without a date or an amount column every line would be booked today or
    // as 0,00: that fits no file.
    if (zuordnung.datum < 1 || (zuordnung.betrag < 1 && !zuordnung.sollEingetragen))
        return Formularstand::PasstNicht;
    // The run's own check over every loaded line, without visiting one.
    return auswerten(laufeingabe(), [](const Zeilenauswertung &) { return false; }).ok()
        ? Formularstand::Passt
        : Formularstand::PasstNicht;
}

// The layout chosen for the previous file is dropped first. If the file start cannot be read, no
// question is asked and false lets Laden still ask about the encoding.
bool Fenster1::bankformatNachDemLaden()
{
    m_bankformat.reset();
    Ergebnis<Dateiprobe> probe = liesDateiprobe(f);
    if (!probe.ok()) {
        m_dateiprobe = {};
        dateinameZeigen();
        return false;
    }
    m_dateiprobe = std::move(probe).wert();

    // The last argument tells bankformatfrage whether the file is a text file rather than a camt
    // file; its answer is a layout to apply outright, a fitting layout, or a question with offers.
    const Bankformatfrage frage = bankformatfrage(
        m_dateiprobe, bankformate().formate, formular(), formularstand(), dateiart(f) == Dateiart::Text);
    // A layout applied outright counts like an answered question, so Laden asks nothing about the
    // encoding afterwards.
    if (frage.eingestellt) {
        bankformatUebernehmen(*frage.eingestellt, Bankformatherkunft::Erkannt);
        return true;
    }
    if (frage.erkannt) {
        // The user's columns and check boxes stay. Which lines the bank has
        // not booked yet, how it writes dates and its debit marks are the
        // file's, not the mapping's: they come along.
        Importformular mitStatus = formular();
        const Importformular &datei = frage.erkannt->formular;
        mitStatus.status = datei.status;
        mitStatus.datumsformat = datei.datumsformat;
        mitStatus.datenende = datei.datenende;
        mitStatus.sollkennzeichen = datei.sollkennzeichen;
        mitStatus.habenkennzeichen = datei.habenkennzeichen;
        setzeFormular(mitStatus);
        m_bankformat = Bankformatstand { *frage.erkannt, Bankformatherkunft::Belassen };
        dateinameZeigen();
        // Nothing was asked: the encoding may still be.
        return false;
    }
    dateinameZeigen();
    if (frage.text.isEmpty())
        return false;
    // Only answers that index into angebote apply a layout. A negative answer, or a button beyond
    // the offers, leaves the form as it is, but true is still returned because a question was
    // asked. Example: with 2 offers and 3 buttons, answer 2 applies nothing.
    const int antwort = m_plattform.frage(this, frage.text, frage.knoepfe());
    if (antwort >= 0 && antwort < frage.angebote.size())
        bankformatUebernehmen(frage.angebote[antwort].format, frage.angebote[antwort].herkunft);
    return true;
}

// The layout is applied to a copy of the whole form, so fields it does not set keep their values.
void Fenster1::bankformatUebernehmen(const Bankformat &format, Bankformatherkunft herkunft)
{
    const Importformular vorher = formular();
    Importformular neu = vorher;
    wendeAn(format, neu);
    setzeFormular(neu);
    m_bankformat = Bankformatstand { format, herkunft };
    dateinameZeigen();
    // The separators are compared as parsed by trennzeichenAusEingabe, so two spellings of the
    // same separator do not cause a reload.
    const bool neuLesen = neu.encoding != vorher.encoding
        || trennzeichenAusEingabe(neu.text(Textfeld::ed_separator))
            != trennzeichenAusEingabe(vorher.text(Textfeld::ed_separator));
    // A reload needs a chosen file with a read file start. Without one, the new encoding and
    // separator wait for the next load.
    if (neuLesen && !f.isEmpty() && !m_dateiprobe.zeilen.isEmpty())
        auszugLesen();
}

// With no file chosen, StaticText3 keeps its text. A layout without a name shows only the file
// name and clears the tool tip.
void Fenster1::dateinameZeigen()
{
    if (f.isEmpty())
        return;
    QString text = QFileInfo(f).fileName();
    QString hilfe;
    if (m_bankformat && !m_bankformat->format.name.isEmpty()) {
        text += QStringLiteral(" · ") + m_bankformat->format.name;
        hilfe = bankformatVermerk();
    }
    StaticText3()->setText(text);
    StaticText3()->setToolTip(hilfe);
}

QString Fenster1::bankformatVermerk() const
{
    return m_bankformat ? ::bankformatVermerk(m_bankformat->format, m_bankformat->herkunft, formular())
                        : QString();
}

// Saving needs the start of a loaded file, because the layout's recognition is built from that
// file's heading.
bool Fenster1::_AblageBankformatSichern_Action()
{
    if (f.isEmpty() || m_dateiprobe.zeilen.isEmpty()) {
        m_plattform.meldung(this, QStringLiteral("Zuerst Datei auswählen"));
        return true;
    }
    // The name is filled in only when the current layout is one of the user's own, so saving again
    // offers to replace it.
    const QString vorgabe
        = m_bankformat && m_bankformat->format.eigenes ? m_bankformat->format.name : QString();
    const QString name = m_plattform.textEingabe(this,
        QStringLiteral("Unter welchem Namen soll das Bankformat gesichert werden? Dateien mit der Kopfzeile "
                       "der geladenen Datei werden künftig daran erkannt."),
        vorgabe);
    // An empty or blank name cancels.
    if (name.trimmed().isEmpty())
        return true;
    const Bankformatsammlung sammlung = bankformate();
    const Bankformat *vorhanden = findeBankformat(sammlung.formate, name);
    // Only a user's own layout of that name asks before being replaced. A bundled layout of the
    // same name is not asked about.
    if (vorhanden && vorhanden->eigenes
        && !m_plattform.jaNeinFrage(this,
            QStringLiteral("Ein eigenes Bankformat „%1“ gibt es schon. Ersetzen?").arg(vorhanden->name)))
        return true;

    const Importformular jetzt = formular();
    Bankformat format = bankformatAusFormular(name.trimmed(), jetzt,
        erkennungAusDatei(m_dateiprobe, trennzeichenAusEingabe(jetzt.text(Textfeld::ed_separator))));
    const Ergebnis<QString> gesichert = speichereEigenesBankformat(format, eigeneBankformateOrdner());
    if (!gesichert.ok()) {
        m_plattform.meldung(this, gesichert.meldung());
        return true;
    }
    // The path returned by the save is kept in the layout. It becomes the current layout as
    // recognised, so StaticText3 names it.
    format.datei = gesichert.wert();
    m_bankformat = Bankformatstand { format, Bankformatherkunft::Erkannt };
    dateinameZeigen();
    return true;
}

bool Fenster1::_AblageBankformatAnwenden_Action(const Bankformat &format)
{
    // Disabled during a send; a call that comes anyway must not reload the statement under the run.
    if (sendetGerade())
        return true;
    // With a file start, fuerDatei first adapts the layout to that file. Without one, the layout
    // is applied as it is.
    bankformatUebernehmen(m_dateiprobe.zeilen.isEmpty() ? format : fuerDatei(format, m_dateiprobe),
        Bankformatherkunft::Angewandt);
    return true;
}

bool Fenster1::_Datumsfolge_Action(Datumsfolge folge)
{
    m_datumsfolge = folge;
    Menü::instanz().Datumsfolgeitem(folge)->setChecked(true);
    return true;
}

// Called each time the menu is prepared. Each item captures its own copy of the layout, so it
// stays usable after the collection is gone. An empty collection disables the submenu.
void Fenster1::bankformatmenueFuellen()
{
    QMenu *menue = AblageBankformatAnwenden();
    menue->clear();
    // A broken file is named on the next load, not while a menu opens.
    const Bankformatsammlung sammlung = bankformate(false);
    for (const Bankformat &format : sammlung.formate) {
        QAction *item
            = menue->addAction(format.eigenes ? format.name + QStringLiteral(" (eigenes)") : format.name);
        connect(
            item, &QAction::triggered, this, [this, format] { _AblageBankformatAnwenden_Action(format); });
    }
    menue->setEnabled(!sammlung.formate.isEmpty());
}

QMenu *Fenster1::AblageBankformatAnwenden() const { return Menü::instanz().AblageBankformatAnwenden(); }

QAction *Fenster1::AblageBankformatSichern() const { return Menü::instanz().AblageBankformatSichern(); }

QMenu *Fenster1::AblageDatumsfolge() const { return Menü::instanz().AblageDatumsfolge(); }
