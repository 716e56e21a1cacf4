#include "layouts/Dateiprobe.h"

#include "statement/Camtdatei.h"
#include "statement/Camtleser.h"
#include "statement/Dekodierer.h"
#include "statement/Feldschnitt.h"
#include "statement/Kodierungshinweis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The probe holds all that decides whether a file is camt or a zip, so that
// recognition and loading never take one file for two things.
static_assert(probengroesse >= dateiartProbe);

namespace {

bool istLeerraum(QChar c) { return c.isSpace() || c == QChar(0xFEFF); }

} // namespace

Dateiprobe dateiprobe(QByteArrayView anfang, bool vollstaendig)
{
    Dateiprobe probe;
    // Asked as if UTF-16 were chosen, the hint names any other encoding the
    // bytes show for sure: UTF-8, one of the single-byte ones, ISO 8859-1 for
    // plain ASCII. No hint leaves UTF-16, or bytes no encoding reads.
    if (const auto satz = kodierungshinweis(anfang, int(Zeichensatz::UTF16), vollstaendig))
        probe.encoding = int(*satz);
    else if (anfang.startsWith("\xFF\xFE") || anfang.startsWith("\xFE\xFF") || anfang.contains('\0'))
        probe.encoding = int(Zeichensatz::UTF16);
    QString text = Dekodierer::dekodiere(anfang, probe.encoding);
    if (!vollstaendig) {
        // The last line may be cut anywhere; it is not looked at.
        const qsizetype ende = std::max(text.lastIndexOf(u'\n'), text.lastIndexOf(u'\r'));
        text.truncate(std::max<qsizetype>(ende, 0));
    }
    qsizetype von = 0;
    while (von <= text.size()) {
        qsizetype bis = von;
        while (bis < text.size() && text[bis] != u'\n' && text[bis] != u'\r')
            ++bis;
        if (bis < text.size() || von < text.size())
            probe.zeilen << text.mid(von, bis - von);
        if (bis + 1 < text.size() && text[bis] == u'\r' && text[bis + 1] == u'\n')
            ++bis;
        von = bis + 1;
    }
    return probe;
}

Ergebnis<Dateiprobe> liesDateiprobe(const QString &pfad)
{
    QFile datei(pfad);
    if (!QFileInfo(pfad).isFile() || !datei.open(QIODevice::ReadOnly))
        return Fehler {
            QStringLiteral("Die Datei „%1“ kann nicht gelesen werden.").arg(QDir::toNativeSeparators(pfad))
        };
    const QByteArray anfang = datei.read(probengroesse + 1);
    if (datei.error() != QFileDevice::NoError)
        return Fehler { QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: %2")
                            .arg(QDir::toNativeSeparators(pfad), datei.errorString()) };
    // A camt file or zip is read as the table its reader makes, whose heading is fixed.
    if (const Dateiart art = dateiartVon(anfang); art != Dateiart::Text) {
        const QByteArray kopf = QString(umsatzUeberschriften().join(u'\t') + u'\n').toUtf8();
        Dateiprobe probe = dateiprobe(kopf, false);
        probe.leser = tabellenleser(art);
        return probe;
    }
    const bool vollstaendig = anfang.size() <= probengroesse;
    return dateiprobe(QByteArrayView(anfang).first(std::min(anfang.size(), probengroesse)), vollstaendig);
}

QStringList zellen(QStringView zeile, QStringView trennzeichen)
{
    // Cut as loading cuts, so that recognition sees the cells the run will read.
    const Feldschnitt schnitt(trennzeichen.toString());
    std::vector<QStringView> teile;
    QString puffer;
    schnitt.felder(zeile, schnitt.anzahl(zeile), teile, puffer);
    QStringList ergebnis;
    ergebnis.reserve(qsizetype(teile.size()));
    for (QStringView teil : teile)
        ergebnis << teil.toString();
    return ergebnis;
}

QString normalisiert(QStringView zelle)
{
    QString ergebnis;
    ergebnis.reserve(zelle.size());
    bool leerraum = false;
    for (const QChar c : zelle) {
        if (c == u'"')
            continue;
        if (istLeerraum(c)) {
            leerraum = true;
            continue;
        }
        if (leerraum && !ergebnis.isEmpty())
            ergebnis += u' ';
        leerraum = false;
        ergebnis += c;
    }
    return ergebnis.toCaseFolded();
}

QStringList normalisiert(const QStringList &zellen)
{
    QStringList ergebnis;
    ergebnis.reserve(zellen.size());
    for (const QString &zelle : zellen)
        ergebnis << normalisiert(zelle);
    while (!ergebnis.isEmpty() && ergebnis.constLast().isEmpty())
        ergebnis.removeLast();
    return ergebnis;
}
