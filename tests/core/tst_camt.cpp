/*
 * Builds camt.052, .053 and .054 documents as XML text in memory and checks how leseCamt,
 * leseCamtZip and the file-type probes read them. The helpers in the anonymous namespace nest into
 * each other. ntry makes an entry; dtls, tx, parteien, partei and zweck fill its details; konto
 * names the account; and dokument wraps one block per string in the message's root and group
 * header. zeilen turns the single account's tab-separated lines back into chosen columns joined by
 * |, so each test compares one string. The tests cover the element paths per version, the rules
 * for counterparty, purpose and reference, balance checks, several accounts, refused input,
 * encodings and zip archives.
 */
#include "Zipdatei.h"
#include "booking/Auswertung.h"
#include "layouts/Dateiprobe.h"
#include "statement/Camtdatei.h"
#include "statement/Camtleser.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// camt documents and zips of them, read into the table of a statement.
class TstCamt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pfadeJeVersion_data();
    void pfadeJeVersion();
    void buchungen_data();
    void buchungen();
    void saldenpruefung_data();
    void saldenpruefung();
    void mehrereAuszuegeUndKonten();
    void kaputteUndFeindlicheDateien_data();
    void kaputteUndFeindlicheDateien();
    void zeichensatz_data();
    void zeichensatz();
    void zip();
    void zipMitUeberschneidung();
    void zipFehler_data();
    void zipFehler();
    void dateiartNachInhalt_data();
    void dateiartNachInhalt();
    void tabelleLaesstNichtGebuchteAus();
};

namespace {

// The root element and the name of the repeated block for one message type.
struct Nachricht
{
    QString element;
    QString block;
};

// 052 gives the report root with Rpt blocks and 054 the notification with Ntfctn blocks. Any other
// art, 053 included, gives the statement with Stmt blocks.
Nachricht nachricht(const QString &art)
{
    if (art == "052")
        return { "BkToCstmrAcctRpt", "Rpt" };
    if (art == "054")
        return { "BkToCstmrDbtCdtNtfctn", "Ntfctn" };
    return { "BkToCstmrStmt", "Stmt" };
}

// A document of message `art` ("052", "053", "054") in `version`, one block
// per entry of `bloecke` (what lies inside it after its Id).
QByteArray dokument(const QStringList &bloecke, const QString &art = "053", int version = 2)
{
    // The namespace carries art and a two-digit version, so version 2 gives camt.053.001.02.
    // Blocks get the Ids A1, A2 and so on, which the table shows in its Auszug column.
    const Nachricht n = nachricht(art);
    QString xml
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.%1.001.%2\">\n"
                         "<%3><GrpHdr><MsgId>M1</MsgId><CreDtTm>2024-03-01T20:00:00</CreDtTm></GrpHdr>\n")
              .arg(art)
              .arg(version, 2, 10, QChar(u'0'))
              .arg(n.element);
    for (qsizetype i = 0; i < bloecke.size(); ++i)
        xml += QStringLiteral("<%1><Id>A%2</Id>%3</%1>\n").arg(n.block).arg(i + 1).arg(bloecke[i]);
    xml += QStringLiteral("</%1></Document>\n").arg(n.element);
    return xml.toUtf8();
}

// The account of every konto() block, unless a test passes another IBAN.
const QString eigeneIban = "DE02120300000000202051";

QString konto(const QString &iban = eigeneIban) { return "<Acct><Id><IBAN>" + iban + "</IBAN></Id></Acct>"; }

// An entry as versions .02 to .06 write it, on 1 March 2024, with `innen` after its dates.
QString ntry(const QString &betrag, const QString &zeichen, const QString &innen = {},
    const QString &status = "BOOK", const QString &tag = "2024-03-01")
{
    // Amount, sign and status come before the two date elements, which are both set to tag. innen
    // follows them, so details and references always come after the dates.
    return "<Ntry><Amt Ccy=\"EUR\">" + betrag + "</Amt><CdtDbtInd>" + zeichen + "</CdtDbtInd><Sts>" + status
        + "</Sts><BookgDt><Dt>" + tag + "</Dt></BookgDt><ValDt><Dt>" + tag + "</Dt></ValDt>" + innen
        + "</Ntry>";
}

QString tx(const QString &innen) { return "<TxDtls>" + innen + "</TxDtls>"; }
QString dtls(const QString &innen) { return "<NtryDtls>" + innen + "</NtryDtls>"; }

QString partei(const QString &rolle, const QString &name, const QString &iban = {})
{
    // The account element is added only for a non-empty IBAN and is named after the role, as
    // DbtrAcct for Dbtr.
    QString xml = "<" + rolle + "><Nm>" + name + "</Nm></" + rolle + ">";
    if (!iban.isEmpty())
        xml += "<" + rolle + "Acct><Id><IBAN>" + iban + "</IBAN></Id></" + rolle + "Acct>";
    return xml;
}

QString parteien(const QString &innen) { return "<RltdPties>" + innen + "</RltdPties>"; }
QString zweck(const QString &text) { return "<RmtInf><Ustrd>" + text + "</Ustrd></RmtInf>"; }

// Lines of the only account, cells joined by "|", only the columns `spalten`.
QString zeilen(const Camtdokument &dok, const QList<Umsatzspalte> &spalten)
{
    // For anything other than exactly one account, or for a line whose cell count is not
    // anzahlUmsatzspalten, zeilen returns a description instead of lines, so the compare fails and
    // shows why.
    if (dok.konten.size() != 1)
        return QStringLiteral("%1 Konten").arg(dok.konten.size());
    QStringList ergebnis;
    for (const QString &zeile : QString::fromUtf8(dok.konten[0].zeilen).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList zellen = zeile.split(u'\t');
        if (zellen.size() != anzahlUmsatzspalten)
            return "Zeile mit " + QString::number(zellen.size()) + " Zellen: " + zeile;
        QStringList auswahl;
        // Umsatzspalte values count from 1, while cells count from 0.
        for (const Umsatzspalte spalte : spalten)
            auswahl << zellen[int(spalte) - 1];
        ergebnis << auswahl.join(u'|');
    }
    return ergebnis.join(u'\n');
}

} // namespace

// One row per message type and version the reader is expected to take, named like the namespace,
// for example camt.052.001.08.
void TstCamt::pfadeJeVersion_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<int>("version");
    const struct
    {
        const char *art;
        QList<int> versionen;
    } faelle[] = {
        { "052", { 2, 4, 6, 8, 13 } },
        { "053", { 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 } },
        { "054", { 2, 4, 8, 10, 13 } },
    };
    for (const auto &fall : faelle)
        for (const int version : fall.versionen)
            QTest::addRow("camt.%s.001.%02d", fall.art, version) << QString::fromLatin1(fall.art) << version;
}

void TstCamt::pfadeJeVersion()
{
    QFETCH(QString, art);
    QFETCH(int, version);
    // Written as each version writes it: the status as a text or a code, the
    // names directly or below Pty, the payment's amount in AmtDtls only in .02.
    const auto status = [&](const QString &code) -> QString {
        // Up to .06 the status is plain text; from .07 on it sits in a Cd child.
        return version <= 6 ? QString("<Sts>" + code + "</Sts>")
                            : QString("<Sts><Cd>" + code + "</Cd></Sts>");
    };
    const auto name = [&](const QString &rolle, const QString &text) -> QString {
        // From .08 on the names sit inside Pty.
        if (version >= 8)
            return "<" + rolle + "><Pty><Nm>" + text + "</Nm></Pty></" + rolle + ">";
        return "<" + rolle + "><Nm>" + text + "</Nm></" + rolle + ">";
    };
    // Builds one payment of the batch. From .03 on it carries its own Amt and sign; in .02 it has
    // only AmtDtls. Each payment has an EndToEndId, a debtor and a purpose, plus the ultimate
    // creditor Ich, which must not become the counterparty.
    const auto teil = [&](const QString &betrag, const QString &wer) {
        const QString amt = version >= 3
            ? QString("<Amt Ccy=\"EUR\">" + betrag + "</Amt><CdtDbtInd>CRDT</CdtDbtInd>")
            : QString("<AmtDtls><TxAmt><Amt Ccy=\"EUR\">" + betrag + "</Amt></TxAmt></AmtDtls>");
        return tx(amt + "<Refs><EndToEndId>E-" + wer + "</EndToEndId></Refs>"
            + parteien(name("Dbtr", wer) + name("UltmtCdtr", "Ich")) + zweck("für " + wer));
    };
    // The first entry, 30,50 booked with a date-time, splits into its payments of 10,50 and 20.
    // The second entry is pending, has no booking date, and has only a structured creditor
    // reference as its purpose.
    const QString eintraege = "<Ntry><Amt Ccy=\"EUR\">30.5</Amt><CdtDbtInd>CRDT</CdtDbtInd>" + status("BOOK")
        + "<BookgDt><DtTm>2024-03-01T23:30:00Z</DtTm></BookgDt><ValDt><Dt>2024-03-04</Dt></ValDt>"
          "<AcctSvcrRef>R1</AcctSvcrRef>"
        + dtls(teil("10.5", "Anna") + teil("20", "Bert")) + "<AddtlNtryInf>SAMMEL</AddtlNtryInf></Ntry>"
        + "<Ntry><Amt Ccy=\"EUR\">7</Amt><CdtDbtInd>DBIT</CdtDbtInd>" + status("PDNG")
        + "<ValDt><Dt>2024-03-05</Dt></ValDt>"
        + dtls(tx(parteien(name("Cdtr", "Laden"))
            + "<RmtInf><Strd><CdtrRefInf><Ref>RF18</Ref></CdtrRefInf>"
              "</Strd></RmtInf>"))
        + "</Ntry>";
    const Ergebnis<Camtdokument> dok = leseCamt(dokument({ konto() + eintraege }, art, version));
    QVERIFY2(dok.ok(), qPrintable(dok.meldung()));
    QCOMPARE(
        dok.wert().nachricht, QStringLiteral("camt.%1.001.%2").arg(art).arg(version, 2, 10, QChar(u'0')));
    // Each payment line takes its booking day from the date-time and shows the value date. The
    // credit's debtor is the counterparty, the entry's AddtlNtryInf is the booking text, and the
    // reference is EndToEndId, day and amount. The pending debit shows -7,00 with an empty booking
    // day and no reference.
    QCOMPARE(
        zeilen(dok.wert(),
            { Umsatzspalte::Buchungstag, Umsatzspalte::Valuta, Umsatzspalte::Betrag, Umsatzspalte::Waehrung,
                Umsatzspalte::Gegenpartei, Umsatzspalte::Verwendungszweck, Umsatzspalte::Buchungstext,
                Umsatzspalte::Status, Umsatzspalte::Referenz, Umsatzspalte::Konto, Umsatzspalte::Auszug }),
        QStringLiteral("2024-03-01|2024-03-04|10,50|EUR|Anna|für Anna|SAMMEL|gebucht|E-Anna 2024-03-01 10,50|"
                       "DE02120300000000202051|A1\n"
                       "2024-03-01|2024-03-04|20,00|EUR|Bert|für Bert|SAMMEL|gebucht|E-Bert 2024-03-01 20,00|"
                       "DE02120300000000202051|A1\n"
                       "|2024-03-05|-7,00|EUR|Laden|RF18||vorgemerkt||DE02120300000000202051|A1"));
}

// Each row gives entries for a .04 statement, the expected cells with one line per table line, and
// the account's warnings joined by newline, empty when there are none.
void TstCamt::buchungen_data()
{
    QTest::addColumn<QString>("eintraege");
    QTest::addColumn<QString>(
        "erwartet"); // Betrag|Gegenpartei|IBAN Gegenpartei|Verwendungszweck|Status|Referenz
    QTest::addColumn<QString>("warnung");

    // Both parties carry short, distinct IBANs, so the cell shows which role the reader picked.
    const QString zahler = partei("Dbtr", "Zahler", "DE11");
    const QString empfaenger = partei("Cdtr", "Empfänger", "DE22");
    const QString refs = "<AcctSvcrRef>R9</AcctSvcrRef>";
    // clang-format off
    QTest::newRow("Gutschrift: der Zahler")
        << ntry("12.3", "CRDT", refs + dtls(tx(parteien(zahler + empfaenger))))
        << "12,30|Zahler|DE11||gebucht|R9" << "";
    QTest::newRow("Belastung: der Empfänger")
        << ntry("905.3", "DBIT", dtls(tx(parteien(zahler + empfaenger))))
        << "-905,30|Empfänger|DE22||gebucht|" << "";
    // A reversed debit keeps its minus sign but names the debtor, the side of the credit it
    // undoes. A return on a credit likewise takes the creditor.
    QTest::newRow("Storno behält Vorzeichen, nimmt die Partei der ursprünglichen Richtung")
        << ntry("6", "DBIT", "<RvslInd>true</RvslInd>" + dtls(tx(parteien(zahler + empfaenger))))
        << "-6,00|Zahler|DE11||gebucht|" << "";
    QTest::newRow("Rückgabe ohne Storno-Kennzeichen ebenso")
        << ntry("6", "CRDT", dtls(tx(parteien(zahler + empfaenger) + "<RtrInf><Rsn><Cd>AC04</Cd></Rsn></RtrInf>")))
        << "6,00|Empfänger|DE22||gebucht|" << "";
    // The creditor's IBAN is the own account written with blanks. It still matches eigeneIban, so
    // the debtor is shown instead.
    QTest::newRow("nie das eigene Konto")
        << ntry("3.5", "DBIT", dtls(tx(parteien(zahler + partei("Cdtr", "Ich selbst", "DE02 1203 0000 0000 2020 51")))))
        << "-3,50|Zahler|DE11||gebucht|" << "";
    // A blank Nm counts as no name. The ultimate creditor fills in, while the placeholder text of
    // the ultimate debtor is skipped.
    QTest::newRow("ohne Namen der letztendliche, nicht „keine Information vorhanden“")
        << ntry("1", "DBIT", dtls(tx(parteien("<Cdtr><Nm> </Nm></Cdtr><UltmtCdtr><Nm>Laden GmbH</Nm></UltmtCdtr>"
                                               "<UltmtDbtr><Nm>keine Information vorhanden</Nm></UltmtDbtr>"))))
        << "-1,00|Laden GmbH|||gebucht|" << "";
    QTest::newRow("nur die andere Seite benannt")
        << ntry("2", "DBIT", dtls(tx(parteien(partei("Dbtr", "Ada")))))
        << "-2,00|Ada|||gebucht|" << "";
    // Unstructured lines are joined with a space, tabs and line breaks become spaces, and double
    // quotes become single ones, so "4711" turns into '4711'.
    QTest::newRow("Zweck: Zeilen mit Leerzeichen verbunden, Tab, Umbruch und Anführungszeichen geglättet")
        << ntry("1", "CRDT", dtls(tx("<RmtInf><Ustrd>Rechnung\t \"4711\"</Ustrd><Ustrd>vom\n 1.3.</Ustrd></RmtInf>")))
        << "1,00|||Rechnung '4711' vom 1.3.|gebucht|" << "";
    // The purpose comes from Ustrd, then the structured reference, then AddtlTxInf, then the
    // entry's AddtlNtryInf. Each row also offers the next source down, to show that it loses.
    QTest::newRow("Zweck: sonst die strukturierte Referenz")
        << ntry("1", "CRDT", dtls(tx("<RmtInf><Strd><CdtrRefInf><Ref>RF18 5390</Ref></CdtrRefInf></Strd></RmtInf>"
                                     "<AddtlTxInf>Zusatz</AddtlTxInf>")))
        << "1,00|||RF18 5390|gebucht|" << "";
    QTest::newRow("Zweck: dann AddtlTxInf")
        << ntry("1", "CRDT", dtls(tx("<AddtlTxInf>Zusatz</AddtlTxInf>")) + "<AddtlNtryInf>EINTRAG</AddtlNtryInf>")
        << "1,00|||Zusatz|gebucht|" << "";
    QTest::newRow("Zweck: zuletzt der Text des Eintrags")
        << ntry("1", "CRDT", "<AddtlNtryInf>EINTRAG\nmit Umbruch</AddtlNtryInf>")
        << "1,00|||EINTRAG mit Umbruch|gebucht|" << "";
    // 0,12345 becomes 0,12, and the warning quotes the amount with all five decimals.
    QTest::newRow("Beträge mit fünf Nachkommastellen: auf Hundertstel gerundet")
        << ntry("0.12345", "CRDT") << "0,12||||gebucht|"
        << "Der Umsatz vom 01.03.2024 über 0,12345 EUR hat mehr als zwei Nachkommastellen und wird gerundet als 0,12 übernommen.";
    QTest::newRow("vorgemerkt und nur zur Information")
        << ntry("1", "CRDT", {}, "PDNG") + ntry("2", "CRDT", {}, "INFO")
        << "1,00||||vorgemerkt|\n2,00||||nur zur Information|" << "";
    // NONREF is not taken as a reference, so an EndToEndId gives one with day and amount.
    // NOTPROVIDED, another placeholder, leaves the reference empty.
    QTest::newRow("Platzhalter sind keine Referenz; dann End-to-End-Id mit Tag und Betrag")
        << ntry("5", "DBIT", "<AcctSvcrRef>NONREF</AcctSvcrRef>" + dtls(tx("<Refs><EndToEndId>E2E-1</EndToEndId></Refs>")))
           + ntry("5", "DBIT", "<AcctSvcrRef>NONREF</AcctSvcrRef>" + dtls(tx("<Refs><EndToEndId>NOTPROVIDED</EndToEndId></Refs>")))
        << "-5,00||||gebucht|E2E-1 2024-03-01 -5,00\n-5,00||||gebucht|" << "";
    // Parts of 10 + 15 + 5 add up to the entry's 30, so each becomes its own line. The third has
    // no reference of its own and takes R9 with its position, R9/3.
    QTest::newRow("Sammelbuchung: jeder Teil mit eigener Referenz, sonst der des Eintrags mit Stelle")
        << ntry("30", "CRDT", refs + dtls(
               tx("<Amt Ccy=\"EUR\">10</Amt><Refs><AcctSvcrRef>T1</AcctSvcrRef></Refs>")
               + tx("<Amt Ccy=\"EUR\">15</Amt><Refs><EndToEndId>E2</EndToEndId></Refs>")
               + tx("<Amt Ccy=\"EUR\">5</Amt>")))
        << "10,00||||gebucht|T1\n15,00||||gebucht|E2 2024-03-01 15,00\n5,00||||gebucht|R9/3" << "";
    // 10 + 15 = 25 is not 30, so the entry stays one line with its own amount and reference, and
    // the warning names both sums.
    QTest::newRow("Sammelbuchung, deren Teile nicht aufgehen: als ein Umsatz")
        << ntry("30", "CRDT", refs + dtls(tx("<Amt Ccy=\"EUR\">10</Amt>") + tx("<Amt Ccy=\"EUR\">15</Amt>")))
        << "30,00||||gebucht|R9"
        << "Die Sammelbuchung vom 01.03.2024 über 30,00 wird als ein Umsatz übernommen: ihre 2 Einzelposten ergeben 25,00.";
    // Ten parts, each as large as the entry, cannot add up to it, so the entry stays one line with
    // its own amount; the warning gives the total the test expects.
    QTest::newRow("Teile, deren Summe überliefe: als ein Umsatz")
        << ntry("9999999999999", "CRDT", dtls(tx("<Amt Ccy=\"EUR\">9999999999999</Amt>").repeated(10)))
        << "9999999999999,00||||gebucht|"
        << "Die Sammelbuchung vom 01.03.2024 über 9.999.999.999.999,00 wird als ein Umsatz übernommen: ihre 10 "
           "Einzelposten ergeben 89.999.999.999.991,00.";
    // Btch states only a count. With no payment details, the entry's own amount is used.
    QTest::newRow("Sammelbuchung ohne Teile: ihre Summe")
        << ntry("4753.74", "DBIT", dtls("<Btch><NbOfTxs>3</NbOfTxs></Btch>"))
        << "-4753,74||||gebucht|" << "";
    // The entry has no amount, so each part brings its own amount and sign: +10 and -4.
    QTest::newRow("Teile mit eigenem Vorzeichen, Eintrag ohne Betrag")
        << "<Ntry><Sts>BOOK</Sts><BookgDt><Dt>2024-03-01</Dt></BookgDt>" + dtls(
               tx("<Amt Ccy=\"EUR\">10</Amt><CdtDbtInd>CRDT</CdtDbtInd>")
               + tx("<Amt Ccy=\"EUR\">4</Amt><CdtDbtInd>DBIT</CdtDbtInd>")) + "</Ntry>"
        << "10,00||||gebucht|\n-4,00||||gebucht|" << "";
    // A single part's sign is ignored, and the entry's DBIT makes -3,00.
    QTest::newRow("ein einzelner Teil mit anderem Vorzeichen: der Eintrag entscheidet")
        << ntry("3", "DBIT", dtls(tx("<Amt Ccy=\"EUR\">3</Amt><CdtDbtInd>CRDT</CdtDbtInd>")))
        << "-3,00||||gebucht|" << "";
    // clang-format on
}

void TstCamt::buchungen()
{
    QFETCH(QString, eintraege);
    QFETCH(QString, erwartet);
    QFETCH(QString, warnung);
    // Version .04: the payments carry their own amounts.
    const Ergebnis<Camtdokument> dok = leseCamt(dokument({ konto() + eintraege }, "053", 4));
    QVERIFY2(dok.ok(), qPrintable(dok.meldung()));
    QCOMPARE(zeilen(dok.wert(),
                 { Umsatzspalte::Betrag, Umsatzspalte::Gegenpartei, Umsatzspalte::IbanGegenpartei,
                     Umsatzspalte::Verwendungszweck, Umsatzspalte::Status, Umsatzspalte::Referenz }),
        erwartet);
    // The only account's warnings, joined by newline, must equal the row's text exactly.
    QCOMPARE(dok.wert().konten[0].warnungen.join(u'\n'), warnung);
}

void TstCamt::saldenpruefung_data()
{
    QTest::addColumn<QString>("salden");
    QTest::addColumn<QString>("warnung");
    // Builds one Bal element with its type code, amount, sign and date.
    const auto saldo = [](const char *art, const char *betrag, const char *zeichen, const char *tag) {
        return QStringLiteral("<Bal><Tp><CdOrPrtry><Cd>%1</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">%2</Amt>"
                              "<CdtDbtInd>%3</CdtDbtInd><Dt><Dt>%4</Dt></Dt></Bal>")
            .arg(QString::fromLatin1(art), QString::fromLatin1(betrag), QString::fromLatin1(zeichen),
                QString::fromLatin1(tag));
    };
    // The entries below: +100, -350 booked, +1000 pending.
    QTest::newRow("geht auf, vorgemerkte zählen nicht")
        << saldo("PRCD", "1000", "CRDT", "2024-02-29") + saldo("CLBD", "750", "CRDT", "2024-03-01") << "";
    // An opening debit of 100 counts as -100, and -100 - 250 = -350 matches the closing debit of
    // 350.
    QTest::newRow("Anfangssaldo im Soll")
        << saldo("OPBD", "100", "DBIT", "2024-03-01") + saldo("CLBD", "350", "DBIT", "2024-03-01") << "";
    // 1000 - 250 = 750, not 700, so the warning shows both sides.
    QTest::newRow("geht nicht auf")
        << saldo("OPBD", "1000", "CRDT", "2024-03-01") + saldo("CLBD", "700", "CRDT", "2024-03-01")
        << QStringLiteral("Der Kontoauszug vom 01.03.2024 geht nicht auf: Anfangssaldo 1.000,00 + Umsätze "
                          "\u2212250,00 ≠ Endsaldo 700,00.");
    QTest::newRow("nur ein Endsaldo: nichts zu prüfen") << saldo("CLBD", "5", "CRDT", "2024-03-01") << "";
}

void TstCamt::saldenpruefung()
{
    QFETCH(QString, salden);
    QFETCH(QString, warnung);
    // Every row uses the same three entries: booked +100 and -350, and +1000 pending.
    const QString eintraege = ntry("100", "CRDT") + ntry("350", "DBIT") + ntry("1000", "CRDT", {}, "PDNG");
    const Ergebnis<Camtdokument> dok = leseCamt(dokument({ konto() + salden + eintraege }));
    QVERIFY2(dok.ok(), qPrintable(dok.meldung()));
    QCOMPARE(dok.wert().konten[0].warnungen.join(u'\n'), warnung);
}

void TstCamt::mehrereAuszuegeUndKonten()
{
    // Two days of one account and one day of another in one camt.054,
    // the account once with blanks in its IBAN.
    const Ergebnis<Camtdokument> dok = leseCamt(
        dokument({ konto() + ntry("1", "CRDT"), konto("CH93 0076 2011 6238 5295 7") + ntry("2", "DBIT"),
                     konto("de02 1203 0000 0000 2020 51") + ntry("3", "CRDT") },
            "054", 8));
    QVERIFY2(dok.ok(), qPrintable(dok.meldung()));
    Umsatzinhalt inhalt;
    inhalt.konten = dok.wert().konten;
    inhalt.hinweise = dok.wert().hinweise;
    // The first and third blocks name the same account, once in lower case with blanks, and are
    // merged under eigeneIban. The CH account is kept as written.
    QCOMPARE(camtKonten(inhalt), QStringList({ eigeneIban, "CH93 0076 2011 6238 5295 7" }));
    // The merged account has two entries and the other account one, whose debit shows as -2,00
    // between tabs.
    QCOMPARE(inhalt.konten[0].anzahl, 2);
    QCOMPARE(inhalt.konten[1].anzahl, 1);
    QVERIFY(inhalt.konten[1].zeilen.contains("\t-2,00\t"));
    // The warnings for account index 1 include the note that a camt.054 may repeat a statement's
    // bookings.
    QCOMPARE(camtWarnungen(inhalt, 1),
        QStringList { "Die Datei ist eine Buchungsbenachrichtigung (camt.054): ihre Buchungen können auch im "
                      "Kontoauszug des Kontos stehen. Wer beide importiert, bucht sie doppelt." });
}

// A row with empty betraege expects the file to be refused with a message that contains meldung.
// Any other row must be read, and meldung must be found among the account's warnings.
void TstCamt::kaputteUndFeindlicheDateien_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("meldung"); // the refusal, or for a file read a warning
    QTest::addColumn<QString>("betraege"); // of a file read, joined by "|"; empty for a refusal
    const QByteArray gut = dokument({ konto() + ntry("1", "CRDT") });
    const QByteArray anfang = "<?xml version=\"1.0\"?>\n";
    const QByteArray wurzel = "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">";
    // Any document type declaration is refused with its position, even one that declares no
    // entity.
    QTest::newRow("DTD") << anfang + "<!DOCTYPE Document>\n" + gut.mid(gut.indexOf("<Document"))
                         << "Die Datei enthält eine Dokumenttypdeklaration oder Entität (Zeile 2, Spalte"
                         << QString();
    // Entity b repeats a eight times; this nesting gets the same refusal.
    QTest::newRow("Entität, die sich vervielfacht")
        << anfang + "<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n"
            + wurzel + "<BkToCstmrStmt>&b;</BkToCstmrStmt></Document>"
        << "Die Datei enthält eine Dokumenttypdeklaration oder Entität" << QString();
    // An entity that points to a system file gets the same refusal.
    QTest::newRow("Entität aus einer anderen Datei")
        << anfang + "<!DOCTYPE d [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n" + wurzel + "&x;</Document>"
        << "Die Datei enthält eine Dokumenttypdeklaration oder Entität" << QString();
    // Cuts the document three bytes into the first </Amt>, leaving "</A", so the reader reports an
    // incomplete document with the position.
    QTest::newRow("abgeschnitten") << gut.left(gut.indexOf("</Amt>") + 3)
                                   << "Die Datei ist kein vollständiges camt-Dokument: Zeile 4, Spalte"
                                   << QString();
    QTest::newRow("nicht wohlgeformt")
        << QByteArray(gut).replace("</Sts>", "</Status>")
        << "Die camt-Datei ist fehlerhaft: Zeile 4, Spalte 147: sie ist kein wohlgeformtes XML ("
        << QString();
    // A pain namespace belongs to the same standard but is no camt message.
    QTest::newRow("kein camt") << QByteArray(
        "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.001.03\"/>")
                               << "Die Datei ist kein camt-Dokument (camt.052, camt.053 oder camt.054)."
                               << QString();
    // 14 is above 13, the highest version listed in pfadeJeVersion_data.
    QTest::newRow("unbekannte Version")
        << QByteArray(gut).replace("camt.053.001.02", "camt.053.001.14")
        << "Die camt-Version camt.053.001.14 wird nicht unterstützt" << QString();
    // camt amounts use a point, so 1,50 is refused with its position.
    QTest::newRow("Betrag mit Komma") << QByteArray(gut).replace(">1</Amt>", ">1,50</Amt>")
                                      << "Die camt-Datei ist fehlerhaft: Zeile 4, Spalte" << QString();
    // Without CdtDbtInd the entry's direction is unknown, and the file is refused.
    QTest::newRow("ohne Soll/Haben") << QByteArray(gut).replace("<CdtDbtInd>CRDT</CdtDbtInd>", "")
                                     << "ob er eine Gutschrift (CRDT) oder eine Belastung (DBIT) ist."
                                     << QString();
    // 100000 nested elements are refused for their depth.
    QTest::newRow("endlos geschachtelt") << wurzel + QByteArray("<a>").repeated(100000)
                                         << "die Elemente sind tiefer geschachtelt" << QString();
    // An AddtlNtryInf of 100000 characters exceeds the 65536 that the message names.
    QTest::newRow("riesiger Text") << QByteArray(gut).replace(
        "<Sts>", QByteArray("<AddtlNtryInf>" + QByteArray(100000, 'x') + "</AddtlNtryInf><Sts>"))
                                   << "ein Text ist länger als 65536 Zeichen." << QString();

    // Finoxa books hundredths: more decimals are rounded, half away from zero, and said.
    const auto gerundet = [&](const char *betrag, const char *zeichen) {
        return dokument({ konto() + ntry(QString::fromLatin1(betrag), QString::fromLatin1(zeichen)) });
    };
    // 1,005 rounds half away from zero to 1,01, and the warning quotes the exact amount.
    QTest::newRow("drei Nachkommastellen")
        << gerundet("1.005", "CRDT")
        << "Der Umsatz vom 01.03.2024 über 1,005 EUR hat mehr als zwei Nachkommastellen und wird gerundet "
           "als 1,01 übernommen."
        << "1,01";
    QTest::newRow("vier Nachkommastellen")
        << gerundet("12.3456", "CRDT") << "wird gerundet als 12,35 übernommen."
        << "12,35";
    // A debit's warning writes the amount with U+2212, −12,34567, while the table cell uses a
    // plain hyphen, -12,35.
    QTest::newRow("fünf Nachkommastellen, Belastung")
        << gerundet("12.34567", "DBIT") << "über \u221212,34567 EUR hat mehr als zwei Nachkommastellen"
        << "-12,35";
    // Half a cent on a debit rounds away from zero to −0,01.
    QTest::newRow("halb, Belastung") << gerundet("0.005", "DBIT")
                                     << "wird gerundet als \u22120,01 übernommen."
                                     << "-0,01";
    // Ten entries of the largest amount and one more reach the edge of the reader's units.
    const auto amRand = [&](const char *letzter) {
        // Opening and closing balance are both 0, so any non-zero sum of entries raises a balance
        // warning. Ten debits of 9223372036854,7758 and one small debit probe the edge.
        return dokument({ konto()
            + "<Bal><Tp><CdOrPrtry><Cd>OPBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">0</Amt>"
              "<CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2024-03-01</Dt></Dt></Bal>"
              "<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">0</Amt>"
              "<CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2024-03-01</Dt></Dt></Bal>"
            + ntry("9223372036854.7758", "DBIT").repeated(10) + ntry(QString::fromLatin1(letzter), "DBIT") });
    };
    // Each large debit appears rounded to two decimals in the table.
    const QString zehnMal = QStringList(10, "-9223372036854,78").join(u'|');
    // The ten debits and 0,00008 sum to −92.233.720.368.547,75808, which is still stated as a sum.
    // The small debit itself appears as 0,00.
    QTest::newRow("Summe der Umsätze am kleinsten Wert")
        << amRand("0.00008")
        << "Der Kontoauszug vom 01.03.2024 geht nicht auf: Anfangssaldo 0,00 + Umsätze "
           "\u221292.233.720.368.547,75808 ≠ Endsaldo 0,00."
        << zehnMal + "|0,00";
    // One hundred-thousandth more, with 0,00009, makes the sum too large to state, so the warning
    // says so and gives only the balances.
    QTest::newRow("Summe der Umsätze läuft über")
        << amRand("0.00009")
        << "Der Kontoauszug vom 01.03.2024 geht nicht auf: seine Umsätze ergeben zusammen mehr, als ein "
           "Saldo sein kann (Anfangssaldo 0,00, Endsaldo 0,00)."
        << zehnMal + "|0,00";
    QTest::newRow("unbekannte Kodierung")
        << QByteArray(gut).replace("UTF-8", "EBCDIC-XY")
        << "Die camt-Datei ist in einer Kodierung geschrieben, die sich nicht lesen lässt: Zeile 1, Spalte"
        << QString();
    // Byte 0xFC is not valid UTF-8 in a file declared UTF-8, and the position points into the
    // block's Id.
    QTest::newRow("falsch kodiert") << QByteArray(gut).replace(">A1<", ">A\xFC<")
                                    << "Die camt-Datei enthält Zeichen, die in ihrer Kodierung (UTF-8) "
                                       "ungültig sind: Zeile 4, Spalte 12 ("
                                    << QString();
}

// Only the message of a refusal is checked, with contains, since it goes on with positions and
// details.
void TstCamt::kaputteUndFeindlicheDateien()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, meldung);
    QFETCH(QString, betraege);
    const Ergebnis<Camtdokument> dok = leseCamt(bytes);
    if (betraege.isEmpty()) {
        QVERIFY(!dok.ok());
        QVERIFY2(dok.meldung().contains(meldung), qPrintable(dok.meldung()));
        return;
    }
    QVERIFY2(dok.ok(), qPrintable(dok.meldung()));
    // The amount column of all lines, joined by |.
    QCOMPARE(zeilen(dok.wert(), { Umsatzspalte::Betrag }).replace(u'\n', u'|'), betraege);
    const QString warnungen = dok.wert().konten[0].warnungen.join(u'\n');
    QVERIFY2(warnungen.contains(meldung), qPrintable(warnungen));
}

// The same document with an umlaut name is written in UTF-8 and in ISO 8859-1, each with and
// without a declaration, and in UTF-16 with a byte order mark in both orders. Every variant must
// give Jürgen Müß.
void TstCamt::zeichensatz_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray utf8
        = dokument({ konto() + ntry("1", "CRDT", dtls(tx(parteien(partei("Dbtr", "Jürgen Müß"))))) });
    // Drops the XML declaration line, so nothing names the encoding.
    const QByteArray ohneErklaerung = utf8.mid(utf8.indexOf('\n') + 1);
    QTest::newRow("UTF-8") << utf8;
    QTest::newRow("UTF-8 ohne Erklärung") << ohneErklaerung;
    QTest::newRow("ISO 8859-1 erklärt") << QString::fromUtf8(utf8).replace("UTF-8", "ISO-8859-1").toLatin1();
    QTest::newRow("ISO 8859-1 ohne Erklärung, wie FinTS sie liefert")
        << QString::fromUtf8(ohneErklaerung).toLatin1();
    // The first umlaut only after the first piece the reader takes.
    const QByteArray weit
        = QByteArray(ohneErklaerung)
              .replace(
                  "<Ntry>", QByteArray("<!--" + QByteArray(300000, '-').replace("--", "- ") + "--><Ntry>"));
    // A comment of 300000 characters pushes the umlaut far into the file. Each "--" is turned into
    // "- ", because an XML comment may not contain a double hyphen.
    QTest::newRow("ISO 8859-1 ohne Erklärung, Umlaut spät") << QString::fromUtf8(weit).toLatin1();
    const QString utf16 = QString::fromUtf8(utf8).replace("UTF-8", "UTF-16");
    QByteArray le("\xFF\xFE");
    QByteArray be("\xFE\xFF");
    // Writes each UTF-16 code unit in both byte orders, after the matching byte order mark: FF FE
    // for little endian, FE FF for big endian.
    for (const QChar zeichen : utf16) {
        const char16_t c = zeichen.unicode();
        le += char(c & 0xFF);
        le += char(c >> 8);
        be += char(c >> 8);
        be += char(c & 0xFF);
    }
    QTest::newRow("UTF-16 LE mit BOM") << le;
    QTest::newRow("UTF-16 BE mit BOM") << be;
}

void TstCamt::zeichensatz()
{
    QFETCH(QByteArray, bytes);
    // siehtAusWieCamt sees at most the first 4096 bytes and must still take every variant for
    // camt.
    QVERIFY(siehtAusWieCamt(QByteArrayView(bytes).first(qMin(bytes.size(), qsizetype(4096)))));
    const Ergebnis<Camtdokument> dok = leseCamt(bytes);
    QVERIFY2(dok.ok(), qPrintable(dok.meldung()));
    QCOMPARE(zeilen(dok.wert(), { Umsatzspalte::Gegenpartei }), QStringLiteral("Jürgen Müß"));
}

// The archive holds three camt files, one of them named .XML in upper case and one named with
// ../../, plus a text file and a non-camt XML. The three dated files are read, and their lines
// come out in booking-day order 1, 2, 3, although they are stored as 2, 1, 3.
void TstCamt::zip()
{
    // Daily files of one account, named out of order, in folders; other
    // members are passed over.
    const auto tag = [](const QString &datum, const QString &betrag) {
        return dokument({ konto() + ntry(betrag, "CRDT", {}, "BOOK", datum) });
    };
    const QByteArray archiv = zipMit({
        { "camt/camt_2024-03-02.xml", tag("2024-03-02", "2") },
        { "liesmich.txt", "kein camt" },
        { "../../camt_2024-03-01.xml", tag("2024-03-01", "1") },
        { "andere.xml", "<?xml version=\"1.0\"?><Rechnung/>" },
        { "x/camt_2024-03-03.XML", tag("2024-03-03", "3") },
    });
    const Ergebnis<Umsatzinhalt> inhalt = leseCamtZip(archiv);
    QVERIFY2(inhalt.ok(), qPrintable(inhalt.meldung()));
    // All three files name the same account, so there is one.
    QCOMPARE(camtKonten(inhalt.wert()), QStringList { eigeneIban });
    Camtdokument dok;
    dok.konten = inhalt.wert().konten;
    QCOMPARE(zeilen(dok, { Umsatzspalte::Buchungstag, Umsatzspalte::Betrag }),
        QStringLiteral("2024-03-01|1,00\n2024-03-02|2,00\n2024-03-03|3,00"));

    // Written to a file, the loader tells the zip by its content, whatever its name.
    QTemporaryDir ordner;
    QFile datei(ordner.filePath("auszug.dat"));
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write(archiv);
    datei.close();
    // The name auszug.dat gives no hint, so dateiart and leseCamtDatei must both tell the zip from
    // its bytes.
    QCOMPARE(dateiart(datei.fileName()), Dateiart::Zip);
    const Ergebnis<Umsatzinhalt> ausDatei = leseCamtDatei(datei.fileName());
    QVERIFY(ausDatei.ok());
    QCOMPARE(ausDatei.wert().konten[0].anzahl, 3);
}

// R1 is pending in the report and booked in the statement, so both lines stay. R2 is booked in
// both and appears once. R3 appears only in the statement.
void TstCamt::zipMitUeberschneidung()
{
    // The day's intraday report and its statement list the same postings: a
    // booked one is read once; the pending one does not hide its booking.
    const auto mitReferenz
        = [](const QString &betrag, const QString &referenz, const QString &status = "BOOK") {
              return ntry(betrag, "CRDT", "<AcctSvcrRef>" + referenz + "</AcctSvcrRef>", status);
          };
    const QByteArray archiv = zipMit({
        { "tag-052.xml",
            dokument({ konto() + mitReferenz("1", "R1", "PDNG") + mitReferenz("2", "R2") }, "052") },
        { "tag-053.xml",
            dokument(
                { konto() + mitReferenz("1", "R1") + mitReferenz("2", "R2") + mitReferenz("3", "R3") }) },
    });
    const Ergebnis<Umsatzinhalt> inhalt = leseCamtZip(archiv);
    QVERIFY2(inhalt.ok(), qPrintable(inhalt.meldung()));
    Camtdokument dok;
    dok.konten = inhalt.wert().konten;
    QStringList gelesen = zeilen(dok, { Umsatzspalte::Referenz, Umsatzspalte::Status }).split(u'\n');
    // The lines are sorted because only which lines exist is checked, not their order across
    // files.
    gelesen.sort();
    QCOMPARE(gelesen, QStringList({ "R1|gebucht", "R1|vorgemerkt", "R2|gebucht", "R3|gebucht" }));
    // Exactly one warning, for R2, names the account.
    QCOMPARE(dok.konten[0].warnungen,
        QStringList { "Eine Buchung des Kontos " + eigeneIban
            + " steht in mehr als einer Datei und wird nur einmal übernommen." });
}

void TstCamt::zipFehler_data()
{
    QTest::addColumn<QByteArray>("archiv");
    QTest::addColumn<QString>("meldung");
    // 4 MiB is below the 256 MB the message names, so the refusal rests on the unpacked size
    // relative to the packed member.
    QTest::newRow("ZIP-Bombe")
        << zipMit({ { "bombe.xml", QByteArray(4 * 1024 * 1024, ' ') } })
        << "Die ZIP-Datei wird nicht gelesen: „bombe.xml“ würde entpackt größer als 256 MB "
           "oder mehr als das 100fache ihrer gepackten Größe. So sieht eine ZIP-Bombe aus.";
    QTest::newRow("ohne camt") << zipMit({ { "a.csv", "1;2" } }) << "Die ZIP-Datei enthält keine camt-Datei.";
    // Cutting 30 bytes off the member's document makes it incomplete, and the zip message puts the
    // member name before the camt message.
    QTest::newRow("kaputtes Mitglied")
        << zipMit({ { "a.xml", dokument({ konto() + ntry("1", "CRDT") }).chopped(30) } })
        << "„a.xml“ in der ZIP-Datei: Die Datei ist kein vollständiges camt-Dokument";
    // Cutting 10 bytes off the archive itself leaves it unreadable as a zip.
    QTest::newRow("abgeschnitten") << zipMit({ { "a.xml", dokument({ konto() }) } }).chopped(10)
                                   << "Die ZIP-Datei lässt sich nicht lesen";
    // libzip's own words ("Not a zip archive", "CRC error", …) reach no user.
    QTest::newRow("keine ZIP-Datei") << QByteArray("PK\x03\x04 und dann nichts mehr")
                                     << "Die ZIP-Datei lässt sich nicht lesen: sie ist keine ZIP-Datei.";
    const QByteArray gut = zipMit({ { "a.xml", dokument({ konto() }) } });
    // The central directory claims a second member the zip does not hold.
    QByteArray zweiEintraege = gut;
    // In the end-of-central-directory record, offsets 8 and 10 hold the entry count on this disk
    // and the total count. Raising both to 2 makes the directory promise a member that is not
    // there.
    const qsizetype ende = zweiEintraege.lastIndexOf("PK\x05\x06");
    zweiEintraege[ende + 8] = 2;
    zweiEintraege[ende + 10] = 2;
    QTest::newRow("Inhaltsverzeichnis passt nicht")
        << zweiEintraege
        << "Die ZIP-Datei lässt sich nicht lesen: ihr Inhaltsverzeichnis passt nicht zu ihrem Inhalt, sie "
           "ist beschädigt.";
    QByteArray falschePruefsumme = gut;
    // Offset 16 of the central directory header and offset 14 of the local header hold the
    // member's CRC-32. Flipping the same bits in both keeps the two headers equal but wrong for
    // the data, so the member fails only when it is unpacked.
    falschePruefsumme[falschePruefsumme.indexOf("PK\x01\x02") + 16] ^= 0x55;
    falschePruefsumme[falschePruefsumme.indexOf("PK\x03\x04") + 14] ^= 0x55;
    QTest::newRow("Prüfsumme") << falschePruefsumme
                               << "„a.xml“ in der ZIP-Datei lässt sich nicht entpacken: ihre Prüfsumme "
                                  "stimmt nicht, sie ist beschädigt.";
    // The password encrypts the member, and the message asks for the zip to be saved without one.
    QTest::newRow("verschlüsselt") << zipMit({ { "a.xml", dokument({ konto() }) } }, "geheim")
                                   << "„a.xml“ in der ZIP-Datei lässt sich nicht entpacken: sie ist "
                                      "verschlüsselt. Bitte die ZIP-Datei ohne Passwort speichern.";
}

void TstCamt::zipFehler()
{
    QFETCH(QByteArray, archiv);
    QFETCH(QString, meldung);
    const Ergebnis<Umsatzinhalt> inhalt = leseCamtZip(archiv);
    QVERIFY(!inhalt.ok());
    // startsWith is used because messages may go on with details; no message may mention libzip.
    QVERIFY2(inhalt.meldung().startsWith(meldung), qPrintable(inhalt.meldung()));
    QVERIFY2(!inhalt.meldung().contains(QStringLiteral("libzip")), qPrintable(inhalt.meldung()));
}

// Recognition goes by content. A BOM and CRLF before the document, a namespace prefix on Document,
// and a root after long blanks or a comment all still count as camt. Other XML, or CSV that merely
// mentions the namespace, is text; the zip signature is zip.
void TstCamt::dateiartNachInhalt_data()
{
    QTest::addColumn<QByteArray>("anfang");
    QTest::addColumn<Dateiart>("art");
    QTest::newRow("camt mit BOM und Leerzeilen") << "\xEF\xBB\xBF\r\n" + dokument({}) << Dateiart::Camt;
    QTest::newRow("camt in einer Zeile mit Präfix")
        << QByteArray("<c:Document xmlns:c=\"urn:iso:std:iso:20022:tech:xsd:camt.052.001.08\">")
        << Dateiart::Camt;
    QTest::newRow("anderes XML") << QByteArray("<?xml version=\"1.0\"?><Rechnung/>") << Dateiart::Text;
    QTest::newRow("CSV, das camt erwähnt")
        << QByteArray("Datum;Text\n01.03.2024;urn:iso:std:iso:20022:tech:xsd:camt.053\n") << Dateiart::Text;
    QTest::newRow("ZIP") << QByteArray("PK\x03\x04rest", 8) << Dateiart::Zip;
    // The root element after 4 KiB of blanks or a comment is still camt,
    // for the loader as for layout recognition.
    const QByteArray ganz = dokument({ konto() + ntry("1", "CRDT") });
    const qsizetype wurzel = ganz.indexOf("<Document");
    QTest::newRow("Wurzel nach vielen Leerzeilen")
        << ganz.first(wurzel) + QByteArray(5000, '\n') + ganz.sliced(wurzel) << Dateiart::Camt;
    QTest::newRow("Wurzel nach langem Kommentar") << ganz.first(wurzel) + "<!--" + QByteArray(20000, 'x')
            + "-->\n" + ganz.sliced(wurzel) << Dateiart::Camt;
    // 70000 blanks push the root past 64 KiB, so the file is taken for text.
    QTest::newRow("Wurzel erst nach 64 KiB")
        << ganz.first(wurzel) + QByteArray(70000, ' ') + ganz.sliced(wurzel) << Dateiart::Text;
}

void TstCamt::dateiartNachInhalt()
{
    QFETCH(QByteArray, anfang);
    QFETCH(Dateiart, art);
    QCOMPARE(dateiartVon(anfang), art);
    // The loader, reading the file, and recognition, reading its probe,
    // take it for the same.
    QTemporaryDir ordner;
    QFile datei(ordner.filePath("auszug.dat"));
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write(anfang);
    datei.close();
    // The same bytes, read from a file named auszug.dat, must get the same type.
    QCOMPARE(dateiart(datei.fileName()), art);
    const Ergebnis<Dateiprobe> probe = liesDateiprobe(datei.fileName());
    QVERIFY(probe.ok());
    // A probe of camt or zip gives the table headings as its first line, and a probe of a text
    // file must not.
    QCOMPARE(probe.wert().zeilen.value(0) == umsatzUeberschriften().join(u'\t'), art != Dateiart::Text);
}

// The document holds one booked debit of 12,50 with reference R1 and counterparty Bäcker, one
// pending credit and one information-only credit.
void TstCamt::tabelleLaesstNichtGebuchteAus()
{
    Umsatzinhalt inhalt;
    const Ergebnis<Camtdokument> dok = leseCamt(dokument({ konto()
        + ntry("12.5", "DBIT", "<AcctSvcrRef>R1</AcctSvcrRef>" + dtls(tx(parteien(partei("Cdtr", "Bäcker")))))
        + ntry("7", "CRDT", {}, "PDNG") + ntry("8", "CRDT", {}, "INFO") }));
    QVERIFY(dok.ok());
    inhalt.konten = dok.wert().konten;
    const Ergebnis<Kontoauszug> auszug = camtAuszug(inhalt, 0);
    QVERIFY(auszug.ok());
    // The statement table starts with the heading row, has anzahlUmsatzspalten columns and marks
    // the Referenz column.
    QCOMPARE(auszug.wert().zeilen.at(0), umsatzUeberschriften().join(u'\t'));
    QCOMPARE(auszug.wert().anz_spalten, qint64(anzahlUmsatzspalten));
    QCOMPARE(auszug.wert().referenzspalte, qint64(Umsatzspalte::Referenz));

    // With no rule from a layout, the table's own status column decides.
    Laufeingabe eingabe;
    eingabe.auszug = &auszug.wert();
    eingabe.konto = "Girokonto";
    // The form points at table columns 1, 3 and 5, and the results show the date, the amount and
    // Bäcker taken from them.
    eingabe.formular.text(Textfeld::ed_datum) = "1";
    eingabe.formular.text(Textfeld::ed_betrag) = "3";
    eingabe.formular.text(Textfeld::ed_klient) = "5";
    QStringList gesehen;
    // Each evaluated line is recorded as date, amount, klient, reason and reference, trimmed so
    // that empty trailing parts leave no blanks.
    const QString fehler = auswerten(eingabe, [&](const Zeilenauswertung &z) {
        gesehen << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(z.buchung.datum, z.buchung.betrag, z.buchung.klient,
                           auslassungsText(z.auslassung), z.referenz.toString())
                       .trimmed();
        return true;
    }).meldung();
    QCOMPARE(fehler, QString());
    // The first evaluated line is the heading row and is skipped. The debit becomes 1250 with R1,
    // while the pending and information lines carry no amount and name their status as the reason.
    QCOMPARE(gesehen.mid(1),
        QStringList({ "01.03.2024 1250 Bäcker  R1", "01.03.2024 700  vorgemerkt",
            "01.03.2024 800  nur zur Information" }));
}

QTEST_GUILESS_MAIN(TstCamt)
#include "tst_camt.moc"
