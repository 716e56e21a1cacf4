/*
 * Tests how bank layouts are written to text, read back, applied to an import form and loaded as a
 * collection. `vollesFormat` builds one layout with every field set. `rundreise` writes it with
 * `bankformatText`, checks the exact bytes and reads them back with `leseBankformat`. The other
 * tests feed hand-written layout text to the reader, check its error messages, copy a layout onto
 * an `Importformular` with `wendeAn`, and load the built-in layouts from the packaging directory
 * together with a temporary directory of the user's own.
 */
#include "layouts/Bankformat.h"
#include "layouts/Bankformatsammlung.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The built-in layouts are found relative to the fixtures directory given by the
// `CSVIMPORT_FIXTURES` macro. Both `eingebaute` and `eigeneZuerst` load from here.
const QString eingebaut = QStringLiteral(CSVIMPORT_FIXTURES "/../../packaging/bankformate");

// Every field that `bankformatText` writes is set away from its default, so a key the writer or
// the reader drops makes `rundreise` fail. The four comment fields share column 5. The heading
// cell "Empfänger; Name" holds a ";" so that the quoting rule can be tested once the separator is
// switched to ";".
Bankformat vollesFormat()
{
    Bankformat f;
    f.name = u"Hausbank (Girokonto)"_s;
    f.formular.encoding = 5;
    // The separator is stored as the two characters backslash and t. It is written that way on the
    // "Separator:" line, but the "Kopfzeile:" line is joined with a real tab, so the writer has to
    // translate it.
    f.formular.text(Textfeld::ed_separator) = u"\\t"_s;
    f.formular.text(Textfeld::ed_startpos) = u"Buchungstag"_s;
    f.formular.text(Textfeld::ed_ignore) = u"Saldo"_s;
    f.formular.text(Textfeld::ed_datum) = u"1"_s;
    f.formular.text(Textfeld::ed_valuta) = u"2"_s;
    f.formular.text(Textfeld::ed_betrag) = u"7"_s;
    f.formular.text(Textfeld::ed_soll) = u"6"_s;
    f.formular.text(Textfeld::ed_soll_haben) = u"8"_s;
    f.formular.text(Textfeld::ed_klient) = u"3,4"_s;
    f.formular.text(Textfeld::ed_kategorie) = u"9"_s;
    for (const Textfeld feld :
        { Textfeld::ed_komm1, Textfeld::ed_komm2, Textfeld::ed_komm3, Textfeld::ed_komm4 })
        f.formular.text(feld) = u"5"_s;
    f.formular.chk_vz = true;
    f.formular.chk_neg = true;
    f.formular.datumsfolge = Datumsfolge::TagZuerst;
    f.formular.datenende = u"Vorgemerkte Umsätze"_s;
    // A status column with two texts for pending lines and one for information-only lines. Each
    // text is written on its own "Vorgemerkt:" or "NurInformation:" line.
    f.formular.status = { 10, { u"Umsatz vorgemerkt"_s, u"offen"_s }, { u"Hinweis"_s } };
    f.erkennung.kopfzeile = QStringList { u"Buchungstag"_s, u"Wertstellung"_s, u"Empfänger; Name"_s };
    f.erkennung.kopfzeilennummer = 4;
    f.erkennung.vorspann = QStringList { u"Kontonummer:"_s };
    return f;
}

} // namespace

// Covers the layout file format on its own. Recognising a statement by its layout is tested in
// `tst_bankformaterkennung`.
class TstBankformat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rundreise();
    void formOhneKopfzeile();
    void lesen_data();
    void lesen();
    void fehlerhaft_data();
    void fehlerhaft();
    void anwenden();
    void eingebaute();
    void eigeneZuerst();
};

// Compares the exact bytes first, then reads them back, then checks quoting with ";", and last
// writes to and reads from a real file.
void TstBankformat::rundreise()
{
    const Bankformat original = vollesFormat();
    const QByteArray text = bankformatText(original);
    // The order of the lines is the file format: layouts written by earlier
    // versions are compared with it.
    QCOMPARE(text,
        QByteArray("Name:Hausbank (Girokonto)\n"
                   "Encoding:5\n"
                   "Separator:\\t\n"
                   "Startpos:Buchungstag\n"
                   "Ignore:Saldo\n"
                   "Datum:1\n"
                   "Valuta:2\n"
                   "Betrag:7\n"
                   "Soll:6\n"
                   "Soll/Haben:8\n"
                   "Klient:3,4\n"
                   "Kat:9\n"
                   "Komm1:5\n"
                   "Komm2:5\n"
                   "Komm3:5\n"
                   "Komm4:5\n"
                   "Vorzeichenumkehr:ja\n"
                   "NurNegative:ja\n"
                   "Datumsfolge:Tag zuerst\n"
                   "Datenende:Vorgemerkte Umsätze\n"
                   "Statusspalte:10\n"
                   "Vorgemerkt:Umsatz vorgemerkt\n"
                   "Vorgemerkt:offen\n"
                   "NurInformation:Hinweis\n"
                   "Vorspann:Kontonummer:\n"
                   "Kopfzeile:Buchungstag\tWertstellung\tEmpfänger; Name\n"
                   "Kopfzeilennummer:4\n"));
    // The second argument is the file name shown in error messages, as `fehlerhaft_data` expects.
    // It is not opened.
    const Ergebnis<Bankformat> gelesen = leseBankformat(text, u"hausbank.bankformat"_s);
    QVERIFY2(gelesen.ok(), qPrintable(gelesen.meldung()));
    // The equality check covers the whole layout, so every field set in `vollesFormat` has to
    // survive the trip.
    QCOMPARE(gelesen.wert(), original);

    // A heading cell holding the separator is written quoted.
    Bankformat semikolon = original;
    semikolon.formular.text(Textfeld::ed_separator) = u";"_s;
    const QByteArray semikolonText = bankformatText(semikolon);
    // Only the cell that contains ";" is quoted. The other heading cells stay bare.
    QVERIFY(semikolonText.contains("\nKopfzeile:Buchungstag;Wertstellung;\"Empfänger; Name\"\n"));
    QCOMPARE(leseBankformat(semikolonText, u"x"_s).wert(), semikolon);

    QTemporaryDir ordner;
    // The "neu" subdirectory does not exist yet in the fresh temporary directory, so
    // `schreibeBankformat` has to create it for this call to succeed.
    const QString pfad = ordner.filePath(u"neu/hausbank.bankformat"_s);
    QVERIFY(schreibeBankformat(pfad, original).ok());
    const Ergebnis<Bankformat> ausDatei = leseBankformatDatei(pfad);
    QVERIFY(ausDatei.ok());
    // Reading from a file records the path in `datei`, which text read through `leseBankformat`
    // cannot know.
    QCOMPARE(ausDatei.wert().datei, pfad);
}

// A layout with no heading line is recognised by the kinds of its cells. `Leer` and `Beliebig` are
// written in lower case, as "leer" and "beliebig".
void TstBankformat::formOhneKopfzeile()
{
    Bankformat f;
    f.name = u"Ohne Kopf"_s;
    f.erkennung.form
        = { Zellart::Datum, Zellart::Text, Zellart::Betrag, Zellart::Zahl, Zellart::Leer, Zellart::Beliebig };
    const QByteArray text = bankformatText(f);
    QVERIFY(text.contains("\nForm:Datum,Text,Betrag,Zahl,leer,beliebig\n"));
    QCOMPARE(leseBankformat(text, u"x"_s).wert(), f);
}

// Each row gives a layout text, the name of the field to look at, and its expected value as a
// string. `lesen` maps that name to the right accessor.
void TstBankformat::lesen_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("unbekannter Schlüssel wird übergangen")
        << QByteArray("Name:A\nFarbe:blau\nDatum:3\n") << u"Datum"_s << u"3"_s;
    QTest::newRow("Schlüssel ohne Rücksicht auf Schreibung")
        << QByteArray("name:A\nBETRAG:4\n") << u"Betrag"_s << u"4"_s;
    QTest::newRow("CRLF und Byte-Order-Mark")
        << QByteArray("\xEF\xBB\xBFName:A\r\nKlient:2,3\r\n") << u"Klient"_s << u"2,3"_s;
    // A character-set name is turned into the numeric encoding. For example, "utf-8" is stored as
    // 2.
    QTest::newRow("Zeichensatz beim Namen")
        << QByteArray("Name:A\nEncoding:utf-8\n") << u"Encoding"_s << u"2"_s;
    QTest::newRow("leerer Separator wird ;")
        << QByteArray("Name:A\nSeparator:\n") << u"Separator"_s << u";"_s;
    QTest::newRow("ohne Angabe keine Datumsfolge")
        << QByteArray("Name:A\n") << u"Datumsfolge"_s << u"automatisch"_s;
    // The value is matched ignoring case and surrounding blanks: " tag ZUERST" becomes
    // `TagZuerst`.
    QTest::newRow("Datumsfolge") << QByteArray("Name:A\nDatumsfolge: tag ZUERST\n") << u"Datumsfolge"_s
                                 << u"Tag zuerst"_s;
    // The trailing ";" produces an empty last cell, which shows up as the trailing "|" after
    // joining.
    QTest::newRow("Kopfzeile mit Anführungszeichen")
        << QByteArray("Name:A\nKopfzeile:\"Buchungstag\";\"Betrag (EUR)\";\n") << u"Kopfzeile"_s
        << u"Buchungstag|Betrag (EUR)|"_s;
}

void TstBankformat::lesen()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, feld);
    QFETCH(QString, erwartet);
    const Ergebnis<Bankformat> gelesen = leseBankformat(inhalt, u"a.bankformat"_s);
    QVERIFY2(gelesen.ok(), qPrintable(gelesen.meldung()));
    const Importformular &f = gelesen.wert().formular;
    QString ist;
    if (feld == u"Datum")
        ist = f.text(Textfeld::ed_datum);
    else if (feld == u"Betrag")
        ist = f.text(Textfeld::ed_betrag);
    else if (feld == u"Klient")
        ist = f.text(Textfeld::ed_klient);
    else if (feld == u"Separator")
        ist = f.text(Textfeld::ed_separator);
    else if (feld == u"Encoding")
        ist = QString::number(f.encoding);
    else if (feld == u"Datumsfolge")
        ist = QStringList { u"automatisch"_s, u"Tag zuerst"_s, u"Monat zuerst"_s }[int(f.datumsfolge)];
    else if (feld == u"Kopfzeile")
        ist = gelesen.wert().erkennung.kopfzeile.join(u'|');
    QCOMPARE(ist, erwartet);
}

// Error messages begin with the file name, and most of them with the 1-based line number as well.
// A missing name has no line to point to. Text that is not UTF-8 gets its own sentence without the
// "fehlerhaft" prefix.
void TstBankformat::fehlerhaft_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("meldung");

    const QString anfang = u"Das Bankformat „a.bankformat“ ist fehlerhaft: "_s;
    QTest::newRow("ohne Namen") << QByteArray("Datum:1\n")
                                << anfang + u"Es hat keinen Namen (Zeile „Name:…“)."_s;
    QTest::newRow("Datumsfolge unbekannt") << QByteArray("Name:A\nDatumsfolge:rückwärts\n")
                                           << anfang
            + u"Zeile 2: Datumsfolge „rückwärts“ gibt es nicht (automatisch, Tag zuerst, Monat zuerst)."_s;
    QTest::newRow("Kästchen weder ja noch nein") << QByteArray(
        "Name:A\nNurNegative:vielleicht\n") << anfang + u"Zeile 2: „vielleicht“ statt „ja“ oder „nein“."_s;
    QTest::newRow("Statusspalte keine Zahl") << QByteArray("Name:A\n\nStatusspalte:drei\n")
                                             << anfang + u"Zeile 3: „drei“ ist keine Spaltennummer."_s;
    QTest::newRow("Spaltenart unbekannt")
        << QByteArray("Name:A\nForm:Datum,Farbe\n")
        << anfang + u"Zeile 2: „Farbe“ ist keine Spaltenart (Datum, Betrag, Zahl, Text, leer, beliebig)."_s;
    QTest::newRow("Zeichensatz unbekannt") << QByteArray(
        "Name:A\nEncoding:9\n") << anfang + u"Zeile 2: „9“ ist kein Zeichensatz (0 bis 5 oder z.B. UTF-8)."_s;
    QTest::newRow("leere Kopfzeile") << QByteArray("Name:A\nKopfzeile:\"\";\n")
                                     << anfang + u"Zeile 2: Die Kopfzeile ist leer."_s;
    // The byte after "Gr" is not valid UTF-8, so the whole text is refused before any key is read.
    QTest::newRow("kein UTF-8") << QByteArray("Name:Gr\xFCn\n")
                                << u"Das Bankformat „a.bankformat“ ist keine UTF-8-Textdatei."_s;
}

void TstBankformat::fehlerhaft()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, meldung);
    const Ergebnis<Bankformat> gelesen = leseBankformat(inhalt, u"a.bankformat"_s);
    QVERIFY(!gelesen.ok());
    QCOMPARE(gelesen.meldung(), meldung);
}

// Every text field starts as "alt", so after `wendeAn` it shows which fields the layout overwrote
// and which it left alone.
void TstBankformat::anwenden()
{
    Importformular formular;
    for (int i = 0; i < anzahlTextfelder; ++i)
        formular.texte[i] = u"alt"_s;
    // The starting encoding differs from the layout's 5, so the check further down proves that it
    // was overwritten.
    formular.encoding = 1;
    const Bankformat format = vollesFormat();
    wendeAn(format, formular);

    for (const Textfeld feld : bankformatFelder())
        QCOMPARE(formular.text(feld), format.formular.text(feld));
    // The user's own: the date range, the column widths, the custom column.
    for (const Textfeld feld : { Textfeld::ed_datumvon, Textfeld::ed_datumbis, Textfeld::ed_breite,
             Textfeld::ed_selbstdef, Textfeld::ed_spaltenname })
        QCOMPARE(formular.text(feld), u"alt"_s);
    QCOMPARE(formular.encoding, 5);
    QVERIFY(formular.chk_vz);
    QVERIFY(formular.chk_neg);
    QCOMPARE(formular.datumsfolge, Datumsfolge::TagZuerst);
    QCOMPARE(formular.status, format.formular.status);
    // `istAngewandt` ignores the user's own fields: changing the date range still counts as
    // applied, while changing the date order does not.
    QVERIFY(istAngewandt(format, formular));
    formular.text(Textfeld::ed_datumvon) = u"01.01.2024"_s;
    QVERIFY(istAngewandt(format, formular));
    formular.datumsfolge = Datumsfolge::Automatisch;
    QVERIFY(!istAngewandt(format, formular));

    // A layout without a column clears it, as a preset does.
    Bankformat schmal;
    schmal.name = u"Schmal"_s;
    wendeAn(schmal, formular);
    QCOMPARE(formular.text(Textfeld::ed_soll), QString());
    QCOMPARE(formular.status, Statusregel());

    // A check box the layout's file does not name stays as the user ticked it.
    formular.chk_vz = true;
    formular.chk_neg = true;
    // The text names only "NurNegative", so the layout that is read has to remember which check
    // boxes its file mentioned.
    const Ergebnis<Bankformat> ohneHaken = leseBankformat("Name:Ohne Haken\nNurNegative:nein\n", u"x"_s);
    QVERIFY(ohneHaken.ok());
    wendeAn(ohneHaken.wert(), formular);
    QVERIFY(formular.chk_vz);
    QVERIFY(!formular.chk_neg);
}

// Loads with no user directory. Each built-in layout must be unique by case-folded name, carry
// recognition data, be marked as not the user's own, and come back unchanged after a
// write-read-write round trip.
void TstBankformat::eingebaute()
{
    const Bankformatsammlung sammlung = ladeBankformate(QString(), eingebaut);
    QCOMPARE(sammlung.fehler, QStringList());
    // This is a lower bound, so adding more layouts does not break the test.
    QVERIFY(sammlung.formate.size() >= 23);
    QSet<QString> namen;
    for (const Bankformat &format : sammlung.formate) {
        QVERIFY2(!namen.contains(format.name.toCaseFolded()), qPrintable(format.name));
        namen.insert(format.name.toCaseFolded());
        QVERIFY2(!format.erkennung.leer(), qPrintable(format.name));
        QVERIFY(!format.eigenes);
        // Every layout maps a date and an amount.
        QVERIFY2(!format.formular.text(Textfeld::ed_datum).isEmpty(), qPrintable(format.name));
        // An amount column or a debit column is enough, since some banks split amounts into
        // separate debit and credit columns.
        QVERIFY2(!format.formular.text(Textfeld::ed_betrag).isEmpty()
                || !format.formular.text(Textfeld::ed_soll).isEmpty(),
            qPrintable(format.name));
        // Written and read back, it is the same layout, and written again the same bytes.
        const QByteArray text = bankformatText(format);
        const Ergebnis<Bankformat> gelesen = leseBankformat(text, format.datei);
        QVERIFY2(gelesen.ok(), qPrintable(gelesen.meldung()));
        QCOMPARE(gelesen.wert().formular, format.formular);
        QCOMPARE(gelesen.wert().erkennung, format.erkennung);
        QCOMPARE(bankformatText(gelesen.wert()), text);
    }
}

// The user's layout is named "ing", which equals the built-in "ING" apart from case. A copied CSV
// statement under a ".bankformat" name gives one file that cannot be read.
void TstBankformat::eigeneZuerst()
{
    QTemporaryDir eigene;
    Bankformat eigenes = vollesFormat();
    eigenes.name = u"ing"_s;
    const Ergebnis<QString> pfad = speichereEigenesBankformat(eigenes, eigene.path());
    QVERIFY2(pfad.ok(), qPrintable(pfad.meldung()));
    // The file name is the layout name plus ".bankformat".
    QCOMPARE(QFileInfo(pfad.wert()).fileName(), u"ing.bankformat"_s);
    QVERIFY(QFile::copy(
        QStringLiteral(CSVIMPORT_FIXTURES "/bankformate/vr.csv"), eigene.filePath(u"kaputt.bankformat"_s)));

    const Bankformatsammlung sammlung = ladeBankformate(eigene.path(), eingebaut);
    // The broken file is reported in `fehler` and the rest still loads, so one bad file does not
    // stop the collection.
    QCOMPARE(sammlung.fehler.size(), 1);
    QVERIFY(sammlung.fehler.front().contains(u"kaputt.bankformat"));
    // The user's own layouts come first in `formate`.
    QVERIFY(sammlung.formate.front().eigenes);
    // The lookup ignores case and surrounding blanks. Because the user's "ing" comes before the
    // built-in "ING", it is the one found.
    const Bankformat *gefunden = findeBankformat(sammlung.formate, u" ING "_s);
    QVERIFY(gefunden);
    QVERIFY(gefunden->eigenes);
    QCOMPARE(findeBankformat(sammlung.formate, u"Gibt es nicht"_s), nullptr);

    // A name no file system takes as it stands still gives one file.
    eigenes.name = u"Bank/Konto: neu?"_s;
    // Each "/", ":" and "?" becomes "-", so "Bank/Konto: neu?" is saved as "Bank-Konto-
    // neu-.bankformat".
    QCOMPARE(QFileInfo(speichereEigenesBankformat(eigenes, eigene.path()).wert()).fileName(),
        u"Bank-Konto- neu-.bankformat"_s);
}

// Runs the tests without a GUI application. The `.moc` include is needed because the `Q_OBJECT`
// class is declared in this source file.
QTEST_GUILESS_MAIN(TstBankformat)
#include "tst_bankformat.moc"
