/*
 * Checks the text helpers and the `Datum` date type. The text helpers cover case-insensitive
 * comparison and search, replacement, field splitting, reading leading numbers, and cutting bytes
 * at a whole UTF-8 character. For dates the tests cover reading a date from text with optional
 * time, writing it back into a reused string, setting year, month and day with carry-over, and
 * ordering.
 */
#include "text/Datum.h"
#include "text/Text.h"

#include <QTest>

class TstText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void utf8Schnitt_data();
    void utf8Schnitt();
    void gleich_data();
    void gleich();
    void position_data();
    void position();
    void ersetzen();
    void felder_data();
    void felder();
    void fuehrendeZahl_data();
    void fuehrendeZahl();
    void zahlenformate();

    void datumLesen_data();
    void datumLesen();
    void datumLesenLaesstZielBeiFehler();
    void datumSchreiben();
    void setzeJahrMonatTag_data();
    void setzeJahrMonatTag();
    void setzeJahrMonatTagHaengtNichtVomVorigenDatumAb();
    void einzelnSetzen();
    void vergleich();
};

// Equality ignores case, including umlauts, but not blanks: " S" differs from "S". Two empty
// strings are equal.
void TstText::gleich_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("erwartet");
    // clang-format off
    QTest::newRow("Groß/klein") << "S" << "s" << true;
    QTest::newRow("Umlaut") << "Ä" << "ä" << true;
    QTest::newRow("Starmoney") << "Starmoney-CSV" << "StarMoney-CSV" << true;
    QTest::newRow("Blank davor") << " S" << "S" << false;
    QTest::newRow("Soll") << "Soll" << "S" << false;
    QTest::newRow("leer/leer") << "" << "" << true;
    QTest::newRow("leer/x") << "" << "x" << false;
    // clang-format on
}

void TstText::gleich()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, erwartet);
    QCOMPARE(Text::gleich(a, b), erwartet);
}

// Positions are 1-based: 9 for "TAG" in "Buchungstag". Both a missing text and an empty search
// give 0.
void TstText::position_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("suche");
    QTest::addColumn<qsizetype>("erwartet");
    // clang-format off
    QTest::newRow("vorn") << "abc" << "a" << qsizetype(1);
    QTest::newRow("Groß/klein") << "Buchungstag" << "TAG" << qsizetype(9);
    QTest::newRow("Umlaut") << "ÜBERWEISUNG" << "über" << qsizetype(1);
    QTest::newRow("fehlt") << "abc" << "x" << qsizetype(0);
    QTest::newRow("leere Suche") << "abc" << "" << qsizetype(0);
    QTest::newRow("erstes von mehreren") << "a;b;c" << ";" << qsizetype(2);
    // clang-format on
}

void TstText::position()
{
    QFETCH(QString, text);
    QFETCH(QString, suche);
    QFETCH(qsizetype, erwartet);
    QCOMPARE(Text::position(text, suche), erwartet);
}

void TstText::ersetzen()
{
    // `ersetzeErstes` ignores case ("datum:" removes "Datum:") and replaces only the first match.
    QCOMPARE(Text::ersetzeErstes(u"Datum:Datum:x", u"datum:", u""), QStringLiteral("Datum:x"));
    // `ersetzeAlleBytes` does respect case: only the lower-case "x" goes.
    QCOMPARE(Text::ersetzeAlleBytes(u"aXbxc", u"x", u""), QStringLiteral("aXbc"));
    // The length is passed explicitly so the string keeps its embedded NUL characters.
    const QString mitNull = QString::fromUtf16(u"1\0005\000.", 5);
    QCOMPARE(Text::ersetzeAlleBytes(mitNull, QString(QChar(0)), u""), QStringLiteral("15."));
}

// An empty text still has one empty field. A trailing separator adds an empty last field. An empty
// separator leaves the whole text as one field.
void TstText::felder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trenner");
    QTest::addColumn<QStringList>("erwartet");
    // clang-format off
    QTest::newRow("Semikolon") << "a;b;c" << ";" << QStringList { "a", "b", "c" };
    QTest::newRow("leere Felder") << ";;" << ";" << QStringList { "", "", "" };
    QTest::newRow("am Ende") << "a;b;" << ";" << QStringList { "a", "b", "" };
    QTest::newRow("ohne Trenner") << "abc" << ";" << QStringList { "abc" };
    QTest::newRow("leerer Text") << "" << ";" << QStringList { "" };
    QTest::newRow("mehrere Zeichen") << "a::b::c" << "::" << QStringList { "a", "b", "c" };
    // A letter separator matches either case, so "X" splits as "x" does.
    QTest::newRow("Buchstabe, Groß/klein") << "1x2X3" << "x" << QStringList { "1", "2", "3" };
    QTest::newRow("Komma und Blank") << "Giro, Spar, " << ", " << QStringList { "Giro", "Spar", "" };
    QTest::newRow("leerer Trenner") << "a;b" << "" << QStringList { "a;b" };
    // clang-format on
}

void TstText::felder()
{
    QFETCH(QString, text);
    QFETCH(QString, trenner);
    QFETCH(QStringList, erwartet);

    // `feld` counts from 1; index 0 and the index after the last field both give an empty view.
    for (qsizetype n = 1; n <= erwartet.size(); ++n)
        QCOMPARE(Text::feld(text, trenner, n).toString(), erwartet[n - 1]);
    QVERIFY(Text::feld(text, trenner, erwartet.size() + 1).isEmpty());
    QVERIFY(Text::feld(text, trenner, 0).isEmpty());

    QList<QStringView> alle;
    // `felder` fills a list of views into `text`, which must stay alive while they are read.
    Text::felder(text, trenner, alle);
    QStringList alsText;
    for (QStringView f : alle)
        alsText << f.toString();
    QCOMPARE(alsText, erwartet);
}

void TstText::fuehrendeZahl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("zahl");
    QTest::addColumn<qint64>("ganz");
    // A comma is not a decimal point: "3,4" reads as 3.
    QTest::newRow("Komma") << "3,4" << 3.0 << qint64(3);
    QTest::newRow("Punkt") << "2.9" << 2.9 << qint64(2);
    // The whole-number reading cuts toward zero: -1.5 gives -1.
    QTest::newRow("negativ mit Rest") << "-1.5x" << -1.5 << qint64(-1);
    QTest::newRow("Buchstabe vorn") << "x1" << 0.0 << qint64(0);
    QTest::newRow("Nullen") << "0000" << 0.0 << qint64(0);
    QTest::newRow("leer") << "" << 0.0 << qint64(0);
    QTest::newRow("nur Minus") << "-" << 0.0 << qint64(0);
    // A leading blank already stops the reading, giving 0.
    QTest::newRow("Blank vorn") << " 3" << 0.0 << qint64(0);
    QTest::newRow("Punkt ohne Ziffern") << "7." << 7.0 << qint64(7);
    // The double keeps the magnitude (1e23), while the whole number is clamped to the qint64
    // limits.
    QTest::newRow("riesig") << "99999999999999999999999" << 1e23 << std::numeric_limits<qint64>::max();
    QTest::newRow("riesig negativ") << "-99999999999999999999999" << -1e23
                                    << std::numeric_limits<qint64>::min();
}

void TstText::fuehrendeZahl()
{
    QFETCH(QString, text);
    QFETCH(double, zahl);
    QFETCH(qint64, ganz);
    QCOMPARE(Text::fuehrendeZahl(text), zahl);
    QCOMPARE(Text::fuehrendeGanzzahl(text), ganz);
}

void TstText::zahlenformate()
{
    QCOMPARE(Text::ganzzahlAlsText(-12), QStringLiteral("-12"));
    QCOMPARE(Text::ganzzahlAlsText(0), QStringLiteral("0"));
}

// Dates come out as TT.MM.JJJJ with the year not zero-padded ("15.01.999", "05.01.0"). A two-digit
// year lands in 2000 onwards. Slash forms are refused. After the date only a time is accepted:
// hours and minutes, optionally seconds, a fraction, "Z" or a zone offset.
void TstText::datumLesen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("gelesen");
    QTest::addColumn<QString>("ergebnis");
    QTest::newRow("TT.MM.JJJJ") << "05.01.2023" << true << "05.01.2023";
    QTest::newRow("T.M.JJJJ") << "5.1.2023" << true << "05.01.2023";
    QTest::newRow("zweistelliges Jahr") << "05.01.24" << true << "05.01.2024";
    QTest::newRow("Blanks außen") << " 31.03.2023 " << true << "31.03.2023";
    QTest::newRow("ISO") << "2023-01-15" << true << "15.01.2023";
    QTest::newRow("Jahr unter 1000") << "15.01.999" << true << "15.01.999";
    QTest::newRow("Schalttag") << "29.02.2024" << true << "29.02.2024";
    QTest::newRow("kein Schalttag") << "29.02.2023" << false << "";
    QTest::newRow("31. April") << "31.04.2023" << false << "";
    QTest::newRow("Monat 13") << "01.13.2023" << false << "";
    QTest::newRow("Tag 0") << "00.01.2023" << false << "";
    QTest::newRow("Jahr 0000") << "05.01.0000" << true << "05.01.0";
    QTest::newRow("Buchstabe statt Ziffer") << "0a.01.2023" << false << "";
    QTest::newRow("Slash US") << "12/31/2023" << false << "";
    QTest::newRow("Slash kurz") << "01/15/23" << false << "";
    QTest::newRow("Heute") << "Heute" << false << "";
    QTest::newRow("leer") << "" << false << "";
    QTest::newRow("Uhrzeit dahinter") << "05.01.2023 10:30" << true << "05.01.2023";
    QTest::newRow("Uhrzeit mit Sekunden") << "05.01.2023 10:30:00" << true << "05.01.2023";
    QTest::newRow("Uhrzeit nach zwei Blanks") << "5.1.23  8:05" << true << "05.01.2023";
    QTest::newRow("ISO mit T") << "2023-01-15T10:30" << true << "15.01.2023";
    QTest::newRow("ISO mit Bruchteil und Z") << "2023-01-15T10:30:00.250Z" << true << "15.01.2023";
    QTest::newRow("ISO mit Zeitzone") << "2023-01-15 10:30:00+01:00" << true << "15.01.2023";
    QTest::newRow("Zeitzone nach einem Blank") << "2018-02-03 08:12:40 +0000" << true << "03.02.2018";
    QTest::newRow("Blank ohne Zeitzone dahinter") << "2018-02-03 08:12:40 " << true << "03.02.2018";
    QTest::newRow("Stunde allein") << "05.01.2023 10" << false << "";
    QTest::newRow("Minute einstellig") << "05.01.2023 10:3" << false << "";
    QTest::newRow("Uhr dahinter") << "05.01.2023 10:30 Uhr" << false << "";
    QTest::newRow("T ohne Uhrzeit") << "2023-01-15T" << false << "";
    QTest::newRow("Text dahinter") << "05.01.2023 Miete" << false << "";
    QTest::newRow("fünfstelliges Jahr") << "05.01.20233" << false << "";
    QTest::newRow("ISO kurz") << "2023-1-5" << false << "";
}

void TstText::datumLesen()
{
    QFETCH(QString, text);
    QFETCH(bool, gelesen);
    QFETCH(QString, ergebnis);

    // Starts from another date with a nonzero time of day, so a successful read must replace the
    // date and reset the time to 0.
    Datum d(1999, 7, 7, 12345);
    QCOMPARE(d.liesText(text), gelesen);
    if (gelesen) {
        QCOMPARE(d.alsText(), ergebnis);
        QCOMPARE(d.msekundenDesTages(), 0);
    }
}

void TstText::datumLesenLaesstZielBeiFehler()
{
    // A refused text must leave the date and its time of day exactly as they were.
    Datum d(2022, 3, 4, 5000);
    const Datum vorher = d;
    QVERIFY(!d.liesText(u"12/31/2023"));
    QCOMPARE(d, vorher);
}

void TstText::datumSchreiben()
{
    // Into a text that still holds something longer, as the booking run's
    // texts do from the line before.
    QString text = QStringLiteral("ein langer alter Inhalt");
    // The years cover zero, negative years, and five to seven digits; none is padded.
    const QList<std::pair<Datum, QString>> faelle = {
        { Datum(2023, 1, 5), QStringLiteral("05.01.2023") },
        { Datum(23, 12, 31), QStringLiteral("31.12.23") },
        { Datum(999, 12, 31), QStringLiteral("31.12.999") },
        { Datum(1000, 1, 1), QStringLiteral("01.01.1000") },
        { Datum(10000, 1, 1), QStringLiteral("01.01.10000") },
        { Datum(0, 1, 1), QStringLiteral("01.01.0") },
        { Datum(-45, 3, 15), QStringLiteral("15.03.-45") },
        { Datum(9999999, 7, 9), QStringLiteral("09.07.9999999") },
    };
    for (const auto &[datum, erwartet] : faelle) {
        // The target starts longer than any result, so any leftover characters from the old
        // content would show in the comparison.
        datum.schreibeText(text);
        QCOMPARE(text, erwartet);
        QCOMPARE(datum.alsText(), erwartet);
    }
    // A text shared with a copy of the same length leaves the copy alone.
    const QString kopie = text;
    // "01.01.1234567" has the same length as the last case's text, so writing in place must still
    // detach from `kopie` under Qt's implicit sharing.
    Datum(1234567, 1, 1).schreibeText(text);
    QCOMPARE(text, QStringLiteral("01.01.1234567"));
    QCOMPARE(kopie, faelle.back().second);
}

// Out-of-range parts carry over. Month 13 becomes January of the next year, month 0 becomes
// December of the year before, day 0 becomes the last day of the month before, and April 31
// becomes May 1.
void TstText::setzeJahrMonatTag_data()
{
    QTest::addColumn<qint64>("jahr");
    QTest::addColumn<qint64>("monat");
    QTest::addColumn<qint64>("tag");
    QTest::addColumn<QString>("ergebnis");
    QTest::newRow("normal") << qint64(2024) << qint64(11) << qint64(4) << "04.11.2024";
    QTest::newRow("Monat 13") << qint64(2023) << qint64(13) << qint64(5) << "05.01.2024";
    QTest::newRow("Monat 0") << qint64(2023) << qint64(0) << qint64(5) << "05.12.2022";
    QTest::newRow("Tag 0") << qint64(2023) << qint64(3) << qint64(0) << "28.02.2023";
    QTest::newRow("31. April") << qint64(2023) << qint64(4) << qint64(31) << "01.05.2023";
    // Day 2023 of January in year 15 carries forward across several years, into 15.07.20.
    QTest::newRow("Tag 2023") << qint64(15) << qint64(1) << qint64(2023) << "15.07.20";
    QTest::newRow("Jahr 23") << qint64(23) << qint64(1) << qint64(15) << "15.01.23";
}

void TstText::setzeJahrMonatTag()
{
    QFETCH(qint64, jahr);
    QFETCH(qint64, monat);
    QFETCH(qint64, tag);
    QFETCH(QString, ergebnis);
    Datum d;
    QVERIFY(d.setzeJahrMonatTag(jahr, monat, tag));
    QCOMPARE(d.alsText(), ergebnis);
}

void TstText::setzeJahrMonatTagHaengtNichtVomVorigenDatumAb()
{
    // Set one at a time with a carry-over at each step, 2024-11-04 would turn
    // into 4 December whenever the date held before was a 31st.
    for (const Datum vorher :
        { Datum(2023, 1, 31), Datum(2023, 2, 28), Datum(2024, 2, 29), Datum(2023, 12, 31) }) {
        Datum d = vorher;
        QVERIFY(d.setzeJahrMonatTag(2024, 11, 4));
        QCOMPARE(d.alsText(), QStringLiteral("04.11.2024"));
    }
    // Setting year, month and day keeps the time of day of 3,600,000 ms.
    Datum mitZeit(2023, 5, 31, 3600000);
    mitZeit.setzeJahrMonatTag(2024, 2, 3);
    QCOMPARE(mitZeit.msekundenDesTages(), 3600000);

    Datum fern(2020, 1, 1);
    // A day count at the qint64 maximum cannot be carried, so the call fails and the date stays
    // unchanged.
    QVERIFY(!fern.setzeJahrMonatTag(1, 1, std::numeric_limits<qint64>::max()));
    QCOMPARE(fern, Datum(2020, 1, 1));
}

void TstText::einzelnSetzen()
{
    // Each single setter carries on its own. 29.02.2024 with year 2023 becomes 01.03.2023. Month 4
    // then gives 01.04.2023, and day 31 carries on to 01.05.2023.
    Datum d(2024, 2, 29);
    QVERIFY(d.setzeJahr(2023));
    QCOMPARE(d.alsText(), QStringLiteral("01.03.2023"));
    QVERIFY(d.setzeMonat(4));
    QVERIFY(d.setzeTag(31));
    QCOMPARE(d.alsText(), QStringLiteral("01.05.2023"));
    QCOMPARE(d.jahr(), 2023);
    QCOMPARE(d.monat(), 5);
    QCOMPARE(d.tag(), 1);
}

void TstText::vergleich()
{
    // The time of day counts in ordering: one millisecond later is greater, and the last
    // millisecond of Feb 28 comes before Mar 1.
    QVERIFY(Datum(2023, 3, 1) < Datum(2023, 3, 1, 1));
    QVERIFY(Datum(2023, 2, 28, 86399999) < Datum(2023, 3, 1));
    // Year -1 orders before year 0.
    QVERIFY(Datum(-1, 12, 31) < Datum(0, 1, 1));
    const Datum jetzt = Datum::jetzt();
    QVERIFY(jetzt > Datum(2020, 1, 1));
}

// The expected cut is the length of the longest prefix that does not end inside a character. A
// half "ä" after "a" gives 1, and a three-byte start of an emoji alone gives 0.
void TstText::utf8Schnitt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("schnitt");
    QTest::newRow("leer") << QByteArray() << qsizetype(0);
    QTest::newRow("ASCII") << QByteArray("abc") << qsizetype(3);
    QTest::newRow("ä ganz") << QByteArray("a\xC3\xA4") << qsizetype(3);
    QTest::newRow("ä halb") << QByteArray("a\xC3") << qsizetype(1);
    QTest::newRow("€ nach zwei Bytes") << QByteArray("a\xE2\x82") << qsizetype(1);
    QTest::newRow("Emoji nach drei Bytes") << QByteArray("\xF0\x9F\x98") << qsizetype(0);
    QTest::newRow("Emoji ganz") << QByteArray("\xF0\x9F\x98\x80") << qsizetype(4);
    // Not UTF-8 at all: the caller's check tells that, not the cut.
    QTest::newRow("Folgebytes allein") << QByteArray("a\x80\x80\x80\x80") << qsizetype(5);
}

void TstText::utf8Schnitt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, schnitt);
    QCOMPARE(Text::utf8Schnitt(bytes), schnitt);
}

// The tests run without creating any application object.
QTEST_APPLESS_MAIN(TstText)
#include "tst_text.moc"
