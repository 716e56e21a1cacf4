// Amounts and the date type: cleaning and hundredths, reading a text as a
// date and setting its components.
#include "Pruefung.h"

#include "booking/Betrag.h"
#include "text/Datum.h"

#include <QByteArrayView>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

bool istZiffer(QChar c) { return c >= u'0' && c <= u'9'; }

// Cleaning keeps only the amount characters; hundredths are an optional
// minus and digits, whatever the text held. The variants that write into a
// buffer the caller keeps must not depend on what it held before.
void pruefeBetrag(QStringView text)
{
    const QString gereinigt = Betrag_reinigen(text);
    for (QChar c : gereinigt)
        pruefe(istZiffer(c) || c == u'-' || c == u'.' || c == u',');
    pruefe(Betrag_reinigen(gereinigt) == gereinigt);

    // What is taken for an amount has a digit that cleaning keeps.
    if (istBetrag(text))
        pruefe(std::any_of(gereinigt.begin(), gereinigt.end(), istZiffer));

    const QString betrag = hundertstel(gereinigt);
    const QStringView ziffern = QStringView(betrag).sliced(betrag.startsWith(u'-') ? 1 : 0);
    pruefe(!ziffern.isEmpty());
    pruefe(std::all_of(ziffern.begin(), ziffern.end(), istZiffer));

    QString puffer = QStringLiteral("-1.234,56 alter Inhalt");
    Betrag_reinigen(text, puffer);
    pruefe(puffer == gereinigt);
    puffer = QStringLiteral("-1.234,56 alter Inhalt");
    hundertstel(gereinigt, puffer);
    pruefe(puffer == betrag);
}

// Mostly values near the calendar, now and then anything at all.
qint64 komponente(FuzzedDataProvider &daten)
{
    return daten.ConsumeBool() ? daten.ConsumeIntegral<qint64>()
                               : daten.ConsumeIntegralInRange<qint64>(-3000, 12000);
}

void pruefeKalenderdatum(const Datum &datum)
{
    pruefe(datum.monat() >= 1 && datum.monat() <= 12);
    pruefe(datum.tag() >= 1 && datum.tag() <= 31);
    // Already carried over, so setting it again changes nothing. Carrying
    // over can go past the years that can be set.
    if (datum.jahr() >= -10'000'000 && datum.jahr() <= 10'000'000)
        pruefe(Datum(datum.jahr(), datum.monat(), datum.tag(), datum.msekundenDesTages()) == datum);
    pruefe(!datum.alsText().isEmpty());
}

// Setting components either gives a calendar date or leaves the date alone.
Datum setzeKomponenten(FuzzedDataProvider &daten)
{
    Datum datum(2023, 1, 15, daten.ConsumeIntegralInRange(0, 86'399'999));
    for (int schritt = daten.ConsumeIntegralInRange(0, 4); schritt > 0; --schritt) {
        const Datum vorher = datum;
        bool gesetzt = false;
        switch (daten.ConsumeIntegralInRange(0, 3)) {
        case 0: {
            const qint64 jahr = komponente(daten);
            const qint64 monat = komponente(daten);
            gesetzt = datum.setzeJahrMonatTag(jahr, monat, komponente(daten));
            break;
        }
        case 1:
            gesetzt = datum.setzeJahr(komponente(daten));
            break;
        case 2:
            gesetzt = datum.setzeMonat(komponente(daten));
            break;
        case 3:
            gesetzt = datum.setzeTag(komponente(daten));
            break;
        }
        if (!gesetzt)
            pruefe(datum == vorher);
        pruefe(datum.msekundenDesTages() == vorher.msekundenDesTages());
        pruefeKalenderdatum(datum);
    }
    return datum;
}

// A date read from a text is a real day at its start; a failed read changes
// nothing; a date the program writes reads back as the same day.
void pruefeLesen(const Datum &vorher, QStringView text)
{
    Datum datum = vorher;
    if (!datum.liesText(text)) {
        pruefe(datum == vorher);
        return;
    }
    pruefe(datum.msekundenDesTages() == 0);
    pruefe(datum.jahr() >= 0 && datum.jahr() <= 9999);
    pruefeKalenderdatum(datum);
    // Two-digit years are read as 20YY, so only those the program writes
    // with another number of digits come back.
    if (datum.jahr() < 10 || datum.jahr() >= 100) {
        Datum zurueck(1970, 1, 1, 1);
        pruefe(zurueck.liesText(datum.alsText()));
        pruefe(zurueck == datum);
    }
}

// The first line ends at the first line feed and leaves the rest.
QByteArrayView ersteZeile(QByteArrayView &eingabe)
{
    const qsizetype ende = eingabe.indexOf('\n');
    const QByteArrayView zeile = ende < 0 ? eingabe : eingabe.first(ende);
    eingabe = ende < 0 ? QByteArrayView() : eingabe.sliced(ende + 1);
    return zeile;
}

} // namespace

// A date text, a line feed, an amount text, a line feed, and bytes that choose
// the components.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArrayView eingabe(data, qsizetype(size));
    const QString datumstext = QString::fromUtf8(ersteZeile(eingabe));
    pruefeBetrag(QString::fromUtf8(ersteZeile(eingabe)));

    FuzzedDataProvider daten(
        reinterpret_cast<const std::uint8_t *>(eingabe.data()), std::size_t(eingabe.size()));
    pruefeLesen(setzeKomponenten(daten), datumstext);
    return 0;
}
