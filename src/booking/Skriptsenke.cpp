#include "booking/Skriptsenke.h"

#include <QLocale>

#include <array>

Uebergabe Skriptsenke::uebergeben(const Buchung &buchung, QString &fehler)
{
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
    struct Feld
    {
        const QString Buchung::*text;
        QStringView name;
    };
    static constexpr std::array<Feld, 9> felder { {
        { &Buchung::datum, u"Datum" },
        { &Buchung::valuta, u"Valuta" },
        { &Buchung::betrag, u"Betrag" },
        { &Buchung::von_konto, u"Von-Konto" },
        { &Buchung::an_konto, u"An-Konto" },
        { &Buchung::kategorie, u"Kategorie" },
        { &Buchung::klient, u"Klient" },
        { &Buchung::kommentar, u"Kommentar" },
        { &Buchung::selbstdefiniert, u"Selbstdefiniert" },
    } };
    for (const Feld &feld : felder) {
        const QString &text = buchung.*feld.text;
        if (passtInArgument(text))
            continue;
        const QLocale deutsch(QLocale::German);
        return QStringLiteral("Der Text im Feld „%1“ ist mit %2 Bytes zu lang für das Buchungsskript "
                              "(höchstens %3 Bytes).")
            .arg(feld.name, deutsch.toString(argumentBytes(text)), deutsch.toString(argumentHoechstBytes));
    }
    return {};
}
