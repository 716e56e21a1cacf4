#include "journal/Abgleich.h"

#include "journal/Fingerabdruck.h"

#include <algorithm>

namespace {

QString tag(const QDateTime &zeit) { return zeit.toString(QStringLiteral("dd.MM.yyyy")); }

QString tagUndUhrzeit(const QDateTime &zeit)
{
    return zeit.toString(QStringLiteral("dd.MM.yyyy 'um' HH:mm"));
}

} // namespace

QString Abgleich::vermerk(qint64 zeile) const
{
    const auto stelle = std::lower_bound(zeilen.begin(), zeilen.end(), zeile);
    if (stelle == zeilen.end() || *stelle != zeile)
        return {};
    const std::size_t i = std::size_t(stelle - zeilen.begin());
    const Laufeintrag l = laufdaten.value(laeufe[i]);
    switch (staende[i]) {
    case Journalstand::Neu:
        break;
    case Journalstand::Uebergeben:
        return QStringLiteral("bereits übergeben am %1").arg(tag(l.zeit));
    case Journalstand::Vielleicht:
        return QStringLiteral("vielleicht übergeben (Lauf am %1 unterbrochen)").arg(tagUndUhrzeit(l.zeit));
    }
    return {};
}

QString Abgleich::frage() const
{
    QStringList saetze;
    if (uebergeben > 0) {
        saetze << QStringLiteral("%1 der %2 Buchungen %3 bereits übergeben (zuletzt am %4 aus „%5“).")
                      .arg(uebergeben)
                      .arg(anzahl())
                      .arg(uebergeben == 1 ? QStringLiteral("wurde") : QStringLiteral("wurden"),
                          tag(letzterLauf.zeit), letzterLauf.datei);
    }
    if (vielleicht > 0) {
        saetze << (vielleicht == 1
                          ? QStringLiteral("1 Buchung wurde vielleicht übergeben")
                          : QStringLiteral("%1 Buchungen wurden vielleicht übergeben").arg(vielleicht))
                + QStringLiteral(
                    ": der Lauf am %1 aus „%2“ wurde unterbrochen. Nur „Alle übergeben“ übergibt sie "
                    "noch einmal.")
                      .arg(tagUndUhrzeit(unterbrochenerLauf.zeit), unterbrochenerLauf.datei);
    }
    return saetze.join(u"\n\n");
}

Abgleich abgleichen(const Laufeingabe &eingabe, Journal &journal)
{
    Abgleich a;
    a.fehler = auswerten(eingabe, [&](const Zeilenauswertung &z) {
        if (z.auslassung == Auslassung::Keine) {
            a.zeilen.push_back(z.zeile);
            a.fingerabdruecke.push_back(fingerabdruck(eingabe.konto, z.buchung));
        }
        return true;
    });
    const std::size_t n = a.zeilen.size();
    a.staende.assign(n, Journalstand::Neu);
    a.laeufe.assign(n, 0);
    if (!a.ok() || !journal.offen())
        return a;

    // The bookings grouped by fingerprint, each group in line order, so that
    // the first occurrences of a twin are the known ones.
    std::vector<std::size_t> reihe(n);
    for (std::size_t i = 0; i < n; ++i)
        reihe[i] = i;
    std::stable_sort(reihe.begin(), reihe.end(),
        [&](std::size_t x, std::size_t y) { return a.fingerabdruecke[x] < a.fingerabdruecke[y]; });

    qint64 letzter = 0;
    qint64 unterbrochen = 0;
    for (std::size_t anfang = 0; anfang < n;) {
        const qint64 fp = a.fingerabdruecke[reihe[anfang]];
        std::size_t ende = anfang;
        while (ende < n && a.fingerabdruecke[reihe[ende]] == fp)
            ++ende;
        const std::optional<Bestand> b = journal.bestand(eingabe.konto, fp);
        if (!b) {
            a.fehler = journal.fehler();
            return a;
        }
        qint64 bekannt = b->uebergeben;
        qint64 unbekannt = b->unbekannt;
        for (std::size_t k = anfang; k < ende && (bekannt > 0 || unbekannt > 0); ++k) {
            const std::size_t i = reihe[k];
            if (bekannt > 0) {
                --bekannt;
                a.staende[i] = Journalstand::Uebergeben;
                a.laeufe[i] = b->letzterLauf;
                ++a.uebergeben;
                letzter = std::max(letzter, b->letzterLauf);
            } else {
                --unbekannt;
                a.staende[i] = Journalstand::Vielleicht;
                a.laeufe[i] = b->unbekannterLauf;
                ++a.vielleicht;
                unterbrochen = std::max(unterbrochen, b->unbekannterLauf);
            }
            if (!a.laufdaten.contains(a.laeufe[i]))
                a.laufdaten.insert(a.laeufe[i], journal.lauf(a.laeufe[i]).value_or(Laufeintrag {}));
        }
        anfang = ende;
    }
    a.letzterLauf = a.laufdaten.value(letzter);
    a.unterbrochenerLauf = a.laufdaten.value(unterbrochen);
    return a;
}
