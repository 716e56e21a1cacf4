/*
 * Loads a statement into a Kontoauszug from any readable device, from a byte array or from a file.
 * The input is read in 64 KiB blocks; each block is decoded from the chosen encoding into Mac OS
 * Roman bytes and handed to Zeilenbildner. After the last block the decoder's remainder is
 * flushed, and the line builder is closed into the result. Each failure comes back as a German
 * message, which the public functions wrap in a Fehler with their own lead-in.
 */
#include "statement/Laden.h"

#include "statement/Dekodierer.h"
#include "statement/MacRoman.h"
#include "statement/Zeilenbildner.h"
#include "text/Text.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Large enough that each step runs in long stretches, small enough that the
// decoded chunk stays in the processor's cache while it is cut into lines.
constexpr qint64 blockGroesse = 64 * 1024;

// Loads into `ergebnis`; returns the cause when it fails.
QString lade(QIODevice &quelle, int encoding, const QString &trennzeichen, Kontoauszug &ergebnis)
{
    // A device that is already open is used as it stands; the QBuffer from the byte-array overload
    // arrives closed and is opened here.
    if (!quelle.isOpen() && !quelle.open(QIODevice::ReadOnly))
        return QStringLiteral("Die Quelle lässt sich nicht öffnen (%1).").arg(quelle.errorString());
    if (!quelle.isReadable())
        return QStringLiteral("Die Quelle ist nicht zum Lesen geöffnet.");

    Dekodierer dekodierer(encoding);
    if (!dekodierer.bereit() || !MacRoman::zeichen().bereit()) {
        // The message names whichever table is missing: the one for the chosen encoding, or the
        // Mac OS Roman one that every line is kept in.
        const QString name
            = QString::fromLatin1(dekodierer.bereit() ? "MACINTOSH" : dekodierer.zeichensatz());
        return QStringLiteral("Der Zeichensatz %1 steht auf diesem System nicht zur Verfügung.").arg(name);
    }

    Zeilenbildner zeilen(trennzeichen);
    // A sequential device has no known size, so -1 is passed on.
    const qint64 gesamt = quelle.isSequential() ? -1 : quelle.size() - quelle.pos();
    QByteArray text; // Mac OS Roman
    QByteArray block(blockGroesse, Qt::Uninitialized);
    for (bool erster = true;; erster = false) {
        const qint64 gelesen = quelle.read(block.data(), block.size());
        if (gelesen < 0)
            return QStringLiteral("Beim Lesen ist ein Fehler aufgetreten (%1).").arg(quelle.errorString());
        if (gelesen == 0)
            break;
        dekodierer.dekodiereMacRoman(QByteArrayView(block.data(), gelesen), text);
        zeilen.nimmZeilen(text);
        // Only after the first block, with the bytes read and the whole input's size or -1.
        if (erster)
            zeilen.erwarte(gelesen, gesamt);
    }
    // Whatever the decoder still holds after the last block is flushed and cut into lines as well.
    dekodierer.beendeMacRoman(text);
    zeilen.nimmZeilen(text);
    ergebnis = zeilen.schliesse();
    return {};
}

QString ladeDatei(const QString &pfad, int encoding, const QString &trennzeichen, Kontoauszug &ergebnis)
{
    const QFileInfo info(pfad);
    // Checked in this order so that the message names the first reason the path is not a readable
    // file.
    if (info.isDir())
        return QStringLiteral("Sie ist ein Ordner.");
    if (!info.exists())
        return QStringLiteral("Sie ist nicht vorhanden.");
    // Opening a pipe waits for a writer, and a device such as /dev/zero never ends.
    if (!info.isFile())
        return QStringLiteral("Sie ist keine gewöhnliche Datei.");
    QFile datei(pfad);
    // Unbuffered: the chunks go straight into the decoder's buffer.
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        // Missing permission is reported as such, even when open gives another error, as long as
        // QFileInfo sees the file as unreadable.
        if (datei.error() == QFileDevice::PermissionsError || !info.isReadable())
            return QStringLiteral("Die Berechtigung zum Lesen fehlt.");
        return QStringLiteral("Sie lässt sich nicht öffnen (%1).").arg(datei.errorString());
    }
    return lade(datei, encoding, trennzeichen, ergebnis);
}

} // namespace

QString meldungDateiFehlt(const QString &pfad)
{
    return QStringLiteral("Datei ") + QDir::toNativeSeparators(QFileInfo(pfad).absoluteFilePath())
        + QStringLiteral(" ist nicht vorhanden");
}

QString trennzeichenAusEingabe(QStringView ed_separator)
{
    // The two characters backslash and t, as typed, stand for a tab; any other input is the
    // separator as it stands.
    if (Text::gleich(ed_separator, u"\\t"))
        return QString(QChar(u'\t'));
    return ed_separator.toString();
}

Ergebnis<Kontoauszug> ladeKontoauszug(QIODevice &quelle, int encoding, const QString &trennzeichen)
{
    Kontoauszug auszug;
    auszug.trennzeichen = trennzeichen;
    const QString grund = lade(quelle, encoding, trennzeichen, auszug);
    if (!grund.isEmpty())
        return Fehler { QStringLiteral("Die Daten können nicht gelesen werden: ") + grund };
    return auszug;
}

Ergebnis<Kontoauszug> ladeKontoauszug(const QByteArray &bytes, int encoding, const QString &trennzeichen)
{
    // The buffer is left closed; lade opens it read-only.
    QBuffer puffer;
    puffer.setData(bytes);
    return ladeKontoauszug(puffer, encoding, trennzeichen);
}

Ergebnis<Kontoauszug> ladeKontoauszugAusDatei(const QString &pfad, int encoding, const QString &trennzeichen)
{
    Kontoauszug auszug;
    auszug.trennzeichen = trennzeichen;
    const QString grund = ladeDatei(pfad, encoding, trennzeichen, auszug);
    if (!grund.isEmpty()) {
        return Fehler { QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: %2")
                            .arg(QDir::toNativeSeparators(pfad), grund) };
    }
    return auszug;
}
