/*
 * Checks that one way of cutting a statement line into fields, where a separator inside a quoted
 * field does not cut, gives the same fields wherever lines are cut. The places compared are
 * Feldschnitt itself, the run's Zeilenfelder, feldAn, feldanzahl and the AuszugsModell table. File
 * tests first load raw bytes through ladeKontoauszug. schnitte then turns every place's view of
 * each line into one joined string, so whole lists compare at once. The last two tests run a
 * Testlauf over loaded statements and compare the amounts, clients and dates it hands over.
 */
#include "Testlauf.h"
#include "booking/Auswertung.h"
#include "booking/Zeilenfelder.h"
#include "statement/AuszugsModell.h"
#include "statement/Feldschnitt.h"
#include "statement/Laden.h"
#include "statement/Zeilenliste.h"

#include <QTest>

namespace {

// Loads raw file bytes as a statement and takes wert() without checking the result, so every file
// test depends on loading succeeding; the fixed argument 2 is passed unchanged for every file.
Kontoauszug geladen(const QByteArray &datei, const QString &trennzeichen)
{
    return ladeKontoauszug(datei, 2, trennzeichen).wert();
}

// Every line as each place that cuts it sees it, its fields joined by "|":
// the booking run's row fields, the "/" order's field, the notes' field
// count, and the table's cells. Each place adds a list; they must agree.
struct Schnitte
{
    // anzahl holds each line's field count as text rather than fields, so it is compared with
    // anzahlen() of another list, never with the joined fields directly.
    QStringList lauf, feldAn, anzahl, tabelle;
};

// Builds all four views in one pass. felder is sized once from anz_spalten and refilled for each
// line, and puffer is reused by every feldAn call, so both carry state from line to line; the
// model keeps a pointer to auszug, which outlives it here.
Schnitte schnitte(const Kontoauszug &auszug)
{
    Schnitte s;
    Zeilenfelder felder(auszug.anz_spalten);
    const Feldschnitt schnitt(auszug.trennzeichen);
    AuszugsModell modell;
    modell.setzeAuszug(&auszug);
    QString puffer;
    for (qsizetype i = 0; i < auszug.zeilen.size(); ++i) {
        const QString &zeile = auszug.zeilen.at(i);
        felder.fuellen(zeile, auszug.trennzeichen);
        QStringList lauf, einzeln, zellen;
        // Field numbers are 1-based. The run and feldAn are both asked for fields 1 to
        // felder.anzahl(), so their lists for a line always have the same length and differ only
        // in text.
        for (qint64 k = 1; k <= felder.anzahl(); ++k) {
            lauf << felder.feld(k).toString();
            einzeln << feldAn(zeile, schnitt, k, puffer).toString();
        }
        // The model has as many columns as the widest line, so a shorter line gets empty trailing
        // cells. The trim below stops at the line's own field count, so a real empty last field
        // survives: "a;b;" keeps its third, empty cell.
        for (int k = 0; k < modell.columnCount(); ++k)
            zellen << modell.data(modell.index(int(i), k)).toString();
        // Cells past the line's fields are empty.
        while (zellen.size() > felder.anzahl() && zellen.last().isEmpty())
            zellen.removeLast();
        s.lauf << lauf.join(u'|');
        s.feldAn << einzeln.join(u'|');
        // feldanzahl is given the statement's column count as well as the line and the cut, and
        // its result is stored as a decimal string.
        s.anzahl << QString::number(feldanzahl(zeile, schnitt, auszug.anz_spalten));
        s.tabelle << zellen.join(u'|');
    }
    return s;
}

// Turns joined lines back into field counts: the number of "|" plus one, so "a|b|" gives 3 and an
// empty string gives 1. This matches only while no field text holds a "|", which is true of every
// file row fed to it.
QStringList anzahlen(const QStringList &tabelle)
{
    QStringList ergebnis;
    for (const QString &zeile : tabelle)
        ergebnis << QString::number(zeile.count(u'|') + 1);
    return ergebnis;
}

} // namespace

// One cut for every place: a separator inside a quoted field does not cut,
// and where no quoted field holds one, every field stays as it was.
class TstFeldschnitt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void schnitt_data();
    void schnitt();
    void wieBisher_data();
    void wieBisher();
    void trennerInQuotes_data();
    void trennerInQuotes();
    void buchungen_data();
    void buchungen();
    void startmarkeOhneQuotes();
};

void TstFeldschnitt::schnitt_data()
{
    // Each row gives a line, a separator, the fields it must cut into, and whether a quoted field
    // hides a separator in it (schuetzt).
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("trennzeichen");
    QTest::addColumn<QStringList>("felder");
    QTest::addColumn<bool>("schuetzt");

    // clang-format off
    QTest::newRow("ohne Quotes") << "a;b;;c" << ";" << QStringList { "a", "b", "", "c" } << false;
    // The quoted "b;c" stays one field, so three fields come out instead of four, and schuetzt is
    // true.
    QTest::newRow("Trenner im gequoteten Feld") << "a;\"b;c\";d" << ";" << QStringList { "a", "b;c", "d" } << true;
    // The doubled quote inside the quoted field does not close it; the pair is dropped rather than
    // kept as one quote, so the protected ";" gives "x;y".
    QTest::newRow("doppeltes Quote schließt nicht") << "\"x\"\";y\";z" << ";" << QStringList { "x;y", "z" } << true;
    // The quotes enclose no separator, so schuetzt stays false even though the field is quoted.
    QTest::newRow("leeres gequotetes Feld") << "\"\";a" << ";" << QStringList { "", "a" } << false;
    QTest::newRow("lang ohne Quotes") << "Buchungstag;Valuta;;Betrag;;;Umsatz;12345678;a;b;" << ";"
                                      << QStringList { "Buchungstag", "Valuta", "", "Betrag", "", "", "Umsatz", "12345678", "a", "b", "" } << false;
    // A quote that never closes protects nothing: the ";" after it still cuts, the quote itself is
    // dropped, and schuetzt is false.
    QTest::newRow("Quote schließt nie") << "a;\"b;c" << ";" << QStringList { "a", "b", "c" } << false;
    // Quotes that do not begin a field are removed but do not protect the ";" between them: "ab"
    // and "cd".
    QTest::newRow("Quote mitten im Feld") << "a\"b;c\"d" << ";" << QStringList { "ab", "cd" } << false;
    // Text after the closing quote joins the same field, so the protected ";" ends up in "a;bc".
    QTest::newRow("Text nach der Schlussquote") << "\"a;b\"c;d" << ";" << QStringList { "a;bc", "d" } << true;
    // The blank means the quote does not begin the field, so the ";" cuts, giving " a" and "b".
    QTest::newRow("Blank vor der Quote") << " \"a;b\"" << ";" << QStringList { " a", "b" } << false;
    QTest::newRow("Trenner am Ende") << "\"a;b\";" << ";" << QStringList { "a;b", "" } << true;
    // With the two-character separator "||", a single "|" is ordinary text and stays inside "c|d".
    QTest::newRow("mehrere Zeichen") << "\"a||b\"||c|d" << "||" << QStringList { "a||b", "c|d" } << true;
    // The letter separator matches either case, so the "X" inside the quotes would cut if it were
    // not protected, which is why schuetzt is true.
    QTest::newRow("Buchstabe, Groß/klein gleich") << "\"aXb\"xc" << "x" << QStringList { "aXb", "c" } << true;
    // A separator that itself begins with a quote: the quote is read as part of the separator, so
    // nothing is quoted.
    QTest::newRow("Trenner mit Quote") << "a\";b\";c" << "\";" << QStringList { "a", "b", "c" } << false;
    QTest::newRow("Trenner außerhalb von ASCII") << "a§\"b§c\"§d" << "§" << QStringList { "a", "b§c", "d" } << true;
    // An empty separator never cuts: the whole line is one field, with its quotes removed.
    QTest::newRow("leerer Trenner") << "\"a;b\";c" << "" << QStringList { "a;b;c" } << false;
    QTest::newRow("C24") << "SEPA-Lastschrift,05.01.2026,,\"-50,00 €\",Ärzte ohne Grenzen" << ","
                         << QStringList { "SEPA-Lastschrift", "05.01.2026", "", "-50,00 €", "Ärzte ohne Grenzen" }
                         << true;
    // clang-format on
}

void TstFeldschnitt::schnitt()
{
    QFETCH(QString, zeile);
    QFETCH(QString, trennzeichen);
    QFETCH(QStringList, felder);
    QFETCH(bool, schuetzt);

    const Feldschnitt schnitt(trennzeichen);
    QCOMPARE(schnitt.anzahl(zeile), felder.size());
    QCOMPARE(schnitt.schuetzt(zeile), schuetzt);
    // A line as loading keeps it, in Mac OS Roman bytes, is cut the same way.
    const Zeilenliste geladen(QStringList { zeile });
    // Zeilenliste::bytes(0) gives the same line in the form loading stores, and both the field
    // count and schuetzt must match the QString results.
    QCOMPARE(schnitt.anzahl(geladen.bytes(0)), felder.size());
    QCOMPARE(schnitt.schuetzt(geladen.bytes(0)), schuetzt);
    QString puffer;
    // n = 0 and n = size + 1 probe both sides of the 1-based range; both must give an empty
    // string.
    for (qsizetype n = 0; n <= felder.size() + 1; ++n) {
        const QString erwartet = n >= 1 && n <= felder.size() ? felder[n - 1] : QString();
        QCOMPARE(schnitt.feld(zeile, n, puffer).toString(), erwartet);
    }
    std::vector<QStringView> alle;
    QString alleOhneQuotes;
    // A limit above the field count must still return exactly the fields there are.
    schnitt.felder(zeile, felder.size() + 1, alle, alleOhneQuotes);
    QStringList gefunden;
    for (const QStringView feld : alle)
        gefunden << feld.toString();
    QCOMPARE(gefunden, felder);
    // Lower limits return only the first fields: on a;"b;c";d a limit of 2 gives "a" and "b;c", so
    // a quoted separator before the limit must not shift the cut.
    for (qsizetype hoechstens = 1; hoechstens < felder.size(); ++hoechstens) {
        schnitt.felder(zeile, hoechstens, alle, alleOhneQuotes);
        gefunden.clear();
        for (const QStringView feld : alle)
            gefunden << feld.toString();
        QCOMPARE(gefunden, felder.first(hoechstens));
    }
}

void TstFeldschnitt::wieBisher_data()
{
    // Files in which no quoted field holds its separator. For these the new cut must give exactly
    // what a plain cut at every separator gives once loading has removed the quotes.
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<QString>("trennzeichen");

    QTest::newRow("jedes Feld gequotet")
        << QByteArray("\"Datum\";\"Betrag\"\n\"02.01.2023\";\"-4,50\"\n") << ";";
    QTest::newRow("teils gequotet, Blank im Datum")
        << QByteArray("\"02.01.2023 \";\"Bäcker\";-4,50;\n03.01.2023;\"Miete\";\"-850,00\";\n") << ";";
    QTest::newRow("mehrere Zeichen") << QByteArray("\"a\"<>\"b\"<>c\n\"<\"<>d") << "<>";
    QTest::newRow("Buchstabe, Groß/klein gleich") << QByteArray("\"a\"X\"b\"xc\n\"Y\"") << "x";
    // The separator is given in its escaped typed form "\\t". Only wieBisher passes separators
    // through trennzeichenAusEingabe; the other file tests pass them raw.
    QTest::newRow("Tab") << QByteArray("\"a\"\t\"b\"\t\n1\t\"2\"") << "\\t";
    // The first three lines set three columns before the quoted fields that span line breaks, one
    // of them across an empty line.
    QTest::newRow("umbrochenes Feld")
        << QByteArray("x;y;z\nx;y;z\nx;y;z\n1;\"a\nb\";3\n1;\"c\n\nd\";3\n") << ";";
    QTest::newRow("ungerade Quotes") << QByteArray("a;5\" Zoll;c\n\"x;y\nz\";\"") << ";";
    QTest::newRow("doppelte Quotes") << QByteArray("\"Er sagte \"\"hallo\"\"\";b\n\"\"\"\";c") << ";";
    QTest::newRow("Quote schließt nie, Trenner danach") << QByteArray("1;\"2;3\n4;5;6") << ";";
}

void TstFeldschnitt::wieBisher()
{
    QFETCH(QByteArray, datei);
    QFETCH(QString, trennzeichen);

    // The expected fields are computed, not listed: the loaded lines are cut with Text::felder,
    // and every place must then agree with that cut.
    const Kontoauszug auszug = geladen(datei, trennzeichenAusEingabe(trennzeichen));
    // As before: every quote gone, every field cut at every separator.
    QStringList bisher;
    qint64 spalten = 0;
    for (const QString &zeile : auszug.zeilen.alsListe()) {
        QVERIFY(!zeile.contains(u'"'));
        QList<QStringView> felder;
        Text::felder(zeile, auszug.trennzeichen, felder);
        QStringList texte;
        for (const QStringView feld : felder)
            texte << feld.toString();
        bisher << texte.join(u'|');
        // Lines of a single field do not raise the expected column count, so a file of one
        // two-field line and one one-field line expects 2.
        if (felder.size() > 1)
            spalten = std::max(spalten, qint64(felder.size()));
    }
    QCOMPARE(auszug.anz_spalten, spalten);
    const Schnitte s = schnitte(auszug);
    QCOMPARE(s.lauf, bisher);
    QCOMPARE(s.feldAn, bisher);
    QCOMPARE(s.tabelle, bisher);
    QCOMPARE(s.anzahl, anzahlen(bisher));
}

void TstFeldschnitt::trennerInQuotes_data()
{
    // Files in which a quoted field does hold the separator. The table and the column count are
    // given literally, because a plain cut would split those fields.
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<QString>("trennzeichen");
    QTest::addColumn<QStringList>("tabelle");
    QTest::addColumn<qint64>("spalten");

    QTest::newRow("C24")
        << QByteArray("Transaktionstyp,Buchungsdatum,Karteneinsatz,Betrag,Zahlungsempfänger\n"
                      "Pocket-Umbuchung,05.12.2025,,\"-123,45 €\",My savings account\n")
        << ","
        << QStringList { "Transaktionstyp|Buchungsdatum|Karteneinsatz|Betrag|Zahlungsempfänger",
               "Pocket-Umbuchung|05.12.2025||-123,45 €|My savings account" }
        << qint64(5);
    // The trailing ";" on each line adds an empty last field, so five headings make six columns.
    QTest::newRow("UBS 2025") << QByteArray("Trade date;Booking date;Debit;Description1;Description2;\n"
                                            "2025-01-01;2025-01-01;-137.00;\"John Doe;Weissstrasse 19; 4001 "
                                            "Basel; CH\";Standing order;\n")
                              << ";"
                              << QStringList { "Trade date|Booking date|Debit|Description1|Description2|",
                                     "2025-01-01|2025-01-01|-137.00|John Doe;Weissstrasse 19; 4001 Basel; "
                                     "CH|Standing order|" }
                              << qint64(6);
    // The quoted field spans a line break. The cell shows it as "a;b c", with the break as a
    // blank, and the ";" inside it does not cut.
    QTest::newRow("umbrochenes Feld mit Trenner")
        << QByteArray("x;y;z\nx;y;z\n1;\"a;b\nc\";3\n") << ";"
        << QStringList { "x|y|z", "x|y|z", "1|a;b c|3" } << qint64(3);
    QTest::newRow("Zeile mit nur gequotetem Trenner")
        << QByteArray("\"a;b\"\nc;d") << ";" << QStringList { "a;b", "c|d" } << qint64(2);
    // A 1200-character quoted field that also holds a ";" and a doubled quote. Its cell shows only
    // the first 1000 characters followed by "…", so only the table is expected in that shortened
    // form.
    const QString lang(1200, u'z');
    QTest::newRow("langes Feld in Quotes")
        << (QStringLiteral("1;\"") + lang + QStringLiteral(";\"\"\";2")).toUtf8() << ";"
        << QStringList { QStringLiteral("1|") + lang.first(1000) + u'…' + u"|2" } << qint64(3);
}

void TstFeldschnitt::trennerInQuotes()
{
    QFETCH(QByteArray, datei);
    QFETCH(QString, trennzeichen);
    QFETCH(QStringList, tabelle);
    QFETCH(qint64, spalten);

    const Kontoauszug auszug = geladen(datei, trennzeichen);
    QCOMPARE(auszug.anz_spalten, spalten);
    const Schnitte s = schnitte(auszug);
    QCOMPARE(s.tabelle, tabelle);
    QCOMPARE(s.lauf.size(), tabelle.size());
    for (qsizetype i = 0; i < tabelle.size(); ++i) {
        // The table shows the start of a long field; the run has all of it.
        QCOMPARE(s.lauf[i].size() > 1000, tabelle[i].contains(u'…'));
        // An equal number of "|" means an equal field count for each line, even where the cell
        // text is shortened.
        QCOMPARE(s.lauf[i].count(u'|'), tabelle[i].count(u'|'));
    }
    QCOMPARE(s.feldAn, s.lauf);
    // Counts come from the table, not from the run, since only the table is given literally.
    QCOMPARE(s.anzahl, anzahlen(tabelle));
}

void TstFeldschnitt::buchungen_data()
{
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<QString>("trennzeichen");
    // Each form entry maps a form field to a 1-based column or gives a value. The expected amounts
    // are digits only: both "-123,45 €" and "123,45 €" give "12345".
    QTest::addColumn<QStringList>("formular");
    QTest::addColumn<QStringList>("betraege");
    QTest::addColumn<QStringList>("klienten");

    QTest::newRow("C24: Betrag mit Komma in Quotes")
        << QByteArray("Transaktionstyp,Buchungsdatum,Karteneinsatz,Betrag,Zahlungsempfänger,IBAN\n"
                      "Pocket-Umbuchung,05.12.2025,,\"-123,45 €\",My savings account,\n"
                      "Pocket-Umbuchung,05.12.2025,,\"123,45 €\",My main account,\n")
        << ","
        << QStringList { "ed_datum=2", "ed_betrag=4", "ed_klient=5", "ed_startpos=-123",
               "ed_datumbis=31.12.2030" }
        << QStringList { "12345", "12345" } << QStringList { "My savings account", "My main account" };
    // The first booking's amount is in the debit column and the second's in the credit column.
    // Together they check that a quoted address with ";" in it reaches the client column whole.
    QTest::newRow("UBS 2025: Adresse mit Semikolon")
        << QByteArray("Trade date;Booking date;Debit;Credit;Description1;Description2;\n"
                      "2025-01-01;2025-01-01;-137.00;;\"John Doe;Weissstrasse 19; 4001 Basel; CH\";Standing "
                      "order;\n"
                      "2025-01-02;2025-01-02;;12.00;Jane Doe;Transfer;\n")
        << ";"
        << QStringList { "ed_datum=2", "ed_soll=3", "ed_betrag=4", "ed_klient=5", "ed_startpos=-137",
               "ed_datumbis=31.12.2030" }
        << QStringList { "13700", "1200" }
        << QStringList { "John Doe;Weissstrasse 19; 4001 Basel; CH", "Jane Doe" };
}

void TstFeldschnitt::buchungen()
{
    QFETCH(QByteArray, datei);
    QFETCH(QString, trennzeichen);
    QFETCH(QStringList, formular);
    QFETCH(QStringList, betraege);
    QFETCH(QStringList, klienten);

    // The Testlauf is built with no lines; its auszug is replaced by the loaded statement before
    // starten(), so the run works on the file's own cut.
    Testlauf lauf({}, formular);
    lauf.auszug = geladen(datei, trennzeichen);
    QVERIFY(lauf.starten().bestanden());
    QCOMPARE(lauf.spalte(Testlauf::Betrag), betraege);
    QCOMPARE(lauf.spalte(Testlauf::Klient), klienten);
}

void TstFeldschnitt::startmarkeOhneQuotes()
{
    // The marker is typed as the table shows the line: without its quotes.
    Testlauf lauf({}, { "ed_datum=1", "ed_betrag=3", "ed_startpos=1; 2;-5" });
    // The start marker occurs only in the second line, and only once its quotes are gone ("…;1;
    // 2;-5,00"), so only that line's date is handed over.
    lauf.auszug = geladen("02.01.2023;\"x;y\";-4,50\n03.01.2023;\"1; 2\";-5,00\n", QStringLiteral(";"));
    QVERIFY(lauf.starten().bestanden());
    QCOMPARE(lauf.spalte(Testlauf::Datum_), QStringList { "03.01.2023" });
}

// Runs the test object without creating any application object.
QTEST_APPLESS_MAIN(TstFeldschnitt)
#include "tst_feldschnitt.moc"
