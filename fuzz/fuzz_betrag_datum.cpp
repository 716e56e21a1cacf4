// The date type: reading a text as a date and setting its components.
#include "Pruefung.h"

#include "text/Datum.h"

#include <QByteArrayView>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace {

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

} // namespace

// The first line is a date text, the bytes after it choose the components.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView eingabe(data, qsizetype(size));
    const qsizetype zeilenende = eingabe.indexOf('\n');
    const QByteArrayView datumstext = zeilenende < 0 ? eingabe : eingabe.first(zeilenende);
    const QByteArrayView rest = zeilenende < 0 ? QByteArrayView() : eingabe.sliced(zeilenende + 1);

    FuzzedDataProvider daten(reinterpret_cast<const std::uint8_t *>(rest.data()), std::size_t(rest.size()));
    pruefeLesen(setzeKomponenten(daten), QString::fromUtf8(datumstext));
    return 0;
}
