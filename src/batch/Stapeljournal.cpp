#include "batch/Stapeljournal.h"

#include "batch/Stapelimport.h"
#include "journal/Journalsenke.h"

namespace {

void schreibe(FILE *ziel, const QString &text)
{
    const QByteArray bytes = (text + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), ziel);
}

QString tag(const QDateTime &zeit) { return zeit.toString(QStringLiteral("dd.MM.yyyy")); }

} // namespace

Stapeljournal::Stapeljournal(bool duplikateErlauben, bool probelauf, FILE *fehler)
    : m_erlauben(duplikateErlauben)
    , m_probelauf(probelauf)
    , m_fehler(fehler)
{
}

bool Stapeljournal::ohneJournal(const QString &grund)
{
    m_journal.oeffnen({}, Journal::Zugriff::Lesen);
    m_abgleich = {};
    if (!m_erlauben) {
        schreibe(m_fehler,
            grund + u"\nMit --allow-duplicates wird ohne Schutz vor doppelten Buchungen übergeben.");
        return false;
    }
    schreibe(m_fehler, grund + u"\nEs wird ohne Schutz vor doppelten Buchungen übergeben.");
    return true;
}

bool Stapeljournal::vorbereiten(const Laufeingabe &eingabe, const QString &kontoauszug)
{
    // A dry run reads the journal and never creates one.
    if (!m_journal.oeffnen(
            journalPfad(), m_probelauf ? Journal::Zugriff::Lesen : Journal::Zugriff::Schreiben))
        return ohneJournal(m_journal.fehler());
    // Without a journal yet every booking is new: no second evaluation.
    if (!m_journal.offen())
        return true;
    m_abgleich = abgleichen(eingabe, m_journal);
    if (!m_abgleich.ok()) {
        // The column test's message comes from the run itself.
        if (m_journal.fehler().isEmpty())
            return true;
        return ohneJournal(m_journal.fehler());
    }
    if (!m_probelauf && m_journal.offen()) {
        m_lauf = m_journal.laufBeginnen(laufkopf(kontoauszug, eingabe.konto));
        if (!m_lauf)
            return ohneJournal(m_journal.fehler());
    }

    const QString wie
        = m_erlauben ? QStringLiteral("werden trotzdem übergeben") : QStringLiteral("werden ausgelassen");
    if (m_abgleich.uebergeben > 0) {
        schreibe(m_fehler,
            QStringLiteral("%1 der %2 Buchungen %3 bereits übergeben (zuletzt am %4 aus „%5“) und %6.")
                .arg(m_abgleich.uebergeben)
                .arg(m_abgleich.anzahl())
                .arg(m_abgleich.uebergeben == 1 ? QStringLiteral("wurde") : QStringLiteral("wurden"),
                    tag(m_abgleich.letzterLauf.zeit), m_abgleich.letzterLauf.datei, wie));
    }
    if (m_abgleich.vielleicht > 0) {
        schreibe(m_fehler,
            QStringLiteral("%1 vielleicht übergeben (der Lauf am %2 aus „%3“ wurde unterbrochen) und %4.")
                .arg(m_abgleich.vielleicht == 1
                        ? QStringLiteral("1 Buchung wurde")
                        : QStringLiteral("%1 Buchungen wurden").arg(m_abgleich.vielleicht),
                    m_abgleich.unterbrochenerLauf.zeit.toString(QStringLiteral("dd.MM.yyyy 'um' HH:mm")),
                    m_abgleich.unterbrochenerLauf.datei, wie));
    }
    return true;
}

Laufergebnis Stapeljournal::laufen(
    const Laufeingabe &eingabe, Buchungssenke &ziel, const Laufbeobachter &beobachter)
{
    if (m_lauf)
        return buchungslaufMitJournal(eingabe, ziel, m_abgleich, m_journal, *m_lauf, m_erlauben, beobachter);
    // A dry run shows every booking, the known ones marked, and counts
    // what a real run would leave out; without the journal nothing is known.
    Journalsenke senke(ziel, m_abgleich, nullptr, 0, eingabe.konto, true);
    m_senke = &senke;
    Laufergebnis ergebnis = buchungslauf(eingabe, senke, beobachter);
    m_senke = nullptr;
    if (!m_erlauben) {
        ergebnis.imJournal = m_abgleich.uebergeben + m_abgleich.vielleicht;
        ergebnis.uebergeben -= ergebnis.imJournal;
    }
    return ergebnis;
}

QString Stapeljournal::zusammenfassung(const Laufergebnis &ergebnis) const
{
    if (ergebnis.imJournal == 0)
        return {};
    if (ergebnis.imJournal == 1)
        return m_probelauf ? QStringLiteral("1 bereits übergebene Buchung würde ausgelassen.")
                           : QStringLiteral("1 bereits übergebene Buchung ausgelassen.");
    return (m_probelauf ? QStringLiteral("%1 bereits übergebene Buchungen würden ausgelassen.")
                        : QStringLiteral("%1 bereits übergebene Buchungen ausgelassen."))
        .arg(ergebnis.imJournal);
}

QString Stapeljournal::vermerk() const { return m_senke ? m_abgleich.vermerk(m_senke->zeile()) : QString(); }

int journalAusgeben(FILE *ausgabe, FILE *fehler)
{
    Journal journal;
    std::optional<QList<Laufeintrag>> laeufe;
    if (journal.oeffnen(journalPfad(), Journal::Zugriff::Lesen))
        laeufe = journal.laeufe();
    if (!laeufe) {
        schreibe(fehler, journal.fehler());
        return 1;
    }
    for (const Laufeintrag &lauf : *laeufe)
        schreibe(ausgabe, probelaufZeile(laufTexte(lauf)));
    return 0;
}
