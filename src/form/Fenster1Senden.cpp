#include "form/Fenster1.h"

#include "booking/Betrag.h"
#include "booking/Laufbilanz.h"
#include "form/Menue.h"
#include "form/Plattform.h"
#include "form/Sendelauf.h"
#include "form/Sendeschutz.h"
#include "form/WBestaetigung.h"
#include "text/Text.h"

#include <QFileInfo>

#include <utility>

Laufeingabe Fenster1::laufeingabe() const
{
    Laufeingabe eingabe;
    eingabe.formular = formular();
    eingabe.auszug = &auszug;
    eingabe.konto = pop_konten()->currentText();
    eingabe.finoxabuchungsliste = finoxabuchungsliste;
    return eingabe;
}

Laufergebnis Fenster1::senden(const Laufeingabe &eingabe)
{
    // The run works on its own copy of the statement, evaluated once before
    // any progress is shown: a mapping that does not fit is said first, and
    // bookings an earlier run handed over are asked about once.
    Sendelauf lauf(eingabe, m_skripte);
    Sendeschutz schutz(m_plattform, this);
    Laufergebnis ergebnis;
    if (!schutz.vorbereiten(lauf.eingabe(), f)) {
        ergebnis.art = Laufergebnis::Art::Abgebrochen;
        return ergebnis;
    }

    // The form stays as it is while the run goes on; only "Ende" keeps
    // working, so that it can offer to stop the run. The menu bar keeps
    // "Beenden" and what only shows.
    QList<QWidget *> gesperrt;
    for (QWidget *w : m_steuer) {
        if (w != btn_quit() && w->isEnabled()) {
            w->setEnabled(false);
            gesperrt.append(w);
        }
    }
    Menü::instanz().sperren(true);
    m_lauf = &lauf;
    ergebnis = lauf.ausfuehren(m_plattform, this, schutz);
    m_lauf = nullptr;
    Menü::instanz().sperren(false);
    for (QWidget *w : std::as_const(gesperrt))
        w->setEnabled(true);

    if (!ergebnis.meldung.isEmpty())
        m_plattform.meldung(this, ergebnis.meldung);
    return ergebnis;
}

bool Fenster1::laufAbbrechenFuer(const QString &frage)
{
    if (!m_plattform.jaNeinFrage(this,
            u"Es werden gerade Buchungen an Finoxa übergeben. " + frage
                + u" Das Senden endet dann nach der Buchung, die gerade übergeben wird."))
        return false;
    m_lauf->abbrechen();
    return true;
}

void Fenster1::nachDemSenden()
{
    const NachDemSenden was = std::exchange(m_nachDemSenden, NachDemSenden::Nichts);
    if (was == NachDemSenden::Beenden)
        Programmende();
    else if (was == NachDemSenden::Schliessen)
        close();
}

QString Fenster1::buchung_erzeugen()
{
    const QString rueckgabe = senden(laufeingabe()).rueckgabe();
    nachDemSenden();
    return rueckgabe;
}

QString Fenster1::Betrag_reinigen(QStringView text) const { return ::Betrag_reinigen(text); }

void Fenster1::btn_save_Action()
{
    if (sendetGerade())
        return;
    if (pop_konten()->currentText().isEmpty()) {
        m_plattform.meldung(this, QStringLiteral("Zuerst Kontonamen eingeben!"));
        return;
    }
    // The file is only tested for being there: the run uses the lines as
    // they were loaded.
    if (f.isEmpty() || !QFileInfo::exists(f)) {
        m_plattform.meldung(this, QStringLiteral("Zuerst Datei auswählen"));
        return;
    }
    const Laufeingabe eingabe = laufeingabe();
    const Laufergebnis ergebnis = senden(eingabe);
    if (m_nachDemSenden != NachDemSenden::Nichts) {
        nachDemSenden();
        return;
    }
    if (Text::gleich(ergebnis.rueckgabe(), u"Fehler"))
        return;
    // "Script ausgeführt" after a run that handed over nothing would report
    // a failure as success.
    if (ergebnis.uebergeben == 0) {
        m_plattform.meldung(this, keineBuchungMeldung(eingabe, ergebnis.zaehler, ergebnis.imJournal));
        return;
    }
    m_plattform.modalZeigen(wBestaetigung::instanz());
}
