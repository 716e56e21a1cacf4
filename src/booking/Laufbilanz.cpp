/*
 * Builds the German sentences that report a run: counts with singular or plural nouns, the skipped
 * lines broken down by reason, and, when nothing was handed over, the one reason that explains it.
 * The reason list is expanded from the AUSLASSUNGEN macro, so the breakdown follows its order. The
 * date range text is computed from the run's form and current time only where a message names that
 * reason.
 */
#include "booking/Laufbilanz.h"

#include "booking/Datumsschritt.h"

#include <numeric>

namespace {

// Every reason but Keine, in the list's order.
constexpr Auslassung gruende[] = {
#define AUSLASSUNG_GRUND(name, text) Auslassung::name,
    AUSLASSUNGEN(AUSLASSUNG_GRUND)
#undef AUSLASSUNG_GRUND
};

QString bereichsText(const Laufeingabe &eingabe)
{
    const Datumsbereich bereich = datumsbereich(eingabe.formular, eingabe.jetzt);
    return bereich.von.alsText() + u" bis " + bereich.bis.alsText();
}

// "1 vor Datenanfang, 40 außerhalb des Datumsbereichs"; `bereich` follows
// the date-range reason when given.
QString gruendeText(const Auswertungszaehler &zaehler, const QString &bereich = {})
{
    QString text;
    // Reasons with a zero count are left out, so only the ones that occurred appear, joined by
    // commas.
    for (Auslassung grund : gruende) {
        if (grund == Auslassung::Keine || zaehler[grund] == 0)
            continue;
        if (!text.isEmpty())
            text += u", ";
        text += QString::number(zaehler[grund]) + u' ' + auslassungsText(grund);
        if (grund == Auslassung::AusserhalbDatumsbereich && !bereich.isEmpty())
            text += u' ' + bereich;
    }
    return text;
}

} // namespace

QString anzahlText(qint64 anzahl, QStringView einzahl, QStringView mehrzahl)
{
    return QString::number(anzahl) + u' ' + (anzahl == 1 ? einzahl : mehrzahl);
}

QString auslassungsbilanz(const Auswertungszaehler &zaehler)
{
    const qint64 ausgelassen = zaehler.ausgelassen();
    if (ausgelassen == 0)
        return QStringLiteral("keine Zeile ausgelassen");
    return anzahlText(ausgelassen, u"Zeile", u"Zeilen") + u" ausgelassen: " + gruendeText(zaehler);
}

QString laufbilanz(qint64 uebergeben, const Auswertungszaehler &zaehler, bool vorschau)
{
    QString verb = QStringLiteral("übergeben");
    if (vorschau)
        verb = uebergeben == 1 ? QStringLiteral("würde übergeben") : QStringLiteral("würden übergeben");
    return anzahlText(uebergeben, u"Buchung", u"Buchungen") + u' ' + verb + u", " + auslassungsbilanz(zaehler)
        + u'.';
}

QString keineBuchungMeldung(
    const Laufeingabe &eingabe, const Auswertungszaehler &zaehler, qint64 bereitsUebergeben)
{
    // Sums the whole count array; this message treats that total as the lines left out.
    const qint64 zeilen = std::accumulate(zaehler.anzahl.begin(), zaehler.anzahl.end(), qint64(0));
    QString grund;
    // Bookings handed over by an earlier run are checked before every other reason: with 3 of them
    // and 2 skipped lines the text is "alle 3 Buchungen wurden bereits früher übergeben; 2 Zeilen
    // ausgelassen (…)."
    if (bereitsUebergeben > 0) {
        grund
            = (bereitsUebergeben == 1 ? QStringLiteral("die einzige Buchung wurde")
                                      : u"alle " + QString::number(bereitsUebergeben) + u" Buchungen wurden")
            + u" bereits früher übergeben";
        if (zeilen > 0)
            grund += u"; " + anzahlText(zeilen, u"Zeile", u"Zeilen") + u" ausgelassen ("
                + gruendeText(zaehler, bereichsText(eingabe)) + u')';
        grund += u'.';
    } else if (zeilen == 0) {
        grund = QStringLiteral("der Kontoauszug enthält keine Zeilen.");
    } else if (zaehler[Auslassung::AusserhalbDatumsbereich] == zeilen) {
        grund = (zeilen == 1 ? QStringLiteral("die einzige Zeile liegt")
                             : u"alle " + QString::number(zeilen) + u" Zeilen liegen")
            + u" außerhalb des Datumsbereichs " + bereichsText(eingabe) + u'.';
    } else if (zaehler[Auslassung::KeinSollUmsatz] == zeilen) {
        grund = (zeilen == 1 ? QStringLiteral("die einzige Zeile ist kein")
                             : u"keine der " + QString::number(zeilen) + u" Zeilen ist ein")
            + u" Soll-Umsatz, und „Nur negative Umsätze importieren“ ist angekreuzt.";
    } else {
        // Mixed reasons fall back to the breakdown, with the date range attached after its reason.
        grund = u"alle " + QString::number(zeilen) + u" Zeilen wurden ausgelassen ("
            + gruendeText(zaehler, bereichsText(eingabe)) + u").";
    }
    return u"Keine Buchung übergeben: " + grund;
}
