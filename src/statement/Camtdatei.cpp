#include "statement/Camtdatei.h"

#include "statement/Laden.h"
#include "statement/Ofxleser.h"
#include "statement/Tabellenquelle.h"
#include "statement/Zipbibliothek.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <memory>

namespace {

// A zip that unpacks to far more than it holds is a zip bomb. Bank exports of
// daily statements stay far below these.
constexpr qint64 hoechsteZipgroesse = 256 * 1024 * 1024;
constexpr qint64 hoechsteMitgliedgroesse = 256 * 1024 * 1024;
constexpr qint64 hoechsteGesamtgroesse = 1024 * 1024 * 1024;
constexpr qint64 hoechstesVerhaeltnis = 100;
// Below this any ratio is harmless.
constexpr qint64 verhaeltnisAb = 1024 * 1024;
constexpr qsizetype anfangsgroesse = 4096;

// The cells of one table line (no line end).
QList<QByteArrayView> zellenVon(QByteArrayView zeile)
{
    QList<QByteArrayView> zellen;
    for (qsizetype von = 0;;) {
        const qsizetype tab = zeile.indexOf('\t', von);
        zellen << zeile.sliced(von, (tab < 0 ? zeile.size() : tab) - von);
        if (tab < 0)
            return zellen;
        von = tab + 1;
    }
}

// Appends the lines of `neu` to `ziel`, but a booking an earlier file already
// lists as booked (the day's intraday report and its statement, overlapping
// files of one zip) only once, known by the bank's reference. A pending line
// never hides the booked one that follows it. Returns the lines passed over.
qint64 ohneDoppelte(Umsatzkonto &ziel, const Umsatzkonto &neu)
{
    const auto referenzUndStatus = [](QByteArrayView zeile) {
        const QList<QByteArrayView> zellen = zellenVon(zeile);
        const auto zelle = [&](Umsatzspalte s) {
            const qsizetype i = qsizetype(s) - 1;
            return i < zellen.size() ? zellen[i] : QByteArrayView();
        };
        return std::pair { zelle(Umsatzspalte::Referenz), zelle(Umsatzspalte::Status) };
    };
    const QByteArray gebucht = statusGebucht.toUtf8();
    QSet<QByteArray> bekannt;
    for (const QByteArray &zeile : ziel.zeilen.split('\n')) {
        const auto [referenz, status] = referenzUndStatus(zeile);
        if (!referenz.isEmpty() && status == gebucht)
            bekannt.insert(referenz.toByteArray());
    }
    qint64 doppelt = 0;
    const QByteArrayView alle(neu.zeilen);
    for (qsizetype von = 0; von < alle.size();) {
        const qsizetype ende = alle.indexOf('\n', von);
        const qsizetype bis = ende < 0 ? alle.size() : ende + 1;
        const QByteArrayView zeile = alle.sliced(von, bis - von);
        von = bis;
        const auto [referenz, status] = referenzUndStatus(zeile.chopped(zeile.endsWith('\n') ? 1 : 0));
        if (!referenz.isEmpty() && bekannt.contains(referenz.toByteArray())) {
            ++doppelt;
            continue;
        }
        ziel.zeilen += zeile;
        ++ziel.anzahl;
    }
    return doppelt;
}

void fuegeHinzu(Umsatzinhalt &inhalt, Camtdokument &&dokument)
{
    for (Umsatzkonto &konto : dokument.konten) {
        const QString kennung = kontoOhneLeer(konto.kennung);
        const auto gleich = [&](const Umsatzkonto &k) { return kontoOhneLeer(k.kennung) == kennung; };
        const auto vorhanden = std::find_if(inhalt.konten.begin(), inhalt.konten.end(), gleich);
        if (vorhanden == inhalt.konten.end()) {
            inhalt.konten.append(std::move(konto));
            continue;
        }
        const qint64 doppelt = ohneDoppelte(*vorhanden, konto);
        vorhanden->warnungen += konto.warnungen;
        if (doppelt == 1)
            vorhanden->warnungen << QStringLiteral("Eine Buchung des Kontos %1 steht in mehr als einer Datei "
                                                   "und wird nur einmal übernommen.")
                                        .arg(konto.kennung);
        else if (doppelt > 1)
            vorhanden->warnungen << QStringLiteral(
                "%1 Buchungen des Kontos %2 stehen in mehr als einer Datei "
                "und werden nur einmal übernommen.")
                                        .arg(doppelt)
                                        .arg(konto.kennung);
    }
    for (const QString &hinweis : std::as_const(dokument.hinweise))
        if (!inhalt.hinweise.contains(hinweis))
            inhalt.hinweise << hinweis;
}

QString mb(qint64 bytes) { return QString::number(bytes / (1024 * 1024)); }

struct ZipSchliessen
{
    const Zipbibliothek *zip;
    void operator()(zip_t *archiv) const { zip->discard(archiv); }
};
struct ZipDateiSchliessen
{
    const Zipbibliothek *zip;
    void operator()(zip_file_t *datei) const { zip->fclose(datei); }
};

} // namespace

Dateiart dateiartVon(QByteArrayView anfang)
{
    if (anfang.startsWith("PK\x03\x04") || anfang.startsWith("PK\x05\x06"))
        return Dateiart::Zip;
    if (siehtAusWieOfx(anfang))
        return Dateiart::Ofx;
    return siehtAusWieCamt(anfang) ? Dateiart::Camt : Dateiart::Text;
}

Dateiart dateiart(const QString &pfad)
{
    // A pipe or a device would block or never end; the text loader refuses them.
    if (!QFileInfo(pfad).isFile())
        return Dateiart::Text;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return Dateiart::Text;
    return dateiartVon(datei.read(anfangsgroesse));
}

Ergebnis<Umsatzinhalt> leseCamtZip(const QByteArray &daten)
{
    QString ladefehler;
    const Zipbibliothek *zip = Zipbibliothek::laden(ladefehler);
    if (!zip)
        return Fehler { ladefehler };
    zip_error_t fehler;
    zip->error_init(&fehler);
    zip_source_t *quelle
        = zip->source_buffer_create(daten.constData(), zip_uint64_t(daten.size()), 0, &fehler);
    std::unique_ptr<zip_t, ZipSchliessen> archiv(
        quelle ? zip->open_from_source(quelle, ZIP_RDONLY, &fehler) : nullptr, ZipSchliessen { zip });
    if (!archiv) {
        if (quelle)
            zip->source_free(quelle);
        const QString grund = QString::fromLocal8Bit(zip->error_strerror(&fehler));
        zip->error_fini(&fehler);
        return Fehler { QStringLiteral("Die ZIP-Datei lässt sich nicht lesen (%1).").arg(grund) };
    }
    zip->error_fini(&fehler);

    struct Mitglied
    {
        QString name;
        Camtdokument dokument;
    };
    QList<Mitglied> mitglieder;
    qint64 gesamt = 0;
    const zip_int64_t anzahl = zip->get_num_entries(archiv.get(), 0);
    for (zip_int64_t i = 0; i < anzahl; ++i) {
        zip_stat_t stat;
        if (zip->stat_index(archiv.get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            continue;
        const QString name = QString::fromUtf8(stat.name);
        // Only the name counts, never the folder: nothing is written anywhere.
        const QString kurz = name.section(u'/', -1);
        if (!kurz.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
            continue;
        const qint64 gepackt = (stat.valid & ZIP_STAT_COMP_SIZE) ? qint64(stat.comp_size) : 0;
        const auto zuGross = [&](qint64 entpackt) {
            return entpackt > hoechsteMitgliedgroesse || gesamt + entpackt > hoechsteGesamtgroesse
                || (entpackt > verhaeltnisAb
                    && entpackt > hoechstesVerhaeltnis * std::max<qint64>(gepackt, 1));
        };
        const QString bombe = QStringLiteral("Die ZIP-Datei wird nicht gelesen: „%1“ würde entpackt größer "
                                             "als %2 MB oder mehr als das %3fache "
                                             "ihrer gepackten Größe. So sieht eine ZIP-Bombe aus.")
                                  .arg(kurz, mb(hoechsteMitgliedgroesse))
                                  .arg(hoechstesVerhaeltnis);
        if ((stat.valid & ZIP_STAT_SIZE) && zuGross(qint64(stat.size)))
            return Fehler { bombe };
        std::unique_ptr<zip_file_t, ZipDateiSchliessen> datei(
            zip->fopen_index(archiv.get(), zip_uint64_t(i), 0), ZipDateiSchliessen { zip });
        if (!datei)
            return Fehler { QStringLiteral("„%1“ in der ZIP-Datei lässt sich nicht entpacken (%2).")
                                .arg(kurz, QString::fromLocal8Bit(zip->strerror(archiv.get()))) };
        // The stated size may lie: what comes out is counted as it comes.
        QByteArray inhalt;
        char stueck[64 * 1024];
        while (true) {
            const zip_int64_t gelesen = zip->fread(datei.get(), stueck, sizeof stueck);
            if (gelesen < 0)
                return Fehler { QStringLiteral("„%1“ in der ZIP-Datei lässt sich nicht entpacken (%2).")
                                    .arg(kurz, QString::fromLocal8Bit(zip->file_strerror(datei.get()))) };
            if (gelesen == 0)
                break;
            if (zuGross(inhalt.size() + gelesen))
                return Fehler { bombe };
            inhalt.append(stueck, qsizetype(gelesen));
        }
        gesamt += inhalt.size();
        if (dateiartVon(QByteArrayView(inhalt).first(std::min(inhalt.size(), anfangsgroesse)))
            != Dateiart::Camt)
            continue;
        Ergebnis<Camtdokument> dokument = leseCamt(inhalt);
        if (!dokument.ok())
            return Fehler { QStringLiteral("„%1“ in der ZIP-Datei: %2").arg(kurz, dokument.meldung()) };
        mitglieder.append({ kurz, std::move(dokument).wert() });
    }
    if (mitglieder.isEmpty())
        return Fehler { QStringLiteral("Die ZIP-Datei enthält keine camt-Datei.") };
    std::stable_sort(mitglieder.begin(), mitglieder.end(), [](const Mitglied &a, const Mitglied &b) {
        return a.dokument.ordnung != b.dokument.ordnung ? a.dokument.ordnung < b.dokument.ordnung
                                                        : a.name < b.name;
    });
    Umsatzinhalt ergebnis;
    for (Mitglied &mitglied : mitglieder)
        fuegeHinzu(ergebnis, std::move(mitglied.dokument));
    return ergebnis;
}

Ergebnis<Umsatzinhalt> leseCamtDatei(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return Fehler {
            QStringLiteral("Die Datei „%1“ lässt sich nicht öffnen (%2).").arg(pfad, datei.errorString())
        };
    const Dateiart art = dateiartVon(datei.peek(anfangsgroesse));
    if (art == Dateiart::Ofx)
        return leseOfx(datei);
    if (art == Dateiart::Zip) {
        if (datei.size() > hoechsteZipgroesse)
            return Fehler { QStringLiteral("Die ZIP-Datei ist größer als %1 MB und wird nicht gelesen.")
                                .arg(mb(hoechsteZipgroesse)) };
        return leseCamtZip(datei.readAll());
    }
    Ergebnis<Camtdokument> dokument = leseCamt(datei);
    if (!dokument.ok())
        return Fehler { dokument.meldung() };
    Umsatzinhalt inhalt;
    fuegeHinzu(inhalt, std::move(dokument).wert());
    return inhalt;
}

QStringList camtKonten(const Umsatzinhalt &inhalt)
{
    QStringList konten;
    for (const Umsatzkonto &konto : inhalt.konten)
        konten << konto.kennung;
    return konten;
}

Ergebnis<Kontoauszug> camtAuszug(const Umsatzinhalt &inhalt, qsizetype konto)
{
    Tabellenquelle tabelle(umsatzUeberschriften().join(u'\t').toUtf8() + '\n',
        konto >= 0 && konto < inhalt.konten.size() ? inhalt.konten[konto].zeilen : QByteArray());
    tabelle.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    Ergebnis<Kontoauszug> auszug = ladeKontoauszug(tabelle, int(Zeichensatz::UTF8), QStringLiteral("\t"));
    if (auszug.ok()) {
        auszug.wert().referenzspalte = int(Umsatzspalte::Referenz);
        auszug.wert().statusregel = camtStatusregel();
    }
    return auszug;
}

QStringList camtWarnungen(const Umsatzinhalt &inhalt, qsizetype konto)
{
    QStringList warnungen = inhalt.hinweise;
    if (konto >= 0 && konto < inhalt.konten.size())
        warnungen += inhalt.konten[konto].warnungen;
    return warnungen;
}

Statusregel camtStatusregel()
{
    return { int(Umsatzspalte::Status), { statusVorgemerkt.toString() },
        { statusNurInformation.toString() } };
}
