#include "form/Fenster1.h"

#include "booking/Betrag.h"
#include "booking/Buchungslauf.h"
#include "booking/Skriptsenke.h"
#include "form/Plattform.h"
#include "form/Sendeschutz.h"
#include "form/WBestaetigung.h"
#include "text/Text.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// The run blocks the window until the last booking has been handed over.
struct Wartezeiger
{
    Wartezeiger() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Wartezeiger() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QString Fenster1::buchung_erzeugen()
{
    Laufeingabe eingabe;
    eingabe.formular = formular();
    eingabe.auszug = &auszug;
    eingabe.konto = pop_konten()->currentText();
    eingabe.finoxabuchungsliste = finoxabuchungsliste;

    Sendeschutz schutz(m_plattform, this);
    if (!schutz.vorbereiten(eingabe, f))
        return QStringLiteral("Fehler");
    Skriptsenke senke;
    Laufergebnis ergebnis;
    {
        Wartezeiger warten;
        ergebnis = schutz.laufen(eingabe, senke);
    }
    if (!ergebnis.meldung.isEmpty())
        m_plattform.meldung(this, ergebnis.meldung);
    return ergebnis.rueckgabe();
}

QString Fenster1::Betrag_reinigen(QStringView text) const { return ::Betrag_reinigen(text); }

void Fenster1::btn_save_Action()
{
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
    if (Text::gleich(buchung_erzeugen(), u"Fehler"))
        return;
    m_plattform.modalZeigen(wBestaetigung::instanz());
}
