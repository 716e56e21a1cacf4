/*
 * Tests loading bank statement CSV data from a path, a byte array or a QIODevice. It checks
 * decoding from several character sets into Mac OS Roman, the cleanup of lines (trimming, quotes,
 * line breaks inside fields) and the column count. Each slot ending in _data fills the rows that
 * QTest then feeds, one by one, to the slot of the same name. perIconv builds the expected Mac OS
 * Roman bytes with iconv alone, so the decoder can be checked on any input. Tropfen delivers the
 * same bytes in small reads, so chunked loading can be compared with whole loading.
 */
#include "Sonderdatei.h"
#include "statement/Dekodierer.h"
#include "statement/Feldschnitt.h"
#include "statement/Laden.h"
#include "statement/MacRoman.h"
#include "statement/Zeichensatz.h"
#include "text/Text.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

// The trailing slash lets fixture file names be appended directly, as in dateiInhalt and
// zeichensaetze.
const QString fixtures = QStringLiteral(CSVIMPORT_FIXTURES "/statement/");

// Turns the enum into the int the loader API takes as its encoding argument; perIconv also uses it
// to index zeichensaetze.
int index(Zeichensatz z) { return static_cast<int>(z); }

// Hands out its bytes a few at a time, so every chunk boundary of the
// loader falls somewhere else; with `fehlerNach` set, reading fails there.
class Tropfen : public QIODevice
{
public:
    // schritt caps the bytes per read; fehlerNach is the byte position from which reads fail, and
    // the default -1 means they never fail.
    Tropfen(QByteArray daten, qint64 schritt, qint64 fehlerNach = -1)
        : m_daten(std::move(daten))
        , m_schritt(schritt)
        , m_fehlerNach(fehlerNach)
    {
    }

    // As a sequential device it has no size and no seeking, so the loader must keep reading until
    // the data runs out.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *ziel, qint64 hoechstens) override
    {
        // The check runs before any copying, so once m_pos reaches fehlerNach every later read
        // fails. In lesefehlerMittendrin (schritt 3, fehlerNach 6), reads return "a;b" and "\nc;",
        // and the third read fails at position 6.
        if (m_fehlerNach >= 0 && m_pos >= m_fehlerNach) {
            setErrorString(QStringLiteral("Gerät getrennt"));
            return -1;
        }
        // n is the smallest of the request, the step and what is left; once all bytes are out it
        // is 0 and nothing is copied.
        const qint64 n = std::min({ hoechstens, m_schritt, m_daten.size() - m_pos });
        std::memcpy(ziel, m_daten.constData() + m_pos, n);
        m_pos += n;
        return n;
    }
    // Writing always fails; the device is only read from.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_daten;
    qint64 m_schritt;
    qint64 m_fehlerNach;
    qint64 m_pos = 0;
};

// qFatal ends the whole run when a fixture is missing, because data rows cannot be built without
// it.
QByteArray dateiInhalt(const QString &name)
{
    QFile datei(fixtures + name);
    if (!datei.open(QIODevice::ReadOnly))
        qFatal("Fixture %s fehlt", qPrintable(name));
    return datei.readAll();
}

// Inputs whose cuts at every byte matter: multibyte sequences, CR LF, BOMs.
QList<std::tuple<const char *, QByteArray, int>> heikleEingaben()
{
    // Each tuple holds a row name, the bytes and an encoding index; dekodiererMacRoman_data and
    // stueckweise_data both use this list. Literals with embedded zero bytes pass an explicit
    // length, because the plain const char * constructor stops at the first NUL. The 14 of the
    // surrogate row counts the two-byte mark plus six two-byte code units.
    return {
        { "UTF-8 mit BOM", dateiInhalt(QStringLiteral("utf-8-bom.csv")), index(Zeichensatz::UTF8) },
        { "UTF-16LE ohne BOM", dateiInhalt(QStringLiteral("utf-16le.csv")), index(Zeichensatz::UTF16) },
        { "UTF-16BE mit BOM", dateiInhalt(QStringLiteral("utf-16be-bom.csv")), index(Zeichensatz::UTF16) },
        { "CR LF", QByteArray("a;b\r\nc;d\r\n\r\ne\r"), index(Zeichensatz::ISOLatin1) },
        { "Emoji und ungültiges UTF-8", QByteArray("\"x\xF0\x9F\x98\x80;\xC3\";\xE2\x82\xAC\r\n\xFF\xC3"),
            index(Zeichensatz::UTF8) },
        { "UTF-16 mit Surrogatpaar",
            QByteArray("\xFF\xFE"
                       "a\0;\0=\xD8\0\xDE\r\0\n\0",
                14),
            index(Zeichensatz::UTF16) },
        { "Zeilenumbruch im Feld", QByteArray("a;b;c\r\n1;\"x\r\ny\";3\r\n4;5;6"),
            index(Zeichensatz::ISOLatin1) },
    };
}

// The reference of the decoder's fast paths, iconv alone with none of the
// decoder's tables: the bytes decoded in one stream (each invalid code unit
// and an unfinished end one U+FFFD, a leading byte-order mark of UTF-8 and
// UTF-16 dropped), then each character written in Mac OS Roman by iconv, "?"
// where that set has none.
QByteArray perIconv(QByteArrayView bytes, int encoding)
{
    // The UTF-16 flag decides both the byte-order detection below and the two-byte skip after an
    // invalid unit.
    const bool utf16 = encoding == index(Zeichensatz::UTF16);
    // The iconv name comes from the zeichensaetze table, so encoding must be a valid index; every
    // caller here passes an enum value or a number below anzahlZeichensaetze.
    const char *von = zeichensaetze[encoding].iconvName;
    if (utf16) {
        // Without a mark, zero bytes at odd offsets of the start say little-endian.
        const QByteArrayView anfang = bytes.first(qMin<qsizetype>(bytes.size(), 512));
        // gerade and ungerade count the zero bytes at even and odd offsets; for "A\0;\0" the zeros
        // sit at 1 and 3, so ungerade is 2 and the data reads as little-endian.
        qsizetype gerade = 0;
        qsizetype ungerade = 0;
        for (qsizetype i = 0; i < anfang.size(); ++i)
            if (anfang[i] == '\0')
                ++(i % 2 ? ungerade : gerade);
        // An FF FE mark wins, and an FE FF mark forces big-endian. Otherwise the majority of odd
        // zeros decides, so a tie, including input with no zeros at all, reads as big-endian.
        const bool little
            = anfang.startsWith("\xFF\xFE") || (!anfang.startsWith("\xFE\xFF") && ungerade > gerade);
        // With an explicit byte order, iconv decodes a leading mark as the character U+FEFF
        // instead of consuming it; that character is dropped after the loop.
        von = little ? "UTF-16LE" : "UTF-16BE";
    }
    // Two converters: the bytes go first to UTF-32LE code points, and then each code point goes on
    // to Mac OS Roman.
    const iconv_t lesen = iconv_open("UTF-32LE", von);
    const iconv_t schreiben = iconv_open("MACINTOSH", "UTF-32LE");
    // On failure iconv_open returns (iconv_t)-1; the marker string then cannot equal any decoder
    // output, so the comparison fails visibly.
    if (lesen == reinterpret_cast<iconv_t>(-1) || schreiben == reinterpret_cast<iconv_t>(-1))
        return "<iconv fehlt>";

    QList<char32_t> text;
    char *ein = const_cast<char *>(bytes.data());
    size_t einRest = bytes.size();
    // The four-byte output buffer holds exactly one code point, so each iconv call yields at most
    // one character and stops with E2BIG when more input remains.
    while (einRest > 0) {
        char aus4[4];
        char *aus = aus4;
        size_t ausRest = sizeof aus4;
        const size_t r = iconv(lesen, &ein, &einRest, &aus, &ausRest);
        // errno is saved at once, before anything else can overwrite it.
        const int fehler = errno;
        // A full buffer means one whole code point was written, even if the call then stopped with
        // an error.
        if (ausRest == 0)
            text << qFromLittleEndian<char32_t>(aus4);
        // Going on is right when all input was converted or the call stopped only because the
        // buffer was full. Every other stop is an invalid (EILSEQ) or incomplete (EINVAL)
        // sequence.
        if (r != size_t(-1) || (fehler == E2BIG && ausRest == 0))
            continue;
        text << 0xFFFD;
        // EINVAL marks a sequence cut off by the end of the input, so the whole tail becomes one
        // U+FFFD: a trailing "\xE2\x82" yields a single replacement.
        if (fehler == EINVAL)
            break;
        // After an invalid sequence the loop skips one code unit (one byte for UTF-8, two for
        // UTF-16, at most what is left) and resumes there.
        const size_t schritt = qMin<size_t>(utf16 ? 2 : 1, einRest);
        ein += schritt;
        einRest -= schritt;
    }
    // Only the first character is checked, so a mark later in the text stays and becomes "?", as
    // the row "BOM nur am Anfang" expects.
    if ((utf16 || encoding == index(Zeichensatz::UTF8)) && !text.isEmpty() && text.front() == 0xFEFF)
        text.removeFirst();

    QByteArray macRoman;
    for (const char32_t c : std::as_const(text)) {
        char ein4[4];
        qToLittleEndian(c, ein4);
        char *einZeiger = ein4;
        size_t rest = sizeof ein4;
        // The byte starts as "?", so a character Mac OS Roman lacks keeps it.
        char byte = '?';
        char *aus = &byte;
        size_t ausRest = 1;
        // A failed call, or one that wrote nothing, leaves the fallback.
        if (iconv(schreiben, &einZeiger, &rest, &aus, &ausRest) == size_t(-1) || ausRest != 0)
            byte = '?';
        // Resetting the converter after each character keeps a failed conversion from affecting
        // the next one.
        iconv(schreiben, nullptr, nullptr, nullptr, nullptr);
        macRoman += byte;
    }
    iconv_close(lesen);
    iconv_close(schreiben);
    return macRoman;
}

} // namespace

// Holds the test slots; QTest runs them in the order they are declared, each after its _data slot.
// m_ordner lives as long as the object, so the FIFO and link made in unlesbar_data still exist
// when unlesbar runs.
class TstLaden : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trennzeichenAusEingabe_data();
    void trennzeichenAusEingabe();
    void zeichensaetze_data();
    void zeichensaetze();
    void dekodiererLiefertUtf16();
    void dekodiererMacRoman_data();
    void dekodiererMacRoman();
    void bereinigen_data();
    void bereinigen();
    void stueckweise_data();
    void stueckweise();
    void zufallsbytes_data();
    void zufallsbytes();
    void zwanzigMegabyteZeile();
    void unlesbar_data();
    void unlesbar();
    void lesefehlerMittendrin();
    void mehrzeiligerVerwendungszweck();

private:
    // QTemporaryDir removes the directory and its contents when the object is destroyed.
    QTemporaryDir m_ordner;
};

// Only exactly "\t" or "\T" becomes a tab; longer input such as "\tx", several characters and the
// empty string come back unchanged.
void TstLaden::trennzeichenAusEingabe_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("trennzeichen");
    QTest::newRow("\\t") << "\\t"
                         << "\t";
    QTest::newRow("\\T") << "\\T"
                         << "\t";
    QTest::newRow("\\tx") << "\\tx"
                          << "\\tx";
    QTest::newRow("Semikolon") << ";"
                               << ";";
    QTest::newRow("mehrere Zeichen") << "||"
                                     << "||";
    QTest::newRow("leer") << ""
                          << "";
}

// The leading :: reaches the free function, which the slot of the same name would otherwise hide.
void TstLaden::trennzeichenAusEingabe()
{
    QFETCH(QString, eingabe);
    QFETCH(QString, trennzeichen);
    QCOMPARE(::trennzeichenAusEingabe(eingabe), trennzeichen);
}

// Every fixture holds the same three lines. The ISO 8859-1 and CP850 files write EUR, because
// neither set has the euro sign; the others write €.
void TstLaden::zeichensaetze_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("waehrung");

    const QString euro = QStringLiteral("€");
    const QString eur = QStringLiteral("EUR");
    QTest::newRow("ISO 8859-1") << "iso-8859-1.csv" << index(Zeichensatz::ISOLatin1) << eur;
    QTest::newRow("Mac OS Roman") << "macroman.csv" << index(Zeichensatz::MacRoman) << euro;
    QTest::newRow("UTF-8") << "utf-8.csv" << index(Zeichensatz::UTF8) << euro;
    QTest::newRow("UTF-8 mit BOM") << "utf-8-bom.csv" << index(Zeichensatz::UTF8) << euro;
    QTest::newRow("UTF-16LE mit BOM") << "utf-16le-bom.csv" << index(Zeichensatz::UTF16) << euro;
    QTest::newRow("UTF-16BE mit BOM") << "utf-16be-bom.csv" << index(Zeichensatz::UTF16) << euro;
    QTest::newRow("UTF-16LE ohne BOM") << "utf-16le.csv" << index(Zeichensatz::UTF16) << euro;
    QTest::newRow("UTF-16BE ohne BOM") << "utf-16be.csv" << index(Zeichensatz::UTF16) << euro;
    QTest::newRow("CP850") << "cp850.csv" << index(Zeichensatz::DOSLatin1) << eur;
    QTest::newRow("Windows-1252") << "cp1252.csv" << index(Zeichensatz::WindowsANSI) << euro;
}

void TstLaden::zeichensaetze()
{
    QFETCH(QString, datei);
    QFETCH(int, encoding);
    QFETCH(QString, waehrung);

    // An empty meldung means the load succeeded; the checks below then read the value.
    const Ergebnis<Kontoauszug> ergebnis
        = ladeKontoauszugAusDatei(fixtures + datei, encoding, QStringLiteral(";"));
    QCOMPARE(ergebnis.meldung(), QString());
    const QStringList erwartet {
        QStringLiteral("Datum;Empfänger;Betrag"),
        QStringLiteral("01.02.2023;Müller Straße;-12,50 ") + waehrung,
        QStringLiteral("02.02.2023;ÄÖÜ äöü ß;3,00 ") + waehrung,
    };
    QCOMPARE(ergebnis.wert().zeilen.alsListe(), erwartet);
    QCOMPARE(ergebnis.wert().anz_zeilen, 3);
    QCOMPARE(ergebnis.wert().anz_spalten, 3);
    QCOMPARE(ergebnis.wert().trennzeichen, QStringLiteral(";"));
}

// The Mac OS Roman step hides it when loading, but the decoder itself keeps
// characters beyond U+FFFF whole.
void TstLaden::dekodiererLiefertUtf16()
{
    // The literal is split so that "b" is not read as part of the preceding hex escape.
    QCOMPARE(Dekodierer::dekodiere("a\xF0\x9F\x98\x80"
                                   "b",
                 index(Zeichensatz::UTF8)),
        QStringLiteral("a😀b"));
    // The six bytes without a mark read as big-endian: 0x0061, then the pair D83D DE00. The
    // explicit length keeps the leading zero byte.
    QCOMPARE(Dekodierer::dekodiere(QByteArray("\0a\xD8\x3D\xDE\x00", 6), index(Zeichensatz::UTF16)),
        QStringLiteral("a😀"));
}

void TstLaden::dekodiererMacRoman_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    for (const auto &[name, bytes, encoding] : heikleEingaben())
        QTest::newRow(name) << bytes << encoding;
    // clang-format off
    QTest::newRow("UTF-8 gültig") << QByteArray("\xEF\xBB\xBF" "a\xC3\xA4\xC2\x80\xDF\xBF\xE2\x82\xAC\xEF\xA3\xBF"
                                                "\xEF\xBF\xBE\xEF\xBB\xBFz\xF4\x8F\xBF\xBF")
                                  << index(Zeichensatz::UTF8);
    // Each after an ASCII byte, where the direct way meets it first.
    QTest::newRow("UTF-8 ungültig") << QByteArray("a\xC0\xAF;\xC1\xBF;\xE0\x80\x80;\xE0\x9F\xBF;\xED\xA0\x80;"
                                                  "\xED\xBF\xBF;\xF4\x90\x80\x80;\xF5\x80;\xFE\xFF;\x80\xBF;"
                                                  "\xC3;\xE2\x82;\xC3")
                                    << index(Zeichensatz::UTF8);
    // The reference drops a lone UTF-8 mark and so gives empty output.
    QTest::newRow("UTF-8 nur BOM") << QByteArray("\xEF\xBB\xBF") << index(Zeichensatz::UTF8);
    // A cut-off mark is an incomplete sequence at the end, which the reference turns into a single
    // "?".
    QTest::newRow("UTF-8 halbe BOM") << QByteArray("\xEF\xBB") << index(Zeichensatz::UTF8);
    // clang-format on
    QRandomGenerator zufall(99);
    // One random row per encoding; the fixed seed 99 makes the rows the same on every run.
    for (int encoding = 0; encoding < anzahlZeichensaetze; ++encoding) {
        QByteArray bytes(5000, Qt::Uninitialized);
        for (char &b : bytes)
            b = zufall.bounded(4) == 0 ? char(zufall.bounded(128)) : char(zufall.bounded(256));
        QTest::addRow("Zufallsbytes, Zeichensatz %d", encoding) << bytes << encoding;
    }
}

// Into Mac OS Roman, straight or through UTF-16, whole or a byte at a time,
// the decoder gives what iconv alone gives, on every byte, valid or not.
void TstLaden::dekodiererMacRoman()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);

    // Every path below must match this reference byte for byte.
    const QByteArray erwartet = perIconv(bytes, encoding);

    // First path: decode to a QString, then map each UTF-16 code unit to one Mac OS Roman byte.
    const QString text = Dekodierer::dekodiere(bytes, encoding);
    QByteArray ueberUtf16;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair counts as one character: only its high half goes to alsByte and i skips
        // the low half. One byte thus stands for the character, as one code point yields one byte
        // in perIconv.
        const bool paar = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        ueberUtf16 += MacRoman::zeichen().alsByte(text[i].unicode());
        i += paar;
    }
    QCOMPARE(ueberUtf16, erwartet);

    // Second path: the whole input in one call, then beendeMacRoman, both appending to the same
    // buffer.
    Dekodierer ganz(encoding);
    QByteArray ergebnis;
    ganz.dekodiereMacRoman(bytes, ergebnis);
    ganz.beendeMacRoman(ergebnis);
    QCOMPARE(ergebnis, erwartet);

    // Third path: one byte per call splits every multibyte sequence and mark, so the decoder's
    // state must carry across calls for the result still to match.
    Dekodierer stueckweise(encoding);
    ergebnis.clear();
    for (const char b : bytes)
        stueckweise.dekodiereMacRoman(QByteArrayView(&b, 1), ergebnis);
    stueckweise.beendeMacRoman(ergebnis);
    QCOMPARE(ergebnis, erwartet);
}

void TstLaden::bereinigen_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("eingabe"); // as typed into ed_separator
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<qint64>("spalten");

    const int iso = index(Zeichensatz::ISOLatin1);
    const int utf8 = index(Zeichensatz::UTF8);
    const int utf16 = index(Zeichensatz::UTF16);
    // Builds rows from char16_t literals, so the expected lines can hold non-ASCII text directly.
    const auto zeilen = [](std::initializer_list<const char16_t *> texte) {
        QStringList liste;
        for (const char16_t *t : texte)
            liste.append(QString::fromUtf16(t));
        return liste;
    };

    // Separators
    QTest::newRow("Semikolon") << QByteArray("a;b;c\nd;e") << iso << ";" << zeilen({ u"a;b;c", u"d;e" })
                               << qint64(3);
    // The typed escape becomes a real tab before loading; both spellings count three fields.
    QTest::newRow("\\t ist Tab") << QByteArray("a\tb\tc") << iso << "\\t" << zeilen({ u"a\tb\tc" })
                                 << qint64(3);
    QTest::newRow("\\T ist Tab") << QByteArray("a\tb\tc") << iso << "\\T" << zeilen({ u"a\tb\tc" })
                                 << qint64(3);
    // "\tx" is taken literally as a three-character separator. It occurs after "a" and at the end,
    // so the line has three fields, the last empty, and the real tab does not split.
    QTest::newRow("\\tx ist eigener Trenner")
        << QByteArray("a\\txb\tc\\tx") << iso << "\\tx" << zeilen({ u"a\\txb\tc\\tx" }) << qint64(3);
    // Only the full "||" splits; the single "|" before "d" stays inside the third field.
    QTest::newRow("mehrere Zeichen") << QByteArray("a||b||c|d") << iso << "||" << zeilen({ u"a||b||c|d" })
                                     << qint64(3);
    // Both "X" and "x" split, so matching ignores case and gives three fields.
    QTest::newRow("Buchstabe, Groß/klein gleich")
        << QByteArray("aXbxc") << iso << "x" << zeilen({ u"aXbxc" }) << qint64(3);
    // An empty separator counts no columns at all.
    QTest::newRow("leerer Trenner") << QByteArray("a;b\nc") << iso << "" << zeilen({ u"a;b", u"c" })
                                    << qint64(0);
    // A line with one field does not count as a column, so the count stays 0 rather than 1.
    QTest::newRow("Trenner nirgends")
        << QByteArray("a,b\nc") << iso << ";" << zeilen({ u"a,b", u"c" }) << qint64(0);
    // The column count is the largest field count of any line: 4 here.
    QTest::newRow("größte Feldzahl zählt") << QByteArray("a;b\na;b;c;d\nohne") << iso << ";"
                                           << zeilen({ u"a;b", u"a;b;c;d", u"ohne" }) << qint64(4);
    // § is two bytes in UTF-8, but it is decoded before fields are counted, and Mac OS Roman has
    // it.
    QTest::newRow("§ als Trenner") << QByteArray("a\xC2\xA7"
                                                 "b\xC2\xA7"
                                                 "c")
                                   << utf8 << "§" << zeilen({ u"a§b§c" }) << qint64(3);
    // ł becomes "?" in Mac OS Roman, and that "?" then counts as a separator: three fields.
    QTest::newRow("? als Trenner zählt Ersatzzeichen") << QByteArray("a\xC5\x82"
                                                                     "b?c")
                                                       << utf8 << "?" << zeilen({ u"a?b?c" }) << qint64(3);
    // With a quote as separator, the quote is removed and no column is counted.
    QTest::newRow("Quote als Trenner") << QByteArray("a\"b") << iso << "\"" << zeilen({ u"ab" }) << qint64(0);
    // Found by fuzzing: quotes in a block of eight plain characters counted as separators.
    QTest::newRow("Quote als Trenner, im Block")
        << QByteArray("\"a\";\"b\";\"c\"") << iso << "\"" << zeilen({ u"a;b;c" }) << qint64(0);

    // Quotes
    QTest::newRow("jedes Feld gequotet")
        << QByteArray("\"a\";\"b\";\"c\"") << iso << ";" << zeilen({ u"a;b;c" }) << qint64(3);
    // Such a line keeps its quotes, so that it is cut honouring them.
    QTest::newRow("Trenner im gequoteten Feld")
        << QByteArray("a;\"b;c\";d") << iso << ";" << zeilen({ u"a;\"b;c\";d" }) << qint64(3);
    // Fields of 7, 13, 16 and 26 characters put the quotes at many offsets, including the doubled
    // quote at the very end; all of them vanish because no separator sits inside quotes.
    QTest::newRow("Quotes an Blockgrenzen")
        << QByteArray("\"0123456\";\"789abcdefghij\";\"klmnopqrstuvwxyz\";ABCDEFGHIJKLMNOPQRSTUVWXYZ\"\"")
        << iso << ";" << zeilen({ u"0123456;789abcdefghij;klmnopqrstuvwxyz;ABCDEFGHIJKLMNOPQRSTUVWXYZ" })
        << qint64(4);

    // Trimming at the end, before the quotes go
    QTest::newRow("Trenner am Ende") << QByteArray("a;b;") << iso << ";" << zeilen({ u"a;b;" }) << qint64(3);
    // Trailing tabs are trimmed even though tab is the separator, so two fields remain, not four.
    QTest::newRow("Tabs am Ende") << QByteArray("a\tb\t\t") << iso << "\\t" << zeilen({ u"a\tb" })
                                  << qint64(2);
    // Any mix of blanks and tabs at the end goes.
    QTest::newRow("Blanks und Tabs am Ende")
        << QByteArray("a;b  \t \t                   ") << iso << ";" << zeilen({ u"a;b" }) << qint64(2);
    // A blank as separator does not stop the trimming: "a b   " keeps two fields.
    QTest::newRow("Blank als Trenner")
        << QByteArray("a b   ") << iso << " " << zeilen({ u"a b" }) << qint64(2);
    // A line of blanks shrinks to an empty row; the count comes from the other line.
    QTest::newRow("nur Blanks") << QByteArray("   \na;b") << iso << ";" << zeilen({ u"", u"a;b" })
                                << qint64(2);
    // The line ends in a quote, so nothing is trimmed; then the quote goes and the blank before it
    // stays.
    QTest::newRow("Blank vor Schlussquote bleibt")
        << QByteArray("a; \"") << iso << ";" << zeilen({ u"a; " }) << qint64(2);
    QTest::newRow("Blank vor Schlussquote bleibt, im Block")
        << QByteArray("x;\"abc  \"     \t\t") << iso << ";" << zeilen({ u"x;abc  " }) << qint64(2);
    // The blank after the closing quote is trimmed before that quote is removed.
    QTest::newRow("Blank nach Schlussquote geht")
        << QByteArray("a;\"b\" ") << iso << ";" << zeilen({ u"a;b" }) << qint64(2);

    // Line ends
    QTest::newRow("Zeilenende am Schluss")
        << QByteArray("a;b\n") << iso << ";" << zeilen({ u"a;b" }) << qint64(2);
    // A final line end adds no row, but the empty line before it does.
    QTest::newRow("zwei Zeilenenden am Schluss")
        << QByteArray("a;b\n\n") << iso << ";" << zeilen({ u"a;b", u"" }) << qint64(2);
    // Empty input still yields one empty row and no columns.
    QTest::newRow("leere Datei") << QByteArray() << iso << ";" << zeilen({ u"" }) << qint64(0);
    // LF, CR LF and CR each end a line, giving three empty rows.
    QTest::newRow("nur Zeilenenden") << QByteArray("\n\r\n\r") << iso << ";" << zeilen({ u"", u"", u"" })
                                     << qint64(0);
    QTest::newRow("gemischte Zeilenenden")
        << QByteArray("a\r\nb\rc\nd") << iso << ";" << zeilen({ u"a", u"b", u"c", u"d" }) << qint64(0);
    // CR CR LF is a CR, then a CR LF, so one empty row sits between "a" and "b".
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << iso << ";" << zeilen({ u"a", u"", u"b" })
                              << qint64(0);
    // A last line holding only a quote becomes an empty row.
    QTest::newRow("letzte Zeile nur Quote")
        << QByteArray("a\n\"") << iso << ";" << zeilen({ u"a", u"" }) << qint64(0);

    // Characters
    QTest::newRow("NUL-Bytes") << QByteArray("a\0b;c", 5) << iso << ";"
                               << QStringList { QString::fromLatin1("a\0b;c", 5) } << qint64(2);
    // Control characters pass through untouched.
    QTest::newRow("Steuerzeichen bleiben")
        << QByteArray("\x01;\x7F") << iso << ";" << zeilen({ u"\x01;\x7F" }) << qint64(2);
    // An encoding index outside the table falls back to ISO 8859-1, as does -1 below.
    QTest::newRow("unbekannter Index: ISO 8859-1")
        << QByteArray("M\xFCller") << 17 << ";" << zeilen({ u"Müller" }) << qint64(0);
    QTest::newRow("kein Index: ISO 8859-1")
        << QByteArray("M\xFCller") << -1 << ";" << zeilen({ u"Müller" }) << qint64(0);

    // Outside Mac OS Roman, and invalid bytes
    QTest::newRow("ł fehlt in Mac OS Roman")
        << QByteArray("Z\xC5\x82oty;\xE2\x82\xAC") << utf8 << ";" << zeilen({ u"Z?oty;€" }) << qint64(2);
    // The four-byte emoji becomes a single "?", not one per byte or per UTF-16 unit.
    QTest::newRow("Emoji ist ein Zeichen") << QByteArray("a\xF0\x9F\x98\x80"
                                                         "b")
                                           << utf8 << ";" << zeilen({ u"a?b" }) << qint64(0);
    // The invalid byte becomes one "?", and fields are still split at the ";".
    QTest::newRow("ungültiges UTF-8")
        << QByteArray("a\xFF;b") << utf8 << ";" << zeilen({ u"a?;b" }) << qint64(2);
    // A sequence cut off at the end becomes one "?".
    QTest::newRow("abgeschnittenes UTF-8 am Ende")
        << QByteArray("a;\xC3") << utf8 << ";" << zeilen({ u"a;?" }) << qint64(2);
    // A lone mark yields one empty row.
    QTest::newRow("BOM allein") << QByteArray("\xEF\xBB\xBF") << utf8 << ";" << zeilen({ u"" }) << qint64(0);
    // Only the leading mark is dropped; the later one turns into "?".
    QTest::newRow("BOM nur am Anfang") << QByteArray("\xEF\xBB\xBF"
                                                     "a\xEF\xBB\xBF")
                                       << utf8 << ";" << zeilen({ u"a?" }) << qint64(0);
    // The zero bytes at odd offsets make this little-endian; the odd last byte becomes "?".
    QTest::newRow("UTF-16 ungerade Länge")
        << QByteArray("A\0;\0B", 5) << utf16 << ";" << zeilen({ u"A;?" }) << qint64(2);
    // The lone high surrogate 0xD800 is followed by ";", so it becomes "?".
    QTest::newRow("UTF-16 einzelnes Surrogat") << QByteArray("\xFF\xFE"
                                                             "a\0\x00\xD8;\0",
        8) << utf16 << ";" << zeilen({ u"a?;" })
                                               << qint64(2);
    // A single byte is less than one code unit and becomes "?".
    QTest::newRow("UTF-16 nur ein Byte") << QByteArray("A") << utf16 << ";" << zeilen({ u"?" }) << qint64(0);
    // 0x81 has no character in Windows-1252 and becomes "?".
    QTest::newRow("Windows-1252 unbelegtes Byte")
        << QByteArray("a\x81"
                      "b")
        << index(Zeichensatz::WindowsANSI) << ";" << zeilen({ u"a?b" }) << qint64(0);

    // A line break inside a quoted field joins the lines with a blank, when the
    // joined line then has the most common field count.
    const QByteArray regelmaessig = QByteArray("x;y;z\n").repeated(3);
    // Three regular lines make three fields the most common count, which the joined line must
    // match.
    const QStringList regelmaessigeZeilen(3, QStringLiteral("x;y;z"));
    // The break inside the quoted field becomes a blank and the quotes go: "1;x y;3".
    QTest::newRow("Umbruch im Feld, LF")
        << regelmaessig + "1;\"x\ny\";3\n4;5;6\n"
        << iso << ";" << regelmaessigeZeilen + zeilen({ u"1;x y;3", u"4;5;6" }) << qint64(3);
    // Each break becomes one blank, with CR LF as a single break, so the two breaks give two
    // blanks.
    QTest::newRow("Umbruch im Feld, CR LF, drei Zeilen")
        << regelmaessig + "1;\"x\r\n\r\nz\";3\r\n"
        << iso << ";" << regelmaessigeZeilen + zeilen({ u"1;x  z;3" }) << qint64(3);
    // A quoted field spanning ten lines.
    const QByteArray zehn = "\"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\";z";
    // All ten lines are joined into one row.
    QTest::newRow("Umbruch im Feld, zehn Zeilen")
        << QByteArray("x;y;z\n").repeated(10) + "a;" + zehn << iso << ";"
        << QStringList(10, QStringLiteral("x;y;z")) + zeilen({ u"a;1 2 3 4 5 6 7 8 9 10;z" }) << qint64(3);
    // With one more line than in the previous row, nothing is joined; the pieces stay separate
    // rows and the quotes are removed.
    QTest::newRow("Umbruch im Feld, elf Zeilen bleiben")
        << QByteArray("x;y;z\n").repeated(10) + "a;\"0\n" + zehn.sliced(1) << iso << ";"
        << QStringList(10, QStringLiteral("x;y;z"))
            + zeilen({ u"a;0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10;z" })
        << qint64(3);
    // Joining would give four fields, not the common three, so the lines stay apart.
    QTest::newRow("verbunden nicht die häufigste Feldzahl")
        << QByteArray("a;b;c\nd;e;f\n1;\"x\ny\";3;4\n") << iso << ";"
        << zeilen({ u"a;b;c", u"d;e;f", u"1;x", u"y;3;4" }) << qint64(3);
    // The joined line keeps its quotes, because they shield a separator.
    QTest::newRow("Umbruch im Feld mit Trenner")
        << QByteArray("a;b;c\nd;e;f\n1;\"x;y\nz;w\";3\n") << iso << ";"
        << zeilen({ u"a;b;c", u"d;e;f", u"1;\"x;y z;w\";3" }) << qint64(3);
    // A quote not at the start of a field opens no quoted field, so nothing is joined; the stray
    // quotes are removed.
    QTest::newRow("Quote nicht am Feldanfang")
        << QByteArray("a;b;c\nd;e;f\n1;5\" Zoll\nz\";3\n") << iso << ";"
        << zeilen({ u"a;b;c", u"d;e;f", u"1;5 Zoll", u"z;3" }) << qint64(3);
    // A quote that is never closed joins nothing.
    QTest::newRow("Quote schliesst nie") << QByteArray("a;b;c\nd;e;f\n1;\"x\ny;z\n") << iso << ";"
                                         << zeilen({ u"a;b;c", u"d;e;f", u"1;x", u"y;z" }) << qint64(3);
}

// Loads from a byte array; the row count must equal anz_zeilen.
void TstLaden::bereinigen()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, eingabe);
    QFETCH(QStringList, zeilen);
    QFETCH(qint64, spalten);

    const Ergebnis<Kontoauszug> ergebnis
        = ladeKontoauszug(bytes, encoding, ::trennzeichenAusEingabe(eingabe));
    QCOMPARE(ergebnis.meldung(), QString());
    QCOMPARE(ergebnis.wert().zeilen.alsListe(), zeilen);
    QCOMPARE(ergebnis.wert().anz_zeilen, zeilen.size());
    QCOMPARE(ergebnis.wert().anz_spalten, spalten);
}

// Each tricky input is read in steps of 1, 2, 3 and 7 bytes.
void TstLaden::stueckweise_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<qint64>("schritt");
    for (const auto &[name, bytes, encoding] : heikleEingaben()) {
        for (const qint64 schritt : { 1, 2, 3, 7 })
            QTest::addRow("%s, %lld Bytes je Lesen", name, schritt) << bytes << encoding << schritt;
    }
}

void TstLaden::stueckweise()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(qint64, schritt);

    // Loading the same bytes whole gives the reference for the chunked read.
    const Ergebnis<Kontoauszug> ganz = ladeKontoauszug(bytes, encoding, QStringLiteral(";"));
    Tropfen tropfen(bytes, schritt);
    const Ergebnis<Kontoauszug> stuecke = ladeKontoauszug(tropfen, encoding, QStringLiteral(";"));
    QCOMPARE(stuecke.meldung(), QString());
    QCOMPARE(stuecke.wert().zeilen.alsListe(), ganz.wert().zeilen.alsListe());
    QCOMPARE(stuecke.wert().anz_spalten, ganz.wert().anz_spalten);
}

void TstLaden::zufallsbytes_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("trennzeichen");
    for (int encoding = 0; encoding < anzahlZeichensaetze; ++encoding) {
        QTest::addRow("Zeichensatz %d, Semikolon", encoding) << encoding << QStringLiteral(";");
        QTest::addRow("Zeichensatz %d, ab", encoding) << encoding << QStringLiteral("ab");
    }
}

// Binary garbage loads without harm, and what it leaves is consistent.
void TstLaden::zufallsbytes()
{
    QFETCH(int, encoding);
    QFETCH(QString, trennzeichen);

    // A seed per encoding keeps each row reproducible.
    QRandomGenerator zufall(1234 + encoding);
    QByteArray bytes(200'000, Qt::Uninitialized);
    for (char &b : bytes) {
        // Skewed towards the bytes that matter, so separators and line ends occur.
        const quint32 wurf = zufall.bounded(16);
        // ";", LF and NUL each come about once in sixteen bytes; the rest are uniform.
        b = wurf == 0 ? ';' : wurf == 1 ? '\n' : wurf == 2 ? '\0' : char(zufall.bounded(256));
    }

    const Ergebnis<Kontoauszug> ergebnis = ladeKontoauszug(bytes, encoding, trennzeichen);
    QCOMPARE(ergebnis.meldung(), QString());
    const Kontoauszug &auszug = ergebnis.wert();
    QCOMPARE(auszug.anz_zeilen, auszug.zeilen.size());
    // More than 100 rows shows that the line ends actually split the data.
    QVERIFY(auszug.anz_zeilen > 100);
    const Feldschnitt schnitt(trennzeichen);
    qint64 spalten = 0;
    for (const QString &zeile : auszug.zeilen.alsListe()) {
        for (const QChar c : zeile) {
            // Every character is in Mac OS Roman, and no row holds a line break.
            QVERIFY(MacRoman::zeichen().enthaelt(c.unicode()));
            QVERIFY(c != u'\n' && c != u'\r');
        }
        // Only where they keep a separator from cutting do quotes stay.
        QCOMPARE(zeile.contains(u'"'), schnitt.schuetzt(zeile));
        // Columns are recomputed as the largest field count above 1, the same rule as in "Trenner
        // nirgends".
        if (const qint64 anzahl = schnitt.anzahl(zeile); anzahl > 1)
            spalten = qMax(spalten, anzahl);
    }
    QCOMPARE(auszug.anz_spalten, spalten);

    // At 4093 bytes per read, the 200 000 bytes arrive in 49 reads: 48 of 4093 and one of 3536.
    Tropfen tropfen(bytes, 4093);
    QCOMPARE(
        ladeKontoauszug(tropfen, encoding, trennzeichen).wert().zeilen.alsListe(), auszug.zeilen.alsListe());
}

void TstLaden::zwanzigMegabyteZeile()
{
    // Ten million fields make one line of about 20 MB.
    constexpr qsizetype felder = 10'000'000;
    QByteArray zeile;
    zeile.reserve(2 * felder);
    for (qsizetype i = 0; i < felder - 1; ++i)
        zeile.append("a;", 2);
    zeile.append("z\r\n");

    const Ergebnis<Kontoauszug> ergebnis
        = ladeKontoauszug(zeile, index(Zeichensatz::ISOLatin1), QStringLiteral(";"));
    QCOMPARE(ergebnis.meldung(), QString());
    QCOMPARE(ergebnis.wert().anz_zeilen, 1);
    QCOMPARE(ergebnis.wert().anz_spalten, felder);
    // 9 999 999 "a;" pairs plus "z" give 19 999 999 characters; the CR LF is not part of the row.
    QCOMPARE(ergebnis.wert().zeilen.at(0).size(), 2 * felder - 1);
    QVERIFY(ergebnis.wert().zeilen.at(0).endsWith(u"a;z"));
}

void TstLaden::unlesbar_data()
{
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<QString>("grund");
    // A directory, a missing path, a FIFO, /dev/zero and a link to it must each be refused with
    // its own reason.
    QTest::newRow("Ordner") << QStringLiteral(CSVIMPORT_FIXTURES "/statement") << "Sie ist ein Ordner.";
    QTest::newRow("fehlt") << fixtures + "gibt-es-nicht.csv"
                           << "Sie ist nicht vorhanden.";
    // Opened, a pipe would wait for a writer and /dev/zero fill the memory.
    const QString fifo = m_ordner.filePath(QStringLiteral("auszug.fifo"));
    // QVERIFY in a _data slot aborts the test when the FIFO cannot be made.
    QVERIFY(legeFifoAn(fifo));
    const QString verweis = m_ordner.filePath(QStringLiteral("null.csv"));
    // The link checks that the refusal looks at the target, not the link itself.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), verweis));
    const QString gewoehnlich = QStringLiteral("Sie ist keine gewöhnliche Datei.");
    QTest::newRow("FIFO") << fifo << gewoehnlich;
    QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero") << gewoehnlich;
    QTest::newRow("Verweis auf /dev/zero") << verweis << gewoehnlich;
}

void TstLaden::unlesbar()
{
    QFETCH(QString, pfad);
    QFETCH(QString, grund);

    // The lambda confines the guard to the load call, so it is destroyed before the checks run.
    const Ergebnis<Kontoauszug> ergebnis = [&] {
        const FifoWaechter waechter(pfad);
        return ladeKontoauszugAusDatei(pfad, 0, QStringLiteral(";"));
    }();
    QVERIFY(!ergebnis.ok());
    // The message names the path in „“ quotes and then the reason.
    QCOMPARE(
        ergebnis.meldung(), QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: %2").arg(pfad, grund));
}

void TstLaden::lesefehlerMittendrin()
{
    // Reads of 3 bytes fail from position 6 on, so the load stops partway and must report the
    // device's error string.
    Tropfen tropfen(QByteArray("a;b\nc;d\ne;f\n"), 3, 6);
    const Ergebnis<Kontoauszug> ergebnis = ladeKontoauszug(tropfen, 0, QStringLiteral(";"));
    QCOMPARE(ergebnis.meldung(),
        QStringLiteral("Die Daten können nicht gelesen werden: Beim Lesen ist ein Fehler aufgetreten "
                       "(Gerät getrennt)."));
    QVERIFY(!ergebnis.ok());

    // A buffer opened only for writing is refused before any read.
    QBuffer nurSchreiben;
    nurSchreiben.open(QIODevice::WriteOnly);
    QCOMPARE(ladeKontoauszug(nurSchreiben, 0, QStringLiteral(";")).meldung(),
        QStringLiteral("Die Daten können nicht gelesen werden: Die Quelle ist nicht zum Lesen geöffnet."));
}

void TstLaden::mehrzeiligerVerwendungszweck()
{
    // A purpose text over three lines, as some banks export it: one booking.
    const Ergebnis<Kontoauszug> ergebnis
        = ladeKontoauszugAusDatei(fixtures + u"mehrzeiliger-verwendungszweck.csv",
            index(Zeichensatz::WindowsANSI), QStringLiteral(";"));
    // The purpose text split over three lines comes out joined with blanks into one row; four rows
    // and five columns remain.
    QCOMPARE(ergebnis.meldung(), QString());
    QCOMPARE(ergebnis.wert().zeilen.alsListe(),
        QStringList({ QStringLiteral("Buchungstag;Valuta;Auftraggeber/Empfänger;Verwendungszweck;Betrag"),
            QStringLiteral(
                "02.01.2024;02.01.2024;Stadtwerke Köln;Abschlag Strom Kundennr. 4711 Januar;-84,00"),
            QStringLiteral("03.01.2024;03.01.2024;Bäckerei Müller;Kartenzahlung;-3,50"),
            QStringLiteral("05.01.2024;05.01.2024;Arbeitgeber AG;Gehalt Dezember;2.450,00") }));
    QCOMPARE(ergebnis.wert().anz_zeilen, 4);
    QCOMPARE(ergebnis.wert().anz_spalten, 5);
}

// Runs the tests without creating an application object; the .moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_APPLESS_MAIN(TstLaden)
#include "tst_laden.moc"
