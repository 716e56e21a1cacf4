/*
 * Checks the column recognition that works without a bank format. Each case turns CSV bytes into a
 * sample, recognises the columns and expects one of two outcomes: a sure result whose proposed
 * form yields the expected bookings when run, or an unsure result whose doubts contain an expected
 * phrase. `lauf` is the shared driver. It loads the statement with the form's encoding and
 * separator, runs `auswerten` and renders each booking as "date amount payee". Other slots compare
 * the recognition with the built-in bank formats on every fixture file, and check the summary
 * text, single date forms, the keys only a layout file can set, and a layout's data-end marker.
 */
#include "booking/Auswertung.h"
#include "booking/Datumsschritt.h"
#include "layouts/Bankformatsammlung.h"
#include "layouts/Erkennung.h"
#include "layouts/Spaltenerkennung.h"
#include "statement/Laden.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// With an empty name the result is the fixture directory itself, ending in a slash;
// `ohneBankformat_data` lists it that way.
QString fixture(const QString &name) { return QStringLiteral(CSVIMPORT_FIXTURES "/bankformate/") + name; }

// Loads the built-in bank formats from the packaging directory next to the fixtures. Only
// `.formate` of the result is kept.
const QList<Bankformat> &eingebaute()
{
    // A function-local static, so the formats are loaded once, on the first call, and every later
    // call returns the same list.
    static const QList<Bankformat> formate
        = ladeBankformate(QString(), QStringLiteral(CSVIMPORT_FIXTURES "/../../packaging/bankformate"))
              .formate;
    return formate;
}

// What a run under `formular` hands over: "02.01.2024 -4,50 Bäcker" per
// booking, and "vorgemerkt: …" / "Saldo: …" for a line left out so.
QStringList lauf(const QByteArray &inhalt, const Importformular &formular)
{
    // The separator is taken from the form's separator field through `trennzeichenAusEingabe`,
    // just as the form would give it.
    const Ergebnis<Kontoauszug> auszug = ladeKontoauszug(
        inhalt, formular.encoding, trennzeichenAusEingabe(formular.text(Textfeld::ed_separator)));
    // On a load failure the list holds only the message, so the caller's `QCOMPARE` fails and
    // shows why.
    if (!auszug.ok())
        return { auszug.meldung() };
    Laufeingabe eingabe;
    eingabe.formular = formular;
    // Only the copy in `eingabe` gets this from-date, so the caller's form is left as it was.
    eingabe.formular.text(Textfeld::ed_datumvon) = u"01.01.1990"_s;
    // Points into `auszug`, which lives until the function returns and so outlives the `auswerten`
    // call.
    eingabe.auszug = &auszug.wert();
    eingabe.konto = u"Giro"_s;
    QStringList ergebnis;
    // Called once per line of the statement; the lambda returns true for every line.
    const Ergebnis<Schraegstrichfolge> ok = auswerten(eingabe, [&](const Zeilenauswertung &z) {
        QString betrag = z.buchung.betrag;
        // The amount comes without a decimal separator, and a comma is put before its last two
        // digits: "450" becomes "4,50" and "250000" becomes "2500,00". The `max` with 0 keeps the
        // insert position valid for a one-character amount, so "5" becomes ",5".
        betrag.insert(std::max<qsizetype>(betrag.size() - 2, 0), u',');
        // A booking whose source account is the run's own account "Giro" is money going out, so it
        // is shown negative.
        if (z.buchung.von_konto == eingabe.konto)
            betrag.prepend(u'-');
        const QString umsatz = z.buchung.datum + u' ' + betrag + u' ' + z.buchung.klient;
        // Lines left out for any reason other than pending or balance are not listed at all, so
        // the expected lists name only bookings and those two kinds.
        if (z.auslassung == Auslassung::Keine)
            ergebnis << umsatz;
        else if (z.auslassung == Auslassung::Vorgemerkt || z.auslassung == Auslassung::Saldo)
            ergebnis << auslassungsText(z.auslassung) + u": " + umsatz;
        return true;
    });
    // If the run itself fails, its message replaces everything collected.
    return ok.ok() ? ergebnis : QStringList { ok.meldung() };
}

// Recognises the columns straight from raw bytes.
Spaltenerkennung erkenne(const QByteArray &inhalt) { return erkenneSpalten(dateiprobe(inhalt, true)); }

} // namespace

class TstSpaltenerkennung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void erkennung_data();
    void erkennung();
    void ohneBankformat_data();
    void ohneBankformat();
    void zusammenfassung();
    void datumsform_data();
    void datumsform();
    void unterBankformat();
    void datenende_data();
    void datenende();
};

// Each row gives the CSV bytes, whether recognition should be sure, and then either the full run
// output or one phrase expected in the doubts.
void TstSpaltenerkennung::erkennung_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    // Sure: what the run hands over under the recognised columns. Not sure:
    // one entry, a part of the doubts.
    QTest::addColumn<bool>("sicher");
    QTest::addColumn<QStringList>("ergebnis");

    // Header plus two bookings. In `zwei`, "2.500,00" appears as "2500,00" because the run drops
    // the thousands dot.
    const QByteArray tabelle = "Buchungstag;Empfänger;Verwendungszweck;Betrag\n"
                               "02.01.2024;Bäcker;Brot;-4,50\n"
                               "03.01.2024;Arbeitgeber;Gehalt;2.500,00\n";
    const QStringList zwei { u"02.01.2024 -4,50 Bäcker"_s, u"03.01.2024 2500,00 Arbeitgeber"_s };

    QTest::newRow("Tabelle") << tabelle << true << zwei;
    QTest::newRow("Vorspann mit Saldo und Datum")
        << "Konto:;DE12 3456\nZeitraum:;01.01.2024 - 31.01.2024\nSaldo;31.01.2024;2.495,50 EUR\n\n" + tabelle
        << true << zwei;
    // The opening balance line above the table is not listed. The closing balance below it appears
    // as "Saldo:". A line inside the table whose payee merely contains "Saldo" stays an ordinary
    // booking.
    QTest::newRow("Saldozeilen außerhalb, Saldo-Buchung innerhalb")
        << "Anfangssaldo;01.01.2024;;0,00\n" + tabelle
            + "04.01.2024;Saldo nach Abschluss;Abschluss;-1,20\n31.01.2024;Endsaldo;;2.494,30\n"
        << true
        << (zwei
               + QStringList {
                   u"04.01.2024 -1,20 Saldo nach Abschluss"_s, u"Saldo: 31.01.2024 2494,30 Endsaldo"_s });
    QTest::newRow("ohne Kopfzeile") << QByteArray(
        "02.01.2024;Bäcker;-4,50\n03.01.2024;Arbeitgeber;2.500,00\n04.01.2024;Stadtwerke;-80,00\n")
                                    << true
                                    << QStringList { u"02.01.2024 -4,50 Bäcker"_s,
                                           u"03.01.2024 2500,00 Arbeitgeber"_s,
                                           u"04.01.2024 -80,00 Stadtwerke"_s };
    QTest::newRow("umbrochener Verwendungszweck") << QByteArray(
        "Datum;Empfänger;Verwendungszweck;Betrag\n02.01.2024;Bäcker;\"Brot\nund Brötchen\";-4,50\n"
        "03.01.2024;Arbeitgeber;Gehalt;2.500,00\n")
                                                  << true << zwei;
    QTest::newRow("laufender Saldo neben dem Betrag")
        << QByteArray("Datum;Empfänger;Betrag;Wert\n02.01.2024;Bäcker;-4,50;95,50\n"
                      "03.01.2024;Arbeitgeber;2.500,00;2.595,50\n")
        << true << zwei;
    // A second amount-like column with no header word that marks it as a balance makes the choice
    // unsure, and the doubt names column 4.
    QTest::newRow("zweite Betragsspalte ohne Kopfzeilenwort")
        << QByteArray("Datum;Empfänger;Betrag;Wert\n02.01.2024;Bäcker;-4,50;-4,40\n"
                      "03.01.2024;Arbeitgeber;2.500,00;2.400,00\n")
        << false << QStringList { u"Spalte 4 „Wert“ könnte ebenso der Betrag sein."_s };
    // Two "Amount" columns; the expected amounts are those of the second one (-4,50, not -5,00).
    QTest::newRow("Fremdwährung neben dem Kontobetrag")
        << QByteArray("Date;Merchant;Amount;Currency;Amount;Currency\n02.01.2024;Shop;-5,00;USD;-4,50;EUR\n"
                      "03.01.2024;Employer;2.500,00;EUR;2.500,00;EUR\n")
        << true << QStringList { u"02.01.2024 -4,50 Shop"_s, u"03.01.2024 2500,00 Employer"_s };
    // The expected dates are those of "Buchungstag", not of "Valuta" in the column before it.
    QTest::newRow("Valuta vor dem Buchungstag")
        << QByteArray("Valuta;Buchungstag;Empfänger;Betrag\n03.01.2024;02.01.2024;Bäcker;-4,50\n"
                      "03.01.2024;03.01.2024;Arbeitgeber;2.500,00\n")
        << true << zwei;
    // The expected dates come from "Completed Date" (2024-01-02), not "Started Date" (2024-01-01).
    QTest::newRow("Started vor Completed")
        << QByteArray("Started Date,Completed Date,Description,Amount\n2024-01-01,2024-01-02,Bakery,-4.50\n"
                      "2024-01-03,2024-01-03,Employer,2500.00\n")
        << true << QStringList { u"02.01.2024 -4,50 Bakery"_s, u"03.01.2024 2500,00 Employer"_s };
    // Without a header, the column holding the earlier date in every row is chosen: 02.01 before
    // 03.01, and 03.01 equal to 03.01.
    QTest::newRow("zwei Daten ohne Kopfzeile: das frühere")
        << QByteArray("03.01.2024;02.01.2024;Bäcker;-4,50\n03.01.2024;03.01.2024;Arbeitgeber;2.500,00\n")
        << true << zwei;
    // Row one has column 2 earlier and row two has column 1 earlier, so neither column can be
    // chosen.
    QTest::newRow("zwei Daten ohne Kopfzeile, mal so, mal so")
        << QByteArray("03.01.2024;02.01.2024;Bäcker;-4,50\n03.01.2024;04.01.2024;Arbeitgeber;2.500,00\n")
        << false << QStringList { u"mal das eine früher, mal das andere"_s };
    // A value in "Debit" becomes a negative amount. The day 13 in "13/01/2024" shows the day comes
    // first.
    QTest::newRow("Soll- und Habenspalte")
        << QByteArray(
               "Date,Description,Debit,Credit\n02/01/2024,Bakery,4.50,\n13/01/2024,Employer,,2500.00\n")
        << true << QStringList { u"02.01.2024 -4,50 Bakery"_s, u"13.01.2024 2500,00 Employer"_s };
    QTest::newRow("Kennzeichen S und H") << QByteArray(
        "Datum;Empfänger;Betrag;Kz\n02.01.2024;Bäcker;4,50;S\n03.01.2024;Arbeitgeber;2.500,00;H\n")
                                         << true << zwei;
    QTest::newRow("Kennzeichen D und C") << QByteArray(
        "Datum;Empfänger;Betrag;Kz\n02.01.2024;Bäcker;4,50;D\n03.01.2024;Arbeitgeber;2.500,00;C\n")
                                         << true << zwei;
    // "CR" marks the credit; the line with an empty type is taken as a debit.
    QTest::newRow("CR neben vorzeichenlosen Beträgen")
        << QByteArray(
               "Date,Description,Amount,Type\n02.01.2024,Bakery,4.50,\n03.01.2024,Employer,2500.00,CR\n")
        << true << QStringList { u"02.01.2024 -4,50 Bakery"_s, u"03.01.2024 2500,00 Employer"_s };
    QTest::newRow("Kennzeichen mit unbekannten Werten") << QByteArray(
        "Datum;Empfänger;Betrag;Art\n02.01.2024;Bäcker;4,50;A\n03.01.2024;Arbeitgeber;2.500,00;E\n")
                                                        << false << QStringList { u"„A“/„E“"_s };
    // The pending line is listed with its prefix, in file order, ahead of the two booked lines.
    QTest::newRow("vorgemerkte Zeile")
        << QByteArray("Buchungstag;Empfänger;Betrag;Status\n05.01.2024;Kiosk;-2,00;vorgemerkt\n"
                      "02.01.2024;Bäcker;-4,50;gebucht\n03.01.2024;Arbeitgeber;2.500,00;gebucht\n")
        << true << (QStringList { u"vorgemerkt: 05.01.2024 -2,00 Kiosk"_s } + zwei);
    // With no day above 12 in either row, the order of day and month cannot be told.
    QTest::newRow("Schrägstrichdaten ohne Tag über 12")
        << QByteArray("Date,Description,Amount\n02/01/2024,Bakery,-4.50\n03/01/2024,Employer,2500.00\n")
        << false << QStringList { u"der Tag oder der Monat vorn"_s };
    QTest::newRow("Beschreibung überall gleich")
        << QByteArray("Datum;Description;Description 1;Betrag\n02.01.2024;Konto;Bäcker;-4,50\n"
                      "03.01.2024;Konto;Arbeitgeber;2.500,00\n04.01.2024;Konto;Stadtwerke;-80,00\n")
        << false << QStringList { u"denselben Text"_s };
    // Both "Datum" and "Referenz" hold eight-digit values that read as dates, so the date column
    // is in doubt.
    QTest::newRow("Daten JJJJMMTT unter „Datum“")
        << QByteArray("Datum;Empfänger;Referenz;Betrag\n20240102;Bäcker;20240105;-4,50\n"
                      "20240103;Arbeitgeber;20240107;2.500,00\n")
        << false << QStringList { u"Spalte 3 „Referenz“ halten beide Daten"_s };
    // Here the "Referenz" numbers do not count as dates, so "Buchungsdatum" decides and the result
    // is sure.
    QTest::newRow("Daten JJJJMMTT, Nummer daneben")
        << QByteArray("Buchungsdatum;Empfänger;Referenz;Betrag\n20240102;Bäcker;77120431;-4,50\n"
                      "20240103;Arbeitgeber;10000001;2.500,00\n")
        << true << zwei;
    QTest::newRow("Daten TT-MM-JJJJ")
        << QByteArray("Date,Payee,Amount\n02-01-2024,Bäcker,-4.50\n03-01-2024,Arbeitgeber,2500.00\n") << true
        << zwei;
    QTest::newRow("achtstellige Zahlen ohne Kopfzeilenwort")
        << QByteArray("Nr;Empfänger;Betrag\n20240102;Bäcker;-4,50\n20240103;Arbeitgeber;2.500,00\n") << false
        << QStringList { u"achtstellige Zahlen"_s };
    // Eight-digit values with year 1899 are not taken as dates, so no row looks like a booking.
    QTest::newRow("JJJJMMTT außerhalb 1990–2099 ist kein Datum")
        << QByteArray("Datum;Empfänger;Betrag\n18990102;Bäcker;-4,50\n18990103;Arbeitgeber;2.500,00\n")
        << false << QStringList { u"Keine Zeile sieht aus wie eine Buchung"_s };
    QTest::newRow("keine Buchungszeile") << QByteArray("Name;Ort\nAnna;Berlin\n") << false
                                         << QStringList { u"Keine Zeile sieht aus wie eine Buchung"_s };
}

// For an unsure row, only the first expected entry is checked, as a substring of all doubts joined
// with blanks. A mismatch prints the recognition's summary.
void TstSpaltenerkennung::erkennung()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(bool, sicher);
    QFETCH(QStringList, ergebnis);
    const Spaltenerkennung e = erkenne(inhalt);
    QVERIFY2(e.sicher == sicher, qPrintable(e.zusammenfassung()));
    if (sicher)
        QCOMPARE(lauf(inhalt, e.vorschlag.formular), ergebnis);
    else
        QVERIFY2(e.zweifel.join(u' ').contains(ergebnis.front()), qPrintable(e.zusammenfassung()));
}

// Each built-in layout's fixture as if the layout were not there: what the
// recognition alone hands over is what the layout hands over, or it is not
// sure. Never sure and wrong.
void TstSpaltenerkennung::ohneBankformat_data()
{
    QTest::addColumn<QString>("datei");
    // Only `.csv` files, sorted by name, so the row order stays fixed.
    const QStringList dateien = QDir(fixture(QString())).entryList({ u"*.csv"_s }, QDir::Files, QDir::Name);
    // Guards against an empty or wrong fixture path, which would otherwise pass with no rows at
    // all.
    QVERIFY(dateien.size() >= 20);
    for (const QString &datei : dateien)
        QTest::newRow(qPrintable(datei)) << datei;
}

void TstSpaltenerkennung::ohneBankformat()
{
    QFETCH(QString, datei);
    const Ergebnis<Dateiprobe> probe = liesDateiprobe(fixture(datei));
    QVERIFY(probe.ok());
    // The two-argument `erkenne`, which matches the sample against the built-in formats; the local
    // one-argument helper is not meant here.
    const Erkennung mitFormat = ::erkenne(probe.wert(), eingebaute());
    // Without exactly one matching format there is no reference to compare with.
    if (!mitFormat.eindeutig())
        QSKIP("keinem Bankformat eindeutig zugeordnet");
    const Spaltenerkennung alleine = erkenneSpalten(probe.wert());
    // Unsure is acceptable only if it comes with at least one doubt.
    if (!alleine.sicher) {
        QVERIFY(!alleine.zweifel.isEmpty());
        return;
    }
    QFile f(fixture(datei));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    Importformular unterFormat;
    // The matched format is fitted to this file with `fuerDatei` and applied to a fresh form,
    // which gives the reference run.
    wendeAn(fuerDatei(eingebaute()[mitFormat.treffer.front().format], probe.wert()), unterFormat);
    const QStringList soll = lauf(inhalt, unterFormat);
    const QStringList ist = lauf(inhalt, alleine.vorschlag.formular);
    // Date and signed amount alike, bookings of 0,00 (the bank's notices)
    // aside; the payee the layout names is in the recognised one's, or the
    // other way round.
    const auto ohneKlient = [](const QStringList &liste) {
        // Keeps only entries starting with a digit, so "vorgemerkt:"/"Saldo:" lines and error
        // messages drop out. It also drops 0,00 bookings and cuts each entry to date and amount:
        // "02.01.2024 -4,50 Bäcker" becomes "02.01.2024 -4,50".
        QStringList ergebnis;
        for (const QString &s : liste)
            if (s.front().isDigit() && s.section(u' ', 1, 1) != u"0,00")
                ergebnis << s.section(u' ', 0, 1);
        return ergebnis;
    };
    QVERIFY2(ohneKlient(ist) == ohneKlient(soll),
        qPrintable(alleine.zusammenfassung() + u"\n" + ohneKlient(ist).join(u" | ") + u"\n"
            + ohneKlient(soll).join(u" | ")));
    // Payees are paired by index over the unfiltered lists, up to the shorter one. A pair passes
    // if either payee contains the other, or if the format's payee is empty.
    for (qsizetype i = 0; i < std::min(ist.size(), soll.size()); ++i) {
        const QString a = ist[i].section(u' ', 2).simplified();
        const QString b = soll[i].section(u' ', 2).simplified();
        QVERIFY2(a.contains(b) || b.contains(a) || b.isEmpty(), qPrintable(ist[i] + u" / " + soll[i]));
    }
}

// The first summary is compared word for word: columns in the order date, amount, payee, comment,
// each with its number and header text.
void TstSpaltenerkennung::zusammenfassung()
{
    const Spaltenerkennung e
        = erkenne("Buchungstag;Empfänger;Verwendungszweck;Betrag\n02.01.2024;Bäcker;Brot;-4,50\n");
    QCOMPARE(e.zusammenfassung(),
        u"Bankformat unbekannt, Spalten erkannt: Datum Spalte 1 „Buchungstag“, Betrag Spalte 4 „Betrag“, "
        u"Klient "
        u"Spalte 2 „Empfänger“, Kommentar 1 Spalte 3 „Verwendungszweck“."_s);
    // Slash dates with no day above 12 must produce an "Unsicher:" part that names column 1.
    const Spaltenerkennung zweifel = erkenne("Date,Description,Amount\n02/01/2024,Bakery,-4.50\n");
    QVERIFY(zweifel.zusammenfassung().contains(u". Unsicher: Ob in Spalte 1 „Date“ der Tag"_s));
}

// Each row gives a date form, a field value, and the date expected as TT.MM.JJJJ, or empty when
// the field must not be read.
void TstSpaltenerkennung::datumsform_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("datum"); // empty: no date in that form

    QTest::newRow("JJJJMMTT") << u"JJJJMMTT"_s << u"20200131"_s << u"31.01.2020"_s;
    // Under TT-MM-JJJJ the leading "31" is the day; the row name makes clear it is not read as a
    // year.
    QTest::newRow("TT-MM-JJJJ, nicht das Jahr 31") << u"TT-MM-JJJJ"_s << u"31-01-2020"_s << u"31.01.2020"_s;
    // A two-digit year "20" comes out as 2020.
    QTest::newRow("TT.MM.JJ") << u"TT.MM.JJ"_s << u"31.01.20"_s << u"31.01.2020"_s;
    // A time after the date is accepted and dropped.
    QTest::newRow("JJJJ-MM-TT mit Uhrzeit") << u"JJJJ-MM-TT"_s << u"2020-01-31 10:15"_s << u"31.01.2020"_s;
    QTest::newRow("einstelliger Tag vor der Marke") << u"TT/MM/JJJJ"_s << u"5/01/2020"_s << u"05.01.2020"_s;
    QTest::newRow("andere Form") << u"TT.MM.JJJJ"_s << u"2020-01-31"_s << QString();
    // February 31 is refused rather than carried into March.
    QTest::newRow("kein Kalendertag") << u"JJJJMMTT"_s << u"20200231"_s << QString();
    // One digit too many makes the field unreadable under JJJJMMTT.
    QTest::newRow("zu lang") << u"JJJJMMTT"_s << u"202001311"_s << QString();
}

void TstSpaltenerkennung::datumsform()
{
    QFETCH(QString, form);
    QFETCH(QString, feld);
    QFETCH(QString, datum);
    // The form must be accepted by `istDatumsform` first. A failed read then compares as an empty
    // string.
    QVERIFY(istDatumsform(form));
    Datum gelesen;
    QCOMPARE(liesDatumsform(feld, form, gelesen) ? gelesen.alsText() : QString(), datum);
}

// The layout-only keys read from a layout file and applied by the run.
void TstSpaltenerkennung::unterBankformat()
{
    // Columns are given by number, plus an S/H column 4, the date form TT-MM-JJJJ, and "DR"/"CR"
    // as debit and credit marks.
    const Ergebnis<Bankformat> format
        = leseBankformat("Name:Bank\nEncoding:UTF-8\nSeparator:;\nDatum:1\nBetrag:3\nKlient:2\n"
                         "Soll/Haben:4\nDatumsformat:TT-MM-JJJJ\nSollkennzeichen:DR\n"
                         "Habenkennzeichen:CR\n",
            u"bank.bankformat"_s);
    QVERIFY2(format.ok(), qPrintable(format.meldung()));
    // Writing the format back out with `bankformatText` and reading it in again must give an equal
    // form.
    QCOMPARE(leseBankformat(bankformatText(format.wert()), u"wieder.bankformat"_s).wert().formular,
        format.wert().formular);
    Importformular formular;
    wendeAn(format.wert(), formular);
    // "DR" makes 4,50 negative, "CR" keeps 2.500,00 positive. Both dates are read in TT-MM-JJJJ.
    QCOMPARE(lauf("31-01-2020;Bäcker;4,50;DR\n01-02-2020;Arbeitgeber;2.500,00;CR\n", formular),
        (QStringList { u"31.01.2020 -4,50 Bäcker"_s, u"01.02.2020 2500,00 Arbeitgeber"_s }));
    // A date form with an "hh" after it is refused, so the whole layout fails to load.
    QVERIFY(!leseBankformat("Name:Bank\nDatumsformat:TT.MM.JJJJ hh\n", u"b.bankformat"_s).ok());
}

void TstSpaltenerkennung::datenende_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("ende"); // the layout's "Datenende:"
    QTest::addColumn<QStringList>("zeilen"); // per line: the booking, else why it is left out

    const QByteArray kopf = "Buchungstag;Empfänger;Betrag\n";
    const QByteArray gebucht = kopf + "02.01.2024;Bäcker;-4,50\n03.01.2024;Arbeitgeber;2.500,00\n";
    // A title line, the same header and one booking.
    const QByteArray vorgemerkt = "Vorgemerkte Umsätze\n" + kopf + "05.01.2024;Kiosk;-2,00\n";
    const QStringList zwei { u"02.01.2024 -4,50 Bäcker"_s, u"03.01.2024 2500,00 Arbeitgeber"_s };

    // Below the booked table, the blank line counts as no booking line. The title line holding the
    // marker and the header after it count as after the end, and the booking there is listed as
    // pending.
    QTest::newRow("vorgemerkte Tabelle unter der gebuchten")
        << gebucht + "\n" + vorgemerkt << u"Vorgemerkte"_s
        << (QStringList { u"keine Umsatzzeile"_s } + zwei
               + QStringList {
                   u"keine Umsatzzeile"_s, u"nach Datenende"_s, u"nach Datenende"_s, u"vorgemerkt"_s });
    // With no end marker, lines above the header right before the booked table count as before the
    // start. The booking among them is still flagged as pending.
    QTest::newRow("vorgemerkte Tabelle über der gebuchten, ohne Datenende")
        << vorgemerkt + "\nGebuchte Umsätze\n" + gebucht << QString()
        << (QStringList { u"vor Datenanfang"_s, u"vor Datenanfang"_s, u"vorgemerkt"_s, u"vor Datenanfang"_s,
                u"vor Datenanfang"_s, u"keine Umsatzzeile"_s }
               + zwei);
    // The marker word appears above the table as well; the result matches the previous row, minus
    // the missing "Gebuchte Umsätze" line.
    QTest::newRow("Datenende steht auch über der Tabelle")
        << vorgemerkt + "\n" + gebucht << u"Vorgemerkte"_s
        << (QStringList { u"vor Datenanfang"_s, u"vor Datenanfang"_s, u"vorgemerkt"_s, u"vor Datenanfang"_s,
                u"keine Umsatzzeile"_s }
               + zwei);
    // A footer line that holds a date is not taken as a booking once it lies after the marker.
    QTest::newRow("Fußzeile mit Datum nach dem Ende")
        << gebucht + "Kontostand am 31.01.2024;;2.495,50\n"
        << u"Kontostand"_s
        << (QStringList { u"keine Umsatzzeile"_s } + zwei + QStringList { u"nach Datenende"_s });
}

// A layout's end marker: the booked table ends there, and the other table's
// lines are left out as pending.
void TstSpaltenerkennung::datenende()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, ende);
    QFETCH(QStringList, zeilen);
    Importformular formular;
    formular.encoding = 2;
    formular.text(Textfeld::ed_separator) = u";"_s;
    // The start position is the header word "Buchungstag", which appears twice in some rows.
    formular.text(Textfeld::ed_startpos) = u"Buchungstag"_s;
    formular.text(Textfeld::ed_datum) = u"1"_s;
    formular.text(Textfeld::ed_klient) = u"2"_s;
    formular.text(Textfeld::ed_betrag) = u"3"_s;
    formular.datenende = ende;
    const Ergebnis<Kontoauszug> auszug = ladeKontoauszug(inhalt, formular.encoding, u";"_s);
    QVERIFY(auszug.ok());
    Laufeingabe eingabe;
    eingabe.formular = formular;
    eingabe.formular.text(Textfeld::ed_datumvon) = u"01.01.1990"_s;
    eingabe.auszug = &auszug.wert();
    eingabe.konto = u"Giro"_s;
    QStringList ist;
    const Ergebnis<Schraegstrichfolge> ok = auswerten(eingabe, [&](const Zeilenauswertung &z) {
        // Unlike `lauf`, every left-out line is recorded with its reason, so the expected list has
        // exactly one entry per input line.
        if (z.auslassung != Auslassung::Keine) {
            ist << auslassungsText(z.auslassung);
            return true;
        }
        QString betrag = z.buchung.betrag;
        betrag.insert(std::max<qsizetype>(betrag.size() - 2, 0), u',');
        if (z.buchung.von_konto == eingabe.konto)
            betrag.prepend(u'-');
        ist << z.buchung.datum + u' ' + betrag + u' ' + z.buchung.klient;
        return true;
    });
    QVERIFY2(ok.ok(), qPrintable(ok.meldung()));
    QCOMPARE(ist, zeilen);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TstSpaltenerkennung)
#include "tst_spaltenerkennung.moc"
