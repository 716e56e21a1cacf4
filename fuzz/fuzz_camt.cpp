// Reading camt documents and zips of them: any bytes give a message or a
// table whose every line has the twelve cells, an amount in hundredths and no
// character that would cut it elsewhere, and the loader takes each
// account's table whole.
#include "Pruefung.h"

#include "statement/Camtdatei.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Ergebnis<Camtdokument> dokument = leseCamt(bytes);
    if (dokument.ok()) {
        Umsatzinhalt inhalt;
        inhalt.konten = dokument.wert().konten;
        for (qsizetype i = 0; i < inhalt.konten.size(); ++i) {
            const Umsatzkonto &konto = inhalt.konten[i];
            pruefe(konto.zeilen.count('\n') == konto.anzahl);
            pruefe(!konto.zeilen.contains('"') && !konto.zeilen.contains('\r'));
            for (const QByteArray &zeile : konto.zeilen.split('\n')) {
                if (zeile.isEmpty())
                    continue;
                pruefe(zeile.count('\t') == anzahlUmsatzspalten - 1);
                // Finoxa books hundredths: every amount has two decimals, never more.
                const QByteArray betrag = zeile.split('\t').at(int(Umsatzspalte::Betrag) - 1);
                pruefe(betrag.size() >= 4 && betrag[betrag.size() - 3] == ',');
            }
            const Ergebnis<Kontoauszug> auszug = camtAuszug(inhalt, i);
            pruefe(auszug.ok() && auszug.wert().anz_zeilen == konto.anzahl + 1
                && auszug.wert().anz_spalten == anzahlUmsatzspalten);
        }
    }
    if (dateiartVon(bytes) == Dateiart::Zip) {
        const Ergebnis<Umsatzinhalt> zip = leseCamtZip(bytes);
        pruefe(zip.ok() || !zip.meldung().isEmpty());
    }
    return 0;
}
