/*
 * Checks the MT940 and MT942 reader end to end. Each data-driven case builds a statement file in
 * memory, mostly by wrapping transaction lines with auszug, runs leseMt940 on it and compares the
 * tab-separated cells of the resulting lines, the per-account counts, the warnings or the exact
 * error message. zellen splits the first account's lines back into cells, and umsatzText joins the
 * first ten so one string comparison covers them. Tropfen feeds bytes through a sequential device
 * three at a time to show that piecewise reading gives the same table. The last test goes from a
 * file on disk through type detection, the sample and the table loader.
 */
#include "layouts/Dateiprobe.h"
#include "statement/Camtdatei.h"
#include "statement/Mt940leser.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstring>

// MT940 and MT942 files read into the statement table.
class TstMt940 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void umsatz_data();
    void umsatz();
    void auszuege_data();
    void auszuege();
    void vorgemerkt_data();
    void vorgemerkt();
    void warnungen_data();
    void warnungen();
    void kaputteUndFeindlicheDateien_data();
    void kaputteUndFeindlicheDateien();
    void zeichensatz_data();
    void zeichensatz();
    void stueckweiseGelesen();
    void erkennung_data();
    void erkennung();
    void dateiNachInhalt();
};

namespace {

// One statement of account 12030000/1020304050 around `umsaetze`.
QByteArray auszug(const QByteArray &umsaetze, const QByteArray &nummer = "00001/001")
{
    // Opening and closing balance are both C100,00, so any non-zero transaction makes the balance
    // check fail; most tests look only at cells and ignore that warning, while dateiNachInhalt
    // expects it. The statement column is the :20: text, a space and the :28C: number, so the
    // default gives "STARTUMSE 00001/001".
    return ":20:STARTUMSE\n:25:12030000/1020304050\n:28C:" + nummer + "\n:60F:C240101EUR100,00\n" + umsaetze
        + ":62F:C240131EUR100,00\n-\n";
}

// The cells of line `n` (from 0) of the first account.
QStringList zellen(const Umsatzinhalt &inhalt, qsizetype n = 0)
{
    // With no account read, this returns an empty list instead of indexing konten[0], so a test
    // fails on its comparison rather than crashing.
    if (inhalt.konten.isEmpty())
        return {};
    // Lines are separated by '\n' and cells by tab. value(n) gives an empty string for a line past
    // the end, and splitting that yields a single empty cell.
    return QString::fromUtf8(inhalt.konten[0].zeilen).split(u'\n').value(n).split(u'\t');
}

// Buchungstag to Referenz, joined with '|'.
QString umsatzText(const QStringList &z) { return z.mid(0, 10).join(u'|'); }

// Hands out its bytes three at a time, so that every line end falls on a
// piece's edge somewhere.
class Tropfen : public QIODevice
{
public:
    // Takes the whole content up front; m_pos starts at 0, so reading begins with the first byte,
    // a BOM included.
    explicit Tropfen(QByteArray daten)
        : m_daten(std::move(daten))
    {
    }
    // Sequential, so a reader cannot seek back or rely on a known size and must work with whatever
    // each read returns.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *ziel, qint64 hoechstens) override
    {
        // At most three bytes per call and never past the end. With 10 bytes left and a request of
        // 4096, n is 3; with 2 left, n is 2; at the end, n is 0.
        const qint64 n = std::min({ hoechstens, qint64(3), m_daten.size() - m_pos });
        std::memcpy(ziel, m_daten.constData() + m_pos, n);
        m_pos += n;
        return n;
    }
    // Read-only: writing is refused with -1, the QIODevice error value.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // The complete content handed out piece by piece.
    QByteArray m_daten;
    // Offset of the next unread byte in m_daten.
    qint64 m_pos = 0;
};

} // namespace

// Each row holds one :61: line, sometimes with its second line and a :86: field, and the expected
// first ten cells. The :61: parts used are value date YYMMDD, optional booking MMDD, mark C, D, RC
// or RD, an optional currency letter, the amount with a comma, the type code, the customer
// reference and an optional //bank reference.
void TstMt940::umsatz_data()
{
    QTest::addColumn<QByteArray>("umsatz"); // :61: and :86:
    // Buchungstag|Valuta|Betrag|Währung|Gegenpartei|IBAN|Verwendungszweck|Buchungstext|Status|Referenz
    QTest::addColumn<QString>("zeile");

    // clang-format off
    QTest::newRow(":61: mit Buchungsdatum und Bankreferenz")
        << QByteArray(":61:2401020103D12,35NDDTNONREF//2024010312345\n")
        << "2024-01-03|2024-01-02|-12,35|EUR|||||gebucht|2024010312345";
    // Without a booking MMDD the booking day equals the value date, and the amount "5," gets two
    // decimals.
    QTest::newRow(":61: ohne Buchungsdatum, Betrag ohne Nachkommastellen")
        << QByteArray(":61:240102C5,NMSC\n")
        << "2024-01-02|2024-01-02|5,00|EUR|||||gebucht|";
    // Value date 231231 with booking 0102: the booking month lies well before the value month, so
    // the booking day moves into the next year, 2024-01-02.
    QTest::newRow("Buchung im neuen Jahr, Valuta im alten")
        << QByteArray(":61:2312310102C1,5NTRFNONREF\n")
        << "2024-01-02|2023-12-31|1,50|EUR|||||gebucht|";
    // The reverse case: value date 240101 with booking 1231 gives booking day 2023-12-31, a year
    // back.
    QTest::newRow("Buchung im alten Jahr, Valuta im neuen")
        << QByteArray(":61:2401011231D1,00NTRFNONREF\n")
        << "2023-12-31|2024-01-01|-1,00|EUR|||||gebucht|";
    // RC reverses a credit, so the amount is shown negative, -7,50.
    QTest::newRow("RC: Storno einer Gutschrift")
        << QByteArray(":61:2401020102RC7,50NRTINONREF\n")
        << "2024-01-02|2024-01-02|-7,50|EUR|||||gebucht|";
    // RD reverses a debit, so the amount is positive; the R after RD is the currency letter and is
    // skipped before 1027,25.
    QTest::newRow("RD mit Währungsbuchstabe: Storno einer Lastschrift")
        << QByteArray(":61:2402010219RDR1027,25N068NONREF\n")
        << "2024-02-19|2024-02-01|1027,25|EUR|||||gebucht|";
    // Here the R after D is a currency letter, not a reversal. A space before the type code is
    // allowed, the reference is the part after //, and the /OCMT/ second line fills no column.
    QTest::newRow("D mit Währungsbuchstabe, Leerzeichen vor der Art")
        << QByteArray(":61:2401020102DR12,35 NRTIKREF+//2016021783252833\n/OCMT/EUR11,85//CHGS/EUR0,50/\n")
        << "2024-01-02|2024-01-02|-12,35|EUR|||||gebucht|2016021783252833";
    // Leading zeros drop, so 000000000127,50 becomes 127,50; an account number on the second :61:
    // line fills the IBAN column.
    QTest::newRow("führende Nullen, Gegenkonto in der zweiten Zeile")
        << QByteArray(":61:240403D000000000127,50N102EREF\nNL96RBOS0523149468\n")
        << "2024-04-03|2024-04-03|-127,50|EUR||NL96RBOS0523149468|||gebucht|";
    // NONREF after // counts as no bank reference, so Referenz stays empty; a second line of
    // digits only fills no column.
    QTest::newRow("Platzhalter als Bankreferenz")
        << QByteArray(":61:2401020102C79,7FMSC01916//NONREF\n20131209007602198765432000000012\n")
        << "2024-01-02|2024-01-02|79,70|EUR|||||gebucht|";
    // ?NN subfields: ?00 gives the Buchungstext, ?20 to ?29 the text, ?31 the account, and ?32 and
    // ?33 the name, joined without a space. "?2" and "3elle" are split by a line break, so line
    // breaks must go before splitting at '?'. With SEPA keywords only the SVWZ+ part is the
    // purpose, ending at the next keyword ABWA+, which gives "Tanken Debitk. 4".
    QTest::newRow("?NN mit SEPA: Zweck ist SVWZ+, nie EREF+ als Referenz")
        << QByteArray(":61:2401020102DR20,00N037NONREF\n"
                      ":86:106?00KARTENZAHLUNG?109262?20EREF+4711?21SVWZ+Tanken Debit?22k. 4 ABWA+Aral Tankst?2\n"
                      "3elle?30DRESDEFF430?31DE95430800830802029200?32ARAL?33 AG?34011\n")
        << "2024-01-02|2024-01-02|-20,00|EUR|ARAL AG|DE95430800830802029200|Tanken Debitk. 4|KARTENZAHLUNG|gebucht|";
    // Without SVWZ+ the whole text is kept, KREF+ included, and ?20 and ?21 join directly:
    // "KREF+TFNr 01005 " plus "MTLG:Datei".
    QTest::newRow("?NN mit SEPA ohne SVWZ+: der ganze Text")
        << QByteArray(":61:2401020102C1,00NMSCNONREF\n:86:166?00GUTSCHRIFT?20KREF+TFNr 01005 ?21MTLG:Datei\n")
        << "2024-01-02|2024-01-02|1,00|EUR|||KREF+TFNr 01005 MTLG:Datei|GUTSCHRIFT|gebucht|";
    // Without SEPA keywords, text subfields join with a space unless one is a full 27 characters.
    // "SPENDE, BITTE AM JAHRESENDE" is 27 long, so "EINE SPENDE" follows without a gap, while
    // "PROJECT 3377" (12) gets a space. The line break inside "SPENDE" and "NBESCHEINIGUNG" is
    // simply removed, and ?32 and ?33 give "SOMEONEELSE".
    QTest::newRow("?NN vor SEPA: volle 27 Zeichen gehen ohne Lücke weiter")
        << QByteArray(":61:2401020102C250,N051NONREF\n"
                      ":86:051?00Gutschrift?10931?20PROJECT 3377?21SPENDE, BITTE AM JAHRESENDE?22EINE SPENDE\n"
                      "NBESCHEINIGUNG?3020010030?310012345679?32SOMEONE?33ELSE\n")
        << "2024-01-02|2024-01-02|250,00|EUR|SOMEONEELSE|0012345679|PROJECT 3377 SPENDE, BITTE AM JAHRESENDEEINE "
           "SPENDENBESCHEINIGUNG|Gutschrift|gebucht|";
    // "?2A" does not start a subfield, and the purpose ends before the ?96 inside the SVWZ+ text.
    // The reference comes from the :61: line's // part, not from EREF+.
    QTest::newRow("?NN mit ?96 im Text und ?2A, das kein Feld ist")
        << QByteArray(":61:240328C0,01NDDT15976//96550046549608644\n"
                      ":86:171?00SEPA-LASTSCHRIFT?20EREF+D979?2A53?22SVWZ+7458 SEPA?960.484 DFA?32PETER\n")
        << "2024-03-28|2024-03-28|0,01|EUR|PETER||7458 SEPA|SEPA-LASTSCHRIFT|gebucht|96550046549608644";
    // /TAG/ layout: the text after /NAME/ up to the next known tag is the name, and the text after
    // /REMI/ up to /ISDT/ is the purpose, so the slashes inside the purpose don't end it. The line
    // break inside the name is removed without a space.
    QTest::newRow("/TAG/ (Rabobank): /NAME/ und /REMI/")
        << QByteArray(":61:240403D127,50N102EREF\nNL96RBOS0523149468\n"
                      ":86:/EREF/02-04-2013 22:56 1120000153447185/BENM//NAME/Nespresso Nede\n"
                      "rland B.V./REMI/674725433 NR.201303-111/11.3.2013/ISDT/2013-04-03\n")
        << "2024-04-03|2024-04-03|-127,50|EUR|Nespresso Nederland B.V.|NL96RBOS0523149468|674725433 "
           "NR.201303-111/11.3.2013||gebucht|";
    // /CNTP/ carries account, BIC and name separated by '/'. The structured /REMI/USTD// prefix
    // and the closing '/' are removed from the purpose, and its line break joins without a space.
    QTest::newRow("/TAG/ (ING): /CNTP/ und /REMI/USTD//")
        << QByteArray(":61:2408250825D192,36NTRFNONREF//14237654096217\n/TRCD/00100/\n"
                      ":86:/CNTP/NL57ABNA0876543211/ABNANL2A/B Bert///REMI/USTD//22-08\n-2014 Omschrijving/\n")
        << "2024-08-25|2024-08-25|-192,36|EUR|B Bert|NL57ABNA0876543211|22-08-2014 Omschrijving||gebucht|"
           "14237654096217";
    // Fixed columns: after "GIRO" comes the account number, then a name within the first 32
    // columns. The rest, with runs of spaces collapsed to one, is the purpose, and both lines join
    // with a space.
    QTest::newRow("ABN AMRO: GIRO und Name in den ersten 32 Spalten")
        << QByteArray(":61:2405240524D9,N192NONREF\n"
                      ":86:GIRO   428428 KPN - DIGITENNE    BETALINGSKENM.  000000042188659\n"
                      "5314606715                       BETREFT FACTUUR\n")
        << "2024-05-24|2024-05-24|-9,00|EUR|KPN - DIGITENNE|428428|BETALINGSKENM. 000000042188659 "
           "5314606715 BETREFT FACTUUR||gebucht|";
    // An account written with dots, then the name from column 33; the spaces between them belong
    // to neither.
    QTest::newRow("ABN AMRO: Konto mit Punkten, Name ab Spalte 33")
        << QByteArray(":61:2405240524D15,N426NONREF\n:86:52.89.39.882                    MYCOM DEN HAAG\n")
        << "2024-05-24|2024-05-24|-15,00|EUR|MYCOM DEN HAAG|52.89.39.882|||gebucht|";
    // The name from the second :61: line is the counterparty. :86: repeats IBAN and name, a line
    // of only spaces is dropped, and the purpose is just the last line.
    QTest::newRow("SNS: Name in der zweiten :61:-Zeile")
        << QByteArray(":61:2409100910C15000,00NOVBNL11RABO0987654321\nf. spark bedrijf n.v.\n"
                      ":86:NL11RABO0987654321 f. spark bedrijf n.v.\n"
                      "                                                                 \n"
                      "358857495-nl11rabo0987654321\n")
        << "2024-09-10|2024-09-10|15000,00|EUR|f. spark bedrijf n.v.|NL11RABO0987654321|358857495-"
           "nl11rabo0987654321||gebucht|";
    // Semicolon-separated keys: the account after "Z RACH.:" spans a line break, the two lines
    // after "OD:" join with one space as the name, and the text after "TYT.:" is trimmed into the
    // purpose. TNR: fills no column.
    QTest::newRow("mBank: OD: und TYT.:")
        << QByteArray(":61:2401190119CN0,01NTRFNONREF//MB170119012058\n911-TRANSAKCJA IPH\n"
                      ":86:911 TRANSAKCJA COLLECT; Z RACH.: \n56114010810000267002001001; OD: JAN NOWAK  \n"
                      "UL. NIJAKA 1; TYT.: PRZELEW SRODKOW   ; \nTNR: 179171073864111.010001\n")
        << "2024-01-19|2024-01-19|0,01|EUR|JAN NOWAK UL. NIJAKA 1|56114010810000267002001001|PRZELEW "
           "SRODKOW||gebucht|MB170119012058";
    // A leading code 999 marks free text; it is removed, and the lines join with a space.
    QTest::newRow("Freitext: GVC 999 weg, Zeilen mit Leerzeichen verbunden")
        << QByteArray(":61:2407160716C1,00NTRFNONREF\n:86:999foo\nTest Überweisung\n")
        << "2024-07-16|2024-07-16|1,00|EUR|||foo Test Überweisung||gebucht|";
    // The first :86: line is a full 65 characters, so the next line continues it without a space
    // and "STR" plus "ASSE" becomes one word.
    QTest::newRow("Freitext: eine Zeile von 65 Zeichen geht ohne Lücke weiter")
        << QByteArray(":61:2401020102C1,00FMSC//NONREF\n"
                      ":86:GIRO AUS ONLINE-SIC 80701 AUFTRAGGEBER: XXXXXXXXX XXX XXXXXXXXSTR\nASSE 111\n")
        << "2024-01-02|2024-01-02|1,00|EUR|||GIRO AUS ONLINE-SIC 80701 AUFTRAGGEBER: XXXXXXXXX XXX "
           "XXXXXXXXSTRASSE 111||gebucht|";
    // Inside :86:, '{' and '-' at a line start are text, even though they would otherwise look
    // like an envelope block or a statement end.
    QTest::newRow("Klammer und Strich am Zeilenanfang sind Text")
        << QByteArray(":61:2401020102C1,00NTRFNONREF\n:86:Rechnung\n{Kunde 4711}\n-2014\n")
        << "2024-01-02|2024-01-02|1,00|EUR|||Rechnung {Kunde 4711} -2014||gebucht|";
    // Double quotes become single quotes and the tab becomes a space, so neither can cut the
    // tab-separated cells.
    QTest::newRow("Anführungszeichen und Tabulatoren schneiden keine Zelle")
        << QByteArray(":61:2401020102C1,00NTRFNONREF\n:86:Miete \"Mai\"\tWohnung\n")
        << "2024-01-02|2024-01-02|1,00|EUR|||Miete 'Mai' Wohnung||gebucht|";
    // clang-format on
}

// Expects exactly one account with one line that has all anzahlUmsatzspalten cells. The account
// and statement columns must come from :25: and from :20: with :28C:.
void TstMt940::umsatz()
{
    QFETCH(QByteArray, umsatz);
    QFETCH(QString, zeile);
    const Ergebnis<Umsatzinhalt> inhalt = leseMt940(auszug(umsatz));
    QVERIFY2(inhalt.ok(), qPrintable(inhalt.meldung()));
    QCOMPARE(inhalt.wert().konten.size(), 1);
    QCOMPARE(inhalt.wert().konten[0].anzahl, 1);
    const QStringList z = zellen(inhalt.wert());
    QCOMPARE(z.size(), anzahlUmsatzspalten);
    QCOMPARE(umsatzText(z), zeile);
    // Umsatzspalte values count from 1, hence the -1 for the list index.
    QCOMPARE(z[int(Umsatzspalte::Konto) - 1], "12030000/1020304050");
    QCOMPARE(z[int(Umsatzspalte::Auszug) - 1], "STARTUMSE 00001/001");
}

// Files with two statements for the same account in differing line ends and SWIFT envelopes; each
// must give one account with two lines whose statement column tells them apart.
void TstMt940::auszuege_data()
{
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<QStringList>("konten"); // "account: lines"
    QTest::addColumn<QStringList>("auszug"); // the statement column of each line

    const QByteArray eins = ":61:2401020102C1,00NTRFNONREF//R1\n:86:eins\n";
    const QByteArray zwei = ":61:2401030103C2,00NTRFNONREF//R2\n:86:zwei\n";
    const QString konto = "12030000/1020304050: 2";
    const QStringList beide { "STARTUMSE 1", "STARTUMSE 2" };
    // lf is the base file; the next three rows only rewrite its line ends.
    const QByteArray lf = auszug(eins, "1") + auszug(zwei, "2");
    QTest::newRow("LF") << lf << QStringList { konto } << beide;
    QTest::newRow("CRLF") << QByteArray(lf).replace("\n", "\r\n") << QStringList { konto } << beide;
    QTest::newRow("CR") << QByteArray(lf).replace("\n", "\r") << QStringList { konto } << beide;
    // Replacing "-\n" with "\n" removes the end markers and leaves blank lines, so a new :20:
    // alone has to start the next statement.
    QTest::newRow("ohne Trennstriche, mit Leerzeilen")
        << QByteArray(lf).replace("-\n", "\n") << QStringList { konto } << beide;
    // SOH and ETX with {1:}, {2:} and {4: blocks wrap each message. The closing '-' becomes "-}"
    // and a {5:} trailer follows; all of this must be skipped, not read as field text.
    QTest::newRow("SWIFT-Umschlag mit SOH und ETX")
        << "\x01{1:F01POFICHBEAXXX0000000000}{2:I940XXXXXXXXXXXXN}{3:{108:1}}{4:\r\n"
            + QByteArray(auszug(eins, "1")).replace("-\n", "-}\x03\x01{1:F01POFICHBEAXXX0000000000}{4:\n")
            + QByteArray(auszug(zwei, "2")).replace("-\n", "-}{5:{MAC:00000000}}\x03\n")
        << QStringList { konto } << beide;
    // Envelope blocks on their own lines and bank header lines between statements (an identifier,
    // then "940") are skipped.
    QTest::newRow("Umschlag auf eigenen Zeilen, Kopfzeilen der Bank")
        << "{1:F01INGBNL2ABXXX0000000000}\n{2:I940INGBNL2AXXXN}\n{4:\n" + auszug(eins, "1")
            + "ABNANL2A\n940\n" + auszug(zwei, "2")
        << QStringList { konto } << beide;
    // Accounts are listed in order of first appearance. Statement 3 belongs to the first account
    // and follows statement 1 in its lines, so that account's statement column reads 1, then 3.
    QTest::newRow("zwei Konten, je in ihrer Reihenfolge") << auszug(eins, "1")
            + QByteArray(auszug(zwei, "2")).replace("12030000/1020304050", "DE02120300000000202051")
            + auszug(eins, "3") << QStringList { "12030000/1020304050: 2", "DE02120300000000202051: 1" }
                                                          << QStringList { "STARTUMSE 1", "STARTUMSE 3" };
    // With the closing '-' replaced by a :86: after :62F:, that text belongs to no transaction:
    // the count stays 1 and the purpose stays "eins".
    QTest::newRow(":86: nach dem Schlusssaldo gehört zu keinem Umsatz")
        << QByteArray(auszug(eins, "1")).replace("-\n", ":86:Einlagensicherung\nder Bank\n")
        << QStringList { "12030000/1020304050: 1" } << QStringList { "STARTUMSE 1" };
    // A three-letter currency after the IBAN in :25: is cut off the account name.
    QTest::newRow("IBAN mit Währung in :25:")
        << QByteArray(auszug(eins, "1")).replace("12030000/1020304050", "NL68INGB0000012345EUR")
        << QStringList { "NL68INGB0000012345: 1" } << QStringList { "STARTUMSE 1" };
}

// Builds "account: count" for each account, then collects the statement column of each line of the
// first account only.
void TstMt940::auszuege()
{
    QFETCH(QByteArray, datei);
    QFETCH(QStringList, konten);
    QFETCH(QStringList, auszug);
    const Ergebnis<Umsatzinhalt> inhalt = leseMt940(datei);
    QVERIFY2(inhalt.ok(), qPrintable(inhalt.meldung()));
    QStringList gelesen;
    for (const Umsatzkonto &k : inhalt.wert().konten)
        gelesen << k.kennung + u": " + QString::number(k.anzahl);
    QCOMPARE(gelesen, konten);
    QStringList spalte;
    for (qsizetype i = 0; i < inhalt.wert().konten[0].anzahl; ++i)
        spalte << zellen(inhalt.wert(), i).value(int(Umsatzspalte::Auszug) - 1);
    QCOMPARE(spalte, auszug);
    // In every row the first line comes from the "eins" transaction, so this shows that envelopes
    // and line ends did not shift or lose the :86: text.
    QCOMPARE(zellen(inhalt.wert(), 0).value(int(Umsatzspalte::Verwendungszweck) - 1), "eins");
}

// MT942 interim reports, whose transactions are all pending. They are recognised by :34F: and
// :13D: before the transactions, by :90D: and :90C: only at the end, or by an O942 envelope.
void TstMt940::vorgemerkt_data()
{
    QTest::addColumn<QByteArray>("datei");
    // +0,01 with currency letter N and a :86:, and -0,02 without a :86:, whose reference follows
    // // right after the type code.
    const QByteArray umsaetze
        = ":61:2401190119CN0,01NTRFNONREF//MB1\n:86:eins\n:61:2401190119D0,02NTRF//MB2\n";
    const QByteArray kopf = ":20:ST170119CYC/0001\n:25:PL29114010810000267002001002\n:28C:1/1\n";
    QTest::newRow(":34F: und :13D: vor den Umsätzen")
        << kopf + ":34F:PLN0\n:13D:2401191815+0100\n" + umsaetze + ":90D:1PLN0,02\n:90C:1PLN0,01\n-\n";
    // Nothing before the transactions hints at MT942, so the pending status rests on :90D: and
    // :90C: after them.
    QTest::newRow("erst :90C: am Ende sagt es") << kopf + umsaetze + ":90D:1PLN0,02\n:90C:1PLN0,01\n-\n";
    // This report has :60F: but no :62F: and ends in "-}", and it must still read without an
    // error.
    QTest::newRow("Umschlag MT942") << "{1:F01BREXPLPWAXXX0000000000}{2:O942XXXXN}{4:\n" + kopf
            + ":60F:C240118PLN0,\n" + umsaetze + "-}\n";
}

// Checks sign, pending status and reference MB1 and MB2 for both lines.
void TstMt940::vorgemerkt()
{
    QFETCH(QByteArray, datei);
    const Ergebnis<Umsatzinhalt> inhalt = leseMt940(datei);
    QVERIFY2(inhalt.ok(), qPrintable(inhalt.meldung()));
    QCOMPARE(inhalt.wert().konten.size(), 1);
    QCOMPARE(inhalt.wert().konten[0].anzahl, 2);
    for (qsizetype i = 0; i < 2; ++i) {
        const QStringList z = zellen(inhalt.wert(), i);
        QCOMPARE(z.value(int(Umsatzspalte::Betrag) - 1),
            i == 0 ? QStringLiteral("0,01") : QStringLiteral("-0,02"));
        QCOMPARE(z.value(int(Umsatzspalte::Status) - 1), statusVorgemerkt.toString());
        QCOMPARE(z.value(int(Umsatzspalte::Referenz) - 1), QStringLiteral("MB%1").arg(i + 1));
    }
    // No balance warning is expected, although the first two rows have neither opening nor closing
    // balance.
    QCOMPARE(inhalt.wert().konten[0].warnungen, QStringList());
}

// Balance checks and rounding of amounts with more than two decimals, each in a one-account file
// built by the lambda below.
void TstMt940::warnungen_data()
{
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<QString>("betrag"); // of the only line
    QTest::addColumn<QStringList>("warnungen");
    const auto datei
        = [](const QByteArray &anfang, const QByteArray &umsatz, const QByteArray &ende) -> QByteArray {
        return ":20:X\n:25:DE02120300000000202051\n:60F:" + anfang + "\n" + umsatz + ":62F:" + ende + "\n-\n";
    };
    // Debit opening balance -1000,00 plus 1234,56 gives the credit closing balance 234,56, so no
    // warning.
    QTest::newRow("geht auf") << datei("D240101EUR1000,00", ":61:240102C1234,56NTRF\n", "C240102EUR234,56")
                              << "1234,56" << QStringList();
    // 1000,00 - 42,50 = 957,50, not 50,00. The warning uses the :62F: date, German number format
    // and the minus sign U+2212.
    QTest::newRow("geht nicht auf")
        << datei("C240101EUR1000,00", ":61:240102D42,5NTRF\n", "C240102EUR50,") << "-42,50"
        << QStringList { "Der Kontoauszug vom 02.01.2024 geht nicht auf: Anfangssaldo 1.000,00 + Umsätze "
                         "\u221242,50 ≠ Endsaldo 50,00." };
    // 1,005 rounds half up to 1,01, and the resulting -1,01 matches the debit closing balance
    // 1,01, so only the rounding note is given.
    QTest::newRow("drei Nachkommastellen: kaufmännisch gerundet")
        << datei("C240101EUR0,00", ":61:240102D1,005NTRF\n", "D240102EUR1,01") << "-1,01"
        << QStringList { "Der Betrag 1,005 in Zeile 4 hat mehr als zwei Nachkommastellen und wird als "
                         "\u22121,01 übernommen." };
    QTest::newRow("sieben gerundete Beträge: fünf genannt, zwei gezählt")
        << datei("C240101EUR0,00", QByteArray(":61:240102C1,0049NTRF\n").repeated(7), "C240102EUR7,00")
        << "1,00"
        << QStringList { "Der Betrag 1,0049 in Zeile 4 hat mehr als zwei Nachkommastellen und wird als 1,00 "
                         "übernommen.",
               "Der Betrag 1,0049 in Zeile 5 hat mehr als zwei Nachkommastellen und wird als 1,00 "
               "übernommen.",
               "Der Betrag 1,0049 in Zeile 6 hat mehr als zwei Nachkommastellen und wird als 1,00 "
               "übernommen.",
               "Der Betrag 1,0049 in Zeile 7 hat mehr als zwei Nachkommastellen und wird als 1,00 "
               "übernommen.",
               "Der Betrag 1,0049 in Zeile 8 hat mehr als zwei Nachkommastellen und wird als 1,00 "
               "übernommen.",
               "2 weitere Beträge haben mehr als zwei Nachkommastellen und werden kaufmännisch gerundet "
               "übernommen." };
    // 1,0049 rounds down to 1,00 because 0,0049 is below half a cent.
    QTest::newRow("vier Nachkommastellen: abgerundet")
        << datei("C240101EUR0,00", ":61:240102C1,0049NTRF\n", "C240102EUR1,00") << "1,00"
        << QStringList { "Der Betrag 1,0049 in Zeile 4 hat mehr als zwei Nachkommastellen und wird als "
                         "1,00 übernommen." };
}

// Checks the amount of the first line and the full list of messages.
void TstMt940::warnungen()
{
    QFETCH(QByteArray, datei);
    QFETCH(QString, betrag);
    QFETCH(QStringList, warnungen);
    const Ergebnis<Umsatzinhalt> inhalt = leseMt940(datei);
    QVERIFY2(inhalt.ok(), qPrintable(inhalt.meldung()));
    QCOMPARE(zellen(inhalt.wert()).value(int(Umsatzspalte::Betrag) - 1), betrag);
    // Compared against the account warnings followed by hinweise, so each message may come from
    // either list but the order must match.
    QCOMPARE(inhalt.wert().konten[0].warnungen + inhalt.wert().hinweise, warnungen);
}

// Each row is a broken or oversized file and the exact message, most with the kaputt prefix.
void TstMt940::kaputteUndFeindlicheDateien_data()
{
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<QString>("meldung");
    const QString kaputt = "Die Datei ist keine vollständige MT940-Datei: ";
    const QByteArray kopf = ":20:STARTUMSE\n:25:12030000/1020304050\n:28C:1\n:60F:C240101EUR0,\n";
    QTest::newRow("leer") << QByteArray() << kaputt + "sie enthält keinen Auszug (:20:).";
    QTest::newRow("CSV") << QByteArray("Datum;Betrag\n01.01.2024;1,00\n")
                         << kaputt + "sie enthält keinen Auszug (:20:).";
    // A :61: before any :20: is refused and named by its line, 2.
    QTest::newRow("Umsatz vor dem ersten Auszug")
        << QByteArray(":25:12030000/1020304050\n:61:240102C1,00NTRF\n")
        << kaputt + "Zeile 2: ein Umsatz (:61:) steht vor dem ersten Auszug (:20:).";
    QTest::newRow("abgeschnitten: kein Schlusssaldo") << kopf + ":61:240102C1,00NTRF\n:86:166?00GUTSCHR"
                                                      << kaputt
            + "Zeile 1: der Auszug, der hier beginnt, endet ohne Schlusssaldo (:62F:); die Datei ist wohl "
              "abgeschnitten.";
    // "2401" has only four digits, not the six of YYMMDD.
    QTest::newRow("kein Valutadatum") << kopf + ":61:2401C1,00NTRF\n:62F:C240102EUR0,\n"
                                      << kaputt
            + "Zeile 5: der Umsatz „:61:2401C1,00NTRF“ beginnt nicht mit einem "
              "Valutadatum (JJMMTT).";
    // 240230 would be 30 February, so it does not count as a value date at all.
    QTest::newRow("Valutadatum, das es nicht gibt")
        << kopf + ":61:240230C1,00NTRF\n:62F:C240102EUR0,\n"
        << kaputt + "Zeile 5: der Umsatz „:61:240230C1,00NTRF“ beginnt nicht mit einem Valutadatum (JJMMTT).";
    // Booking 1332 has month 13; it is refused with its own message, separate from the value date.
    QTest::newRow("Buchungsdatum, das es nicht gibt")
        << kopf + ":61:2402281332C1,00NTRF\n:62F:C240102EUR0,\n"
        << kaputt + "Zeile 5: der Umsatz „:61:2402281332C1,00NTRF“ hat ein Buchungsdatum, das es nicht gibt.";
    QTest::newRow("keine Kennung") << kopf + ":61:240102X1,00NTRF\n:62F:C240102EUR0,\n"
                                   << kaputt
            + "Zeile 5: der Umsatz „:61:240102X1,00NTRF“ hat keine Kennung C, D, "
              "RC oder RD.";
    // No digits between the mark and the type code.
    QTest::newRow("kein Betrag") << kopf + ":61:240102CNTRF\n:62F:C240102EUR0,\n"
                                 << kaputt + "Zeile 5: der Umsatz „:61:240102CNTRF“ hat keinen Betrag.";
    // An integer part of 16 digits is not taken as an amount.
    QTest::newRow("Betrag mit zu vielen Stellen")
        << kopf + ":61:240102C1234567890123456,00NTRF\n:62F:C240102EUR0,\n"
        << kaputt + "Zeile 5: der Umsatz „:61:240102C1234567890123456,00NTRF“ hat keinen Betrag.";
    // 100000 bytes without a line end: reading stops once the line passes 8192 characters.
    QTest::newRow("Zeile ohne Ende") << kopf + QByteArray(100000, 'x')
                                     << kaputt + "Zeile 5: die Zeile ist länger als 8192 Zeichen.";
    QTest::newRow("Feld ohne Ende") << kopf + ":86:" + QByteArray("?20x\n").repeated(200)
                                    << kaputt + "Zeile 105: das Feld :86: hat mehr als 100 Zeilen.";
}

// Only failures are expected here, and the message must match exactly.
void TstMt940::kaputteUndFeindlicheDateien()
{
    QFETCH(QByteArray, datei);
    QFETCH(QString, meldung);
    const Ergebnis<Umsatzinhalt> inhalt = leseMt940(datei);
    QVERIFY(!inhalt.ok());
    QCOMPARE(inhalt.meldung(), meldung);
}

// Text of :86: in differing encodings: valid UTF-8 is taken as such, and other bytes are read as
// Windows-1252.
void TstMt940::zeichensatz_data()
{
    QTest::addColumn<QByteArray>("text"); // of :86:
    QTest::addColumn<QString>("zweck");
    QTest::newRow("UTF-8") << QByteArray("Stra\xC3\x9F"
                                         "e")
                           << "Straße";
    // These bytes are not valid UTF-8, so they are read as Windows-1252, giving ß and €.
    QTest::newRow("Windows-1252") << QByteArray("Stra\xDF"
                                                "e \x80")
                                  << "Straße €";
    // A byte with no character in either set becomes U+FFFD.
    QTest::newRow("Byte außerhalb des SWIFT-Zeichensatzes") << QByteArray("A\x81"
                                                                          "B")
                                                            << "A\uFFFDB";
    // Control characters are dropped, not replaced.
    QTest::newRow("Steuerzeichen") << QByteArray("A\x1A"
                                                 "B\x7F")
                                   << "AB";
}

void TstMt940::zeichensatz()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, zweck);
    const Ergebnis<Umsatzinhalt> inhalt = leseMt940(auszug(":61:240102C1,00NTRF\n:86:" + text + "\n"));
    QVERIFY2(inhalt.ok(), qPrintable(inhalt.meldung()));
    QCOMPARE(zellen(inhalt.wert()).value(int(Umsatzspalte::Verwendungszweck) - 1), zweck);
}

// Three statements with a BOM and CRLF line ends, fed three bytes at a time, so a CR and its LF,
// or the BOM's bytes, can land in different pieces. The table must equal the one read from the
// same bytes at once.
void TstMt940::stueckweiseGelesen()
{
    const QByteArray datei = "\xEF\xBB\xBF"
        + QByteArray(auszug(":61:2401020102C1,00NTRFNONREF//R1\n:86:eins\n"))
              .replace("\n", "\r\n")
              .repeated(3);
    Tropfen quelle(datei);
    const Ergebnis<Umsatzinhalt> inhalt = leseMt940(quelle);
    QVERIFY2(inhalt.ok(), qPrintable(inhalt.meldung()));
    QCOMPARE(inhalt.wert().konten[0].anzahl, 3);
    QCOMPARE(inhalt.wert().konten[0].zeilen, leseMt940(datei).wert().konten[0].zeilen);
}

// siehtAusWieMt940 gets only a file's beginning; some rows must still be recognised after a
// prefix, and others must not be.
void TstMt940::erkennung_data()
{
    QTest::addColumn<QByteArray>("anfang");
    QTest::addColumn<bool>("mt940");
    const QByteArray einfach = auszug(":61:240102C1,00NTRF\n");
    QTest::newRow("MT940") << einfach << true;
    QTest::newRow("mit BOM und CRLF") << "\xEF\xBB\xBF" + QByteArray(einfach).replace("\n", "\r\n") << true;
    QTest::newRow("Umschlag mit SOH") << "\x01{1:F01X}{2:I940X}{4:\r\n" + einfach << true;
    QTest::newRow("Kopfzeilen der Bank") << "ABNANL2A\n940\nABNANL2A\n" + einfach << true;
    QTest::newRow("Rabobank") << ":940:\n" + einfach << true;
    // An MT942 beginning without any balance line is recognised.
    QTest::newRow("MT942") << QByteArray(":20:X\n:25:PL29114010810000267002001002\n:28C:1/1\n:34F:PLN0\n")
                           << true;
    QTest::newRow("CSV") << QByteArray("Buchungstag;Betrag\n02.01.2024;1,00\n") << false;
    QTest::newRow("camt") << QByteArray(
        "<?xml version=\"1.0\"?>\n<Document xmlns=\"urn:iso:std:iso:20022:tech:"
        "xsd:camt.053.001.02\">")
                          << false;
    // A :20: followed by plain text is not enough.
    QTest::newRow("nur :20:") << QByteArray(":20:Notiz\nText\n") << false;
}

void TstMt940::erkennung()
{
    QFETCH(QByteArray, anfang);
    QFETCH(bool, mt940);
    QCOMPARE(siehtAusWieMt940(anfang), mt940);
}

// A ".txt" holding MT940 is treated as MT940 by dateiart, the sample and the table loader alike.
void TstMt940::dateiNachInhalt()
{
    // A ".txt" as a bank's download names it: the content says what it is.
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("umsaetze.txt");
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::WriteOnly));
    // +1,00 and -2,00 leave 99,00 against the header's closing balance of 100,00, so the loader
    // reports the warning dated 31.01.2024.
    datei.write(auszug(":61:2401020102C1,00NTRFNONREF//R1\n:61:2401030103D2,00NTRFNONREF//R2\n"));
    datei.close();
    QCOMPARE(dateiart(pfad), Dateiart::Mt940);
    const Ergebnis<Dateiprobe> probe = liesDateiprobe(pfad);
    QVERIFY(probe.ok());
    QCOMPARE(probe.wert().leser, "MT940-Datei");
    // The sample's first line is the column headers, tab-joined.
    QCOMPARE(probe.wert().zeilen.value(0), umsatzUeberschriften().join(u'\t'));
    const Ergebnis<Umsatzinhalt> inhalt = leseCamtDatei(pfad);
    QVERIFY2(inhalt.ok(), qPrintable(inhalt.meldung()));
    const Ergebnis<Kontoauszug> geladen = camtAuszug(inhalt.wert(), 0);
    QVERIFY(geladen.ok());
    // Three rows: the header row plus the two transactions.
    QCOMPARE(geladen.wert().anz_zeilen, 3);
    // referenzspalte is the 1-based column number, unlike the 0-based list index used with zellen.
    QCOMPARE(geladen.wert().referenzspalte, qint64(Umsatzspalte::Referenz));
    QCOMPARE(camtWarnungen(inhalt.wert(), 0),
        QStringList {
            "Der Kontoauszug vom 31.01.2024 geht nicht auf: Anfangssaldo 100,00 + Umsätze \u22121,00 "
            "≠ Endsaldo 100,00." });
}

QTEST_GUILESS_MAIN(TstMt940)
#include "tst_mt940.moc"
