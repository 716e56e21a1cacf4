/*
 * Checks the built-in import presets: what applying each one writes into an Importformular, the
 * order of its field entries, lookup by name, and the list of entries. markiertesFormular fills
 * every text field with its own bracketed name, so wirkung can see which fields wendeAn overwrote.
 * The expected form is built from the same marked form plus the table row, and the two are
 * compared field by field. The tests expect findeVoreinstellung to return null for unknown names,
 * and voreinstellungsEintraege to list "Selbstdefiniert" first with no preset behind it.
 */
#include "presets/Voreinstellungen.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every text field holds its own name, so a field a preset must leave alone
// shows whether it did.
Importformular markiertesFormular(bool chk_neg)
{
    // wirkung checks that encoding 4 and chk_vz true are unchanged after wendeAn, so a preset that
    // touched either would fail.
    Importformular f;
    for (int i = 0; i < anzahlTextfelder; ++i)
        f.texte[i] = u'<' + textfeldName(static_cast<Textfeld>(i)) + u'>';
    f.encoding = 4;
    f.chk_vz = true;
    // chk_neg is a parameter so that both earlier states can be tried against a preset that leaves
    // the box alone.
    f.chk_neg = chk_neg;
    return f;
}

// The columns of the preset table below; "-" leaves the field alone.
constexpr std::array tabellenFelder = { Textfeld::ed_separator, Textfeld::ed_startpos, Textfeld::ed_datum,
    Textfeld::ed_betrag, Textfeld::ed_soll, Textfeld::ed_komm1, Textfeld::ed_komm2, Textfeld::ed_komm3,
    Textfeld::ed_komm4, Textfeld::ed_valuta, Textfeld::ed_klient, Textfeld::ed_kategorie,
    Textfeld::ed_soll_haben, Textfeld::ed_ignore };

} // namespace

class TstVoreinstellungen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wirkung_data();
    void wirkung();
    void reihenfolge();
    void suche_data();
    void suche();
    void eintraege();
};

// A cell of "-" means the preset keeps the field, while "" means it writes an empty text. "\\t" is
// the two characters backslash and t, not a tab character.
void TstVoreinstellungen::wirkung_data()
{
    QTest::addColumn<QString>("eintrag");
    QTest::addColumn<QStringList>("werte"); // in the order of tabellenFelder
    QTest::addColumn<QString>("chk_neg"); // "an", "aus" or "-"
    QTest::addColumn<bool>("finoxabuchungsliste");

    // clang-format off
    //                                                                    sep   start datum betrag soll komm1 komm2 komm3 komm4 valuta klient kat  s/h  ignore
    QTest::newRow("Finoxa-Buchungsliste") << u"Finoxa-Buchungsliste"_s << QStringList{ u"\\t"_s, u""_s, u"8"_s, u"3"_s, u""_s, u"11"_s, u""_s, u""_s, u""_s, u"15"_s, u"12"_s, u"4"_s, u""_s, u""_s } << u"-"_s << true;
    // Transaktionsliste keeps ed_klient but writes every other column, including the empty ones.
    QTest::newRow("Transaktionsliste") << u"Transaktionsliste"_s << QStringList{ u"\\t"_s, u""_s, u"3"_s, u"5"_s, u""_s, u"4"_s, u""_s, u""_s, u""_s, u"2"_s, u"-"_s, u""_s, u""_s, u""_s } << u"-"_s << false;
    // LBB VISA and DKB VISA differ only in the amount column (7 against 5) and in setting chk_neg
    // on or off.
    QTest::newRow("LBB VISA") << u"LBB VISA"_s << QStringList{ u";"_s, u""_s, u"3"_s, u"7"_s, u""_s, u"4"_s, u""_s, u""_s, u""_s, u"2"_s, u""_s, u""_s, u""_s, u"-"_s } << u"an"_s << false;
    QTest::newRow("DKB VISA") << u"DKB VISA"_s << QStringList{ u";"_s, u""_s, u"3"_s, u"5"_s, u""_s, u"4"_s, u""_s, u""_s, u""_s, u"2"_s, u""_s, u""_s, u""_s, u"-"_s } << u"aus"_s << false;
    QTest::newRow("MilesAndMore") << u"MilesAndMore"_s << QStringList{ u";"_s, u""_s, u"4"_s, u"13"_s, u""_s, u"6"_s, u""_s, u""_s, u""_s, u"5"_s, u"7"_s, u""_s, u"14"_s, u"-"_s } << u"aus"_s << false;
    QTest::newRow("Bank of Scotland") << u"Bank of Scotland"_s << QStringList{ u";"_s, u""_s, u"1"_s, u"4"_s, u"3"_s, u"2"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"-"_s } << u"aus"_s << false;
    // UBS takes both the amount and the value date from column 12.
    QTest::newRow("UBS") << u"UBS"_s << QStringList{ u";"_s, u""_s, u"11"_s, u"12"_s, u"18"_s, u"13"_s, u"14"_s, u"15"_s, u""_s, u"12"_s, u""_s, u""_s, u""_s, u"-"_s } << u"aus"_s << false;
    QTest::newRow("VR") << u"VR"_s << QStringList{ u";"_s, u""_s, u"4"_s, u"11"_s, u""_s, u"9"_s, u""_s, u""_s, u""_s, u"5"_s, u"6"_s, u"10"_s, u""_s, u"-"_s } << u"aus"_s << false;
    QTest::newRow("StarMoney-CSV") << u"StarMoney-CSV"_s << QStringList{ u";"_s, u""_s, u"4"_s, u"1"_s, u""_s, u"27"_s, u"28"_s, u"29"_s, u"30"_s, u"41"_s, u"7"_s, u"8"_s, u""_s, u"-"_s } << u"aus"_s << false;
    // clang-format on
}

void TstVoreinstellungen::wirkung()
{
    QFETCH(QString, eintrag);
    QFETCH(QStringList, werte);
    QFETCH(QString, chk_neg);
    QFETCH(bool, finoxabuchungsliste);
    // A row whose length differs from tabellenFelder fails here instead of indexing past werte
    // below.
    QCOMPARE(werte.size(), qsizetype(tabellenFelder.size()));

    const Voreinstellung *v = findeVoreinstellung(eintrag);
    QVERIFY(v);
    QCOMPARE(v->finoxabuchungsliste, finoxabuchungsliste);

    // The form is tested starting with chk_neg both false and true. A preset with "-" must keep
    // either state, and one with "an" or "aus" must set it whatever it was before.
    for (const bool negVorher : { false, true }) {
        Importformular erwartet = markiertesFormular(negVorher);
        for (std::size_t i = 0; i < tabellenFelder.size(); ++i) {
            // A skipped field keeps its bracketed marker in the expected form.
            if (werte[i] != u"-")
                erwartet.text(tabellenFelder[i]) = werte[i];
        }
        if (chk_neg != u"-")
            erwartet.chk_neg = chk_neg == u"an";

        Importformular ist = markiertesFormular(negVorher);
        wendeAn(*v, ist);
        // The loop walks all anzahlTextfelder fields, not only the table's, so a preset writing a
        // field outside tabellenFelder is caught too. The message names the field and both texts.
        for (int i = 0; i < anzahlTextfelder; ++i) {
            const auto feld = static_cast<Textfeld>(i);
            QVERIFY2(ist.text(feld) == erwartet.text(feld),
                qPrintable(textfeldName(feld) + u": \"" + ist.text(feld) + u"\" statt \""
                    + erwartet.text(feld) + u'"'));
        }
        QCOMPARE(ist.chk_neg, erwartet.chk_neg);
        QCOMPARE(ist.encoding, 4);
        QCOMPARE(ist.chk_vz, true);
    }
}

void TstVoreinstellungen::reihenfolge()
{
    // Collects the field names in the order the preset's felder stores them.
    const auto namen = [](QStringView eintrag) {
        QStringList ergebnis;
        for (const auto &[feld, wert] : findeVoreinstellung(eintrag)->felder)
            ergebnis.append(textfeldName(feld));
        return ergebnis;
    };
    // The two Finoxa presets share this head and differ only in the tail. The booking list appends
    // ed_klient and ed_ignore, and the transaction list appends only ed_ignore.
    const QStringList liste = { u"ed_separator"_s, u"ed_startpos"_s, u"ed_datum"_s, u"ed_betrag"_s,
        u"ed_soll"_s, u"ed_komm1"_s, u"ed_komm2"_s, u"ed_komm3"_s, u"ed_komm4"_s, u"ed_valuta"_s,
        u"ed_kategorie"_s, u"ed_soll_haben"_s };
    QCOMPARE(namen(u"Finoxa-Buchungsliste"), liste + QStringList({ u"ed_klient"_s, u"ed_ignore"_s }));
    QCOMPARE(namen(u"Transaktionsliste"), liste + QStringList({ u"ed_ignore"_s }));

    // Bank presets place ed_klient between ed_valuta and ed_kategorie and have no ed_ignore.
    const QStringList bank = { u"ed_separator"_s, u"ed_startpos"_s, u"ed_datum"_s, u"ed_betrag"_s,
        u"ed_soll"_s, u"ed_komm1"_s, u"ed_komm2"_s, u"ed_komm3"_s, u"ed_komm4"_s, u"ed_valuta"_s,
        u"ed_klient"_s, u"ed_kategorie"_s, u"ed_soll_haben"_s };
    // mid(3) skips "Selbstdefiniert" and the two Finoxa entries, leaving the seven bank presets.
    for (const QString &eintrag : voreinstellungsEintraege().mid(3))
        QCOMPARE(namen(eintrag), bank);
}

void TstVoreinstellungen::suche_data()
{
    QTest::addColumn<QString>("eintrag");
    QTest::addColumn<QString>("schluessel"); // empty for no row
    // Lookup ignores case: "StarMoney-CSV" and "lbb visa" find rows whose stored key is
    // "Starmoney-CSV" and "LBB VISA". A trailing blank ("VR "), a partial name ("Finoxa"),
    // "Selbstdefiniert" and an empty name find nothing.
    QTest::newRow("StarMoney-CSV") << u"StarMoney-CSV"_s << u"Starmoney-CSV"_s;
    QTest::newRow("Starmoney-CSV") << u"Starmoney-CSV"_s << u"Starmoney-CSV"_s;
    QTest::newRow("klein") << u"lbb visa"_s << u"LBB VISA"_s;
    QTest::newRow("groß") << u"VR"_s << u"VR"_s;
    QTest::newRow("Selbstdefiniert") << u"Selbstdefiniert"_s << QString();
    QTest::newRow("leer") << QString() << QString();
    QTest::newRow("mit Blank") << u"VR "_s << QString();
    QTest::newRow("Teil") << u"Finoxa"_s << QString();
}

void TstVoreinstellungen::suche()
{
    QFETCH(QString, eintrag);
    QFETCH(QString, schluessel);
    const Voreinstellung *v = findeVoreinstellung(eintrag);
    // A null result maps to an empty QString, so it matches the empty "no row" expectation.
    QCOMPARE(v ? v->schluessel : QString(), schluessel);
}

void TstVoreinstellungen::eintraege()
{
    const QStringList eintraege = voreinstellungsEintraege();
    // Exact equality also catches extra, missing or reordered entries.
    QCOMPARE(eintraege,
        (QStringList { u"Selbstdefiniert"_s, u"Finoxa-Buchungsliste"_s, u"Transaktionsliste"_s,
            u"StarMoney-CSV"_s, u"Bank of Scotland"_s, u"MilesAndMore"_s, u"LBB VISA"_s, u"DKB VISA"_s,
            u"UBS"_s, u"VR"_s }));
    // Every item but the first has its row, and only the booking list marks the data.
    for (const QString &eintrag : eintraege.mid(1)) {
        const Voreinstellung *v = findeVoreinstellung(eintrag);
        QVERIFY2(v, qPrintable(eintrag));
        // The flag must be true for Finoxa-Buchungsliste and false for every other entry.
        QCOMPARE(v->finoxabuchungsliste, eintrag == u"Finoxa-Buchungsliste");
    }
}

QTEST_GUILESS_MAIN(TstVoreinstellungen)
#include "tst_voreinstellungen.moc"
