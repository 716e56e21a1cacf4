// Reading MT940 and MT942 files: any bytes give a message or a table whose
// every line has the twelve cells and no character that would cut it
// elsewhere, whose amounts are amounts and whose statuses are the table's,
// and which the loader takes whole.
#include "Pruefung.h"

#include "statement/Camtdatei.h"
#include "statement/Mt940leser.h"

#include <QByteArray>
#include <QRegularExpression>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QRegularExpression betrag(QStringLiteral("^-?\\d+,\\d\\d$"));
    static const QRegularExpression tag(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d$"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Ergebnis<Umsatzinhalt> inhalt = leseMt940(bytes);
    if (!inhalt.ok()) {
        pruefe(!inhalt.meldung().isEmpty());
        return 0;
    }
    for (qsizetype i = 0; i < inhalt.wert().konten.size(); ++i) {
        const Umsatzkonto &konto = inhalt.wert().konten[i];
        pruefe(konto.zeilen.count('\n') == konto.anzahl);
        pruefe(!konto.zeilen.contains('"') && !konto.zeilen.contains('\r'));
        for (const QByteArray &zeile : konto.zeilen.split('\n')) {
            if (zeile.isEmpty())
                continue;
            const QList<QByteArray> zellen = zeile.split('\t');
            pruefe(zellen.size() == anzahlUmsatzspalten);
            const auto zelle = [&](Umsatzspalte s) { return QString::fromUtf8(zellen[int(s) - 1]); };
            pruefe(betrag.match(zelle(Umsatzspalte::Betrag)).hasMatch());
            pruefe(tag.match(zelle(Umsatzspalte::Buchungstag)).hasMatch());
            pruefe(tag.match(zelle(Umsatzspalte::Valuta)).hasMatch());
            const QString status = zelle(Umsatzspalte::Status);
            pruefe(status == statusGebucht || status == statusVorgemerkt);
        }
        const Ergebnis<Kontoauszug> auszug = camtAuszug(inhalt.wert(), i);
        pruefe(auszug.ok() && auszug.wert().anz_zeilen == konto.anzahl + 1
            && auszug.wert().anz_spalten == anzahlUmsatzspalten);
    }
    return 0;
}
