/*
 * Hands the bookings of an evaluated statement to a sink line by line, and gathers the counts, the
 * stopping point and a German message in a Laufergebnis. Both buchungslauf overloads feed each
 * evaluated line to a Laufbesuch, and a false return from it ends the visit. The overload that
 * takes the input keeps the whole evaluation only when a progress function needs the total.
 * Otherwise it evaluates and books in one pass.
 */
#include "booking/Buchungslauf.h"

namespace {

// `uebergeben` counts only the bookings before this one, since the visit stops without
// incrementing it.
QString senkenfehlerMeldung(qint64 zeile, Uebergabe uebergabe, qint64 uebergeben, const QString &fehler)
{
    // The journal failed before the booking was offered: Finoxa had no part in it.
    if (uebergabe == Uebergabe::Angehalten) {
        const QString bisher = uebergeben == 0 ? QStringLiteral("Es wurde keine Buchung übergeben.")
            : uebergeben == 1                  ? QStringLiteral("Bis dahin wurde 1 Buchung übergeben.")
                              : u"Bis dahin wurden " + QString::number(uebergeben) + u" Buchungen übergeben.";
        return fehler + u"\n\n" + bisher;
    }
    QString meldung = u"Die Buchung aus Zeile " + QString::number(zeile);
    if (uebergabe == Uebergabe::Ungewiss)
        meldung += u" wurde möglicherweise an Finoxa übergeben: Das Buchungsskript wurde mitten im Lauf "
                   u"beendet. Bitte in Finoxa nachsehen, ob sie angekommen ist. ";
    else
        meldung += u" konnte nicht an Finoxa übergeben werden. ";
    if (uebergeben == 0)
        meldung += u"Bis dahin wurde keine Buchung übergeben.";
    else if (uebergeben == 1)
        meldung += u"Bis dahin wurde 1 Buchung übergeben.";
    else
        meldung += u"Bis dahin wurden " + QString::number(uebergeben) + u" Buchungen übergeben.";
    // An empty error adds no blank lines.
    if (!fehler.isEmpty())
        meldung += u"\n\n" + fehler;
    return meldung;
}

// `zeile` is the first booking not handed over, where a later send would resume.
QString abbruchMeldung(qint64 zeile, qint64 uebergeben)
{
    const QString bisher = uebergeben == 0 ? QStringLiteral("keine Buchung wurde")
        : uebergeben == 1                  ? QStringLiteral("1 Buchung wurde")
                                           : QString::number(uebergeben) + u" Buchungen wurden";
    return u"Senden abgebrochen: " + bisher + u" an Finoxa übergeben. Ein späteres Senden müsste mit Zeile "
        + QString::number(zeile) + u" der Datei weitergehen.";
}

// The run's visit of one evaluated line; `gesamt` is the total for the progress.
class Laufbesuch
{
public:
    Laufbesuch(Laufergebnis &ergebnis, Buchungssenke &senke, const Laufbeobachter &beobachter, qint64 gesamt)
        : m_ergebnis(ergebnis)
        , m_senke(senke)
        , m_beobachter(beobachter)
        , m_gesamt(gesamt)
    {
    }

    bool operator()(const Zeilenauswertung &z) const;

private:
    Laufergebnis &m_ergebnis;
    Buchungssenke &m_senke;
    const Laufbeobachter &m_beobachter;
    qint64 m_gesamt;
};

bool Laufbesuch::operator()(const Zeilenauswertung &z) const
{
    Laufergebnis &ergebnis = m_ergebnis;
    // Lines left out by the evaluation are only counted. They cannot stop the run or advance the
    // progress.
    if (z.auslassung != Auslassung::Keine) {
        ++ergebnis.zaehler[z.auslassung];
        return true;
    }
    // Checked only before a real booking, so the reported line is the first one not sent.
    if (m_beobachter.abbrechen && m_beobachter.abbrechen()) {
        ergebnis.art = Laufergebnis::Art::Abgebrochen;
        ergebnis.zeile = z.zeile;
        ergebnis.meldung = abbruchMeldung(ergebnis.zeile, ergebnis.uebergeben);
        return false;
    }
    // Journal bookings count in imJournal, not in zaehler, and do not advance the progress number.
    if (m_senke.auslassen(z.buchung)) {
        ++ergebnis.imJournal;
        return true;
    }
    ++ergebnis.zaehler[z.auslassung];
    if (m_beobachter.hinweis && !z.hinweis.isEmpty())
        m_beobachter.hinweis(z);
    if (m_beobachter.fortschritt)
        m_beobachter.fortschritt(ergebnis.uebergeben + 1, m_gesamt);
    QString fehler;
    const Uebergabe uebergabe = m_senke.uebergeben(z.buchung, fehler);
    if (uebergabe != Uebergabe::Erfolgt) {
        ergebnis.art = uebergabe == Uebergabe::Ungewiss ? Laufergebnis::Art::Ungewiss
                                                        : Laufergebnis::Art::Senkenfehler;
        ergebnis.zeile = z.zeile;
        ergebnis.meldung = senkenfehlerMeldung(ergebnis.zeile, uebergabe, ergebnis.uebergeben, fehler);
        return false;
    }
    ++ergebnis.uebergeben;
    return true;
}

} // namespace

QString Laufergebnis::rueckgabe() const
{
    // A cancelled run also counts as an error.
    return art == Art::Bestanden ? QString() : QStringLiteral("Fehler");
}

Laufergebnis buchungslauf(
    const Auswertung &auswertung, Buchungssenke &senke, const Laufbeobachter &beobachter)
{
    Laufergebnis ergebnis;
    // Leaves out the bookings the sink skips in advance: 100 bookable lines with 30 in the journal
    // give 70.
    const qint64 gesamt = auswertung.zaehler()[Auslassung::Keine] - senke.vorabAusgelassen();
    auswertung.besuchen(Laufbesuch(ergebnis, senke, beobachter, gesamt));
    return ergebnis;
}

Laufergebnis buchungslauf(const Laufeingabe &eingabe, Buchungssenke &senke, const Laufbeobachter &beobachter)
{
    // The total must be known before the first booking. Without a progress function, the total of
    // 0 passed below is never read.
    if (beobachter.fortschritt) {
        const Ergebnis<Auswertung> auswertung = Auswertung::auswerten(eingabe);
        if (auswertung.ok())
            return buchungslauf(auswertung.wert(), senke, beobachter);
        Laufergebnis ergebnis;
        ergebnis.art = Laufergebnis::Art::Spaltentest;
        ergebnis.meldung = auswertung.meldung();
        return ergebnis;
    }
    Laufergebnis ergebnis;
    const Ergebnis<Schraegstrichfolge> ausgewertet
        = auswerten(eingabe, Laufbesuch(ergebnis, senke, beobachter, 0));
    if (!ausgewertet.ok()) {
        ergebnis.art = Laufergebnis::Art::Spaltentest;
        ergebnis.meldung = ausgewertet.meldung();
    }
    return ergebnis;
}
