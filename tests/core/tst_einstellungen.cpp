/*
 * Tests the import settings file: wendeEinstellungenAn turns raw bytes of "Key:value" lines into
 * an Importformular and an account name, einstellungsText writes them back in a fixed key order,
 * and liesEinstellungen and schreibeEinstellungen wrap both around a file on disk. Reading is
 * checked against line ends, case, blanks, byte-order marks, invalid UTF-8, binary junk and a file
 * of about 50 MB. Writing is checked against replacing, creating folders, blocked paths and
 * failures that must keep the old file. VolleSenke stands in for a filling disk under
 * schreibeGanz, and kontoIndexAus maps the stored account text to a list index.
 */
#include "Sonderdatei.h"
#include "settings/Einstellungsdatei.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <initializer_list>
#include <utility>

using namespace Qt::StringLiterals;

// Registers Importformular so that QTest data columns can carry it.
Q_DECLARE_METATYPE(Importformular)

// Lets QCOMPARE show both forms field by field.
char *toString(const Importformular &formular)
{
    // Lists every text field as name="value", then encoding, both check boxes and the date order,
    // so a mismatch shows which field differs.
    QString text;
    for (int i = 0; i < anzahlTextfelder; ++i) {
        const auto feld = static_cast<Textfeld>(i);
        text += textfeldName(feld) + u"=\"" + formular.text(feld) + u"\" ";
    }
    text += u"encoding=" + QString::number(formular.encoding);
    text += u" chk_vz=" + QString::number(formular.chk_vz) + u" chk_neg=" + QString::number(formular.chk_neg);
    text += u" datumsfolge=" + datumsfolgeText(formular.datumsfolge);
    // QTest takes ownership of the returned string and releases it with delete[], which a qstrdup
    // copy allows.
    return qstrdup(text.toUtf8().constData());
}

namespace {

// Keeps embedded zero bytes, which a plain char literal would end at.
template <std::size_t N> QByteArray bytes(const char (&text)[N]) { return QByteArray(text, N - 1); }

// The creation values with some fields changed.
Importformular formular(
    std::initializer_list<std::pair<Textfeld, QString>> aenderungen = {}, int encoding = 0)
{
    // Starts from a default-constructed form; encoding is assigned in every case, 0 unless given.
    Importformular f;
    for (const auto &[feld, wert] : aenderungen)
        f.text(feld) = wert;
    f.encoding = encoding;
    return f;
}

QByteArray dateiInhalt(const QString &pfad)
{
    QFile datei(pfad);
    // A marker that no expected content equals, so a file that cannot be opened fails the
    // comparison instead of matching empty bytes.
    if (!datei.open(QIODevice::ReadOnly))
        return "<nicht lesbar>";
    return datei.readAll();
}

bool schreibeDatei(const QString &pfad, const QByteArray &inhalt)
{
    QFile datei(pfad);
    // Succeeds only when the file opens and every byte goes out in one call.
    return datei.open(QIODevice::WriteOnly) && datei.write(inhalt) == inhalt.size();
}

// The account name passed in before reading; rows that expect it back show that reading left the
// name alone.
const QString vorher = QStringLiteral("vorher");

// A disk that fills up: takes at most `stueck` bytes per write and, once
// `platz` bytes are in, takes nothing more or fails.
class VolleSenke : public QIODevice
{
public:
    VolleSenke(qint64 stueck, qint64 platz, bool fehlerStattNichts)
        : m_stueck(stueck)
        , m_platz(platz)
        , m_fehler(fehlerStattNichts)
    {
        // Opened at once so that writes reach writeData; Unbuffered hands every write straight
        // through, so the chunk limit applies per call.
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    QByteArray inhalt;

protected:
    // The sink is write-only.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *daten, qint64 laenge) override
    {
        // Example: with stueck 7 and platz 100, fourteen writes take 98 bytes, the fifteenth takes
        // 2, and the next finds no room.
        const qint64 frei = m_platz - inhalt.size();
        if (frei == 0)
            return m_fehler ? -1 : 0;
        const qint64 n = std::min({ laenge, m_stueck, frei });
        inhalt.append(daten, n);
        return n;
    }

private:
    qint64 m_stueck;
    qint64 m_platz;
    bool m_fehler;
};

} // namespace

class TstEinstellungen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lesen_data();
    void lesen();
    void rundreise();
    void rundreiseOhneKonto();
    void zeilenumbruchImWert();
    void pfad();
    void fehlendeDatei();
    void unlesbareDatei_data();
    void unlesbareDatei();
    void dateiLesen();
    void grosseDatei();
    void schreibenErsetztDatei();
    void schreibenLegtOrdnerAn();
    void schreibenUnterEinerDatei();
    void schreibenFehlschlagLaesstAlteDatei();
    void schreibeGanz_data();
    void schreibeGanz();
    void kontoIndexAus_data();
    void kontoIndexAus();
};

void TstEinstellungen::lesen_data()
{
    using enum Textfeld;
    // Each row feeds raw file bytes; fields a row does not name keep their creation values.
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<Importformular>("erwartet");
    QTest::addColumn<QString>("kontoname");

    // Keys match regardless of case; values are kept exactly, with surrounding blanks and any
    // later colons.
    QTest::newRow("Schlüssel in gemischter Schreibung")
        << bytes("dAtUm:7\nBETRAG:4\n") << formular({ { ed_datum, u"7"_s }, { ed_betrag, u"4"_s } })
        << vorher;
    QTest::newRow("Blanks an beiden Enden bleiben")
        << bytes("Klient: 12 \n") << formular({ { ed_klient, u" 12 "_s } }) << vorher;
    QTest::newRow("leerer Wert leert das Feld")
        << bytes("Datumbis:\n") << formular({ { ed_datumbis, QString() } }) << vorher;
    QTest::newRow("Wert mit Doppelpunkt")
        << bytes("Startpos:Buchungstag:\n") << formular({ { ed_startpos, u"Buchungstag:"_s } }) << vorher;
    QTest::newRow("Wert mit dem Schlüssel selbst")
        << bytes("Datum:datum:5\n") << formular({ { ed_datum, u"datum:5"_s } }) << vorher;
    QTest::newRow("Umlaute") << bytes("Ignore:Überweisung Gebühr\n")
                             << formular({ { ed_ignore, u"Überweisung Gebühr"_s } }) << vorher;
    // An empty separator value gives back the creation value rather than an empty field.
    QTest::newRow("leerer Separator wird ;") << bytes("Separator:\n") << formular() << vorher;
    QTest::newRow("leerer Separator ohne Separator-Zeile")
        << bytes("Separator:\nDatum:1\n") << formular({ { ed_datum, u"1"_s } }) << vorher;
    // The single blank is the whole value, with no line end.
    QTest::newRow("Blank als Separator")
        << bytes("Separator: ") << formular({ { ed_separator, u" "_s } }) << vorher;
    QTest::newRow("Backslash-t bleibt")
        << bytes("Separator:\\t\n") << formular({ { ed_separator, u"\\t"_s } }) << vorher;
    QTest::newRow("Soll und Soll/Haben")
        << bytes("Soll/Haben:S\nSoll:3\n") << formular({ { ed_soll_haben, u"S"_s }, { ed_soll, u"3"_s } })
        << vorher;
    // Only "Kat" sets the category; "Kategorie" is no key.
    QTest::newRow("Kat ist die Kategorie")
        << bytes("Kat:6\nKategorie:7\n") << formular({ { ed_kategorie, u"6"_s } }) << vorher;
    // A Kontoname line is kept as text, digits or not; when several appear, the last one wins.
    QTest::newRow("nur Kontoname mit Namen")
        << bytes("Kontoname:Girokonto\n") << formular() << u"Girokonto"_s;
    QTest::newRow("nur Kontoname mit Ziffern")
        << bytes("Kontoname:3 Sparbuch") << formular() << u"3 Sparbuch"_s;
    QTest::newRow("leerer Kontoname") << bytes("Kontoname:\n") << formular() << QString();
    QTest::newRow("Kontoname: die Indexzeile gewinnt") << bytes("Kontoname:Girokonto\nDatum:1\nKontoname:2\n")
                                                       << formular({ { ed_datum, u"1"_s } }) << u"2"_s;

    // Each starts from index 3, so that selecting item 0 shows.
    QTest::newRow("Encoding 2") << bytes("Encoding:3\nEncoding:2\n") << formular({}, 2) << vorher;
    // Accepted values run from -1 to 5 and fractions are cut; anything else, including text, empty
    // and overflow, becomes 0.
    QTest::newRow("Encoding 2.7") << bytes("Encoding:3\nEncoding:2.7\n") << formular({}, 2) << vorher;
    QTest::newRow("Encoding 5") << bytes("Encoding:3\nEncoding:5\n") << formular({}, 5) << vorher;
    QTest::newRow("Encoding 6") << bytes("Encoding:3\nEncoding:6\n") << formular({}, 0) << vorher;
    QTest::newRow("Encoding 9999") << bytes("Encoding:3\nEncoding:9999\n") << formular({}, 0) << vorher;
    QTest::newRow("Encoding -1") << bytes("Encoding:3\nEncoding:-1\n") << formular({}, -1) << vorher;
    QTest::newRow("Encoding -2") << bytes("Encoding:3\nEncoding:-2\n") << formular({}, 0) << vorher;
    QTest::newRow("Encoding abc") << bytes("Encoding:3\nEncoding:abc\n") << formular({}, 0) << vorher;
    QTest::newRow("Encoding leer") << bytes("Encoding:3\nEncoding:\n") << formular({}, 0) << vorher;
    QTest::newRow("Encoding riesig") << bytes("Encoding:3\nEncoding:99999999999999999999999\n")
                                     << formular({}, 0) << vorher;

    // A form that differs from the creation values only in its date order.
    const auto folge = [](Datumsfolge datumsfolge) {
        Importformular f;
        f.datumsfolge = datumsfolge;
        return f;
    };
    QTest::newRow("Datumsfolge Tag zuerst")
        << bytes("Datumsfolge:Tag zuerst\n") << folge(Datumsfolge::TagZuerst) << vorher;
    // The order name is matched without regard to case or surrounding blanks; an unknown name
    // resets to the creation value.
    QTest::newRow("Datumsfolge in anderer Schreibung, mit Blanks")
        << bytes("datumsfolge: monat ZUERST \n") << folge(Datumsfolge::MonatZuerst) << vorher;
    QTest::newRow("unbekannte Datumsfolge liest automatisch")
        << bytes("Datumsfolge:Tag zuerst\nDatumsfolge:rückwärts\n") << formular() << vorher;

    const Importformular zweiFelder = formular({ { ed_datum, u"1"_s }, { ed_betrag, u"2"_s } });
    // LF, CR and CRLF all end a line, and empty lines between them are skipped.
    QTest::newRow("LF") << bytes("Datum:1\nBetrag:2\n") << zweiFelder << vorher;
    QTest::newRow("CR") << bytes("Datum:1\rBetrag:2\r") << zweiFelder << vorher;
    QTest::newRow("CRLF") << bytes("Datum:1\r\nBetrag:2\r\n") << zweiFelder << vorher;
    QTest::newRow("gemischt") << bytes("Datum:1\r\n\rBetrag:2\n\r") << zweiFelder << vorher;
    QTest::newRow("andere Reihenfolge") << bytes("Betrag:2\nDatum:1\n") << zweiFelder << vorher;
    QTest::newRow("Schlüssel doppelt: der letzte gewinnt")
        << bytes("Datum:9\nBetrag:2\ndatum:1\n") << zweiFelder << vorher;
    QTest::newRow("eine Zeile ohne Zeilenende")
        << bytes("Betrag:4") << formular({ { ed_betrag, u"4"_s } }) << vorher;
    QTest::newRow("null Bytes") << QByteArray() << formular() << vorher;
    // Nothing is read from a line with a blank before its key, with no colon, with an unknown key,
    // from an empty line, or from one starting with a colon.
    QTest::newRow("Zeilen ohne Schlüssel")
        << bytes(" Datum:1\nDatum 1\nDatum\nFarbe:rot\n\n:Datum:1\n") << formular() << vorher;
    // A byte-order mark is skipped only at the start of the file; before a later line it makes the
    // key unknown.
    QTest::newRow("Byte-Order-Mark am Anfang") << bytes("\xEF\xBB\xBF"
                                                        "Datum:1\n")
                                               << formular({ { ed_datum, u"1"_s } }) << vorher;
    QTest::newRow("Byte-Order-Mark vor einer späteren Zeile") << bytes("Datum:1\n\xEF\xBB\xBF"
                                                                       "Betrag:2\n")
                                                              << formular({ { ed_datum, u"1"_s } }) << vorher;
    // A NUL byte survives into the value and an invalid byte becomes U+FFFD; the line starting
    // with 0x80 gives no key, so Betrag stays empty.
    QTest::newRow("binäre Bytes") << bytes("\x00\xff\xfe\nDatum:\x00\xff"
                                           "1\n\x80"
                                           "Betrag:3\n\x01\x02")
                                  << formular({ { ed_datum, u"\0\uFFFD1"_s } }) << vorher;
    // The incomplete sequence becomes replacement characters and does not swallow the line end
    // after it.
    QTest::newRow("ungültiges UTF-8 am Zeilenende bleibt in der Zeile")
        << bytes("Datum:1\xE2\x82\nBetrag:2")
        << formular({ { ed_datum, u"1\uFFFD\uFFFD"_s }, { ed_betrag, u"2"_s } }) << vorher;
}

void TstEinstellungen::lesen()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(Importformular, erwartet);
    QFETCH(QString, kontoname);

    Importformular ist;
    // Seeded with vorher so rows without a Kontoname line can expect it unchanged.
    QString kontonameIst = vorher;
    wendeEinstellungenAn(inhalt, ist, kontonameIst);
    QCOMPARE(ist, erwartet);
    QCOMPARE(kontonameIst, kontoname);
}

void TstEinstellungen::rundreise()
{
    using enum Textfeld;
    Importformular original = formular(
        {
            { ed_datum, u" 1 "_s },
            { ed_betrag, u"2 "_s },
            { ed_soll, u" 3"_s },
            { ed_klient, u"Klient: 12"_s },
            { ed_kategorie, u"4"_s },
            { ed_valuta, u"5"_s },
            { ed_komm1, u"6"_s },
            { ed_komm2, u"7"_s },
            { ed_komm3, u"8"_s },
            { ed_komm4, u"9"_s },
            { ed_soll_haben, u"10"_s },
            { ed_selbstdef, u"11"_s },
            { ed_spaltenname, u" Verwendungszweck: "_s },
            { ed_separator, u"\\t"_s },
            { ed_startpos, u"Buchungstag;Wertstellung"_s },
            { ed_ignore, u"Überweisung"_s },
            { ed_breite, u"120"_s },
            { ed_datumvon, u"01.01.2023"_s },
            { ed_datumbis, u"Heute "_s },
        },
        3);
    original.datumsfolge = Datumsfolge::TagZuerst;

    const QByteArray text = einstellungsText(original, u"Girokonto Ä"_s, 2);
    // Values are written verbatim, blanks and colons included; the name opens the text, the index
    // 2 follows later as a second Kontoname line, Encoding is written as a number and Datumsfolge
    // by its name.
    QCOMPARE(text,
        QByteArray("Kontoname:Girokonto Ä\n"
                   "Datum: 1 \n"
                   "Betrag:2 \n"
                   "Klient:Klient: 12\n"
                   "Kat:4\n"
                   "Valuta:5\n"
                   "Komm1:6\n"
                   "Komm2:7\n"
                   "Komm3:8\n"
                   "Komm4:9\n"
                   "Separator:\\t\n"
                   "Ignore:Überweisung\n"
                   "Startpos:Buchungstag;Wertstellung\n"
                   "Breite:120\n"
                   "Encoding:3\n"
                   "Soll: 3\n"
                   "Kontoname:2\n"
                   "Soll/Haben:10\n"
                   "Datumvon:01.01.2023\n"
                   "Datumbis:Heute \n"
                   "Selbstdefiniert:11\n"
                   "Spaltenname: Verwendungszweck: \n"
                   "Datumsfolge:Tag zuerst\n"));

    // The check boxes are not stored: they must come back at their creation values.
    original.chk_neg = true;
    original.chk_vz = true;
    Importformular gelesen;
    QString kontoname;
    // The index line is read last, so the account name comes back as "2", not as the name.
    wendeEinstellungenAn(einstellungsText(original, u"Girokonto Ä"_s, 2), gelesen, kontoname);
    // Reset to the creation values, so the expected form matches only if reading left both boxes
    // false.
    original.chk_neg = false;
    original.chk_vz = false;
    QCOMPARE(gelesen, original);
    QCOMPARE(kontoname, u"2"_s);
}

void TstEinstellungen::rundreiseOhneKonto()
{
    // No form content, no name, and index -1.
    const QByteArray text = einstellungsText(Importformular(), QString(), -1);
    QVERIFY(text.startsWith("Kontoname:\nDatum:\n"));
    QVERIFY(text.contains("\nEncoding:0\n"));
    QVERIFY(text.contains("\nKontoname:-1\n"));
    QVERIFY(text.contains("\nDatumbis:Heute\n"));

    // Seeded with a date column to show that the empty Datum line clears it.
    Importformular gelesen = formular({ { Textfeld::ed_datum, u"7"_s } });
    QString kontoname;
    wendeEinstellungenAn(text, gelesen, kontoname);
    QCOMPARE(gelesen, Importformular());
    QCOMPARE(kontoname, u"-1"_s);
    // The stored -1 maps to the first entry of a three-entry list.
    QCOMPARE(::kontoIndexAus(kontoname, 3), 0);
}

void TstEinstellungen::zeilenumbruchImWert()
{
    // A pasted line break must not turn part of a value into a line of its own.
    const Importformular original = formular({
        { Textfeld::ed_spaltenname, u"Notiz\nDatum:9"_s },
        { Textfeld::ed_startpos, u"Buchungstag\r\nValuta"_s },
    });
    const QByteArray text = einstellungsText(original, u"Giro\nSoll:5"_s, 0);
    // 23 is the number of lines einstellungsText writes, so none of the breaks in the values or in
    // the account name added a line.
    QCOMPARE(text.count('\n'), 23);
    QCOMPARE(text.count('\r'), 0);

    Importformular gelesen;
    QString kontoname;
    wendeEinstellungenAn(text, gelesen, kontoname);
    // Each CR and each LF becomes one blank, so CRLF leaves two; ed_soll stays empty although the
    // account name held "Soll:5".
    QCOMPARE(gelesen,
        formular({
            { Textfeld::ed_spaltenname, u"Notiz Datum:9"_s },
            { Textfeld::ed_startpos, u"Buchungstag  Valuta"_s },
        }));
}

void TstEinstellungen::pfad()
{
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    // Saved so that the variable can be put back right after the path is resolved.
    const QByteArray alt = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ordner.path()));
    const QString pfad = einstellungsdateiPfad();
    qputenv("XDG_CONFIG_HOME", alt);
#ifdef Q_OS_MACOS
    QCOMPARE(pfad, QDir::homePath() + u"/Library/Preferences/csv-import.plist");
#else
    QCOMPARE(pfad, ordner.filePath(u"csv-import.plist"_s));
#endif
}

void TstEinstellungen::fehlendeDatei()
{
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    // A missing file and an empty path both report KeineDatei and touch neither output.
    for (const QString &pfad : { ordner.filePath(u"csv-import.plist"_s), QString() }) {
        Importformular f;
        QString kontoname = vorher;
        QCOMPARE(liesEinstellungen(pfad, f, kontoname), Lesestatus::KeineDatei);
        QCOMPARE(f, Importformular());
        QCOMPARE(kontoname, vorher);
    }
}

void TstEinstellungen::unlesbareDatei_data()
{
    QTest::addColumn<QString>("art");
    QTest::newRow("Ordner") << u"Ordner"_s;
    // Opened, a pipe would wait for a writer and /dev/zero fill the memory.
    QTest::newRow("FIFO") << u"FIFO"_s;
    QTest::newRow("Verweis auf /dev/zero") << u"/dev/zero"_s;
}

void TstEinstellungen::unlesbareDatei()
{
    QFETCH(QString, art);
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString pfad = ordner.filePath(u"csv-import.plist"_s);
    if (art == u"Ordner")
        QVERIFY(QDir().mkdir(pfad));
    else if (art == u"FIFO")
        QVERIFY(legeFifoAn(pfad));
    else
        QVERIFY(QFile::link(art, pfad));

    // Starts with an empty separator, which a successful read would replace with the creation
    // value.
    Importformular f = formular({ { Textfeld::ed_separator, QString() } });
    QString kontoname = vorher;
    Lesestatus status;
    {
        // Held only for the read; its scope ends before the checks.
        const FifoWaechter waechter(pfad);
        status = liesEinstellungen(pfad, f, kontoname);
    }
    QCOMPARE(status, Lesestatus::Unlesbar);
    // Not even the separator rule runs.
    QCOMPARE(f, formular({ { Textfeld::ed_separator, QString() } }));
    QCOMPARE(kontoname, vorher);
}

void TstEinstellungen::dateiLesen()
{
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString pfad = ordner.filePath(u"csv-import.plist"_s);
    // CRLF line ends and an empty separator, which reading turns back into the creation value.
    QVERIFY(schreibeDatei(pfad, "Separator:\r\nDatum:3\r\nKontoname:1\r\n"));

    Importformular f;
    QString kontoname;
    QCOMPARE(liesEinstellungen(pfad, f, kontoname), Lesestatus::Gelesen);
    QCOMPARE(f, formular({ { Textfeld::ed_datum, u"3"_s } }));
    QCOMPARE(kontoname, u"1"_s);
}

void TstEinstellungen::grosseDatei()
{
    // 45 MB of short lines, keys and junk mixed, then one 5 MB line without a line end.
    const QByteArray block = bytes("Datum:1\r\nirgendwas: M\xC3\xBCll\xff\xfe\nkomm1:x:y\r\x00\x01\x02\n");
    // About 45 MB of repeated blocks; in each, "komm1" matches regardless of case, the CR ends its
    // value at "x:y", and the NUL, 0x01, 0x02 run forms a line with no key.
    QByteArray inhalt = block.repeated(45'000'000 / block.size());
    // The last Datum line overrides every earlier "Datum:1", and the final 5,000,000-byte value
    // must be kept whole though no line end follows.
    inhalt += "Datum:ende\nSpaltenname:";
    inhalt += QByteArray(5'000'000, 'z');

    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString pfad = ordner.filePath(u"csv-import.plist"_s);
    QVERIFY(schreibeDatei(pfad, inhalt));

    Importformular f;
    QString kontoname;
    QCOMPARE(liesEinstellungen(pfad, f, kontoname), Lesestatus::Gelesen);
    QCOMPARE(f.text(Textfeld::ed_datum), u"ende"_s);
    QCOMPARE(f.text(Textfeld::ed_komm1), u"x:y"_s);
    QCOMPARE(f.text(Textfeld::ed_spaltenname).size(), 5'000'000);
}

void TstEinstellungen::schreibenErsetztDatei()
{
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString pfad = ordner.filePath(u"csv-import.plist"_s);
    // An old file longer than the new text, so any bytes left over would show.
    QVERIFY(schreibeDatei(pfad, "Farbe:rot\nDatum:99\n" + QByteArray(10'000, 'x')));

    const Importformular f = formular({ { Textfeld::ed_datum, u"2"_s } }, 1);
    const Ergebnis<void> geschrieben = schreibeEinstellungen(pfad, f, u"Giro"_s, 0);
    QVERIFY(geschrieben.ok());
    QCOMPARE(geschrieben.meldung(), QString());
    QCOMPARE(dateiInhalt(pfad), einstellungsText(f, u"Giro"_s, 0));
    // No temporary or hidden file may remain next to the settings file.
    QCOMPARE(
        QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden), QStringList { u"csv-import.plist"_s });
}

void TstEinstellungen::schreibenLegtOrdnerAn()
{
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString pfad = ordner.filePath(u"Library/Preferences/csv-import.plist"_s);
    // Library/Preferences does not exist yet inside the temporary folder.
    QVERIFY(schreibeEinstellungen(pfad, Importformular(), QString(), -1).ok());
    QCOMPARE(dateiInhalt(pfad), einstellungsText(Importformular(), QString(), -1));
}

void TstEinstellungen::schreibenUnterEinerDatei()
{
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    // A regular file where a folder is needed.
    const QString datei = ordner.filePath(u"Preferences"_s);
    QVERIFY(schreibeDatei(datei, "keine Ordner"));

    for (const QString &pfad :
        { QString(datei + u"/csv-import.plist"), QString(datei + u"/neu/csv-import.plist") }) {
        const Ergebnis<void> geschrieben = schreibeEinstellungen(pfad, Importformular(), QString(), -1);
        QVERIFY(!geschrieben.ok());
        const QString &fehler = geschrieben.meldung();
        QVERIFY2(fehler.startsWith(u"Die Einstellungen konnten nicht"), qPrintable(fehler));
        QVERIFY2(fehler.contains(QDir::toNativeSeparators(pfad)), qPrintable(fehler));
    }
    // The blocking file keeps its content.
    QCOMPARE(dateiInhalt(datei), QByteArray("keine Ordner"));

    // An empty path fails too, and still gives a message.
    const Ergebnis<void> ohnePfad = schreibeEinstellungen(QString(), Importformular(), QString(), -1);
    QVERIFY(!ohnePfad.ok());
    QVERIFY(!ohnePfad.meldung().isEmpty());
}

void TstEinstellungen::schreibenFehlschlagLaesstAlteDatei()
{
    // The temporary file gets the name plus a suffix; with a name of 250
    // characters that exceeds the file system's limit, so writing fails
    // after the old file has been found, whoever runs the test.
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString pfad = ordner.filePath(QString(250, u'p'));
    QVERIFY(schreibeDatei(pfad, "Datum:alt\n"));

    const Ergebnis<void> geschrieben = schreibeEinstellungen(pfad, Importformular(), QString(), -1);
    QVERIFY(!geschrieben.ok());
    QVERIFY2(geschrieben.meldung().startsWith(u"Die Einstellungen konnten nicht"),
        qPrintable(geschrieben.meldung()));
    // The old file keeps its content and no temporary file remains beside it.
    QCOMPARE(dateiInhalt(pfad), QByteArray("Datum:alt\n"));
    QCOMPARE(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TstEinstellungen::schreibeGanz_data()
{
    QTest::addColumn<qint64>("stueck");
    QTest::addColumn<qint64>("platz");
    QTest::addColumn<bool>("fehler");
    QTest::addColumn<bool>("erwartet");
    // Rows vary chunk size and space; 238 is the exact length of the text, so the "genau voll" row
    // fills the sink with nothing left over.
    QTest::newRow("in einem Stück") << qint64(1 << 20) << qint64(1 << 20) << false << true;
    QTest::newRow("in Stücken von 7 Bytes") << qint64(7) << qint64(1 << 20) << false << true;
    QTest::newRow("genau voll") << qint64(7) << qint64(238) << false << true;
    // 100 bytes hold fourteen chunks of 7 and then 2 more; after that the sink takes nothing and
    // schreibeGanz must return false.
    QTest::newRow("voll, nimmt nichts mehr") << qint64(7) << qint64(100) << false << false;
    QTest::newRow("voll, Schreibfehler") << qint64(1 << 20) << qint64(100) << true << false;
}

void TstEinstellungen::schreibeGanz()
{
    QFETCH(qint64, stueck);
    QFETCH(qint64, platz);
    QFETCH(bool, fehler);
    QFETCH(bool, erwartet);
    const QByteArray text = einstellungsText(formular({ { Textfeld::ed_datum, u"3"_s } }), u"Giro"_s, 0);
    // The chunk and space numbers in the rows are chosen against this length.
    QCOMPARE(text.size(), 238);

    VolleSenke senke(stueck, platz, fehler);
    QCOMPARE(::schreibeGanz(senke, text), erwartet);
    // Whatever the outcome, the sink holds exactly the leading bytes it had room for, in order.
    QCOMPARE(senke.inhalt, text.first(std::min<qint64>(platz, text.size())));
}

void TstEinstellungen::kontoIndexAus_data()
{
    QTest::addColumn<QString>("kontoname");
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<int>("erwartet");
    // Empty or non-numeric names, indexes past the end and negative or overflowing numbers fall
    // back to 0; leading digits count and fractions are cut.
    QTest::newRow("leer") << QString() << 3 << 0;
    QTest::newRow("Index") << u"2"_s << 3 << 2;
    QTest::newRow("Bruch abgeschnitten") << u"1.9"_s << 3 << 1;
    QTest::newRow("Ziffern vor Text") << u"1 Sparbuch"_s << 3 << 1;
    QTest::newRow("Name") << u"Girokonto"_s << 3 << 0;
    QTest::newRow("hinter der Liste") << u"3"_s << 3 << 0;
    QTest::newRow("keine Auswahl gespeichert") << u"-1"_s << 3 << 0;
    QTest::newRow("riesig") << u"99999999999999999999"_s << 3 << 0;
    // An empty list has no entry to fall back to, so the result is -1.
    QTest::newRow("leere Liste") << u"0"_s << 0 << -1;
}

void TstEinstellungen::kontoIndexAus()
{
    QFETCH(QString, kontoname);
    QFETCH(int, anzahl);
    QFETCH(int, erwartet);
    QCOMPARE(::kontoIndexAus(kontoname, anzahl), erwartet);
}

// Runs with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TstEinstellungen)
#include "tst_einstellungen.moc"
