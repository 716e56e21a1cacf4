/*
 * Reads the column numbers of the import form into a Spaltenzuordnung and checks them against the
 * statement's column count. Each text field yields its leading integer, raised to 0 when negative.
 * The payee field may also list several columns separated by commas. The check walks a table of
 * member pointers, so the test order and the message names are kept in one place.
 */
#include "booking/Spaltenzuordnung.h"

#include "text/Text.h"

#include <QStringView>

#include <algorithm>

namespace {

// A negative leading number becomes 0, the value for an item not in the statement.
qint64 spalte(QStringView text) { return std::max<qint64>(0, Text::fuehrendeGanzzahl(text)); }

struct Pruefpunkt
{
    qint64 Spaltenzuordnung::*spalte;
    const char16_t *name;
};

// The order in which the numbers are tested, and the name each message uses.
constexpr Pruefpunkt pruefpunkte[] = {
    { &Spaltenzuordnung::datum, u"Datum" },
    { &Spaltenzuordnung::betrag, u"Betrag" },
    { &Spaltenzuordnung::klient, u"Klient" },
    { &Spaltenzuordnung::kategorie, u"Kategorie" },
    { &Spaltenzuordnung::valuta, u"Valuta" },
    { &Spaltenzuordnung::komm1, u"Kommentar 1" },
    { &Spaltenzuordnung::komm2, u"Kommentar 2" },
    { &Spaltenzuordnung::komm3, u"Kommentar 3" },
    { &Spaltenzuordnung::komm4, u"Kommentar 4" },
    { &Spaltenzuordnung::soll, u"Soll" },
    { &Spaltenzuordnung::soll_haben, u"Soll/Haben" },
    { &Spaltenzuordnung::selbstdef, u"Selbstdefiniert" },
};

} // namespace

Spaltenzuordnung Spaltenzuordnung::lesen(const Importformular &formular)
{
    const auto zahl = [&](Textfeld feld) { return spalte(formular.text(feld)); };

    Spaltenzuordnung z;
    z.datum = zahl(Textfeld::ed_datum);
    z.betrag = zahl(Textfeld::ed_betrag);
    z.klient = zahl(Textfeld::ed_klient);
    z.kategorie = zahl(Textfeld::ed_kategorie);
    z.valuta = zahl(Textfeld::ed_valuta);
    z.komm1 = zahl(Textfeld::ed_komm1);
    z.komm2 = zahl(Textfeld::ed_komm2);
    z.komm3 = zahl(Textfeld::ed_komm3);
    z.komm4 = zahl(Textfeld::ed_komm4);
    z.soll = zahl(Textfeld::ed_soll);
    z.soll_haben = zahl(Textfeld::ed_soll_haben);
    z.selbstdef = zahl(Textfeld::ed_selbstdef);

    // For "3,5", klient is 3 from the leading number, and klientSpalten becomes 3 and 5, each
    // entry read the same way.
    const QString &klient = formular.text(Textfeld::ed_klient);
    z.klientListe = Text::enthaelt(klient, u",");
    if (z.klientListe) {
        QList<QStringView> eintraege;
        Text::felder(klient, u",", eintraege);
        for (QStringView eintrag : eintraege)
            z.klientSpalten.append(spalte(eintrag));
    }

    // Only whether the debit text is empty is kept, so a text whose leading number is 0 still
    // counts as entered.
    z.sollEingetragen = !formular.text(Textfeld::ed_soll).isEmpty();
    z.spaltenname = formular.text(Textfeld::ed_spaltenname);
    return z;
}

Ergebnis<void> Spaltenzuordnung::pruefen(qint64 anz_spalten) const
{
    for (const Pruefpunkt &punkt : pruefpunkte) {
        if (this->*punkt.spalte > anz_spalten)
            return Fehler { QStringLiteral("Eintrag in %1 zu groß, so viele Spalten gibt es nicht")
                                .arg(QStringView(punkt.name)) };
    }
    return {};
}
