/*
 * Checks the booking run. Testlauf builds a run from statement lines and a form of ed_ key=value
 * entries. auswerten walks the lines and hands each Zeilenauswertung to a callback that returns
 * true to go on. starten and buchungslauf hand every booking to a sink and return a Laufergebnis
 * with its kind, message, line, counters and count of bookings handed over. The column check runs
 * before any line is read. The cases also cover how the category, client, comment and custom-field
 * texts are built, how date and value date carry over, the start marker and the date range,
 * NUL-interleaved input, and how sink, script and length failures end a run.
 */
#include "FakeSkriptausfuehrer.h"
#include "Testlauf.h"

#include "booking/Skriptsenke.h"
#include "booking/Zeilenfelder.h"

#include <QTest>

using enum Testlauf::Feld;

// One slot per behaviour of the run; each _data slot supplies the rows for the slot of the same
// name.
class TstBuchungslauf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void spaltentest_data();
    void spaltentest();
    void neunTexteInReihenfolge();
    void textschritte_data();
    void textschritte();
    void datumUndValutaGehenWeiter();
    void leeresDatumInErsterZeileIstHeute();
    void startmarke_data();
    void startmarke();
    void datumsbereich_data();
    void datumsbereich();
    void datumMitUhrzeitImBereich();
    void zweistelligesJahrBleibtEinJahr();
    void keinNulInDenTexten();
    void senkenfehlerBeendetLauf_data();
    void senkenfehlerBeendetLauf();
    void abgebrochenesSkript_data();
    void abgebrochenesSkript();
    void zuLangFuerDasSkript_data();
    void zuLangFuerDasSkript();
    void zeilenfelder();
    void mehrFelderAlsSpalten();
};

// Each row is a form and the message the column check must give, empty when the run passes.
void TstBuchungslauf::spaltentest_data()
{
    QTest::addColumn<QStringList>("formular");
    QTest::addColumn<QString>("meldung");

    // Builds the expected message from the German display name of the field.
    const auto meldung = [](const char *name) {
        return QStringLiteral("Eintrag in %1 zu groß, so viele Spalten gibt es nicht")
            .arg(QString::fromUtf8(name));
    };
    // The statement below has three columns; date and amount stand in the
    // first two, since a run without either books no line.
    const QStringList da { "ed_datum=1", "ed_betrag=2" };
    // With neither date nor amount mapped, the run is refused before any line is read.
    QTest::newRow("alles leer")
        << QStringList {}
        << "Weder eine Datums- noch eine Betragsspalte ist zugeordnet: aus keiner Zeile "
           "wird eine Buchung.";
    // A column equal to the column count is allowed; only a larger one is refused.
    QTest::newRow("gleich der Spaltenzahl") << da + QStringList { "ed_kategorie=3" } << QString();
    // Negative, fractional and non-numeric entries pass the check; as textschritte shows, a
    // negative column reads nothing.
    QTest::newRow("negativ") << da + QStringList { "ed_betrag=-7" } << QString();
    // The fractional part does not push the value past the three columns, so it passes.
    QTest::newRow("2.9 ist 2") << da + QStringList { "ed_betrag=3.9" } << QString();
    QTest::newRow("kein Zahlentext") << da + QStringList { "ed_betrag=vier" } << QString();
    // Only the first number of a client list is checked, so the 9 after it is not refused.
    QTest::newRow("Klient-Liste: nur die erste Zahl") << da + QStringList { "ed_klient=3,9" } << QString();
    // Here the first number, 4, is beyond the three columns, so the list is refused although 1
    // would fit.
    QTest::newRow("Klient-Liste zu groß") << QStringList { "ed_klient=4,1" } << meldung("Klient");
    // Two bad entries give one message, and it names Betrag even though Kommentar 2 comes first in
    // the form.
    QTest::newRow("nur die erste Meldung")
        << QStringList { "ed_komm2=9", "ed_betrag=4" } << meldung("Betrag");

    // Every column field with its display name; each is set to column 4, one past the statement's
    // three.
    const std::pair<const char *, const char *> felder[] = {
        { "ed_datum", "Datum" },
        { "ed_betrag", "Betrag" },
        { "ed_klient", "Klient" },
        { "ed_kategorie", "Kategorie" },
        { "ed_valuta", "Valuta" },
        { "ed_komm1", "Kommentar 1" },
        { "ed_komm2", "Kommentar 2" },
        { "ed_komm3", "Kommentar 3" },
        { "ed_komm4", "Kommentar 4" },
        { "ed_soll", "Soll" },
        { "ed_soll_haben", "Soll/Haben" },
        { "ed_selbstdef", "Selbstdefiniert" },
    };
    // The key doubles as the row name, so a failure names the field.
    for (const auto &[feld, name] : felder)
        QTest::newRow(feld) << QStringList { QString::fromUtf8(feld) + u"=4" } << meldung(name);
}

// On success both lines reach the sink; on a column error the sink is never called, nothing is
// handed over and the result text is "Fehler".
void TstBuchungslauf::spaltentest()
{
    QFETCH(QStringList, formular);
    QFETCH(QString, meldung);

    Testlauf lauf({ "01.02.2024;1,00;3,00", "02.02.2024;2,00" }, formular);
    const Laufergebnis ergebnis = lauf.starten();
    QCOMPARE(ergebnis.meldung, meldung);
    if (meldung.isEmpty()) {
        QCOMPARE(ergebnis.art, Laufergebnis::Art::Bestanden);
        QCOMPARE(ergebnis.rueckgabe(), QString());
        QCOMPARE(lauf.senke.aufrufe, 2);
    } else {
        QCOMPARE(ergebnis.art, Laufergebnis::Art::Spaltentest);
        QCOMPARE(ergebnis.rueckgabe(), QStringLiteral("Fehler"));
        QCOMPARE(lauf.senke.aufrufe, 0);
        QCOMPARE(ergebnis.uebergeben, 0);
    }
}

// One line with every text field mapped; the sink receives nine texts in a fixed order. The amount
// -12,50 arrives as "1250", the client is cut at the slash, the two comments are joined by a
// carriage return, and the custom field is the column name, '#' and the value.
void TstBuchungslauf::neunTexteInReihenfolge()
{
    Testlauf lauf({ "05.01.2023;07.01.2023;-12,50;Miete;Meier/Sohn;Januar;Whg 3;4711" },
        { "ed_datum=1", "ed_valuta=2", "ed_betrag=3", "ed_kategorie=4", "ed_klient=5", "ed_komm1=6",
            "ed_komm2=7", "ed_selbstdef=8", "ed_spaltenname=Referenz" });
    const Laufergebnis ergebnis = lauf.starten();
    QVERIFY(ergebnis.bestanden());
    QCOMPARE(ergebnis.uebergeben, 1);
    const QStringList erwartet = { "05.01.2023", "07.01.2023", "1250", "Giro", "Unbekannt", "Miete", "Meier",
        "Januar\rWhg 3", "Referenz#4711" };
    QCOMPARE(lauf.senke.buchungen, QList<QStringList> { erwartet });
}

// Columns: the form, the row under test, and the category, client, comment and custom-field texts
// expected from it.
void TstBuchungslauf::textschritte_data()
{
    QTest::addColumn<QStringList>("formular");
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("kategorie");
    QTest::addColumn<QString>("klient");
    QTest::addColumn<QString>("kommentar");
    QTest::addColumn<QString>("selbstdefiniert");

    // The statement's first line has six columns; the row under test is the second.
    const QString voll = QStringLiteral("Lebensmittel;Meier/Sohn;Miete;;Mai;4711");
    // Defaults with nothing mapped: category Sonstiges, empty client and comment, and a custom
    // field that is '#' alone.
    QTest::newRow("alles leer") << QStringList {} << voll << "Sonstiges"
                                << ""
                                << ""
                                << "#";
    QTest::newRow("Kategorie") << QStringList { "ed_kategorie=1" } << voll << "Lebensmittel"
                               << ""
                               << ""
                               << "#";
    // An empty category field falls back to Sonstiges.
    QTest::newRow("Kategorie leer") << QStringList { "ed_kategorie=4" } << voll << "Sonstiges"
                                    << ""
                                    << ""
                                    << "#";
    // A category of blanks is kept as it is and is not replaced by the default.
    QTest::newRow("Kategorie nur Blanks") << QStringList { "ed_kategorie=2" } << "a;  "
                                          << "  "
                                          << ""
                                          << ""
                                          << "#";
    // A column past the end of this row gives the default, not the value the longer first line had
    // there.
    QTest::newRow("Kategorie fehlt in Zeile") << QStringList { "ed_kategorie=5" } << "a;b"
                                              << "Sonstiges"
                                              << ""
                                              << ""
                                              << "#";
    // A negative column reads nothing, so the default applies.
    QTest::newRow("Kategorie negativ") << QStringList { "ed_kategorie=-1" } << voll << "Sonstiges"
                                       << ""
                                       << ""
                                       << "#";
    // The client takes the text up to the first slash.
    QTest::newRow("Klient bis zum Schrägstrich") << QStringList { "ed_klient=2" } << voll << "Sonstiges"
                                                 << "Meier"
                                                 << ""
                                                 << "#";
    QTest::newRow("Klient fehlt in Zeile") << QStringList { "ed_klient=5" } << "a;b"
                                           << "Sonstiges"
                                           << ""
                                           << ""
                                           << "#";
    // With a list, each column's slash becomes a blank and the parts are joined by slashes:
    // "Meier/Sohn" and "Miete" give "Meier Sohn/Miete".
    QTest::newRow("Klient-Liste") << QStringList { "ed_klient=2,3" } << voll << "Sonstiges"
                                  << "Meier Sohn/Miete"
                                  << ""
                                  << "#";
    // A trailing comma adds an empty entry, so the result ends in a slash.
    QTest::newRow("Klient-Liste mit Komma am Ende") << QStringList { "ed_klient=2,3," } << voll << "Sonstiges"
                                                    << "Meier Sohn/Miete/"
                                                    << ""
                                                    << "#";
    // A listed column missing from the row still adds its empty part.
    QTest::newRow("Klient-Liste, Spalte fehlt in Zeile") << QStringList { "ed_klient=2,3" } << "a;X/Y"
                                                         << "Sonstiges"
                                                         << "X Y/"
                                                         << ""
                                                         << "#";
    // Out-of-range and negative entries each add an empty part: one text and two empty parts give
    // "Miete//".
    QTest::newRow("Klient-Liste, Spalte jenseits der Spaltenzahl")
        << QStringList { "ed_klient=3,99,-2" } << voll << "Sonstiges"
        << "Miete//"
        << ""
        << "#";
    // Comment 2's column is empty here and is left out; only comments 1 and 3 are joined by a
    // carriage return.
    QTest::newRow("Kommentar") << QStringList { "ed_komm1=3", "ed_komm2=4", "ed_komm3=5" } << voll
                               << "Sonstiges"
                               << ""
                               << "Miete\rMai"
                               << "#";
    // With comment 1 unmapped, the carriage return before comment 2 is still written.
    QTest::newRow("Kommentar 1 leer, 2 benutzt")
        << QStringList { "ed_komm1=0", "ed_komm2=3" } << voll << "Sonstiges"
        << ""
        << "\rMiete"
        << "#";
    // When comment 1's column is missing from the row, the later comments are not added either, so
    // the whole comment stays empty.
    QTest::newRow("Kommentar 1 fehlt in Zeile") << QStringList { "ed_komm1=5", "ed_komm2=1" } << "a;b"
                                                << "Sonstiges"
                                                << ""
                                                << ""
                                                << "#";
    // A missing third comment adds nothing, not even the separator.
    QTest::newRow("Kommentar 3 fehlt in Zeile") << QStringList { "ed_komm1=1", "ed_komm3=5" } << "a;b"
                                                << "Sonstiges"
                                                << ""
                                                << "a"
                                                << "#";
    QTest::newRow("Selbstdefiniert") << QStringList { "ed_selbstdef=6", "ed_spaltenname=Referenz" } << voll
                                     << "Sonstiges"
                                     << ""
                                     << ""
                                     << "Referenz#4711";
    // With no custom column, the name is still written, followed by '#'.
    QTest::newRow("Selbstdefiniert Spalte 0")
        << QStringList { "ed_spaltenname=Referenz" } << voll << "Sonstiges"
        << ""
        << ""
        << "Referenz#";
    QTest::newRow("Selbstdefiniert negativ")
        << QStringList { "ed_selbstdef=-6", "ed_spaltenname=Referenz" } << voll << "Sonstiges"
        << ""
        << ""
        << "Referenz#";
}

void TstBuchungslauf::textschritte()
{
    QFETCH(QStringList, formular);
    QFETCH(QString, zeile);
    QFETCH(QString, kategorie);
    QFETCH(QString, klient);
    QFETCH(QString, kommentar);
    QFETCH(QString, selbstdefiniert);

    // The first line fills every position, so the values of the second row
    // show what is left over from a longer line and what is not. The row
    // under test has no amount: its record is read whether it is handed
    // over or left out.
    Testlauf lauf({ "K;P/Q;R;S;T;U;1,00", zeile }, QStringList { "ed_betrag=7" } + formular);
    QStringList buchung;
    QCOMPARE(auswerten(lauf.eingabe,
                 [&](const Zeilenauswertung &z) {
                     if (z.zeile == 2)
                         buchung = z.buchung.alsListe();
                     return true;
                 })
                 .meldung(),
        QString());
    // The Feld enumerators index the list returned by alsListe.
    QCOMPARE(buchung[Kategorie], kategorie);
    QCOMPARE(buchung[Klient], klient);
    QCOMPARE(buchung[Kommentar], kommentar);
    QCOMPARE(buchung[Selbstdefiniert], selbstdefiniert);
}

// Rows 1 and 3 have unreadable dates, row 4 an empty date and an unreadable value date, row 5 no
// value-date column, and row 6 a slash date.
void TstBuchungslauf::datumUndValutaGehenWeiter()
{
    Testlauf lauf({ "1,00;x", "2,00;15.01.2023;17.01.2023", "3,00;y", "4,00;;kein Datum", "5,00;2023-02-01",
                      "6,00;03/04/2023;unlesbar" },
        { "ed_betrag=1", "ed_datum=2", "ed_valuta=3" });
    QVERIFY(lauf.starten().bestanden());
    // An unreadable date keeps the working date: the start of the run in the
    // first row, later the date the previous row left. A row without the
    // value-date column keeps the previous `valuta`.
    QCOMPARE(lauf.spalte(Datum_),
        (QStringList { "15.06.2024", "15.01.2023", "15.01.2023", "15.01.2023", "01.02.2023", "04.03.2023" }));
    QCOMPARE(lauf.spalte(Valuta),
        (QStringList { "", "17.01.2023", "17.01.2023", "15.01.2023", "15.01.2023", "04.03.2023" }));
}

// The first case relies on the run's start date, which the expectations encode.
void TstBuchungslauf::leeresDatumInErsterZeileIstHeute()
{
    Testlauf lauf({ ";1,00", "20.05.2024;2,00" }, { "ed_datum=1", "ed_betrag=2" });
    QVERIFY(lauf.starten().bestanden());
    QCOMPARE(lauf.spalte(Datum_), (QStringList { "15.06.2024", "20.05.2024" }));

    // Before any row had a date column, `datum` is empty.
    Testlauf ohneSpalte({ "a;1,00", "20.05.2024;2,00;21.05.2024" }, { "ed_datum=3", "ed_betrag=2" });
    QVERIFY(ohneSpalte.starten().bestanden());
    QCOMPARE(ohneSpalte.spalte(Datum_), (QStringList { "", "21.05.2024" }));
}

// The run starts at the last line that contains the marker, matched case-insensitively as part of
// a line; with an empty marker or no match it starts at the first line.
void TstBuchungslauf::startmarke_data()
{
    QTest::addColumn<QString>("marke");
    QTest::addColumn<QStringList>("erwartet");

    // Each line from the start row on, and why it is left out: a heading
    // line, found by the marker or not, is no booking.
    const QString kopf = QStringLiteral("|keine Umsatzzeile");
    // The heading lines come out as "keine Umsatzzeile"; booking lines have an empty skip text
    // after the '|'.
    const QStringList alle { "Konto 4711" + kopf, "Datum" + kopf, "01.01.|", "Datum" + kopf, "02.01.|",
        "03.01.|" };
    QTest::newRow("leer") << "" << alle;
    QTest::newRow("letzter Treffer, Groß/klein") << "DATUM" << alle.mid(3);
    QTest::newRow("kein Treffer") << "Saldo" << alle;
    QTest::newRow("erste Zeile") << "konto" << alle;
    QTest::newRow("letzte Zeile") << "03.01" << alle.mid(5);
    // Betrag appears in both headings, so the second heading wins.
    QTest::newRow("Teil einer Zeile") << "Betrag" << alle.mid(3);
}

// Collects the comment and skip text of every line from the data start on; lines before it are
// filtered out by their Auslassung.
void TstBuchungslauf::startmarke()
{
    QFETCH(QString, marke);
    QFETCH(QStringList, erwartet);

    Testlauf lauf({ "Konto 4711", "Datum;Betrag", "01.01.;1", "Datum;Betrag", "02.01.;2", "03.01.;3" },
        { "ed_komm1=1", "ed_betrag=2", "ed_startpos=" + marke });
    QStringList ab;
    QCOMPARE(auswerten(lauf.eingabe,
                 [&](const Zeilenauswertung &z) {
                     if (z.auslassung != Auslassung::VorDatenanfang)
                         ab << z.buchung.kommentar + u'|' + auslassungsText(z.auslassung);
                     return true;
                 })
                 .meldung(),
        QString());
    QCOMPARE(ab, erwartet);
}

// Both bounds are inclusive. An empty lower bound sets no lower limit, and "Heute" ends the range
// at the run's start date, so the row after that date is left out.
void TstBuchungslauf::datumsbereich_data()
{
    QTest::addColumn<QString>("von");
    QTest::addColumn<QString>("bis");
    QTest::addColumn<QStringList>("erwartet");

    QTest::newRow("März") << "01.03.2023"
                          << "31.03.2023"
                          << QStringList { "01.03.2023", "15.03.2023", "31.03.2023", "31.03.2023",
                                 "01.03.2023" };
    QTest::newRow("bis heute") << ""
                               << "Heute"
                               << QStringList { "28.02.2023", "01.03.2023", "15.03.2023", "31.03.2023",
                                      "01.04.2023", "31.03.2023", "15.06.2024", "01.03.2023" };
    QTest::newRow("keine Zeile im Bereich") << "01.01.2020"
                                            << "31.12.2020" << QStringList {};
}

// The amount column is empty in every row, yet each row in range is handed over, as the count
// check requires.
void TstBuchungslauf::datumsbereich()
{
    QFETCH(QString, von);
    QFETCH(QString, bis);
    QFETCH(QStringList, erwartet);

    Testlauf lauf({ "28.02.2023;", "01.03.2023;", "15.03.2023;", "31.03.2023;", "01.04.2023;", "31.03.2023;",
                      "15.06.2024;", "16.06.2024;", "01.03.2023;" },
        { "ed_datum=1", "ed_datumvon=" + von, "ed_datumbis=" + bis });
    const Laufergebnis ergebnis = lauf.starten();
    QVERIFY(ergebnis.bestanden());
    QCOMPARE(ergebnis.rueckgabe(), QString());
    QCOMPARE(lauf.spalte(Datum_), erwartet);
    QCOMPARE(ergebnis.uebergeben, erwartet.size());
}

// The upper bound carries a time of day, yet a row late on that same day is kept, so the
// comparison is by date only. The next day's row is counted once as outside the range.
void TstBuchungslauf::datumMitUhrzeitImBereich()
{
    // Read as a date, not left at the start of the run (which lies outside).
    Testlauf lauf({ "15.01.2023 10:30;1,00", "2023-01-31T23:59:59;2,00", "01.02.2023 00:00:00;3,00" },
        { "ed_datum=1", "ed_betrag=2", "ed_datumvon=01.01.2023", "ed_datumbis=31.01.2023 12:00" });
    const Laufergebnis ergebnis = lauf.starten();
    QVERIFY(ergebnis.bestanden());
    QCOMPARE(lauf.spalte(Datum_), (QStringList { "15.01.2023", "31.01.2023" }));
    QCOMPARE(ergebnis.zaehler[Auslassung::AusserhalbDatumsbereich], 1);
}

// "23-01-15" is read as the year 23, not as 2023. By default the run's range leaves out the two
// year-23 rows; with a lower bound in year 1 they pass.
void TstBuchungslauf::zweistelligesJahrBleibtEinJahr()
{
    // Year 23 is written "15.01.23"; the next row, whose date cannot be read,
    // keeps that same date, and so does the range test. Half the rows hold
    // real dates, or the column check would stop the run first.
    Testlauf lauf({ "23-01-15;1,00", "kein Datum;2,00", "2023-02-01;3,00", "2023-02-02;4,00" },
        { "ed_datum=1", "ed_betrag=2" });
    QVERIFY(lauf.starten().bestanden());
    QCOMPARE(lauf.spalte(Datum_), (QStringList { "01.02.2023", "02.02.2023" }));

    Testlauf ohneBereich({ "23-01-15;1,00", "kein Datum;2,00", "2023-02-01;3,00", "2023-02-02;4,00" },
        { "ed_datum=1", "ed_betrag=2", "ed_datumvon=01.01.0001" });
    QVERIFY(ohneBereich.starten().bestanden());
    QCOMPARE(
        ohneBereich.spalte(Datum_), (QStringList { "15.01.23", "15.01.23", "01.02.2023", "02.02.2023" }));
}

// Interleaves a NUL after every character; the column name and the account have NULs too, and the
// expected texts have none.
void TstBuchungslauf::keinNulInDenTexten()
{
    // A two-byte statement read as single bytes: a NUL after every character.
    QString zeile;
    for (QChar c : QStringLiteral("15.01.2023;16.01.2023;-12,50;Rewe/Markt;Lebensmittel;Einkauf;Bon;R-17")) {
        zeile.append(c);
        zeile.append(QChar(0));
    }
    Testlauf lauf({ zeile },
        { "ed_datum=1", "ed_valuta=2", "ed_betrag=3", "ed_klient=4", "ed_kategorie=5", "ed_komm1=6",
            "ed_komm2=7", "ed_selbstdef=8", "ed_spaltenname=Re" + QString(QChar(0)) + "f" });
    lauf.eingabe.konto = QStringLiteral("Gi") + QChar(0) + QStringLiteral("ro");
    QVERIFY(lauf.starten().bestanden());
    // Both date steps read past the NULs.
    const QStringList erwartet { "15.01.2023", "16.01.2023", "1250", "Giro", "Unbekannt", "Lebensmittel",
        "Rewe", "Einkauf\rBon", "Ref#R-17" };
    QCOMPARE(lauf.senke.buchungen, QList<QStringList> { erwartet });

    // A category of NULs alone is as empty as an empty field.
    Testlauf nurNul({ QStringLiteral("1,00;") + QChar(0) + QChar(0) }, { "ed_betrag=1", "ed_kategorie=2" });
    QVERIFY(nurNul.starten().bestanden());
    QCOMPARE(nurNul.spalte(Kategorie), QStringList { "Sonstiges" });
}

// scheitertBei is the zero-based sink call that fails; zeile is the statement line of that
// booking.
void TstBuchungslauf::senkenfehlerBeendetLauf_data()
{
    QTest::addColumn<qint64>("scheitertBei");
    QTest::addColumn<QString>("fehlertext");
    QTest::addColumn<qint64>("zeile");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<Uebergabe>("ausgang");

    // Line 3 lies outside the range and is skipped without a call.
    QTest::newRow("sechste Buchung")
        << qint64(5) << "Keine Kontenmappe geöffnet." << qint64(7)
        << "Die Buchung aus Zeile 7 konnte nicht an Finoxa übergeben werden. Bis dahin wurden 5 Buchungen "
           "übergeben.\n\nKeine Kontenmappe geöffnet."
        << Uebergabe::Gescheitert;
    QTest::newRow("erste Buchung")
        << qint64(0) << "Skript fehlt." << qint64(1)
        << "Die Buchung aus Zeile 1 konnte nicht an Finoxa übergeben werden. Bis dahin "
           "wurde keine Buchung übergeben.\n\nSkript fehlt."
        << Uebergabe::Gescheitert;
    QTest::newRow("zweite Buchung, ohne Fehlertext")
        << qint64(1) << "" << qint64(2)
        << "Die Buchung aus Zeile 2 konnte nicht an Finoxa übergeben werden. Bis dahin wurde 1 Buchung "
           "übergeben."
        << Uebergabe::Gescheitert;
    // The journal failed before the booking was offered: nothing blames Finoxa.
    QTest::newRow("Journal vor der Übergabe")
        << qint64(5) << "Das Importprotokoll „J“ kann nicht geschrieben werden. Die Datei ist beschädigt."
        << qint64(7)
        << "Das Importprotokoll „J“ kann nicht geschrieben werden. Die Datei ist beschädigt.\n\nBis dahin "
           "wurden 5 Buchungen übergeben."
        << Uebergabe::Angehalten;
    QTest::newRow("Journal vor der ersten Buchung")
        << qint64(0) << "Das Importprotokoll „J“ ist beschädigt." << qint64(1)
        << "Das Importprotokoll „J“ ist beschädigt.\n\nEs wurde keine Buchung übergeben."
        << Uebergabe::Angehalten;
}

// Ten rows for the days 1 to 10 of a month, with the day padded to two digits; the third row gets
// a date past the run's default upper bound.
void TstBuchungslauf::senkenfehlerBeendetLauf()
{
    QFETCH(qint64, scheitertBei);
    QFETCH(QString, fehlertext);
    QFETCH(qint64, zeile);
    QFETCH(QString, meldung);
    QFETCH(Uebergabe, ausgang);

    QStringList zeilen;
    for (int tag = 1; tag <= 10; ++tag)
        zeilen << QStringLiteral("%1.03.2023;1,00").arg(tag, 2, 10, QChar(u'0'));
    zeilen[2] = QStringLiteral("03.03.2030;1,00");
    Testlauf lauf(zeilen, { "ed_datum=1" });
    lauf.senke.scheitertBeiAufruf = scheitertBei;
    lauf.senke.fehlertext = fehlertext;
    lauf.senke.ausgang = ausgang;

    const Laufergebnis ergebnis = lauf.starten();
    QCOMPARE(ergebnis.art, Laufergebnis::Art::Senkenfehler);
    QCOMPARE(ergebnis.rueckgabe(), QStringLiteral("Fehler"));
    QCOMPARE(ergebnis.zeile, zeile);
    QCOMPARE(ergebnis.uebergeben, scheitertBei);
    QCOMPARE(ergebnis.meldung, meldung);
    // The failing call is counted, and no call follows it.
    QCOMPARE(lauf.senke.aufrufe, scheitertBei + 1);
}

// The script status is passed as int. Crash and timeout make the outcome uncertain; the other
// statuses are plain failures.
void TstBuchungslauf::abgebrochenesSkript_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("ungewiss");
    using S = Skriptergebnis::Status;
    QTest::newRow("Fehlerstatus") << int(S::Fehlerstatus) << false;
    QTest::newRow("fehlt") << int(S::Fehlt) << false;
    QTest::newRow("nicht gestartet") << int(S::StartFehlgeschlagen) << false;
    QTest::newRow("abgestürzt") << int(S::Abgestuerzt) << true;
    QTest::newRow("Zeit überschritten") << int(S::Zeitueberschreitung) << true;
}

// The fake script fails on the third booking; the run must stop there with two bookings handed
// over, and the fake has still received the third one.
void TstBuchungslauf::abgebrochenesSkript()
{
    QFETCH(int, status);
    QFETCH(bool, ungewiss);
    FakeSkriptausfuehrer skripte;
    skripte.scheitertBeiBuchung = 3;
    skripte.scheiternMit = Skriptergebnis::Status(status);
    Testlauf lauf({ "01.03.2023;1,00", "02.03.2023;1,00", "03.03.2023;1,00", "04.03.2023;1,00" },
        { "ed_datum=1", "ed_betrag=2" });
    Skriptsenke senke(skripte.bruecke());

    const Laufergebnis ergebnis = buchungslauf(lauf.eingabe, senke);
    QCOMPARE(ergebnis.art, ungewiss ? Laufergebnis::Art::Ungewiss : Laufergebnis::Art::Senkenfehler);
    QCOMPARE(ergebnis.rueckgabe(), QStringLiteral("Fehler"));
    QCOMPARE(ergebnis.zeile, qint64(3));
    QCOMPARE(ergebnis.uebergeben, qint64(2));
    QCOMPARE(skripte.buchungen.size(), 3);
    const QString anfang = ungewiss
        ? QStringLiteral(
            "Die Buchung aus Zeile 3 wurde möglicherweise an Finoxa übergeben: Das Buchungsskript "
            "wurde mitten im Lauf beendet. Bitte in Finoxa nachsehen, ob sie angekommen ist. Bis "
            "dahin wurden 2 Buchungen übergeben.\n\nDas Skript „")
        : QStringLiteral(
            "Die Buchung aus Zeile 3 konnte nicht an Finoxa übergeben werden. Bis dahin wurden 2 "
            "Buchungen übergeben.\n\nDas Skript „");
    QVERIFY2(ergebnis.meldung.startsWith(anfang), qPrintable(ergebnis.meldung));
}

void TstBuchungslauf::zuLangFuerDasSkript_data()
{
    // Counted in UTF-8, as the script receives its texts: an argument of
    // 131,072 bytes with its closing null byte is the most Linux takes.
    QTest::addColumn<QString>("klient");
    QTest::addColumn<bool>("zuLang");
    QTest::newRow("131.071 Bytes") << QString(131'071, u'k') << false;
    QTest::newRow("131.072 Bytes") << QString(131'072, u'k') << true;
    // UTF-8 counts: each ä is two bytes, so 65,535 of them and one a make 131,071 bytes, while
    // 65,536 make 131,072. The euro sign takes three bytes, so 43,690 of them and an ä also make
    // 131,072.
    QTest::newRow("65.535 Umlaute und ein a") << QString(QString(65'535, u'ä') + u'a') << false;
    QTest::newRow("65.536 Umlaute") << QString(65'536, u'ä') << true;
    QTest::newRow("43.690 Eurozeichen und ein ä")
        << QString(QStringLiteral("€").repeated(43'690) + u'ä') << true;
}

// The note is checked through auswerten first, then the refusal through a real run over the fake
// script.
void TstBuchungslauf::zuLangFuerDasSkript()
{
    QFETCH(QString, klient);
    QFETCH(bool, zuLang);
    // The long text sits in the second line; the third lies outside the date
    // range, so no note is wanted for it.
    Testlauf lauf({ "01.03.2023;1,00;kurz", "02.03.2023;1,00;" + klient, "01.03.2030;1,00;" + klient },
        { "ed_datum=1", "ed_betrag=2", "ed_klient=3", "ed_datumbis=31.12.2023" });

    QStringList hinweise;
    QVERIFY(auswerten(lauf.eingabe, [&](const Zeilenauswertung &z) {
        hinweise << z.hinweis;
        return true;
    }).ok());
    const QString hinweis = zuLang ? QStringLiteral("Text zu lang für das Buchungsskript") : QString();
    QCOMPARE(hinweise, QStringList({ QString(), hinweis, QString() }));

    FakeSkriptausfuehrer skripte;
    Skriptsenke senke(skripte.bruecke());
    const Laufergebnis ergebnis = buchungslauf(lauf.eingabe, senke);
    if (!zuLang) {
        QVERIFY2(ergebnis.bestanden(), qPrintable(ergebnis.meldung));
        QCOMPARE(skripte.buchungen.size(), 2);
        QCOMPARE(skripte.buchungen[1][Klient], klient);
        return;
    }
    // Refused before the script runs, in German, naming the line and the field.
    QCOMPARE(ergebnis.art, Laufergebnis::Art::Senkenfehler);
    QCOMPARE(skripte.buchungen.size(), 1);
    QVERIFY2(ergebnis.meldung.startsWith(QStringLiteral("Die Buchung aus Zeile 2 konnte nicht")),
        qPrintable(ergebnis.meldung));
    // Every too-long row here is exactly 131,072 bytes, so one message text fits all of them.
    QVERIFY2(ergebnis.meldung.endsWith(QStringLiteral(
                 "Der Text im Feld „Klient“ ist mit 131.072 Bytes zu lang für das Buchungsskript (höchstens "
                 "131.071 Bytes).")),
        qPrintable(ergebnis.meldung.right(200)));
}

// A field store limited to three fields: fuellen splits at the separator and keeps only the first
// three. Numbering starts at 1, and any number outside 1 to anzahl gives an empty view. vorhanden
// is true for 0 and for every number up to anzahl.
void TstBuchungslauf::zeilenfelder()
{
    Zeilenfelder felder(3);
    felder.fuellen(u"a;;c;d;e", u";");
    QCOMPARE(felder.anzahl(), 3);
    QCOMPARE(felder.feld(1).toString(), QStringLiteral("a"));
    QCOMPARE(felder.feld(2).toString(), QString());
    QCOMPARE(felder.feld(3).toString(), QStringLiteral("c"));
    QVERIFY(felder.feld(4).isEmpty());
    QVERIFY(felder.feld(0).isEmpty());
    QVERIFY(felder.feld(-1).isEmpty());
    QVERIFY(felder.vorhanden(0));
    QVERIFY(felder.vorhanden(3));

    // Refilling with one field drops the earlier ones: the count becomes 1, and field 3 is empty.
    felder.fuellen(u"x", u";");
    QCOMPARE(felder.anzahl(), 1);
    QVERIFY(felder.vorhanden(1));
    QVERIFY(!felder.vorhanden(2));
    QVERIFY(felder.feld(3).isEmpty());
}

// The column count and the separator are set after the run is built, so the check and the reading
// use the changed values.
void TstBuchungslauf::mehrFelderAlsSpalten()
{
    // The separator changed after loading: the lines now have more fields
    // than the statement's column count, and the extra ones are not read.
    Testlauf lauf({ "01.02.2024,b,c,d" }, { "ed_datum=1", "ed_klient=1,2,3,4", "ed_komm1=2" });
    lauf.auszug.anz_spalten = 2;
    lauf.auszug.trennzeichen = QStringLiteral(",");
    QVERIFY(lauf.starten().bestanden());
    // Client columns 3 and 4 lie past the two-column count, so each adds an empty part; the same
    // line is read as four fields from its first part on.
    QCOMPARE(lauf.spalte(Klient), QStringList { "01.02.2024/b//" });
    QCOMPARE(lauf.spalte(Kommentar), QStringList { "b" });

    // No line holds the separator: only a run with every column at 0 passes
    // the column test, and none of its lines holds a date or an amount.
    Testlauf ohneTrenner({ "Umsatzliste", "Ende" }, { "ed_spaltenname=Ref" });
    QCOMPARE(ohneTrenner.auszug.anz_spalten, 0);
    QCOMPARE(ohneTrenner.starten().meldung,
        QStringLiteral("Weder eine Datums- noch eine Betragsspalte ist zugeordnet: aus keiner Zeile wird "
                       "eine Buchung."));
    QCOMPARE(ohneTrenner.senke.aufrufe, 0);

    // A date column of 1 is already past zero columns.
    Testlauf ohneTrennerMitSpalte({ "Umsatzliste" }, { "ed_datum=1" });
    QCOMPARE(ohneTrennerMitSpalte.starten().meldung,
        QStringLiteral("Eintrag in Datum zu groß, so viele Spalten gibt es nicht"));
}

QTEST_APPLESS_MAIN(TstBuchungslauf)
#include "tst_buchungslauf.moc"
