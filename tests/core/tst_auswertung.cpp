// A kept evaluation, visited again, gives every line's nine texts, note and
// reference byte for byte as the evaluation made them, however each text is
// kept: a piece of the line, a date, a fixed text or a copy.

#include "Testlauf.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Everything a visit sees of a line, in one text.
QString gesehen(const Zeilenauswertung &z)
{
    // Line number and omission come first, then the booking's texts as a list, the note and the
    // reference, then one 0 or 1 per note kind. Any difference between two visits therefore shows
    // as a different string.
    QStringList teile { QString::number(z.zeile), auslassungsText(z.auslassung) };
    teile << z.buchung.alsListe() << z.hinweis << z.referenz.toString();
    for (std::size_t art = 0; art < anzahlHinweisarten; ++art)
        teile << (z.hinweisarten.hat(Hinweisart(art)) ? u"1"_s : u"0"_s);
    return teile.join(u'|');
}

} // namespace

class TstAuswertung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wieGemacht_data();
    void wieGemacht();
    void keineKopie();
    void spaltentest();
};

// Rows vary the statement lines and the key=value form settings so the evaluation meets many kinds
// of text: heading and sum lines, short and quoted fields, NULs, several date forms, empty parts
// and an over-long field.
void TstAuswertung::wieGemacht_data()
{
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QStringList>("formular");
    QTest::addColumn<qint64>("referenzspalte");

    const QStringList giro { "Buchung;Valuta;Empfänger;Zweck;Betrag;Kategorie;IBAN;Referenz",
        "05.01.2023;06.01.2023;Stadtwerke/Strom;Abschlag;-80,00;Energie;DE12;R1",
        "5.1.23;;Müller;;1.234,5;;DE34;NONREF", "31.12.2023 10:30;2023-12-31;;Miete;-0,5;Wohnen;;R3",
        "Summe;;;;-1.313,50;;;", "" };
    const QStringList spalten { "ed_datum=1", "ed_valuta=2", "ed_klient=3", "ed_komm1=4", "ed_betrag=5",
        "ed_kategorie=6", "ed_selbstdef=7", "ed_datumbis=31.12.2023" };
    QTest::newRow("Girokonto") << giro << spalten << qint64(8);
    QTest::newRow("mit Spaltenname, umgekehrt")
        << giro << spalten + QStringList { "ed_spaltenname=IBAN", "chk_vz" } << qint64(0);
    QTest::newRow("nur Soll") << giro << spalten + QStringList { "chk_neg" } << qint64(8);
    QTest::newRow("Kommentare verbunden, Klient als Liste")
        << giro
        << QStringList { "ed_datum=1", "ed_betrag=5", "ed_klient=3/4", "ed_komm1=4", "ed_komm2=3",
               "ed_komm3=8", "ed_datumbis=31.12.2023" }
        << qint64(0);
    // The data start behind a leading line, and the heading line appears again later in the file.
    QTest::newRow("Datenanfang und Statusspalte")
        << QStringList { "Konto 4711", "Datum;Betrag;Status;Zweck", "01.02.2023;-5,00;gebucht;A",
               "02.02.2023;-6,00;vorgemerkt;B", "Datum;Betrag;Status;Zweck", "03.02.2023;7,00;gebucht;C" }
        << QStringList { "ed_datum=1", "ed_betrag=2", "ed_komm1=4", "ed_startpos=Datum;Betrag",
               "ed_datumbis=31.12.2023" }
        << qint64(3);
    // A quoted field that holds the separator is no piece of the line as
    // kept; a NUL is removed from what is handed over.
    QTest::newRow("Quotes und NUL") << QStringList { u"\"01.03.2023\";\"Meier; Sohn\";\"-1,00\";\"a;b\""_s,
        u"02.03.2023;X\u0000Y;-2,00;K\u0000"_s, u"03.03.2023;\"\";3,00;\"\""_s }
                                    << QStringList { "ed_datum=1", "ed_klient=2", "ed_betrag=3",
                                           "ed_kategorie=4", "ed_komm1=2", "ed_selbstdef=4",
                                           "ed_spaltenname=Kat", "ed_datumbis=31.12.2023" }
                                    << qint64(4);
    QTest::newRow("Kommentare mit leeren Teilen")
        << QStringList { "01.05.2023;;B;;D;-1", "02.05.2023;A;;C;;-2", "03.05.2023;;;;;-3",
               "04.05.2023;A;B;C;D;4711" }
        << QStringList { "ed_datum=1", "ed_komm1=2", "ed_komm2=3", "ed_komm3=4", "ed_komm4=5", "ed_betrag=6",
               "ed_klient=6", "ed_datumbis=31.12.2023" }
        << qint64(0);
    // This row has no date column and no ed_datumbis. Soll and Haben sit in columns of their own,
    // and the last line holds letters where amounts belong.
    QTest::newRow("Soll und Haben getrennt, ohne Datumsspalte")
        << QStringList { "Text;Soll;Haben", "Gehalt;;2.000,00", "Miete;800,00;", "Rest;x;y" }
        << QStringList { "ed_komm1=1", "ed_betrag=3", "ed_soll=2" } << qint64(0);
    // A field of 140,000 characters, far past anzeigeZeichen, must still come back from a visit
    // exactly as the streaming run reported it.
    QTest::newRow("Text zu lang") << QStringList { "01.04.2023;-1,00;" + QString(140'000, u'x'),
        "02.04.2023;1,00;k" }
                                  << QStringList { "ed_datum=1", "ed_betrag=2", "ed_klient=3",
                                         "ed_datumbis=31.12.2023" }
                                  << qint64(0);
}

void TstAuswertung::wieGemacht()
{
    QFETCH(QStringList, zeilen);
    QFETCH(QStringList, formular);
    QFETCH(qint64, referenzspalte);

    // Testlauf builds the input from the lines and form settings. The reference column is set on
    // its statement afterwards, before either evaluation reads it.
    Testlauf lauf(zeilen, formular);
    lauf.auszug.referenzspalte = referenzspalte;
    QStringList erwartet;
    // The streaming evaluation reports each line to the callback; the strings collected in order
    // are what every later visit must reproduce.
    const Ergebnis<Schraegstrichfolge> folge = auswerten(lauf.eingabe, [&](const Zeilenauswertung &z) {
        erwartet << gesehen(z);
        return true;
    });
    QVERIFY2(folge.ok(), qPrintable(folge.meldung()));

    // The kept evaluation of the same input must hold as many lines as were reported, and the same
    // Schraegstrichfolge.
    const Ergebnis<Auswertung> auswertung = Auswertung::auswerten(lauf.eingabe);
    QVERIFY2(auswertung.ok(), qPrintable(auswertung.meldung()));
    QCOMPARE(auswertung.wert().anzahl(), erwartet.size());
    QCOMPARE(auswertung.wert().schraegstrichfolge(), folge.wert());
    // Twice: a visit leaves the kept lines as they were.
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        QStringList wieder;
        // Each visit must report the same strings, in the same order, as the streaming run.
        auswertung.wert().besuchen([&](const Zeilenauswertung &z) {
            wieder << gesehen(z);
            return true;
        });
        QCOMPARE(wieder, erwartet);
    }
}

// The texts that are pieces of a field stay in the loaded line.
void TstAuswertung::keineKopie()
{
    // This builds three fields of 100,000 characters each, with field 4 named by both ed_komm1 and
    // ed_selbstdef. The kept evaluation must stay under 1000 bytes, far below the 200,000 bytes of
    // one copied field.
    const QString lang(100'000, u'x');
    Testlauf lauf({ "01.04.2023;-1,00;" + lang + ";" + lang + ";" + lang },
        { "ed_datum=1", "ed_betrag=2", "ed_klient=3", "ed_komm1=4", "ed_kategorie=5", "ed_selbstdef=4" });
    const Ergebnis<Auswertung> auswertung = Auswertung::auswerten(lauf.eingabe);
    QVERIFY(auswertung.ok());
    QVERIFY(auswertung.wert().speicherBytes() < 1000);
}

void TstAuswertung::spaltentest()
{
    // ed_betrag=7 names a column that the two-field line lacks, so the evaluation must fail.
    Testlauf lauf({ "01.01.2023;1,00" }, { "ed_datum=1", "ed_betrag=7" });
    const Ergebnis<Auswertung> auswertung = Auswertung::auswerten(lauf.eingabe);
    QVERIFY(!auswertung.ok());
    // Both evaluations must fail with the same message, and that message must not be empty.
    QCOMPARE(auswertung.meldung(),
        auswerten(lauf.eingabe, [](const Zeilenauswertung &) { return true; }).meldung());
    QVERIFY(!auswertung.meldung().isEmpty());
}

QTEST_GUILESS_MAIN(TstAuswertung)
#include "tst_auswertung.moc"
