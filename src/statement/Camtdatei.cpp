/*
 * Tells a statement file's kind from its first bytes and sends it to the MT940, OFX, zip or camt
 * reader. Camt documents, one file or the xml members of a zip, pass through Zusammenfuehrung. It
 * merges accounts whose ids match after kontoOhneLeer and drops bookings an earlier document
 * already lists as booked. A zip is unpacked in memory, with size and ratio caps checked against
 * the stated size and again as bytes come out. camtAuszug then turns one merged account into a
 * tab-separated table and loads it through the common text loader.
 */
#include "statement/Camtdatei.h"

#include "statement/Laden.h"
#include "statement/Mt940leser.h"
#include "statement/Ofxleser.h"
#include "statement/Tabellenquelle.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <zip.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// A zip that unpacks to far more than it holds is a zip bomb. Bank exports of
// daily statements stay far below these.
constexpr qint64 hoechsteZipgroesse = 256 * 1024 * 1024;
// Caps per member and for all members of one zip together.
constexpr qint64 hoechsteMitgliedgroesse = 256 * 1024 * 1024;
constexpr qint64 hoechsteGesamtgroesse = 1024 * 1024 * 1024;
// A member packed to 100 KiB that unpacks to 20 MiB has ratio 200 and is refused. One that unpacks
// to 900 KiB from 1 KiB passes, being below verhaeltnisAb.
constexpr qint64 hoechstesVerhaeltnis = 100;
// Below this any ratio is harmless.
constexpr qint64 verhaeltnisAb = 1024 * 1024;

// The reference and the status cell of one table line (no line end).
std::pair<QByteArrayView, QByteArrayView> referenzUndStatus(QByteArrayView zeile)
{
    QByteArrayView referenz;
    QByteArrayView status;
    qsizetype spalte = 1;
    // Cells are counted from 1 between tabs. The walk stops after the later of the two wanted
    // columns, so the rest of the line is not scanned. <= lets an empty cell after a final tab
    // count, and a missing cell stays an empty view.
    for (qsizetype von = 0; von <= zeile.size(); ++spalte) {
        const qsizetype tab = zeile.indexOf('\t', von);
        const qsizetype bis = tab < 0 ? zeile.size() : tab;
        if (spalte == qsizetype(Umsatzspalte::Referenz))
            referenz = zeile.sliced(von, bis - von);
        else if (spalte == qsizetype(Umsatzspalte::Status))
            status = zeile.sliced(von, bis - von);
        // Past the last cell von becomes size + 1, which ends the loop.
        von = bis + 1;
        if (spalte >= std::max(qsizetype(Umsatzspalte::Referenz), qsizetype(Umsatzspalte::Status)))
            break;
    }
    return { referenz, status };
}

// The accounts read so far, each with the references of its booked lines.
// A booking an earlier file already lists as booked (the day's intraday
// report and its statement, overlapping files of one zip) is taken only once;
// a pending line never hides the booked one that follows it. The set grows as
// lines come, so a year of daily files is read in one pass; a single file
// never needs it.
class Zusammenfuehrung
{
public:
    void hinzu(Camtdokument &&dokument)
    {
        for (Umsatzkonto &konto : dokument.konten) {
            const QString kennung = kontoOhneLeer(konto.kennung);
            const auto gleich = [&](const Umsatzkonto &k) { return kontoOhneLeer(k.kennung) == kennung; };
            const auto vorhanden = std::find_if(inhalt.konten.begin(), inhalt.konten.end(), gleich);
            // A new account gets an empty Gebucht appended at the same index, which keeps
            // m_gebucht parallel to inhalt.konten.
            if (vorhanden == inhalt.konten.end()) {
                m_gebucht.append(Gebucht());
                inhalt.konten.append(std::move(konto));
                continue;
            }
            const qint64 doppelt
                = ohneDoppelte(*vorhanden, konto, m_gebucht[std::distance(inhalt.konten.begin(), vorhanden)]);
            vorhanden->warnungen += konto.warnungen;
            // One summary warning per merged account, worded for one or for several duplicates.
            if (doppelt == 1)
                vorhanden->warnungen << QStringLiteral(
                    "Eine Buchung des Kontos %1 steht in mehr als einer Datei "
                    "und wird nur einmal übernommen.")
                                            .arg(konto.kennung);
            else if (doppelt > 1)
                vorhanden->warnungen << QStringLiteral(
                    "%1 Buchungen des Kontos %2 stehen in mehr als einer Datei "
                    "und werden nur einmal übernommen.")
                                            .arg(doppelt)
                                            .arg(konto.kennung);
        }
        // Hints are taken once each, in the order first seen.
        for (const QString &hinweis : std::as_const(dokument.hinweise))
            if (!inhalt.hinweise.contains(hinweis))
                inhalt.hinweise << hinweis;
    }

    Umsatzinhalt inhalt;

private:
    // Calls `jede` with each line of `zeilen`, its line end included.
    template <typename F> static void zeilenweise(QByteArrayView zeilen, F jede)
    {
        for (qsizetype von = 0; von < zeilen.size();) {
            const qsizetype ende = zeilen.indexOf('\n', von);
            // A last line without '\n' is still passed on; empty input gives no calls.
            const qsizetype bis = ende < 0 ? zeilen.size() : ende + 1;
            jede(zeilen.sliced(von, bis - von));
            von = bis;
        }
    }

    static QByteArrayView ohneZeilenende(QByteArrayView zeile)
    {
        return zeile.chopped(zeile.endsWith('\n') ? 1 : 0);
    }

    // The references of an account's booked lines, from its start up to `bis`.
    struct Gebucht
    {
        QSet<QByteArray> referenzen;
        // Byte offset in the target's lines up to which booked references have been collected.
        qsizetype bis = 0;
    };

    // Appends the lines of `neu` to `ziel` but those whose reference is known
    // as booked; returns how many were passed over. Lines within one file are
    // never compared with each other: what it lists twice, it means twice.
    static qint64 ohneDoppelte(Umsatzkonto &ziel, const Umsatzkonto &neu, Gebucht &gebucht)
    {
        const QByteArray gebuchtText = statusGebucht.toUtf8();
        // First catches up on the lines appended since the last call only, so over many files each
        // line is scanned once. Only lines whose status is booked are recorded, so a pending line
        // never hides a later booked one.
        zeilenweise(QByteArrayView(ziel.zeilen).sliced(gebucht.bis), [&](QByteArrayView zeile) {
            const auto [referenz, status] = referenzUndStatus(ohneZeilenende(zeile));
            if (!referenz.isEmpty() && status == gebuchtText)
                gebucht.referenzen.insert(referenz.toByteArray());
        });
        // The new document's own lines are not yet recorded, so within one file repeated
        // references all stay.
        gebucht.bis = ziel.zeilen.size();
        qint64 doppelt = 0;
        zeilenweise(neu.zeilen, [&](QByteArrayView zeile) {
            const QByteArrayView referenz = referenzUndStatus(ohneZeilenende(zeile)).first;
            // A line with no reference is always kept.
            if (!referenz.isEmpty() && gebucht.referenzen.contains(referenz.toByteArray())) {
                ++doppelt;
                return;
            }
            ziel.zeilen += zeile;
            // anzahl counts the lines taken.
            ++ziel.anzahl;
        });
        return doppelt;
    }

    QList<Gebucht> m_gebucht; // by the index into inhalt.konten
};

// Whole MiB, rounded down: 256 * 1024 * 1024 gives "256".
QString mb(qint64 bytes) { return QString::number(bytes / (1024 * 1024)); }

struct ZipSchliessen
{
    // Closes the read-only archive without writing anything back.
    void operator()(zip_t *archiv) const { zip_discard(archiv); }
};
struct ZipDateiSchliessen
{
    void operator()(zip_file_t *datei) const { zip_fclose(datei); }
};

// Why libzip could not go on, as a clause about the zip or its member
// ("sie"): German for what a user can meet, libzip's words only where no
// German one says it.
QString zipGrund(zip_error_t *fehler)
{
    switch (zip_error_code_zip(fehler)) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("sie ist keine ZIP-Datei");
    case ZIP_ER_INCONS:
        return QStringLiteral("ihr Inhaltsverzeichnis passt nicht zu ihrem Inhalt, sie ist beschädigt");
    case ZIP_ER_CRC:
        return QStringLiteral("ihre Prüfsumme stimmt nicht, sie ist beschädigt");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("ihre gepackten Daten sind beschädigt");
    case ZIP_ER_EOF:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        return QStringLiteral("sie ist abgeschnitten");
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_ENCRNOTSUPP:
        return QStringLiteral("sie ist verschlüsselt. Bitte die ZIP-Datei ohne Passwort speichern");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("sie ist mit einem Verfahren gepackt, das das Programm nicht kennt");
    case ZIP_ER_MEMORY:
        return QStringLiteral("der Arbeitsspeicher reicht nicht");
    // Codes without German wording show libzip's own text.
    default:
        return QStringLiteral("sie ist beschädigt (libzip: %1)")
            .arg(QString::fromLocal8Bit(zip_error_strerror(fehler)));
    }
}

} // namespace

Dateiart dateiartVon(QByteArrayView anfang)
{
    // Only the probe is looked at. The first test that matches wins, in the order zip, OFX, camt,
    // MT940, and anything else is Text.
    anfang.truncate(std::min(anfang.size(), dateiartProbe));
    // A zip is told by its first four bytes.
    if (anfang.startsWith("PK\x03\x04") || anfang.startsWith("PK\x05\x06"))
        return Dateiart::Zip;
    if (siehtAusWieOfx(anfang))
        return Dateiart::Ofx;
    if (siehtAusWieCamt(anfang))
        return Dateiart::Camt;
    return siehtAusWieMt940(anfang) ? Dateiart::Mt940 : Dateiart::Text;
}

Dateiart dateiart(const QString &pfad)
{
    // A pipe or a device would block or never end; the text loader refuses them.
    if (!QFileInfo(pfad).isFile())
        return Dateiart::Text;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return Dateiart::Text;
    // Reads no more than the probe.
    return dateiartVon(datei.read(dateiartProbe));
}

Ergebnis<Umsatzinhalt> leseCamtZip(const QByteArray &daten)
{
    zip_error_t fehler;
    zip_error_init(&fehler);
    // With freep 0 libzip never frees daten, which outlives the archive here.
    zip_source_t *quelle
        = zip_source_buffer_create(daten.constData(), zip_uint64_t(daten.size()), 0, &fehler);
    const std::unique_ptr<zip_t, ZipSchliessen> archiv(
        quelle ? zip_open_from_source(quelle, ZIP_RDONLY, &fehler) : nullptr);
    if (!archiv) {
        // After a failed open the source still belongs to the caller; after a successful one the
        // archive owns it.
        if (quelle)
            zip_source_free(quelle);
        const QString grund = zipGrund(&fehler);
        zip_error_fini(&fehler);
        return Fehler { QStringLiteral("Die ZIP-Datei lässt sich nicht lesen: %1.").arg(grund) };
    }
    zip_error_fini(&fehler);

    struct Mitglied
    {
        QString name;
        Camtdokument dokument;
    };
    QList<Mitglied> mitglieder;
    qint64 gesamt = 0;
    const zip_int64_t anzahl = zip_get_num_entries(archiv.get(), 0);
    for (zip_int64_t i = 0; i < anzahl; ++i) {
        zip_stat_t stat;
        // Entries without stat data or a name are passed over.
        if (zip_stat_index(archiv.get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            continue;
        const QString name = QString::fromUtf8(stat.name);
        // Only the name counts, never the folder: nothing is written anywhere.
        const QString kurz = name.section(u'/', -1);
        // Only members whose last name part ends in .xml, in any case, are read.
        if (!kurz.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
            continue;
        // An unknown packed size counts as 0, and max(…, 1) then measures the ratio against one
        // byte.
        const qint64 gepackt = (stat.valid & ZIP_STAT_COMP_SIZE) ? qint64(stat.comp_size) : 0;
        // Checks the member cap, the running total with earlier members, and the ratio once a
        // member exceeds verhaeltnisAb.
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
        // The stated size, when present, is checked before any unpacking.
        if ((stat.valid & ZIP_STAT_SIZE) && zuGross(qint64(stat.size)))
            return Fehler { bombe };
        const auto entpackfehler = [&](zip_error_t *grund) {
            return Fehler { QStringLiteral("„%1“ in der ZIP-Datei lässt sich nicht entpacken: %2.")
                                .arg(kurz, zipGrund(grund)) };
        };
        const std::unique_ptr<zip_file_t, ZipDateiSchliessen> datei(
            zip_fopen_index(archiv.get(), zip_uint64_t(i), 0));
        if (!datei)
            return entpackfehler(zip_get_error(archiv.get()));
        // The stated size may lie: what comes out is counted as it comes.
        QByteArray inhalt;
        // Unpacks in 64 KiB pieces on the stack.
        char stueck[64 * 1024];
        while (true) {
            const zip_int64_t gelesen = zip_fread(datei.get(), stueck, sizeof stueck);
            if (gelesen < 0)
                return entpackfehler(zip_file_get_error(datei.get()));
            if (gelesen == 0)
                break;
            // The size after the piece is checked before it is appended, so the buffer never grows
            // past a cap.
            if (zuGross(inhalt.size() + gelesen))
                return Fehler { bombe };
            inhalt.append(stueck, qsizetype(gelesen));
        }
        // Every xml member counts toward the total, camt or not.
        gesamt += inhalt.size();
        // The kind is told from the unpacked bytes, not the name.
        if (dateiartVon(inhalt) != Dateiart::Camt)
            continue;
        Ergebnis<Camtdokument> dokument = leseCamt(inhalt);
        if (!dokument.ok())
            return Fehler { QStringLiteral("„%1“ in der ZIP-Datei: %2").arg(kurz, dokument.meldung()) };
        mitglieder.append({ kurz, std::move(dokument).wert() });
    }
    if (mitglieder.isEmpty())
        return Fehler { QStringLiteral("Die ZIP-Datei enthält keine camt-Datei.") };
    // Sorts by the documents' ordnung, then by name. Members equal in both keep their order in the
    // archive.
    std::stable_sort(mitglieder.begin(), mitglieder.end(), [](const Mitglied &a, const Mitglied &b) {
        return a.dokument.ordnung != b.dokument.ordnung ? a.dokument.ordnung < b.dokument.ordnung
                                                        : a.name < b.name;
    });
    Zusammenfuehrung ergebnis;
    for (Mitglied &mitglied : mitglieder)
        ergebnis.hinzu(std::move(mitglied.dokument));
    return std::move(ergebnis.inhalt);
}

Ergebnis<Umsatzinhalt> leseCamtDatei(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return Fehler {
            QStringLiteral("Die Datei „%1“ lässt sich nicht öffnen (%2).").arg(pfad, datei.errorString())
        };
    // peek leaves the file position alone, so each reader gets the whole file.
    const Dateiart art = dateiartVon(datei.peek(dateiartProbe));
    if (art == Dateiart::Mt940)
        return leseMt940(datei);
    if (art == Dateiart::Ofx)
        return leseOfx(datei);
    if (art == Dateiart::Zip) {
        // The size is checked before readAll loads the zip into memory.
        if (datei.size() > hoechsteZipgroesse)
            return Fehler { QStringLiteral("Die ZIP-Datei ist größer als %1 MB und wird nicht gelesen.")
                                .arg(mb(hoechsteZipgroesse)) };
        return leseCamtZip(datei.readAll());
    }
    // Anything not MT940, OFX or zip goes to the camt reader, which reports what it cannot read.
    Ergebnis<Camtdokument> dokument = leseCamt(datei);
    if (!dokument.ok())
        return Fehler { dokument.meldung() };
    // A single document still goes through the merge, which gives it the Umsatzinhalt form; there
    // is nothing to compare it with.
    Zusammenfuehrung inhalt;
    inhalt.hinzu(std::move(dokument).wert());
    return std::move(inhalt.inhalt);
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
    // The headings, joined by tabs, form the first line. An index outside the accounts gives a
    // table of headings only.
    Tabellenquelle tabelle(umsatzUeberschriften().join(u'\t').toUtf8() + '\n',
        konto >= 0 && konto < inhalt.konten.size() ? inhalt.konten[konto].zeilen : QByteArray());
    tabelle.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    Ergebnis<Kontoauszug> auszug = ladeKontoauszug(tabelle, int(Zeichensatz::UTF8), QStringLiteral("\t"));
    // The reference and status columns are set only on a loaded statement.
    if (auszug.ok()) {
        auszug.wert().referenzspalte = int(Umsatzspalte::Referenz);
        auszug.wert().statusregel = camtStatusregel();
    }
    return auszug;
}

QStringList camtWarnungen(const Umsatzinhalt &inhalt, qsizetype konto)
{
    // The hints of the whole content come first, then that account's warnings.
    QStringList warnungen = inhalt.hinweise;
    if (konto >= 0 && konto < inhalt.konten.size())
        warnungen += inhalt.konten[konto].warnungen;
    return warnungen;
}

QString tabellenleser(Dateiart art)
{
    switch (art) {
    case Dateiart::Mt940:
        return QStringLiteral("MT940-Datei");
    case Dateiart::Ofx:
        return QStringLiteral("OFX-Datei");
    case Dateiart::Text:
    case Dateiart::Camt:
    case Dateiart::Zip:
        break;
    }
    // MT940 and OFX get a name; every other kind gets an empty string.
    return {};
}

Statusregel camtStatusregel()
{
    // The status column, with statusVorgemerkt in the first list and statusNurInformation in the
    // second.
    return { int(Umsatzspalte::Status), { statusVorgemerkt.toString() },
        { statusNurInformation.toString() } };
}
