/*
 * Tests the two encoding-hint functions: each should name the encoding the bytes are really in
 * when the selected one reads them wrongly, and give no hint otherwise. The hinweis rows come from
 * three sources, each tried against selection indices: one German text converted by iconv into
 * each listed encoding, fixture files, and hand-built edge cases. ausDatei writes the bytes to a
 * temporary file and passes a callback that can shrink the file, so the reading sees a shorter
 * file than was written. Every check compares through index, so a failing row prints plain
 * numbers.
 */
#include "statement/Kodierungshinweis.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <iconv.h>

#include <optional>

namespace {

// A short statement in German with umlauts in words, at word starts and in
// capitals; the euro sign only where the encoding has one.
const QString mitUmlauten = QStringLiteral("Buchungstag;Empfänger;Verwendungszweck;Betrag\n"
                                           "02.01.2023;Bäckerei Müller;Brötchen und Kuchen;-4,50 €\n"
                                           "03.01.2023;Jörg Weiß;Miete Januar, Hauptstraße 5;-850,00 €\n"
                                           "04.01.2023;Ärztehaus Köln;Gebühr Überweisung;-25,00 €\n");
// Has no non-ASCII characters, so its bytes are the same in every single-byte encoding and in
// UTF-8; only UTF-16 changes them.
const QString nurAscii = QStringLiteral("Buchungstag;Empfaenger;Verwendungszweck;Betrag\n"
                                        "02.01.2023;Baeckerei Mueller;Broetchen;-4,50 EUR\n");

// hatEuro says whether the text with "€" can be converted; without it kodiert would abort, so
// those encodings get the text with "EUR" instead.
struct Kodierung
{
    const char *iconv;
    Zeichensatz satz;
    bool hatEuro;
};

const Kodierung kodierungen[] = {
    { "ISO-8859-1", Zeichensatz::ISOLatin1, false },
    { "MACINTOSH", Zeichensatz::MacRoman, true },
    { "UTF-8", Zeichensatz::UTF8, true },
    { "UTF-16LE", Zeichensatz::UTF16, true },
    { "CP850", Zeichensatz::DOSLatin1, false },
    { "CP1252", Zeichensatz::WindowsANSI, true },
};

// Converts through iconv and stops the whole test run with qFatal if the encoding is unknown or a
// character has no form in it.
QByteArray kodiert(const QString &text, const char *ziel)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open(ziel, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        qFatal("iconv kennt %s nicht", ziel);
    // Four output bytes per UTF-8 input byte leaves room for the largest case, UTF-16, which needs
    // at most two per ASCII byte.
    QByteArray aus(utf8.size() * 4, '\0');
    char *ein = const_cast<char *>(utf8.constData());
    size_t einRest = utf8.size();
    char *zeiger = aus.data();
    size_t ausRest = aus.size();
    if (iconv(cd, &ein, &einRest, &zeiger, &ausRest) == size_t(-1))
        qFatal("%s nicht darstellbar in %s", qPrintable(text), ziel);
    iconv_close(cd);
    // ausRest is the unused tail of the buffer; for "ä" into ISO-8859-1 the buffer holds 8, iconv
    // writes 1 and leaves 7, so the result is 1 byte.
    aus.resize(aus.size() - qsizetype(ausRest));
    return aus;
}

using Hinweis = std::optional<Zeichensatz>;

// A failing comparison shows the index of pop_Encoding, -1 for no hint.
int index(Hinweis hinweis) { return hinweis ? int(*hinweis) : -1; }

} // namespace

class TstKodierungshinweis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hinweis_data();
    void hinweis();
    void ausDatei_data();
    void ausDatei();
};

// eingestellt is an int rather than a Zeichensatz so that an invalid selection such as -1 can be
// given; vollstaendig says whether the bytes are the whole file or only a sample.
void TstKodierungshinweis::hinweis_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("eingestellt");
    QTest::addColumn<bool>("vollstaendig");
    QTest::addColumn<Hinweis>("erwartet");

    const QString ohneEuro = QString(mitUmlauten).replace(QStringLiteral("€"), QStringLiteral("EUR"));
    for (const Kodierung &datei : kodierungen) {
        const QByteArray umlaute = kodiert(datei.hatEuro ? mitUmlauten : ohneEuro, datei.iconv);
        const QByteArray ascii = kodiert(nurAscii, datei.iconv);
        // Casts each index below anzahlZeichensaetze to Zeichensatz, so every selection is paired
        // with every encoding in the table.
        for (int eingestellt = 0; eingestellt < anzahlZeichensaetze; ++eingestellt) {
            const auto satz = Zeichensatz(eingestellt);
            // ISO 8859-1 reads the same in Windows-1252; the other way round
            // the euro sign would be lost.
            const bool richtig = satz == datei.satz
                || (datei.satz == Zeichensatz::ISOLatin1 && satz == Zeichensatz::WindowsANSI);
            // A wrong selection expects the file's real encoding as the hint, e.g. CP850 bytes
            // read with the MacRoman selection expect DOSLatin1.
            QTest::addRow("%s als %d, Umlaute", datei.iconv, eingestellt)
                << umlaute << eingestellt << true << (richtig ? Hinweis() : Hinweis(datei.satz));

            // For plain ASCII only the UTF-16 boundary is wrong: a UTF-16 file read as anything
            // else hints UTF16, and a single-byte file read as UTF-16 hints ISOLatin1.
            Hinweis beiAscii;
            if (datei.satz == Zeichensatz::UTF16 && satz != Zeichensatz::UTF16)
                beiAscii = Zeichensatz::UTF16;
            else if (datei.satz != Zeichensatz::UTF16 && satz == Zeichensatz::UTF16)
                beiAscii = Zeichensatz::ISOLatin1;
            QTest::addRow("%s als %d, nur ASCII", datei.iconv, eingestellt)
                << ascii << eingestellt << true << beiAscii;
        }
    }

    // The loading fixtures, made by iconv from one text.
    const std::pair<const char *, Zeichensatz> fixtures[]
        = { { "iso-8859-1.csv", Zeichensatz::ISOLatin1 }, { "macroman.csv", Zeichensatz::MacRoman },
              { "utf-8.csv", Zeichensatz::UTF8 }, { "utf-8-bom.csv", Zeichensatz::UTF8 },
              { "utf-16le.csv", Zeichensatz::UTF16 }, { "utf-16be-bom.csv", Zeichensatz::UTF16 },
              { "cp850.csv", Zeichensatz::DOSLatin1 }, { "cp1252.csv", Zeichensatz::WindowsANSI } };
    // Each fixture follows the same rule as the converted rows; UTF-8 with or without BOM expects
    // UTF8, and UTF-16 in either byte order expects UTF16.
    for (const auto &[name, satz] : fixtures) {
        QFile datei(QStringLiteral(CSVIMPORT_FIXTURES "/statement/") + QLatin1String(name));
        if (!datei.open(QIODevice::ReadOnly))
            qFatal("%s fehlt", name);
        const QByteArray bytes = datei.readAll();
        for (int eingestellt = 0; eingestellt < anzahlZeichensaetze; ++eingestellt) {
            const bool richtig = int(satz) == eingestellt
                || (satz == Zeichensatz::ISOLatin1 && eingestellt == int(Zeichensatz::WindowsANSI));
            QTest::addRow("%s als %d", name, eingestellt)
                << bytes << eingestellt << true << (richtig ? Hinweis() : Hinweis(satz));
        }
    }

    const QByteArray utf8 = mitUmlauten.toUtf8();
    const QByteArray utf16be = kodiert(mitUmlauten, "UTF-16BE");
    // UTF-16 in big-endian order and without a BOM must still be recognised.
    QTest::newRow("UTF-16BE als ISOLatin1") << utf16be << 0 << true << Hinweis(Zeichensatz::UTF16);
    QTest::newRow("UTF-16 mit BOM als WindowsANSI")
        << QByteArray("\xFF\xFE") + kodiert(mitUmlauten, "UTF-16LE") << 5 << true
        << Hinweis(Zeichensatz::UTF16);
    // The UTF-8 BOM alone is enough to hint UTF8, though the rest is plain ASCII.
    QTest::newRow("BOM von UTF-8 vor ASCII")
        << QByteArray("\xEF\xBB\xBF") + nurAscii.toLatin1() << 0 << true << Hinweis(Zeichensatz::UTF8);
    QTest::newRow("BOM von UTF-8 als UTF-8") << QByteArray("\xEF\xBB\xBF") + utf8 << 2 << true << Hinweis();

    // A sample that ends inside "ü" is no fault when the file goes on.
    const QByteArray bisMue = utf8.left(utf8.indexOf("M\xC3\xBC") + 2);
    // With vollstaendig false the cut sequence does not rule out UTF-8: selecting it gives no
    // hint, and selecting index 0 still hints UTF8.
    QTest::newRow("Probe endet im Zeichen, UTF-8") << bisMue << 2 << false << Hinweis();
    QTest::newRow("Probe endet im Zeichen, ISOLatin1") << bisMue << 0 << false << Hinweis(Zeichensatz::UTF8);
    QTest::newRow("Datei endet im Zeichen") << bisMue << 2 << true << Hinweis();

    // Not sure enough for a hint.
    static const char nullbytes[] = "Datum;Betrag\n01.01.2023;\0\0\0\0\0\0\0\0\x01\x02;5\n";
    QTest::newRow("Nullbytes ohne UTF-16-Muster")
        << QByteArray(nullbytes, sizeof nullbytes - 1) << 2 << true << Hinweis();
    QTest::newRow("Eurozeichen allein als ISOLatin1")
        << QByteArray("Betrag;Waehrung\n5,00;\x80\n") << 0 << true << Hinweis();
    QTest::newRow("spanischer Name als DOSLatin1")
        << kodiert(QStringLiteral("Datum;Name\n01.01.2023;José Sánchez\n"), "ISO-8859-1") << 4 << true
        << Hinweis();
    QTest::newRow("ungültige Auswahl") << utf8 << -1 << true << Hinweis();
    QTest::newRow("leer") << QByteArray() << 3 << true << Hinweis();
}

void TstKodierungshinweis::hinweis()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, eingestellt);
    QFETCH(bool, vollstaendig);
    QFETCH(Hinweis, erwartet);

    // Both sides go through index, so an empty optional compares as -1.
    QCOMPARE(index(kodierungshinweis(bytes, eingestellt, vollstaendig)), index(erwartet));
}

void TstKodierungshinweis::ausDatei_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("eingestellt");
    QTest::addColumn<Hinweis>("erwartet");
    QTest::addColumn<qint64>("gekuerzt"); // the size the file shrinks to once open, -1 for none

    const QByteArray utf8 = kodiert(mitUmlauten, "UTF-8");
    QTest::newRow("ganz gelesen") << utf8 << 0 << Hinweis(Zeichensatz::UTF8) << qint64(-1);
    // Only the first MiB is looked at: an "ä" cut at its end is no fault,
    // and what follows it is not read.
    QByteArray gross = utf8;
    // Pads to 1 MiB minus one byte, so the first byte of "ä" is the last byte of the first MiB;
    // its second byte and the 0xFF lie beyond it, and the expected UTF8 hint shows neither breaks
    // detection.
    gross.append(1024 * 1024 - 1 - gross.size(), 'x');
    gross += kodiert(QStringLiteral("ä"), "UTF-8") + "\xFF";
    QTest::newRow("länger als die Probe") << gross << 0 << Hinweis(Zeichensatz::UTF8) << qint64(-1);
    // A download still running or a sync client: the file shrinks after it
    // was opened. What is left is looked at, and nothing crashes.
    QTest::newRow("beim Lesen leer") << gross << 0 << Hinweis() << qint64(0);
    // Shrunk to the text alone, which still reads as UTF-8.
    QTest::newRow("beim Lesen gekürzt") << gross << 0 << Hinweis(Zeichensatz::UTF8) << qint64(utf8.size());
}

void TstKodierungshinweis::ausDatei()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, eingestellt);
    QFETCH(Hinweis, erwartet);
    QFETCH(qint64, gekuerzt);

    // The temporary directory and the file in it are removed when the test function returns.
    QTemporaryDir ordner;
    QFile datei(ordner.filePath(QStringLiteral("auszug.csv")));
    QVERIFY(datei.open(QIODevice::WriteOnly));
    QCOMPARE(datei.write(bytes), bytes.size());
    datei.close();
    // A failing QVERIFY inside the lambda only returns from the lambda, but the row is still
    // recorded as failed.
    const auto kuerzen = [&] {
        if (gekuerzt >= 0)
            QVERIFY(QFile::resize(datei.fileName(), gekuerzt));
    };
    QCOMPARE(index(kodierungshinweisFuerDatei(datei.fileName(), eingestellt, kuerzen)), index(erwartet));
}

QTEST_APPLESS_MAIN(TstKodierungshinweis)
#include "tst_kodierungshinweis.moc"
