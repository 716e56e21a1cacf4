/*
 * Ties the journal guard to the windows: the guard's questions become Plattform dialogs, and a
 * failed preparation is shown in a message box.
 */
#include "form/Sendeschutz.h"

#include "form/Plattform.h"

namespace {

Schutzpolitik fensterpolitik(Plattform &plattform, QWidget *eltern)
{
    Schutzpolitik politik;
    // Both lambdas hold plattform by reference, so the Plattform must outlive this Sendeschutz and
    // its Journalschutz.
    politik.ohneJournal = [&plattform, eltern](const QString &grund) {
        // "Abbrechen" is the default and the last button, so closing the box also refuses; only
        // index 0 sends without the journal.
        return plattform.frage(eltern,
                   grund
                       + QStringLiteral("\n\nOhne Importprotokoll wird nicht erkannt, welche Buchungen schon "
                                        "übergeben wurden, und dieser Lauf wird nicht vermerkt."),
                   { QStringLiteral("Ohne Schutz übergeben"), QStringLiteral("Abbrechen") }, 1)
            == 0;
    };
    politik.bekannte = [&plattform, eltern](const Abgleich &abgleich) {
        // "Nur neue übergeben" is the default; closing the box returns the last index, 2, which
        // means Abbrechen.
        switch (plattform.frage(eltern, abgleich.frage(),
            { QStringLiteral("Nur neue übergeben"), QStringLiteral("Alle übergeben"),
                QStringLiteral("Abbrechen") },
            0)) {
        case 1:
            return Schutzantwort::Alle;
        case 2:
            return Schutzantwort::Abbrechen;
        default:
            return Schutzantwort::NurNeue;
        }
    };
    return politik;
}

} // namespace

Sendeschutz::Sendeschutz(Plattform &plattform, QWidget *eltern)
    : m_plattform(plattform)
    , m_eltern(eltern)
    , m_schutz(fensterpolitik(plattform, eltern))
{
}

bool Sendeschutz::vorbereiten(const Laufeingabe &eingabe, const QString &kontoauszug)
{
    const Ergebnis<void> bereit = m_schutz.vorbereiten(eingabe, kontoauszug);
    // A failure with an empty message stops the send without showing a box.
    if (!bereit.ok() && !bereit.meldung().isEmpty())
        m_plattform.meldung(m_eltern, bereit.meldung());
    return bereit.ok();
}
