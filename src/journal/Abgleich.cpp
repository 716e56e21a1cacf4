/*
 * Matches an evaluated statement's bookings against the journal and words the result. abgleichen
 * collects each booked line's number, fingerprint and reference. It then marks lines in a fixed
 * order: by bank reference first, then by fingerprint group, and for a journal with pre-version-2
 * entries by date, amount and direction. Last it loads the data of each run it names. vermerk
 * turns one line's state into a cell note. frage and bericht use bekannte to build the summary
 * sentences for a question or a report.
 */
#include "journal/Abgleich.h"

#include "journal/Fingerabdruck.h"
#include "statement/Umsatztabelle.h"
#include "text/Text.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

QString tag(const QDateTime &zeit) { return zeit.toString(QStringLiteral("dd.MM.yyyy")); }

QString tagUndUhrzeit(const QDateTime &zeit)
{
    return zeit.toString(QStringLiteral("dd.MM.yyyy 'um' HH:mm"));
}

// "1 Buchung wurde", "3 Buchungen wurden".
QString buchungenWurden(qint64 anzahl)
{
    return anzahl == 1 ? QStringLiteral("1 Buchung wurde")
                       : QStringLiteral("%1 Buchungen wurden").arg(anzahl);
}

const QString nurAlle = QStringLiteral("Nur „Alle übergeben“ übergibt sie noch einmal.");

} // namespace

QString Abgleich::vermerk(qint64 zeile) const
{
    // The binary search needs zeilen in ascending order. A line that is not booked, such as a
    // left-out one, gets no note.
    const auto stelle = std::lower_bound(zeilen.begin(), zeilen.end(), zeile);
    if (stelle == zeilen.end() || *stelle != zeile)
        return {};
    const std::size_t i = std::size_t(stelle - zeilen.begin());
    // A run missing from laufdaten yields a default entry.
    const Laufeintrag l = laufdaten.value(laeufe[i]);
    switch (staende[i]) {
    case Journalstand::Neu:
        break;
    case Journalstand::Uebergeben:
        return QStringLiteral("bereits übergeben am %1").arg(tag(l.zeit));
    case Journalstand::Vielleicht:
        return QStringLiteral("vielleicht übergeben (Lauf am %1 unterbrochen)").arg(tagUndUhrzeit(l.zeit));
    case Journalstand::Aehnlich:
        return QStringLiteral("vielleicht übergeben (ähnliche Buchung am %1 aus „%2“)")
            .arg(tag(l.zeit), l.datei);
    }
    return {};
}

namespace {

// The three sentences about the known bookings, without their ending; the
// window and the batch program end them in their own way.
struct Bekannte
{
    QString uebergeben, vielleicht, unterbrochen, aehnlich, aehnlicheHerkunft;
};

// Each sentence is filled only when its count is above zero, and stays empty otherwise, which
// frage and bericht test to skip it.
Bekannte bekannte(const Abgleich &a)
{
    Bekannte b;
    if (a.uebergeben > 0) {
        // With uebergeben 2 and anzahl() 5 this reads "2 der 5 Buchungen wurden bereits übergeben
        // (zuletzt am … aus „…“)".
        b.uebergeben = QStringLiteral("%1 der %2 Buchungen %3 bereits übergeben (zuletzt am %4 aus „%5“)")
                           .arg(a.uebergeben)
                           .arg(a.anzahl())
                           .arg(a.uebergeben == 1 ? QStringLiteral("wurde") : QStringLiteral("wurden"),
                               tag(a.letzterLauf.zeit), a.letzterLauf.datei);
    }
    if (a.vielleicht > 0) {
        b.vielleicht = buchungenWurden(a.vielleicht) + QStringLiteral(" vielleicht übergeben");
        b.unterbrochen = QStringLiteral("der Lauf am %1 aus „%2“ wurde unterbrochen")
                             .arg(tagUndUhrzeit(a.unterbrochenerLauf.zeit), a.unterbrochenerLauf.datei);
    }
    if (a.aehnlich > 0) {
        b.aehnlich = buchungenWurden(a.aehnlich) + QStringLiteral(" vielleicht schon übergeben");
        b.aehnlicheHerkunft
            = QStringLiteral("eine ältere Version von Finoxa CSV-Import hat Buchungen mit demselben "
                             "Datum, Betrag und derselben Richtung übergeben, zuletzt am %1 aus „%2“")
                  .arg(tag(a.aehnlicherLauf.zeit), a.aehnlicherLauf.datei);
    }
    return b;
}

} // namespace

// Sentences are separated by blank lines. When the journal knows nothing, the question is empty.
QString Abgleich::frage() const
{
    const Bekannte b = bekannte(*this);
    QStringList saetze;
    if (!b.uebergeben.isEmpty())
        saetze << b.uebergeben + u'.';
    if (!b.vielleicht.isEmpty())
        saetze << b.vielleicht + u": " + b.unterbrochen + u". " + nurAlle;
    if (!b.aehnlich.isEmpty())
        saetze << b.aehnlich + u": " + b.aehnlicheHerkunft + u". " + nurAlle;
    return saetze.join(u"\n\n");
}

// With vielleicht 1 and trotzdem false, the sentence ends "und wird ausgelassen."
QStringList Abgleich::bericht(bool trotzdem) const
{
    const auto wie = [trotzdem](qint64 anzahl) {
        return QString((anzahl == 1 ? u" und wird " : u" und werden ")
            + (trotzdem ? QStringLiteral("trotzdem übergeben.") : QStringLiteral("ausgelassen.")));
    };
    const Bekannte b = bekannte(*this);
    QStringList saetze;
    if (!b.uebergeben.isEmpty())
        saetze << b.uebergeben + wie(uebergeben);
    if (!b.vielleicht.isEmpty())
        saetze << b.vielleicht + u" (" + b.unterbrochen + u')' + wie(vielleicht);
    if (!b.aehnlich.isEmpty())
        saetze << b.aehnlich + u" (" + b.aehnlicheHerkunft + u')' + wie(aehnlich);
    return saetze;
}

namespace {

// What the first j of k twins get from a Bestand: handed over first, then
// possibly handed over.
void verteilen(Abgleich &a, const Bestand &b, const std::vector<std::size_t> &zwillinge, qint64 &letzter,
    qint64 &unterbrochen)
{
    // The Bestand's counts are spent in twin order: handed-over first, then possibly handed-over,
    // and any twins left over stay Neu. With uebergeben 1, unbekannt 1 and three twins, the states
    // are Uebergeben, Vielleicht and Neu. letzter and unterbrochen keep the highest run number
    // seen.
    qint64 bekannt = b.uebergeben;
    qint64 unbekannt = b.unbekannt;
    for (std::size_t i : zwillinge) {
        if (bekannt > 0) {
            --bekannt;
            a.staende[i] = Journalstand::Uebergeben;
            a.laeufe[i] = b.letzterLauf;
            ++a.uebergeben;
            letzter = std::max(letzter, b.letzterLauf);
        } else if (unbekannt > 0) {
            --unbekannt;
            a.staende[i] = Journalstand::Vielleicht;
            a.laeufe[i] = b.unbekannterLauf;
            ++a.vielleicht;
            unterbrochen = std::max(unterbrochen, b.unbekannterLauf);
        } else {
            break;
        }
    }
}

} // namespace

Ergebnis<Abgleich> abgleichen(const Auswertung &auswertung, Journal &journal)
{
    Abgleich a;
    // Only an older journal needs date, amount and direction of each booking.
    using Schluessel = std::tuple<QString, QString, bool>;
    // The third matching pass is only needed, and only runs, for an open journal that still holds
    // entries written before version 2.
    const bool vorVersion2 = journal.offen() && journal.hatEintraegeVorVersion2();
    std::vector<Schluessel> schluessel;
    const QString &konto = auswertung.konto();
    const qint64 buchungen = auswertung.zaehler()[Auslassung::Keine];
    a.zeilen.reserve(std::size_t(buchungen));
    a.fingerabdruecke.reserve(std::size_t(buchungen));
    a.referenzen.reserve(std::size_t(buchungen));
    auswertung.besuchen([&](const Zeilenauswertung &z) {
        if (z.auslassung == Auslassung::Keine) {
            a.zeilen.push_back(z.zeile);
            a.fingerabdruecke.push_back(fingerabdruck(konto, z.buchung));
            a.referenzen.push_back(echteReferenz(z.referenz));
            if (vorVersion2)
                schluessel.emplace_back(z.buchung.datum, z.buchung.betrag, z.buchung.von_konto == konto);
        }
        return true;
    });
    const std::size_t n = a.zeilen.size();
    // Every booked line starts as Neu with run 0, and run 0 is skipped when run data is loaded.
    a.staende.assign(n, Journalstand::Neu);
    a.laeufe.assign(n, 0);
    // Without an open journal every booking stays Neu and no run data is looked up.
    if (!journal.offen())
        return a;

    qint64 letzter = 0;
    qint64 unterbrochen = 0;
    qint64 aehnlicherLauf = 0;
    // Any journal failure ends the whole matching with that message.
    const auto journalfehler = [](const QString &meldung) { return Fehler { meldung }; };

    // A bank's reference names one booking: every line that carries it is
    // that booking, whatever its texts.
    std::vector<std::size_t> ohneReferenz;
    ohneReferenz.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (a.referenzen[i].isEmpty()) {
            ohneReferenz.push_back(i);
            continue;
        }
        const Ergebnis<Bestand> b = journal.bestandNachReferenz(konto, a.referenzen[i]);
        if (!b.ok())
            return journalfehler(b.meldung());
        Bestand einer = b.wert();
        // Each line of the reference is the one booking the journal holds.
        einer.uebergeben = std::min<qint64>(einer.uebergeben, 1);
        // A journal holding 3 handed-over and 2 unknown entries for the reference gives 1 and 0,
        // and a line counts as possibly handed over only when none was handed over.
        einer.unbekannt = einer.uebergeben > 0 ? 0 : std::min<qint64>(einer.unbekannt, 1);
        verteilen(a, einer, { i }, letzter, unterbrochen);
    }

    // The other bookings grouped by fingerprint, each group in line order,
    // so that the first occurrences of a twin are the known ones.
    std::stable_sort(ohneReferenz.begin(), ohneReferenz.end(),
        [&](std::size_t x, std::size_t y) { return a.fingerabdruecke[x] < a.fingerabdruecke[y]; });
    std::vector<std::size_t> zwillinge;
    for (std::size_t anfang = 0; anfang < ohneReferenz.size();) {
        const qint64 fp = a.fingerabdruecke[ohneReferenz[anfang]];
        std::size_t ende = anfang;
        zwillinge.clear();
        while (ende < ohneReferenz.size() && a.fingerabdruecke[ohneReferenz[ende]] == fp)
            zwillinge.push_back(ohneReferenz[ende++]);
        // One journal query per fingerprint, not one per line.
        const Ergebnis<Bestand> b = journal.bestand(konto, fp);
        if (!b.ok())
            return journalfehler(b.meldung());
        verteilen(a, b.wert(), zwillinge, letzter, unterbrochen);
        anfang = ende;
    }

    // A line this version cuts or reads otherwise than the older one did
    // has other texts: it is asked about when the older version handed over
    // a booking alike, and not yet matched by one of this statement's lines.
    if (vorVersion2) {
        std::map<Schluessel, std::pair<qint64, std::vector<std::size_t>>> gruppen;
        for (std::size_t i = 0; i < n; ++i) {
            // schluessel was filled in the same branch as zeilen, so index i names the same line
            // in both. Per key the map holds the lines already matched and the lines still Neu.
            auto &[erkannt, neue] = gruppen[schluessel[i]];
            if (a.staende[i] == Journalstand::Neu)
                neue.push_back(i);
            else
                ++erkannt;
        }
        for (const auto &[s, gruppe] : gruppen) {
            const auto &[erkannt, neue] = gruppe;
            if (neue.empty())
                continue;
            const Ergebnis<Bestand> b
                = journal.bestandVorVersion2(konto, std::get<0>(s), std::get<1>(s), std::get<2>(s));
            if (!b.ok())
                return journalfehler(b.meldung());
            // The run shown for a similar booking is the higher of the two run numbers the journal
            // gives.
            const qint64 lauf = std::max(b.wert().letzterLauf, b.wert().unbekannterLauf);
            // Only as many new lines as the old journal holds beyond those already matched become
            // Aehnlich, in line order. With anzahl() 3, two matched and two new, only the first
            // new line is marked. Nothing is marked when frei is zero or less.
            qint64 frei = b.wert().anzahl() - erkannt;
            for (std::size_t k = 0; k < neue.size() && frei > 0; ++k, --frei) {
                a.staende[neue[k]] = Journalstand::Aehnlich;
                a.laeufe[neue[k]] = lauf;
                ++a.aehnlich;
                aehnlicherLauf = std::max(aehnlicherLauf, lauf);
            }
        }
    }

    // Each distinct run is fetched once, however many lines name it.
    for (std::size_t i = 0; i < n; ++i) {
        if (a.laeufe[i] == 0 || a.laufdaten.contains(a.laeufe[i]))
            continue;
        const Ergebnis<Laufeintrag> l = journal.lauf(a.laeufe[i]);
        if (!l.ok())
            return journalfehler(l.meldung());
        a.laufdaten.insert(a.laeufe[i], l.wert());
    }
    // When no line reached a state, its run number stays 0 and this yields a default entry, which
    // bekannte never uses because that state's count is zero.
    a.letzterLauf = a.laufdaten.value(letzter);
    a.unterbrochenerLauf = a.laufdaten.value(unterbrochen);
    a.aehnlicherLauf = a.laufdaten.value(aehnlicherLauf);
    return a;
}

Ergebnis<Abgleich> abgleichen(const Laufeingabe &eingabe, Journal &journal)
{
    // A statement that cannot be evaluated is returned as a failure with the evaluation's message,
    // before the journal is touched.
    const Ergebnis<Auswertung> auswertung = Auswertung::auswerten(eingabe);
    if (!auswertung.ok())
        return Fehler { auswertung.meldung() };
    return abgleichen(auswertung.wert(), journal);
}
