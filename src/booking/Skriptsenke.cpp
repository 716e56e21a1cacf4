/*
 * Checks each record's texts against the script's argument length, then passes the record as a
 * list to the booking script. The script's result is mapped to Erfolgt, Ungewiss or Gescheitert,
 * together with the script's message.
 */
#include "booking/Skriptsenke.h"

#include <QLocale>

Uebergabe Skriptsenke::uebergeben(const Buchung &buchung, QString &fehler)
{
    // The length check runs first, so a text that is too long fails before the script is started.
    fehler = zuLangFuerSkript(buchung);
    if (!fehler.isEmpty())
        return Uebergabe::Gescheitert;
    const Skriptergebnis ergebnis = m_skripte.buchungViaDA3(buchung.alsListe());
    if (ergebnis.ok())
        return Uebergabe::Erfolgt;
    fehler = ergebnis.meldung();
    return ergebnis.vielleichtGelaufen() ? Uebergabe::Ungewiss : Uebergabe::Gescheitert;
}

QString zuLangFuerSkript(const Buchung &buchung)
{
    for (const Buchungsfeldangabe &feld : buchungsfelder()) {
        const QString &text = buchung.*feld.text;
        if (passtInArgument(text))
            continue;
        const QLocale deutsch(QLocale::German);
        return QStringLiteral("Der Text im Feld „%1“ ist mit %2 Bytes zu lang für das Buchungsskript "
                              "(höchstens %3 Bytes).")
            .arg(feld.bezeichnung, deutsch.toString(argumentBytes(text)),
                deutsch.toString(argumentHoechstBytes));
    }
    return {};
}
