#pragma once

#include "booking/Buchungslauf.h"
#include "journal/Abgleich.h"

// Puts the journal around another sink: each booking is written down as
// "wird übergeben" before the sink gets it and marked "übergeben" or
// "fehlgeschlagen" after. Bookings the journal already holds are left out
// unless `alleUebergeben`. Without a journal (a dry run) it only leaves out.
class Journalsenke : public Buchungssenke
{
public:
    Journalsenke(Buchungssenke &ziel, const Abgleich &abgleich, Journal *journal, qint64 lauf, QString konto,
        bool alleUebergeben);

    bool auslassen(const Buchung &buchung) override;
    qint64 vorabAusgelassen() const override;
    Uebergabe uebergeben(const Buchung &buchung, QString &fehler) override;

    // Where the booking at hand stands in the journal, and its line.
    Journalstand stand() const;
    qint64 zeile() const;

private:
    Buchungssenke &m_ziel;
    const Abgleich &m_abgleich;
    Journal *m_journal;
    qint64 m_lauf;
    QString m_konto;
    bool m_alleUebergeben;
    std::size_t m_naechste = 0; // the next booking's index in the matching
};

// The booking run over a kept evaluation with the journal: records the run's
// end in it. `lauf` is a run begun in `journal`, which must be open for
// writing; `abgleich` was made from `auswertung`.
Laufergebnis buchungslaufMitJournal(const Auswertung &auswertung, Buchungssenke &ziel,
    const Abgleich &abgleich, Journal &journal, qint64 lauf, bool alleUebergeben,
    const Laufbeobachter &beobachter = {});
