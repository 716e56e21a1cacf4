/*
 * Data-driven Qt tests for the Camtregeln booking rules: parsing and formatting amounts, splitting
 * an entry into postings, choosing the counterparty, and picking the reference and purpose text.
 * Each test pairs a _data slot, which fills rows with plain strings, with a slot that builds
 * Camteintrag and Camtteil values in memory using the two local helpers below. Each result is then
 * formatted, mostly with betragText, and compared as text.
 */
#include "statement/Camtregeln.h"

#include <QTest>

using namespace Camtregeln;

// The booking rules of the camt reader on plain entries, without XML.
class TstCamtregeln : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void betraege_data();
    void betraege();
    void aufteilung_data();
    void aufteilung();
    void gegenpartei_data();
    void gegenpartei();
    void referenzen_data();
    void referenzen();
    void zwecke_data();
    void zwecke();
};

namespace {

// "Name|Konto|letztendlicher Name", parts left out are empty.
Camtpartei partei(const QString &text)
{
    // QStringList::value returns an empty string for a missing index, so "Ada" gives name "Ada"
    // with an empty account and an empty ultimate name.
    const QStringList teile = text.split(u'|');
    return { teile.value(0), teile.value(1), teile.value(2) };
}

// "12.5 CRDT", "12.5" (no sign) or "" (no amount).
void betragUndZeichen(const QString &text, QString &betrag, QString &zeichen)
{
    // "12.5 CRDT" gives "12.5" and "CRDT", "12.5" leaves the sign empty, and "" leaves both empty.
    betrag = text.section(u' ', 0, 0);
    zeichen = text.section(u' ', 1, 1);
}

} // namespace

// The rows fix the accepted syntax: a dot as separator, at most thirteen integer digits and five
// fractional digits, and no sign or comma. Any rejected text expects empty strings in all three
// columns.
void TstCamtregeln::betraege_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("genau"); // empty: no amount
    QTest::addColumn<QString>("meldung"); // negated, for a message
    QTest::addColumn<QString>("gerundet"); // negated, to the hundredth
    // clang-format off
    QTest::newRow("ganz") << "1500" << "1500,00" << "\u22121.500,00" << "-1500,00";
    QTest::newRow("Punkt ohne Bruch") << "7." << "7,00" << "\u22127,00" << "-7,00";
    QTest::newRow("nur Bruch") << ".5" << "0,50" << "\u22120,50" << "-0,50";
    QTest::newRow("Leerraum") << " 12.3\n" << "12,30" << "\u221212,30" << "-12,30";
    QTest::newRow("dreizehn Stellen") << "9999999999999.99" << "9999999999999,99" << "\u22129.999.999.999.999,99" << "-9999999999999,99";
    // Rounding to the hundredth goes half away from zero, so -1.005 becomes -1,01 while -0.00499
    // becomes 0,00 with no minus sign.
    QTest::newRow("drei Nachkommastellen, halb") << "1.005" << "1,005" << "\u22121,005" << "-1,01";
    QTest::newRow("knapp unter halb") << "0.00499" << "0,00499" << "\u22120,00499" << "0,00";
    QTest::newRow("vier Nachkommastellen") << "12.3456" << "12,3456" << "\u221212,3456" << "-12,35";
    QTest::newRow("fünf Nachkommastellen") << "12.34567" << "12,34567" << "\u221212,34567" << "-12,35";
    // A carry crosses the decimal point, so -9.99999 rounds to -10,00.
    QTest::newRow("aufgerundet über die Stelle") << "9.99999" << "9,99999" << "\u22129,99999" << "-10,00";
    QTest::newRow("vierzehn Stellen") << "10000000000000" << "" << "" << "";
    QTest::newRow("sechs Nachkommastellen") << "1.000001" << "" << "" << "";
    QTest::newRow("Komma") << "1,50" << "" << "" << "";
    QTest::newRow("Vorzeichen") << "-1" << "" << "" << "";
    QTest::newRow("zwei Punkte") << "1.2.3" << "" << "" << "";
    QTest::newRow("leer") << "" << "" << "" << "";
    QTest::newRow("nur Punkt") << "." << "" << "" << "";
    // clang-format on
}

void TstCamtregeln::betraege()
{
    QFETCH(QString, text);
    QFETCH(QString, genau);
    QFETCH(QString, meldung);
    QFETCH(QString, gerundet);
    // When betrag rejects the text, the optional is empty and each check compares an empty QString
    // with the empty expectation.
    const std::optional<qint64> wert = betrag(text);
    // false selects the plain form with a comma and no grouping; true selects the message form
    // with U+2212 as minus and dots between thousands.
    QCOMPARE(wert ? betragText(*wert, false) : QString(), genau);
    QCOMPARE(wert ? betragText(-*wert, true) : QString(), meldung);
    // The value is negated before rounding, so the rows check how negative amounts round.
    QCOMPARE(wert ? betragText(Camtregeln::gerundet(-*wert), false) : QString(), gerundet);
}

// Position 0 stands for the whole entry and parts are numbered from 1. The parts are used only if
// their amounts add up to the entry. If the parts' signs do not net to the entry but the plain sum
// of their amounts does, each part takes the entry's sign, as with 10 CRDT and 4 DBIT under 14
// DBIT.
void TstCamtregeln::aufteilung_data()
{
    QTest::addColumn<QString>("eintrag"); // "30 CRDT"
    QTest::addColumn<QStringList>("teile"); // "10", "10 DBIT", or "" for a part without amount
    QTest::addColumn<QString>("posten"); // "Betrag@Stelle …"
    QTest::addColumn<QString>("gesamt");
    QTest::addColumn<bool>("warnung");
    // clang-format off
    QTest::newRow("einzeln") << "5 DBIT" << QStringList() << "-5,00@0" << "-5,00" << false;
    QTest::newRow("ein Teil: der Eintrag entscheidet") << "3 DBIT" << QStringList { "3 CRDT" } << "-3,00@0" << "-3,00" << false;
    QTest::newRow("Teile gehen auf") << "30 CRDT" << QStringList { "10", "15", "5" } << "10,00@1 15,00@2 5,00@3" << "30,00" << false;
    QTest::newRow("Teile mit eigenem Vorzeichen") << "6 CRDT" << QStringList { "10 CRDT", "4 DBIT" } << "10,00@1 -4,00@2" << "6,00" << false;
    QTest::newRow("Beträge gehen auf, Vorzeichen nicht: das des Eintrags")
        << "14 DBIT" << QStringList { "10 CRDT", "4 DBIT" } << "-10,00@1 -4,00@2" << "-14,00" << false;
    QTest::newRow("Eintrag ohne Betrag, Teile mit Vorzeichen") << "" << QStringList { "10 CRDT", "4 DBIT" } << "10,00@1 -4,00@2" << "6,00" << false;
    // A mismatch, a part without an amount or an overflowing sum books the entry whole at position
    // 0 and raises a warning.
    QTest::newRow("Teile gehen nicht auf") << "30 CRDT" << QStringList { "10", "15" } << "30,00@0" << "30,00" << true;
    QTest::newRow("ein Teil ohne Betrag") << "30 CRDT" << QStringList { "30", "" } << "30,00@0" << "30,00" << true;
    // Ten parts of 9999999999999 add up to about 1e14, beyond thirteen integer digits.
    QTest::newRow("Summe liefe über") << "9999999999999 CRDT" << QStringList(10, "9999999999999") << "9999999999999,00@0" << "9999999999999,00" << true;
    // With no entry amount and unsigned parts, there is nothing to post: no postings, a total of
    // zero and no warning.
    QTest::newRow("nichts zu buchen") << "" << QStringList { "10", "4" } << "" << "0,00" << false;
    // clang-format on
}

void TstCamtregeln::aufteilung()
{
    QFETCH(QString, eintrag);
    QFETCH(QStringList, teile);
    QFETCH(QString, posten);
    QFETCH(QString, gesamt);
    QFETCH(bool, warnung);
    Camteintrag e;
    e.buchungstag = "2024-03-01";
    betragUndZeichen(eintrag, e.betrag, e.zeichen);
    for (const QString &teil : teile) {
        Camtteil t;
        betragUndZeichen(teil, t.betrag, t.zeichen);
        e.teile << t;
    }
    // The entry's sign is derived from its code here and passed separately from the entry.
    const Aufteilung a = teileAuf(e, vorzeichen(e.zeichen));
    QStringList gelesen;
    for (const Posten &p : a.posten) {
        gelesen << betragText(p.betrag, false) + u'@' + QString::number(p.position);
        // Each Posten holds a raw pointer into e.teile, so e must outlive the result and its parts
        // must not move. A part posting points at its own part; a whole-entry posting points at
        // the only part when there is exactly one, otherwise at nothing.
        QCOMPARE(p.teil,
            p.position > 0            ? &e.teile[p.position - 1]
                : e.teile.size() == 1 ? &e.teile[0]
                                      : nullptr);
    }
    QCOMPARE(gelesen.join(u' '), posten);
    QCOMPARE(betragText(a.gesamt, false), gesamt);
    // Only whether the warning text is empty is checked.
    QCOMPARE(!a.warnung.isEmpty(), warnung);
}

void TstCamtregeln::gegenpartei_data()
{
    // A credit names the payer and a debit the payee; a reversal or a return swaps the roles. A
    // blank side falls back to the other side unless that side is the own account.
    QTest::addColumn<qint64>("betrag");
    QTest::addColumn<bool>("umgekehrt"); // RvslInd
    QTest::addColumn<bool>("rueckgabe"); // RtrInf
    QTest::addColumn<QString>("zahler");
    QTest::addColumn<QString>("empfaenger");
    QTest::addColumn<QString>("erwartet"); // Name|Konto
    const QString eigenes = "DE02120300000000202051";
    const QString z = "Zahler|DE11";
    const QString e = "Empfänger|DE22";
    // clang-format off
    QTest::newRow("Gutschrift: der Zahler") << qint64(1) << false << false << z << e << "Zahler|DE11";
    QTest::newRow("Belastung: der Empfänger") << qint64(-1) << false << false << z << e << "Empfänger|DE22";
    QTest::newRow("Storno: die Rolle der ursprünglichen Zahlung") << qint64(-1) << true << false << z << e << "Zahler|DE11";
    QTest::newRow("Rückgabe ebenso") << qint64(1) << false << true << z << e << "Empfänger|DE22";
    // The own account matches even when written with spaces.
    QTest::newRow("nie das eigene Konto") << qint64(-1) << false << false << z << "Ich|DE02 1203 0000 0000 2020 51" << "Zahler|DE11";
    // A name that is only whitespace gives way to the ultimate name.
    QTest::newRow("ohne Namen der letztendliche") << qint64(-1) << false << false << z << " |DE22|Laden GmbH" << "Laden GmbH|DE22";
    // Placeholder names are dropped, but the account is kept.
    QTest::newRow("Platzhalter sind kein Name") << qint64(-1) << false << false << "|DE11|NOTPROVIDED" << "keine Information vorhanden|DE22" << "|DE22";
    QTest::newRow("nur die andere Seite benannt") << qint64(-1) << false << false << "Ada" << "" << "Ada|";
    QTest::newRow("die andere Seite, wenn sie das eigene Konto ist, nicht") << qint64(-1) << false << false << "Ich|" + eigenes << "|DE22" << "|DE22";
    // clang-format on
}

void TstCamtregeln::gegenpartei()
{
    QFETCH(qint64, betrag);
    QFETCH(bool, umgekehrt);
    QFETCH(bool, rueckgabe);
    QFETCH(QString, zahler);
    QFETCH(QString, empfaenger);
    QFETCH(QString, erwartet);
    Camtteil teil;
    teil.zahler = partei(zahler);
    teil.empfaenger = partei(empfaenger);
    teil.rueckgabe = rueckgabe;
    // The own account is passed without spaces; the posting is {amount, part, position}.
    const Gegenseite seite = gegenseite({ betrag, &teil, 0 }, umgekehrt, u"DE02120300000000202051");
    QCOMPARE(seite.name + u'|' + seite.konto, erwartet);
    // Without a part, no name is found, whatever the amount or the reversal flag.
    QCOMPARE(gegenseite({ betrag, nullptr, 0 }, umgekehrt, u"").name, QString());
}

void TstCamtregeln::referenzen_data()
{
    // For the whole entry, the entry's reference comes first. Otherwise the part's bank reference
    // is used, then its end-to-end id with the booking day and amount. Placeholders like NONREF,
    // in any case, and NOTPROVIDED count as absent.
    QTest::addColumn<int>("position"); // 0: the whole entry; -1: the entry without a payment
    QTest::addColumn<QString>("eintrag"); // AcctSvcrRef of the entry
    QTest::addColumn<QString>("bank"); // the payment's AcctSvcrRef
    QTest::addColumn<QString>("endeZuEnde");
    QTest::addColumn<QString>("erwartet");
    // clang-format off
    QTest::newRow("die des Eintrags") << 0 << "R9" << "T1" << "E1" << "R9";
    QTest::newRow("ohne Teil") << -1 << "R9" << "" << "" << "R9";
    QTest::newRow("Platzhalter: die des Teils") << 0 << "NONREF" << " T1 " << "E1" << "T1";
    // Inner whitespace of the end-to-end id is collapsed, so "E\t1" becomes "E 1".
    QTest::newRow("End-to-End-Id mit Tag und Betrag") << 0 << "" << "NOTPROVIDED" << "E\t1" << "E 1 2024-03-01 -5,00";
    QTest::newRow("keine") << 0 << "nonref" << "" << "NOTPROVIDED" << "";
    QTest::newRow("Teil: seine eigene") << 2 << "R9" << "T2" << "E2" << "T2";
    QTest::newRow("Teil: seine End-to-End-Id") << 2 << "R9" << "" << "E2" << "E2 2024-03-01 -5,00";
    // A part without a reference of its own borrows the entry's reference with "/" and its
    // position appended.
    QTest::newRow("Teil: die des Eintrags mit Stelle") << 3 << "R9" << "" << "NOTPROVIDED" << "R9/3";
    QTest::newRow("Teil ohne jede") << 3 << "" << "" << "" << "";
    // clang-format on
}

void TstCamtregeln::referenzen()
{
    QFETCH(int, position);
    QFETCH(QString, eintrag);
    QFETCH(QString, bank);
    QFETCH(QString, endeZuEnde);
    QFETCH(QString, erwartet);
    Camteintrag e;
    e.bankreferenz = eintrag;
    Camtteil teil;
    teil.bankreferenz = bank;
    teil.endeZuEnde = endeZuEnde;
    // A negative position maps to a posting with no part at position 0; the day and amount strings
    // are what appear in the end-to-end form.
    const Posten p { -500000, position < 0 ? nullptr : &teil, qMax(position, 0) };
    QCOMPARE(referenz(p, e, u"2024-03-01", u"-5,00"), erwartet);
}

void TstCamtregeln::zwecke_data()
{
    // The purpose is taken from the first source that is not blank: the unstructured lines, then
    // the structured references, then the part's info, then the entry's info.
    QTest::addColumn<QStringList>("ustrd");
    QTest::addColumn<QStringList>("strukturiert");
    QTest::addColumn<QString>("teilinfo");
    QTest::addColumn<QString>("erwartet"); // the entry's AddtlNtryInf is "EINTRAG"
    // clang-format off
    QTest::newRow("Zeilen mit Leerzeichen, geglättet") << QStringList { "Rechnung\t \"4711\"", "", "vom\n 1.3. " } << QStringList { "RF18" } << "Zusatz" << "Rechnung '4711' vom 1.3.";
    QTest::newRow("sonst die strukturierten Referenzen") << QStringList { " " } << QStringList { "RF18 5390", "RF19" } << "Zusatz" << "RF18 5390 RF19";
    QTest::newRow("dann der Zusatz des Teils") << QStringList() << QStringList() << "Zusatz" << "Zusatz";
    QTest::newRow("zuletzt der Text des Eintrags") << QStringList() << QStringList() << "" << "EINTRAG";
    // clang-format on
}

void TstCamtregeln::zwecke()
{
    QFETCH(QStringList, ustrd);
    QFETCH(QStringList, strukturiert);
    QFETCH(QString, teilinfo);
    QFETCH(QString, erwartet);
    Camteintrag e;
    e.info = "EINTRAG";
    Camtteil teil;
    teil.ustrd = ustrd;
    teil.strukturreferenzen = strukturiert;
    teil.info = teilinfo;
    QCOMPARE(zweck(&teil, e), erwartet);
    // Without a part, only the entry's info remains.
    QCOMPARE(zweck(nullptr, e), QStringLiteral("EINTRAG"));
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TstCamtregeln)
#include "tst_camtregeln.moc"
