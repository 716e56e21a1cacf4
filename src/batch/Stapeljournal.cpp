/*
 * Wraps a Journalschutz for the batch importer, with a policy that writes every problem to the
 * error stream and lets the duplicates flag decide whether the run goes on. vorbereiten is called
 * before laufen. In a dry run, laufen puts a Journalsenke in front of the caller's sink and
 * exposes it through m_senke only while the run lasts, so vermerk can annotate the booking at
 * hand. zusammenfassung turns the left-out count into a sentence. journalAusgeben lists the
 * journal's runs in the dry-run line format.
 */
#include "batch/Stapeljournal.h"

#include "batch/Stapelimport.h"
#include "booking/Laufbilanz.h"
#include "journal/Journalsenke.h"

namespace {

// Appends a line feed and writes the text as UTF-8 bytes, without flushing.
void schreibe(FILE *ziel, const QString &text)
{
    const QByteArray bytes = (text + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), ziel);
}

Schutzpolitik stapelpolitik(bool erlauben, bool probelauf, FILE *fehler)
{
    Schutzpolitik politik;
    politik.probelauf = probelauf;
    // Called when the journal cannot be used: the reason is followed by a sentence saying whether
    // the run goes on anyway, and the return value makes that decision.
    politik.ohneJournal = [erlauben, fehler](const QString &grund) {
        schreibe(fehler,
            grund
                + (erlauben
                        ? QStringLiteral("\nEs wird ohne Schutz vor doppelten Buchungen übergeben.")
                        : QStringLiteral("\nMit --allow-duplicates wird ohne Schutz vor doppelten Buchungen "
                                         "übergeben.")));
        return erlauben;
    };
    // Reports the bookings the journal already knows; with duplicates allowed all are handed over,
    // otherwise only new ones.
    politik.bekannte = [erlauben, fehler](const Abgleich &abgleich) {
        for (const QString &satz : abgleich.bericht(erlauben))
            schreibe(fehler, satz);
        return erlauben ? Schutzantwort::Alle : Schutzantwort::NurNeue;
    };
    return politik;
}

} // namespace

Stapeljournal::Stapeljournal(bool duplikateErlauben, bool probelauf, FILE *fehler)
    : m_erlauben(duplikateErlauben)
    , m_probelauf(probelauf)
    , m_fehler(fehler)
    , m_schutz(stapelpolitik(duplikateErlauben, probelauf, fehler))
{
}

bool Stapeljournal::vorbereiten(const Laufeingabe &eingabe, const QString &kontoauszug)
{
    const Ergebnis<void> bereit = m_schutz.vorbereiten(eingabe, kontoauszug);
    // A failure with an empty message writes nothing, not a blank line.
    if (!bereit.ok() && !bereit.meldung().isEmpty())
        schreibe(m_fehler, bereit.meldung());
    return bereit.ok();
}

Laufergebnis Stapeljournal::laufen(
    const Laufeingabe &eingabe, Buchungssenke &ziel, const Laufbeobachter &beobachter)
{
    if (!m_probelauf)
        return m_schutz.laufen(eingabe, ziel, beobachter);
    // A dry run shows every booking, the known ones marked, and counts
    // what a real run would leave out; without the journal nothing is known.
    const Abgleich &abgleich = m_schutz.abgleich();
    // The sink lives on this stack frame, so m_senke is cleared before returning; outside the run
    // vermerk yields an empty text.
    Journalsenke senke(ziel, abgleich, nullptr, 0, eingabe.konto, true);
    m_senke = &senke;
    const Auswertung *auswertung = m_schutz.auswertung();
    // Uses the guard's precomputed evaluation when it has one, otherwise evaluates the input
    // afresh.
    Laufergebnis ergebnis = auswertung ? buchungslauf(*auswertung, senke, beobachter)
                                       : buchungslauf(eingabe, senke, beobachter);
    m_senke = nullptr;
    // Example: 10 bookings passed, 3 known → imJournal 3, uebergeben 7. With duplicates allowed
    // the known ones stay counted as handed over.
    if (!m_erlauben) {
        ergebnis.imJournal = abgleich.bekannt();
        ergebnis.uebergeben -= ergebnis.imJournal;
    }
    return ergebnis;
}

QString Stapeljournal::zusammenfassung(const Laufergebnis &ergebnis) const
{
    if (ergebnis.imJournal == 0)
        return {};
    // Singular or plural follows the count; a dry run says "würde"/"würden" instead of the plain
    // past participle.
    return anzahlText(ergebnis.imJournal, u"bereits übergebene Buchung", u"bereits übergebene Buchungen")
        + (m_probelauf ? (ergebnis.imJournal == 1 ? QStringLiteral(" würde ausgelassen.")
                                                  : QStringLiteral(" würden ausgelassen."))
                       : QStringLiteral(" ausgelassen."));
}

QString Stapeljournal::vermerk() const
{
    return m_senke ? m_schutz.abgleich().vermerk(m_senke->zeile()) : QString();
}

int journalAusgeben(FILE *ausgabe, FILE *fehler)
{
    Journal journal;
    // Starts as an error so that both branches assign it; a failed open carries the open's
    // message.
    Ergebnis<QList<Laufeintrag>> laeufe = Fehler {};
    if (const Ergebnis<void> geoeffnet = journal.oeffnen(journalPfad(), Journal::Zugriff::Lesen);
        geoeffnet.ok())
        laeufe = journal.laeufe();
    else
        laeufe = Fehler { geoeffnet.meldung() };
    if (!laeufe.ok()) {
        schreibe(fehler, laeufe.meldung());
        return 1;
    }
    // An empty journal prints nothing and still returns 0.
    for (const Laufeintrag &lauf : laeufe.wert())
        schreibe(ausgabe, probelaufZeile(laufTexte(lauf)));
    return 0;
}
