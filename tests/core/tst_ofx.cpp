/*
 * Checks the OFX reader on SGML (1.x) and XML (2.x) files built in memory. sgml and xml wrap the
 * body, stmtrs and stmttrn build a statement and its transactions, and zeile gives an expected
 * tab-separated line with the statement period appended. Each test runs leseOfx and compares
 * lines, counts, warnings or the start of an error message. The last two tests go through dateiart
 * and the table loader on files written to a temporary folder.
 */
#include "statement/Camtdatei.h"
#include "statement/Ofxleser.h"

#include <QTemporaryDir>
#include <QTest>

// OFX and QFX files, both forms, read into the table of a statement.
class TstOfx : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void umsaetze_data();
    void umsaetze();
    void zeichensatz_data();
    void zeichensatz();
    void mehrereAuszuege_data();
    void mehrereAuszuege();
    void kaputteUndFeindlicheDateien_data();
    void kaputteUndFeindlicheDateien();
    void dateiartNachInhalt_data();
    void dateiartNachInhalt();
    void alsTabelleGeladen();
};

namespace {

// The 1.x header: KEY:VALUE lines declaring charset 1252, ending in a blank line, ten lines in
// all.
const QByteArray sgmlKopf = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\n"
                            "CHARSET:1252\nCOMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n";
// XML declaration and the OFX processing instruction; sgml can also take it as the header of an
// SGML body.
const QByteArray xmlKopf = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                           "<?OFX OFXHEADER=\"200\" VERSION=\"220\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" "
                           "NEWFILEUID=\"NONE\"?>\n";

// An SGML file: leaf elements without end tags, one per line.
QByteArray sgml(const QByteArray &auszuege, const QByteArray &kopf = sgmlKopf)
{
    return kopf
        + "<OFX>\n<SIGNONMSGSRSV1>\n<SONRS>\n<STATUS>\n<CODE>0\n<SEVERITY>INFO\n</STATUS>\n"
          "<DTSERVER>20240305120000\n<LANGUAGE>ENG\n</SONRS>\n</SIGNONMSGSRSV1>\n<BANKMSGSRSV1>\n"
          "<STMTTRNRS>\n<TRNUID>1\n"
        + auszuege + "</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n";
}

// A bank statement of account `konto` in SGML, its transactions `umsaetze`.
QByteArray stmtrs(const QByteArray &umsaetze, const QByteArray &konto = "1234567")
{
    // Currency USD and the period 2024-03-01 to 2024-03-31, which matches zeitraum.
    return "<STMTRS>\n<CURDEF>USD\n<BANKACCTFROM>\n<BANKID>121000358\n<ACCTID>" + konto
        + "\n<ACCTTYPE>CHECKING\n</BANKACCTFROM>\n<BANKTRANLIST>\n<DTSTART>20240301\n<DTEND>20240331\n"
        + umsaetze
        + "</BANKTRANLIST>\n<LEDGERBAL>\n<BALAMT>100.00\n<DTASOF>20240331\n</LEDGERBAL>\n</STMTRS>\n";
}

QByteArray stmttrn(
    const QByteArray &betrag, const QByteArray &weiter = {}, const QByteArray &tag = "20240304")
{
    // Always TRNTYPE DEBIT and FITID F1, whatever the sign. `weiter` adds elements before the end
    // tag, and `tag` sets DTPOSTED.
    return "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>" + tag + "\n<TRNAMT>" + betrag + "\n<FITID>F1\n" + weiter
        + "</STMTTRN>\n";
}

// The same in XML, every element closed.
QByteArray xml(const QByteArray &umsaetze)
{
    return xmlKopf
        + "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS>"
          "<DTSERVER>20240305</DTSERVER><LANGUAGE>ENG</LANGUAGE></SONRS></SIGNONMSGSRSV1>\n"
          "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1</TRNUID><STMTRS><CURDEF>GBP</CURDEF>\n"
          "<BANKACCTFROM><BANKID>875400</BANKID><ACCTID>40001234</ACCTID><ACCTTYPE>CHECKING</ACCTTYPE>"
          "</BANKACCTFROM>\n<BANKTRANLIST><DTSTART>20240301</DTSTART><DTEND>20240331</DTEND>\n"
        + umsaetze + "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
}

// The statement column of every line: DTSTART to DTEND as ISO dates.
const QString zeitraum = "2024-03-01 bis 2024-03-31";

QString zeile(const QString &tag, const QString &valuta, const QString &betrag, const QString &waehrung,
    const QString &name, const QString &gegenkonto, const QString &zweck, const QString &art,
    const QString &referenz, const QString &konto = "1234567", const QString &status = "gebucht")
{
    // Status goes before the reference in the table, although it is the later parameter.
    return QStringList { tag, valuta, betrag, waehrung, name, gegenkonto, zweck, art, status, referenz, konto,
        zeitraum }
        .join(u'\t');
}

QStringList zeilenVon(const Umsatzkonto &konto)
{
    // Empty pieces, such as one after a final line end, are dropped.
    return QString::fromUtf8(konto.zeilen).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

void TstOfx::umsaetze_data()
{
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QStringList>("warnungen");

    // Leaf elements end at the line break; NAME fills the name and MEMO the purpose. Without
    // DTAVAIL the value date stays empty.
    QTest::newRow("SGML ohne Endtags")
        << sgml(stmtrs(stmttrn("-25.00", "<NAME>CITY WATER\n<MEMO>BILL 0324\n")))
        << QStringList { zeile(
               "2024-03-04", "", "-25,00", "USD", "CITY WATER", "", "BILL 0324", "DEBIT", "F1") }
        << QStringList();
    // CDATA is taken literally with its trailing spaces trimmed, entities are decoded, and double
    // quotes become single quotes. 1500.5 becomes 1500,50.
    QTest::newRow("XML mit CDATA und Entitäten")
        << xml("<STMTTRN><TRNTYPE>CREDIT</TRNTYPE><DTPOSTED>20240302</DTPOSTED><TRNAMT>1500.5</TRNAMT>"
               "<FITID>+2024A</FITID><NAME><![CDATA[SMITH & SONS   ]]></NAME>"
               "<MEMO>Rent &amp; &quot;more&quot;</MEMO></STMTTRN>\n")
        << QStringList { zeile("2024-03-02", "", "1500,50", "GBP", "SMITH & SONS", "", "Rent & 'more'",
               "CREDIT", "+2024A", "40001234") }
        << QStringList();
    // A 2.x header over an SGML body, as some card issuers write it.
    QTest::newRow("XML-Kopf mit SGML-Körper")
        << sgml(stmtrs(stmttrn("-5.5")), xmlKopf)
        << QStringList { zeile("2024-03-04", "", "-5,50", "USD", "", "", "", "DEBIT", "F1") }
        << QStringList();
    // The bank's own day: never moved to UTC or the reader's zone.
    QTest::newRow("Zeitzonen") << sgml(
        stmtrs(stmttrn("-1.00", "<DTAVAIL>20240306120000[+9:JST]\n", "20240304233000.000[-5:EST]")
            + stmttrn("-2.00", {}, "20240305000000[+13.75:XYZ]")))
                               << QStringList { zeile("2024-03-04", "2024-03-06", "-1,00", "USD", "", "", "",
                                                    "DEBIT", "F1"),
                                      zeile("2024-03-05", "", "-2,00", "USD", "", "", "", "DEBIT", "F1") }
                               << QStringList();
    // PAYEE's NAME is the name and BANKACCTTO's ACCTID the counter account. CURRENCY's CURSYM
    // replaces the statement currency, while ORIGCURRENCY leaves USD, and FITID NONREF gives an
    // empty reference.
    QTest::newRow("PAYEE, Gegenkonto, CURRENCY, Platzhalter-FITID")
        << sgml(stmtrs("<STMTTRN>\n<TRNTYPE>XFER\n<DTPOSTED>20240307\n<TRNAMT>-10\n<FITID>NONREF\n"
                       "<PAYEE>\n<NAME>Ann Lee\n<ADDR1>1 Main St\n</PAYEE>\n<BANKACCTTO>\n<BANKID>9\n"
                       "<ACCTID>555-1\n<ACCTTYPE>SAVINGS\n</BANKACCTTO>\n<CURRENCY>\n<CURRATE>1.1\n"
                       "<CURSYM>CAD\n</CURRENCY>\n</STMTTRN>\n"
                       "<STMTTRN>\n<TRNTYPE>POS\n<DTPOSTED>20240308\n<TRNAMT>-3\n<FITID>F9\n"
                       "<ORIGCURRENCY>\n<CURRATE>0.9\n<CURSYM>EUR\n</ORIGCURRENCY>\n</STMTTRN>\n"))
        << QStringList { zeile("2024-03-07", "", "-10,00", "CAD", "Ann Lee", "555-1", "", "XFER", ""),
               zeile("2024-03-08", "", "-3,00", "USD", "", "", "", "POS", "F9") }
        << QStringList();
    // An empty leaf without an end tag opens what looks like an aggregate.
    QTest::newRow("leeres Blatt ohne Endtag, gemischte Endtags")
        << sgml(stmtrs("<STMTTRN>\n<TRNTYPE>DEBIT</TRNTYPE>\n<DTPOSTED>20240304\n<TRNAMT>-7.00 \n<FITID>\n"
                       "<NAME>\n<MEMO>AT&T WIRELESS\n</STMTTRN>\n"))
        << QStringList { zeile("2024-03-04", "", "-7,00", "USD", "", "", "AT&T WIRELESS", "DEBIT", "") }
        << QStringList();
    // 1.005 becomes 1,01 and -0.125 becomes -0,13, rounded half away from zero; 2.1240 becomes
    // 2,12. All three are counted in one warning naming the first amount and its date.
    QTest::newRow("mehr als zwei Nachkommastellen")
        << sgml(stmtrs(stmttrn("1.005") + stmttrn("-0.125") + stmttrn("2.1240")))
        << QStringList { zeile("2024-03-04", "", "1,01", "USD", "", "", "", "DEBIT", "F1"),
               zeile("2024-03-04", "", "-0,13", "USD", "", "", "", "DEBIT", "F1"),
               zeile("2024-03-04", "", "2,12", "USD", "", "", "", "DEBIT", "F1") }
        << QStringList { "3 Beträge (zuerst 1.005 vom 04.03.2024) haben mehr als zwei Nachkommastellen; sie "
                         "sind auf den Cent gerundet übernommen." };
    // The account keeps its inner space, and a MEMO over two lines joins with one space.
    QTest::newRow("Kreditkarte") << sgml(
        "<CCSTMTRS>\n<CURDEF>AUD\n<CCACCTFROM>\n<ACCTID>4111 1111\n</CCACCTFROM>\n<BANKTRANLIST>\n"
        "<DTSTART>20240301\n<DTEND>20240331\n"
        + stmttrn("-9.95", "<MEMO>SOME\n  MEMO\n") + "</BANKTRANLIST>\n</CCSTMTRS>\n")
                                 << QStringList { zeile("2024-03-04", "", "-9,95", "AUD", "", "", "SOME MEMO",
                                        "DEBIT", "F1", "4111 1111") }
                                 << QStringList();
    // Pending transactions from BANKTRANLISTP take DTTRAN as the day and get status vorgemerkt;
    // without FITID the reference is empty.
    QTest::newRow("vorgemerkt") << sgml(
        stmtrs("<BANKTRANLISTP>\n<STMTTRNP>\n<TRNTYPE>POS\n<DTTRAN>20240330\n<TRNAMT>-4.20\n"
               "<NAME>Cafe\n</STMTTRNP>\n</BANKTRANLISTP>\n"))
                                << QStringList { zeile("2024-03-30", "", "-4,20", "USD", "Cafe", "", "",
                                       "POS", "", "1234567", "vorgemerkt") }
                                << QStringList();
}

void TstOfx::umsaetze()
{
    QFETCH(QByteArray, datei);
    QFETCH(QStringList, zeilen);
    QFETCH(QStringList, warnungen);
    const Ergebnis<Umsatzinhalt> inhalt = leseOfx(datei);
    QVERIFY2(inhalt.ok(), qPrintable(inhalt.meldung()));
    QCOMPARE(inhalt.wert().konten.size(), 1);
    const Umsatzkonto &konto = inhalt.wert().konten.front();
    QCOMPARE(zeilenVon(konto), zeilen);
    // The count must match the number of lines read.
    QCOMPARE(konto.anzahl, zeilen.size());
    QCOMPARE(konto.warnungen, warnungen);
}

// The same word written in UTF-8 or in a single-byte encoding, under a declaration that may
// disagree; every row must read it the same.
void TstOfx::zeichensatz_data()
{
    QTest::addColumn<QByteArray>("datei");
    const QByteArray utf8 = "CR\xC3\x89"
                            "DITO";
    const QByteArray cp1252 = "CR\xC9"
                              "DITO";
    const QByteArray memo = "<MEMO>%\n";
    QTest::newRow("1252 erklärt, UTF-8 geschrieben")
        << sgml(stmtrs(stmttrn("1.00", QByteArray(memo).replace('%', utf8))));
    QTest::newRow("1252 erklärt und geschrieben")
        << sgml(stmtrs(stmttrn("1.00", QByteArray(memo).replace('%', cp1252))));
    QTest::newRow("XML, UTF-8 erklärt, 1252 geschrieben")
        << xml("<STMTTRN><TRNTYPE>X</TRNTYPE><DTPOSTED>20240304</DTPOSTED><TRNAMT>1</TRNAMT><MEMO>" + cp1252
               + "</MEMO></STMTTRN>");
    // Only the XML declaration contains "UTF-8", so this replacement changes just the declared
    // encoding.
    QTest::newRow("XML, ISO 8859-1 erklärt, UTF-8 geschrieben")
        << QByteArray(xml("<STMTTRN><TRNTYPE>X</TRNTYPE><DTPOSTED>20240304</DTPOSTED><TRNAMT>1</TRNAMT><MEMO>"
                          + utf8 + "</MEMO></STMTTRN>"))
               .replace("UTF-8", "ISO-8859-1");
}

void TstOfx::zeichensatz()
{
    QFETCH(QByteArray, datei);
    const Ergebnis<Umsatzinhalt> inhalt = leseOfx(datei);
    QVERIFY2(inhalt.ok(), qPrintable(inhalt.meldung()));
    // Section 6, counted from 0, is the purpose cell.
    QCOMPARE(zeilenVon(inhalt.wert().konten.front()).front().section(u'\t', 6, 6), QStringLiteral("CRÉDITO"));
}

void TstOfx::mehrereAuszuege_data()
{
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<QStringList>("konten");
    QTest::addColumn<QList<qint64>>("anzahlen");
    // Two accounts in file order with 1 and 2 transactions.
    QTest::newRow("zwei Konten") << sgml(stmtrs(stmttrn("1")) + stmtrs(stmttrn("2") + stmttrn("3"), "99 88"))
                                 << QStringList { "1234567", "99 88" } << QList<qint64> { 1, 2 };
    // "12 34567" counts as the same account as "1234567", and the repeated transaction is kept
    // twice, not merged.
    QTest::newRow("ein Konto in zwei Auszügen, derselbe Umsatz zweimal")
        << sgml(stmtrs(stmttrn("1")) + stmtrs(stmttrn("1"), "12 34567")) << QStringList { "1234567" }
        << QList<qint64> { 2 };
    // Some banks put an empty statement of another account first.
    QTest::newRow("leerer Auszug davor")
        << sgml(stmtrs({}, "111") + stmtrs(stmttrn("1"))) << QStringList { "1234567" } << QList<qint64> { 1 };
    // An empty statement is dropped when another has transactions, but when it is the only one its
    // account is still listed, with 0 lines.
    QTest::newRow("nur ein leerer Auszug")
        << sgml(stmtrs({}, "111")) << QStringList { "111" } << QList<qint64> { 0 };
}

void TstOfx::mehrereAuszuege()
{
    QFETCH(QByteArray, datei);
    QFETCH(QStringList, konten);
    QFETCH(QList<qint64>, anzahlen);
    const Ergebnis<Umsatzinhalt> inhalt = leseOfx(datei);
    QVERIFY2(inhalt.ok(), qPrintable(inhalt.meldung()));
    // camtKonten gives the account names in table order.
    QCOMPARE(camtKonten(inhalt.wert()), konten);
    QList<qint64> gezaehlt;
    for (const Umsatzkonto &konto : inhalt.wert().konten)
        gezaehlt << konto.anzahl;
    QCOMPARE(gezaehlt, anzahlen);
}

void TstOfx::kaputteUndFeindlicheDateien_data()
{
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<QString>("meldung");
    const QByteArray gut = sgml(stmtrs(stmttrn("-1.00")));
    QTest::newRow("SGML abgeschnitten")
        << gut.first(gut.indexOf("</STMTTRN>"))
        << "Die Datei ist keine vollständige OFX-Datei: Zeile 40, Spalte 1: die Datei endet, bevor <FITID> "
           "geschlossen ist.";
    // Dropping the last 20 bytes ends the file inside a tag.
    QTest::newRow("XML abgeschnitten") << xml({}).chopped(20)
                                       << "Die Datei ist keine vollständige OFX-Datei: Zeile 7, Spalte 37: "
                                          "die Datei endet mitten in einem Tag.";
    // An end tag with no open element of that name is an error; the two spaces put it at column 3.
    QTest::newRow("Endtag ohne Element")
        << QByteArray(gut).replace("</BANKTRANLIST>", "  </BANKLIST>")
        << "Die OFX-Datei ist fehlerhaft: Zeile 41, Spalte 3: zu </BANKLIST> gehört kein offenes Element.";
    // Any DOCTYPE is refused, whatever it points to.
    QTest::newRow("DOCTYPE im Kopf") << QByteArray(xml({})).replace(
        "<OFX>", "<!DOCTYPE OFX SYSTEM \"file:///etc/passwd\">\n<OFX>")
                                     << "Die Datei enthält eine Dokumenttypdeklaration oder Entität (Zeile "
                                        "3, Spalte 1); eine OFX-Datei hat "
                                        "keine, und eine solche Datei wird nicht gelesen.";
    QTest::newRow("Entität im Körper")
        << QByteArray(gut).replace("<BANKMSGSRSV1>", "<!ENTITY x \"xx\"><BANKMSGSRSV1>")
        << "Die OFX-Datei ist fehlerhaft: Zeile 22, Spalte 1: die Datei enthält eine Dokumenttypdeklaration "
           "oder Entität; eine OFX-Datei hat keine, und eine solche Datei wird nicht gelesen.";
    // Entities that expand a billionfold are never declared, let alone expanded.
    QTest::newRow("Entitäten in XML")
        << QByteArray(xml({}))
               .replace(
                   "<OFX>", "<!DOCTYPE OFX [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;\">]>\n<OFX>")
               .replace("<DTSTART>", "<DTSTART>&b;")
        << "Die Datei enthält eine Dokumenttypdeklaration oder Entität (Zeile 3, Spalte 1)";
    QTest::newRow("zu tief geschachtelt") << sgml(QByteArray("<A>").repeated(100) + stmtrs(stmttrn("1")))
                                          << "Die OFX-Datei ist fehlerhaft: Zeile 25, Spalte 184: die "
                                             "Elemente sind tiefer geschachtelt, als eine "
                                             "OFX-Datei es je ist.";
    QTest::newRow("Depotauszug")
        << QByteArray(gut).replace("BANKMSGSRSV1", "INVSTMTMSGSRSV1")
        << "Die Datei ist ein Depotauszug (Wertpapiere). Gelesen werden nur Konto- und Kreditkartenauszüge.";
    QTest::newRow("kein Betrag") << sgml(stmtrs(stmttrn("12a")))
                                 << "Die OFX-Datei ist fehlerhaft: Zeile 35: „12a“ ist kein Betrag.";
    QTest::newRow("kein Datum") << sgml(stmtrs(stmttrn("1", {}, "2024-03-04")))
                                << "Die OFX-Datei ist fehlerhaft: Zeile 35: „2024-03-04“ ist kein Datum.";
    QTest::newRow("ohne Buchungsdatum")
        << xml("<STMTTRN><TRNTYPE>X</TRNTYPE><TRNAMT>1</TRNAMT></STMTTRN>")
        << "Die OFX-Datei ist fehlerhaft: Zeile 7, Spalte 9: ein Umsatz ohne Buchungsdatum (DTPOSTED).";
    QTest::newRow("kein Auszug") << sgml({})
                                 << "Die OFX-Datei enthält keinen Konto- oder Kreditkartenauszug.";
    QTest::newRow("gar kein OFX") << QByteArray("Datum;Betrag\n01.03.2024;1,00\n")
                                  << "Die Datei ist keine OFX-Datei.";
    QTest::newRow("ein Text über 1 MB")
        << sgml(stmtrs(stmttrn("1", "<MEMO>" + QByteArray(1100 * 1024, 'x') + "\n")))
        << "Die OFX-Datei ist fehlerhaft: Zeile 40: ein Text ist länger als 1048576 Zeichen.";
}

void TstOfx::kaputteUndFeindlicheDateien()
{
    QFETCH(QByteArray, datei);
    QFETCH(QString, meldung);
    const Ergebnis<Umsatzinhalt> inhalt = leseOfx(datei);
    QVERIFY(!inhalt.ok());
    // Only the start is compared, so the text after the expected part may vary.
    QVERIFY2(inhalt.meldung().startsWith(meldung), qPrintable(inhalt.meldung()));
}

// Content decides the type, not the file name.
void TstOfx::dateiartNachInhalt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<Dateiart>("art");
    // A BOM and blank lines before the header are skipped.
    QTest::newRow(".qfx, SGML") << "umsatz.qfx"
                                << "\xEF\xBB\xBF\r\n\r\n" + sgml({}) << Dateiart::Ofx;
    QTest::newRow(".xml, OFX 2") << "umsatz.xml" << xml({}) << Dateiart::Ofx;
    // No header at all: <OFX> and a message set suffice.
    QTest::newRow("ohne Kopf") << "umsatz.txt" << QByteArray("<OFX>\n<BANKMSGSRSV1>") << Dateiart::Ofx;
    // OFXHEADER inside CSV data doesn't make the file OFX, despite the .ofx name.
    QTest::newRow(".ofx, aber CSV") << "umsatz.ofx" << QByteArray("Datum;Text\n01.03.2024;OFXHEADER:100\n")
                                    << Dateiart::Text;
    QTest::newRow("camt") << "camt.xml"
                          << QByteArray("<?xml version=\"1.0\"?><Document "
                                        "xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">")
                          << Dateiart::Camt;
}

void TstOfx::dateiartNachInhalt()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, inhalt);
    QFETCH(Dateiart, art);
    QTemporaryDir ordner;
    QFile datei(ordner.filePath(name));
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write(inhalt);
    datei.close();
    QCOMPARE(dateiart(datei.fileName()), art);
}

void TstOfx::alsTabelleGeladen()
{
    QTemporaryDir ordner;
    QFile datei(ordner.filePath("umsatz.qfx"));
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write(sgml(stmtrs(stmttrn("-1.00") + stmttrn("2.00"))));
    datei.close();
    const Ergebnis<Umsatzinhalt> inhalt = leseCamtDatei(datei.fileName());
    QVERIFY2(inhalt.ok(), qPrintable(inhalt.meldung()));
    const Ergebnis<Kontoauszug> auszug = camtAuszug(inhalt.wert(), 0);
    QVERIFY2(auszug.ok(), qPrintable(auszug.meldung()));
    // The header row plus two transactions.
    QCOMPARE(auszug.wert().anz_zeilen, 3);
    QCOMPARE(auszug.wert().anz_spalten, anzahlUmsatzspalten);
    // The 1-based number of the Referenz column.
    QCOMPARE(auszug.wert().referenzspalte, int(Umsatzspalte::Referenz));
}

QTEST_GUILESS_MAIN(TstOfx)
#include "tst_ofx.moc"
