#include "layouts/Dateiprobe.h"

#include "statement/Dekodierer.h"
#include "statement/Kodierungshinweis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    const bool vollstaendig = anfang.size() <= probengroesse;
    return dateiprobe(QByteArrayView(anfang).first(std::min(anfang.size(), probengroesse)), vollstaendig);
}

QStringList zellen(QStringView zeile, QStringView trennzeichen)
{
    QStringList ergebnis;
    if (trennzeichen.isEmpty()) {
        ergebnis << zeile.toString().remove(u'"');
        return ergebnis;
    }
    qsizetype i = 0;
    while (true) {
        QString zelle;
        // Blanks before an opening quote, as some exports write them.
        qsizetype k = i;
        while (k < zeile.size() && zeile[k] == u' ')
            ++k;
        if (k < zeile.size() && zeile[k] == u'"') {
            const qsizetype anfang = k;
            ++k;
            bool geschlossen = false;
            while (k < zeile.size()) {
                if (zeile[k] == u'"') {
                    if (k + 1 < zeile.size() && zeile[k + 1] == u'"') {
                        zelle += u'"';
                        k += 2;
                        continue;
                    }
                    geschlossen = true;
                    ++k;
                    break;
                }
                zelle += zeile[k++];
            }
            if (geschlossen) {
                // Anything between the closing quote and the separator belongs to the cell.
                const qsizetype naechster = zeile.indexOf(trennzeichen, k, Qt::CaseInsensitive);
                const qsizetype ende = naechster < 0 ? zeile.size() : naechster;
                zelle += zeile.sliced(k, ende - k).toString().remove(u'"');
                ergebnis << zelle;
                if (naechster < 0)
                    break;
                i = naechster + trennzeichen.size();
                continue;
            }
            // A quote that never closes is no quote: the line is cut as it stands.
            k = anfang;
            zelle.clear();
        }
        const qsizetype naechster = zeile.indexOf(trennzeichen, i, Qt::CaseInsensitive);
        const qsizetype ende = naechster < 0 ? zeile.size() : naechster;
        ergebnis << zeile.sliced(i, ende - i).toString().remove(u'"');
        if (naechster < 0)
            break;
        i = naechster + trennzeichen.size();
    }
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
