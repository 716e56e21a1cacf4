// Reading OFX files, both forms: any bytes give a message or a table whose
// every line has the twelve cells and no character that would cut it
// elsewhere, and the loader takes each account's table whole.
#include "Pruefung.h"

#include "statement/Camtdatei.h"
#include "statement/Ofxleser.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Ergebnis<Umsatzinhalt> inhalt = leseOfx(bytes);
    pruefe(inhalt.ok() || !inhalt.meldung().isEmpty());
    if (!inhalt.ok())
        return 0;
    for (qsizetype i = 0; i < inhalt.wert().konten.size(); ++i) {
        const Umsatzkonto &konto = inhalt.wert().konten[i];
        pruefe(konto.zeilen.count('\n') == konto.anzahl);
        pruefe(!konto.zeilen.contains('"') && !konto.zeilen.contains('\r'));
        for (const QByteArray &zeile : konto.zeilen.split('\n'))
            pruefe(zeile.isEmpty() || zeile.count('\t') == anzahlUmsatzspalten - 1);
        const Ergebnis<Kontoauszug> auszug = camtAuszug(inhalt.wert(), i);
        pruefe(auszug.ok() && auszug.wert().anz_zeilen == konto.anzahl + 1
            && auszug.wert().anz_spalten == anzahlUmsatzspalten);
    }
    return 0;
}
