#include "Testlauf.h"

#include "presets/Voreinstellungen.h"

#include <QTest>

using enum Testlauf::Feld;

// Whether a mapping fits the file: the date and amount columns checked over
// the lines before anything is handed over, and the lines that hold neither
// a date nor an amount left out. The lines are as loading leaves them.
class TstInhaltspruefung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pruefung_data();
    void pruefung();
    void keineUmsatzzeile_data();
    void keineUmsatzzeile();
};

namespace {

// The current VR export (18 columns), the UBS export since 2023 as it is cut
// today (the quoted address cut at its ";"), and DKB's card export since 2023.
const QString vrKopf = QStringLiteral(
    "Bezeichnung Auftragskonto;IBAN Auftragskonto;BIC Auftragskonto;Bankname Auftragskonto;Buchungstag;"
    "Valutadatum;Name Zahlungsbeteiligter;IBAN Zahlungsbeteiligter;BIC (SWIFT-Code) Zahlungsbeteiligter;"
    "Buchungstext;Verwendungszweck;Betrag;Waehrung;Saldo nach Buchung;Bemerkung;Gekennzeichneter Umsatz;"
    "Glaeubiger ID;Mandatsreferenz");
const QStringList vr { vrKopf,
    "Giro;DE00123;GENODEF1XXX;VR Bank;01.12.2025;01.12.2025;Anna "
    "Beispiel;DE00456;GENODEF1YYY;Gutschrift;Rate;"
    "175,00;EUR;1846,94;;;;",
    "Giro;DE00123;GENODEF1XXX;VR "
    "Bank;02.12.2025;02.12.2025;Versicherung;DE00789;WELADEDDXXX;Basislastschrift;"
    "40-1234/Leben/Schreiben vom 26.11.2025 EREF: 1345;-453,11;EUR;1393,83;;;DE98ZZZ01;M-200-1",
    "Giro;DE00123;GENODEF1XXX;VR Bank;03.12.2025;03.12.2025;Markt;DE00999;COBADEFFXXX;Kartenzahlung;"
    "Einkauf 2025-12-02 Karte 7;-39,90;EUR;1353,93;;;;" };
const QStringList ubs { "Account number:;1234 12345678.12;", "IBAN:;CH00 0000 0000 0000 0000 B;",
    "From:;2025-01-01;", "",
    "Trade date;Trade time;Booking date;Value date;Currency;Debit;Credit;Individual "
    "amount;Balance;Transaction no.;Description1;Description2;Description3;Footnotes;",
    "2025-01-01;00:10:21;2025-01-01;2025-01-01;CHF;-137.00;;;1370.17;48257DP1;John Doe;Weissstrasse 19; 4001 "
    "Basel; CH;Standing order;Reference no. 56 34523; Reason for payment: Miete;;",
    "2025-01-02;00:11:22;2025-01-02;2025-01-02;CHF;-138.00;;;1232.17;48257DP2;Jane Doe;Bahnhofstrasse 7; "
    "8001 "
    "Zuerich; CH;Standing order;Reference no. 56 34524; Reason for payment: Garage;;",
    "2025-01-03;08:00:00;2025-01-03;2025-01-03;CHF;;2500.00;;3732.17;48257DP3;Arbeitgeber AG;Seestrasse 1; "
    "6000 Luzern; CH;Salary;Reference no. 1;;" };
const QStringList dkbVisa { "Karte;Visa 1234 •••• •••• 9876", "", "Saldo vom 30.10.2023:;-0 EUR", "",
    "Belegdatum;Wertstellung;Status;Beschreibung;Umsatztyp;Betrag;Fremdwährungsbetrag",
    "20.10.23;21.10.23;Gebucht;Ausgleich Kreditkarte;Lastschrift;2,49\u00A0€;",
    "20.10.23;20.10.23;Gebucht;Kartenpreis;Entgelt;-2,49\u00A0€;",
    "21.11.22;22.10.22;Gebucht;Bahn Ticket;Im Geschäft;-9,90\u00A0€;" };

QStringList mitVoreinstellung(const QString &name)
{
    // As the window's popup applies it: the separator and every column.
    QStringList eintraege;
    const Voreinstellung *v = findeVoreinstellung(name);
    for (const auto &[feld, wert] : v->felder)
        eintraege << textfeldName(feld) + u'=' + wert;
    return eintraege;
}

} // namespace

void TstInhaltspruefung::pruefung_data()
{
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QStringList>("formular");
    QTest::addColumn<QString>("meldung"); // empty: the run goes on

    QTest::newRow("VR-Voreinstellung, VR-Export")
        << vr << mitVoreinstellung("VR")
        << "Spalte 4 (Datum) enthält in 4 von 4 Zeilen kein Datum, z. B. Zeile 2: „VR Bank“. Spalte 11 "
           "(Betrag) enthält in 4 von 4 Zeilen keinen Betrag, z. B. Zeile 2: „Rate“.";
    QTest::newRow("VR-Export von Hand")
        << vr << QStringList { "ed_datum=5", "ed_valuta=6", "ed_betrag=12" } << QString();
    QTest::newRow("UBS-Voreinstellung, UBS-Export")
        << ubs << mitVoreinstellung("UBS")
        << "Spalte 11 (Datum) enthält in 4 von 4 Zeilen kein Datum, z. B. Zeile 6: „John Doe“. Spalte 12 "
           "(Betrag) und Spalte 18 (Soll) enthalten in 4 von 4 Zeilen keinen Betrag, z. B. Zeile 6: "
           "„Weissstrasse 19“.";
    // Debit and credit columns: an empty one next to a filled one is no gap.
    QTest::newRow("UBS-Export von Hand")
        << ubs << QStringList { "ed_datum=3", "ed_betrag=7", "ed_soll=6", "ed_startpos=Trade date" }
        << QString();
    QTest::newRow("DKB VISA, Export seit 2023")
        << dkbVisa << mitVoreinstellung("DKB VISA")
        << "Spalte 3 (Datum) enthält in 4 von 4 Zeilen kein Datum, z. B. Zeile 6: „Gebucht“. Spalte 5 "
           "(Betrag) "
           "enthält in 4 von 4 Zeilen keinen Betrag, z. B. Zeile 6: „Lastschrift“.";
    QTest::newRow("DKB VISA 2023 von Hand")
        << dkbVisa << QStringList { "ed_datum=1", "ed_valuta=2", "ed_betrag=6", "ed_komm1=4" } << QString();

    // Most, not half: a few odd lines carry their notes.
    const QStringList da { "ed_datum=1", "ed_betrag=2" };
    QTest::newRow("Hälfte ohne Betrag")
        << QStringList { "01.02.2024;1,00", "02.02.2024;Miete 3", "03.02.2024;-2,00", "04.02.2024;Summe 4" }
        << da << QString();
    QTest::newRow("mehr als die Hälfte ohne Betrag") << QStringList {
        "01.02.2024;1,00", "02.02.2024;Miete 3", "03.02.2024;Haus 9", "04.02.2024;-4,00", "05.02.2024;Summe 5"
    } << da << "Spalte 2 (Betrag) enthält in 3 von 5 Zeilen keinen Betrag, z. B. Zeile 2: „Miete 3“.";
    // A preamble line too short for both columns is no booking line.
    QTest::newRow("kurzer Vorspann zählt nicht")
        << QStringList { "Konto", "Stand", "Von", "Datum;Betrag", "01.02.2024;1,00" } << da << QString();
    QTest::newRow("langes Beispiel gekürzt")
        << QStringList { "01.02.2024;x",
               "02.02.2024;Lastschrift an die Stadtwerke Musterstadt, Kundennummer 4711" }
        << da
        << "Spalte 2 (Betrag) enthält in 2 von 2 Zeilen keinen Betrag, z. B. Zeile 2: „Lastschrift an die "
           "Stadtwerke Mustersta…“.";
    QTest::newRow("nur eine Soll-Spalte")
        << QStringList { "01.02.2024;;EUR", "02.02.2024;;EUR" } << QStringList { "ed_datum=1", "ed_soll=3" }
        << "Spalte 3 (Soll) enthält in 2 von 2 Zeilen keinen Betrag, z. B. Zeile 2: „EUR“.";
    // After the marker no line reaches both columns; none holds a date or an
    // amount either, so every line would be left out.
    QTest::newRow("keine Zeile erreicht die Spalten")
        << QStringList { "Datum;Betrag", "01.02.2024;1,00", "Ende", "Summe" }
        << da + QStringList { "ed_startpos=Ende" }
        << "Spalte 1 (Datum) enthält in 2 von 2 Zeilen kein Datum, z. B. Zeile 4: „Summe“. Spalte 2 (Betrag) "
           "enthält in 2 von 2 Zeilen keinen Betrag.";
    QTest::newRow("keine Zeile erreicht die Spalten, eine hat ein Datum") << QStringList { "Datum;Betrag",
        "Ende", "01.02.2024" } << da + QStringList { "ed_startpos=Ende" } << QString();
    // Leading numbers are no date: the step would make 30.09.209 of the first.
    QTest::newRow("Beträge in der Datumsspalte")
        << QStringList { "-2518,71;1,00", "7-;2,00", "99999-01-01;3,00" } << da
        << "Spalte 1 (Datum) enthält in 3 von 3 Zeilen kein Datum, z. B. Zeile 2: „7-“.";
    QTest::newRow("weder Datum noch Betrag zugeordnet")
        << QStringList { "01.02.2024;1,00" } << QStringList { "ed_klient=2" }
        << "Weder eine Datums- noch eine Betragsspalte ist zugeordnet: aus keiner Zeile wird eine Buchung.";
    QTest::newRow("keine Zeile") << QStringList {} << QStringList {} << QString();
}

void TstInhaltspruefung::pruefung()
{
    QFETCH(QStringList, zeilen);
    QFETCH(QStringList, formular);
    QFETCH(QString, meldung);

    Testlauf lauf(zeilen, formular);
    const Laufergebnis ergebnis = lauf.starten();
    QCOMPARE(ergebnis.meldung, meldung);
    // Like the column test: before the first booking, and a failure.
    QCOMPARE(ergebnis.art, meldung.isEmpty() ? Laufergebnis::Art::Bestanden : Laufergebnis::Art::Spaltentest);
    if (!meldung.isEmpty())
        QCOMPARE(lauf.senke.aufrufe, 0);
}

void TstInhaltspruefung::keineUmsatzzeile_data()
{
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QStringList>("formular");
    QTest::addColumn<QStringList>("auslassungen"); // per line from the start row on
    QTest::addColumn<QStringList>("daten"); // of the bookings handed over

    const QString kein = QStringLiteral("keine Umsatzzeile");
    // comdirect: preamble, heading, dates with a trailing blank, and the
    // closing balance after a blank line.
    QTest::newRow("comdirect, Kopf und Fuß")
        << QStringList { "", "comdirect bank AG", "Kontostand:;+2.1234,56 EUR", "",
               "Buchungstag;Wertstellung (Valuta);Vorgang;Buchungstext;Umsatz in EUR",
               "21.05.2013 ;21.05.2013 ;Lastschrift Einzug;Auftraggeber: BLUMENLADEN;-33,11",
               "17.05.2013 ;17.05.2013 ;Überweisung;Auftraggeber: HANS WURST GMBH;33,12", "",
               "Alter Kontostand;+1.234,56", "" }
        << QStringList { "ed_datum=1", "ed_valuta=2", "ed_betrag=5", "ed_komm1=4" }
        << QStringList { kein, kein, kein, kein, kein, "", "", kein, kein, kein }
        << QStringList { "21.05.2013", "17.05.2013" };
    // A line with an amount but no date keeps the date of the line before;
    // one with a date but no amount is a booking of 0,00, as the bank lists it.
    QTest::newRow("nur Betrag, nur Datum")
        << QStringList { "Datum;Text;Betrag", "07.01.2013;Rabatt;0,75", ";Nachbuchung;-1,49",
               "09.01.2013;Tanken;-15,00", "08.01.2013;+ 15.0 PUNKTE;", "10.01.2013;Zinsen;0,67", ";;" }
        << QStringList { "ed_datum=1", "ed_komm1=2", "ed_betrag=3" }
        << QStringList { kein, "", "", "", "", "", kein }
        << QStringList { "07.01.2013", "07.01.2013", "09.01.2013", "08.01.2013", "10.01.2013" };
    // A line left out hands no date on: its value date was once the date
    // of the dateless line after it.
    QTest::newRow("ausgelassene Zeile gibt kein Datum weiter")
        << QStringList { "x;20.01.2023", "2,00;;", "3,00;;07.02.2023" }
        << QStringList { "ed_betrag=1", "ed_valuta=2", "ed_datum=3" } << QStringList { kein, "", "" }
        << QStringList { "15.06.2024", "07.02.2023" };
    // With only a date column every line without a date is left out.
    QTest::newRow("ohne Betragsspalte")
        << QStringList { "Datum;Text", "07.01.2013;a", "Summe;b", "08.01.2013;c", "09.01.2013;d" }
        << QStringList { "ed_datum=1" } << QStringList { kein, "", kein, "", "" }
        << QStringList { "07.01.2013", "08.01.2013", "09.01.2013" };
}

void TstInhaltspruefung::keineUmsatzzeile()
{
    QFETCH(QStringList, zeilen);
    QFETCH(QStringList, formular);
    QFETCH(QStringList, auslassungen);
    QFETCH(QStringList, daten);

    Testlauf lauf(zeilen, formular);
    QStringList gefunden;
    QCOMPARE(auswerten(lauf.eingabe,
                 [&](const Zeilenauswertung &z) {
                     gefunden << auslassungsText(z.auslassung);
                     return true;
                 })
                 .meldung(),
        QString());
    QCOMPARE(gefunden, auslassungen);
    const Laufergebnis ergebnis = lauf.starten();
    QVERIFY(ergebnis.bestanden());
    QCOMPARE(lauf.spalte(Datum_), daten);
    QCOMPARE(ergebnis.zaehler[Auslassung::KeineUmsatzzeile],
        auslassungen.count(QStringLiteral("keine Umsatzzeile")));
}

QTEST_APPLESS_MAIN(TstInhaltspruefung)
#include "tst_inhaltspruefung.moc"
