// The booking run on any statement and any form: every record handed over
// carries an amount in digits and a direction made of the selected account
// and the counter-account, and an evaluation kept for a send gives every
// line's texts exactly as the line-by-line evaluation made them.
//
// Input: a header line, settings lines up to a line "---", then the statement.
// The header holds letters for the switches (v: chk_vz, n: chk_neg,
// f: finoxabuchungsliste, t: the separator changed after loading), a digit 1
// to 9 for the record at which the sink fails, and after a ":" the selected
// account's name.
#include "Pruefung.h"

#include "booking/Buchungslauf.h"
#include "settings/Einstellungsdatei.h"
#include "statement/Feldschnitt.h"
#include "statement/Laden.h"

#include <QByteArrayView>
#include <QRegularExpression>

#include <cstddef>
#include <cstdint>

namespace {

const QString gegenkonto = QStringLiteral("Unbekannt");

struct Kopf
{
    bool chk_vz = false;
    bool chk_neg = false;
    bool finoxabuchungsliste = false;
    bool trennzeichenGeaendert = false;
    int fehlerBei = 0;
    QString konto = QStringLiteral("Girokonto");
};

Kopf liesKopf(QByteArrayView zeile)
{
    Kopf kopf;
    const qsizetype doppelpunkt = zeile.indexOf(':');
    const QByteArrayView schalter = doppelpunkt < 0 ? zeile : zeile.first(doppelpunkt);
    kopf.chk_vz = schalter.contains('v');
    kopf.chk_neg = schalter.contains('n');
    kopf.finoxabuchungsliste = schalter.contains('f');
    kopf.trennzeichenGeaendert = schalter.contains('t');
    for (char c : schalter) {
        if (c >= '1' && c <= '9')
            kopf.fehlerBei = c - '0';
    }
    if (doppelpunkt >= 0 && doppelpunkt + 1 < zeile.size())
        kopf.konto = QString::fromUtf8(zeile.sliced(doppelpunkt + 1));
    return kopf;
}

// The lines as loading leaves them: no line ends; the column count taken
// with the separator of the load.
Kontoauszug auszugAus(QByteArrayView bytes, const QString &trennzeichen, bool trennzeichenGeaendert)
{
    Kontoauszug auszug;
    const QString text = QString::fromUtf8(bytes);
    QStringList zeilen = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (zeilen.size() > 1 && zeilen.last().isEmpty())
        zeilen.removeLast();
    auszug.zeilen = Zeilenliste(zeilen);
    auszug.anz_zeilen = auszug.zeilen.size();
    // The user may change the separator after loading; the lines were cut
    // with the one before.
    const Feldschnitt beimLaden(trennzeichenGeaendert ? QStringLiteral(";") : trennzeichen);
    for (const QString &zeile : auszug.zeilen.alsListe()) {
        if (const qint64 anzahl = beimLaden.anzahl(zeile); anzahl > 1)
            auszug.anz_spalten = std::max(auszug.anz_spalten, anzahl);
    }
    auszug.trennzeichen = trennzeichen;
    return auszug;
}

bool nurZiffern(const QString &text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

class PruefendeSenke : public Buchungssenke
{
public:
    // No text handed over holds a NUL, the names included.
    PruefendeSenke(const QString &konto, const QString &spaltenname, int fehlerBei)
        : m_konto(QString(konto).remove(QChar(0)))
        , m_spaltenname(QString(spaltenname).remove(QChar(0)))
        , m_fehlerBei(fehlerBei)
    {
    }

    Uebergabe uebergeben(const Buchung &buchung, QString &fehler) override
    {
        ++aufrufe;
        for (const QString &text : buchung.alsListe())
            pruefe(!text.contains(QChar(0)));
        pruefe(nurZiffern(buchung.betrag));
        const bool ohneRichtung = buchung.von_konto.isEmpty() && buchung.an_konto.isEmpty();
        const bool soll = buchung.von_konto == m_konto && buchung.an_konto == gegenkonto;
        const bool haben = buchung.von_konto == gegenkonto && buchung.an_konto == m_konto;
        pruefe(ohneRichtung || soll || haben);
        pruefe(istDatum(buchung.datum) || buchung.datum.isEmpty());
        pruefe(istDatum(buchung.valuta) || buchung.valuta.isEmpty());
        pruefe(!buchung.kategorie.isEmpty());
        pruefe(buchung.selbstdefiniert.startsWith(m_spaltenname + u'#'));
        if (aufrufe == m_fehlerBei) {
            fehler = QStringLiteral("Finoxa antwortet nicht.");
            return Uebergabe::Gescheitert;
        }
        return Uebergabe::Erfolgt;
    }

    qint64 aufrufe = 0;

private:
    static bool istDatum(const QString &text)
    {
        static const QRegularExpression form(QStringLiteral("^\\d\\d\\.\\d\\d\\.-?\\d+$"));
        return form.match(text).hasMatch();
    }

    QString m_konto;
    QString m_spaltenname;
    int m_fehlerBei;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArrayView eingabe(data, qsizetype(size));
    const qsizetype kopfende = eingabe.indexOf('\n');
    const Kopf kopf = liesKopf(kopfende < 0 ? eingabe : eingabe.first(kopfende));
    eingabe = kopfende < 0 ? QByteArrayView() : eingabe.sliced(kopfende + 1);

    const qsizetype trenner = eingabe.indexOf("\n---\n");
    const QByteArrayView einstellungen = trenner < 0 ? QByteArrayView() : eingabe.first(trenner);
    const QByteArrayView auszugsbytes = trenner < 0 ? eingabe : eingabe.sliced(trenner + 5);

    Laufeingabe lauf;
    QString kontoname;
    wendeEinstellungenAn(einstellungen, lauf.formular, kontoname);
    lauf.formular.chk_vz = kopf.chk_vz;
    lauf.formular.chk_neg = kopf.chk_neg;
    lauf.finoxabuchungsliste = kopf.finoxabuchungsliste;
    lauf.konto = kopf.konto;
    lauf.jetzt = Datum(2024, 6, 30, 12 * 3600 * 1000);

    const QString trennzeichen = trennzeichenAusEingabe(lauf.formular.text(Textfeld::ed_separator));
    const Kontoauszug auszug = auszugAus(auszugsbytes, trennzeichen, kopf.trennzeichenGeaendert);
    lauf.auszug = &auszug;

    PruefendeSenke senke(lauf.konto, lauf.formular.text(Textfeld::ed_spaltenname), kopf.fehlerBei);
    const Laufergebnis ergebnis = buchungslauf(lauf, senke);

    pruefe(senke.aufrufe <= auszug.anz_zeilen);
    switch (ergebnis.art) {
    case Laufergebnis::Art::Bestanden:
        pruefe(ergebnis.meldung.isEmpty() && ergebnis.rueckgabe().isEmpty());
        pruefe(ergebnis.uebergeben == senke.aufrufe);
        pruefe(kopf.fehlerBei == 0 || senke.aufrufe < kopf.fehlerBei);
        break;
    case Laufergebnis::Art::Spaltentest:
        pruefe(senke.aufrufe == 0 && ergebnis.uebergeben == 0);
        pruefe(!ergebnis.meldung.isEmpty() && ergebnis.rueckgabe() == u"Fehler");
        break;
    case Laufergebnis::Art::Senkenfehler:
        pruefe(senke.aufrufe == kopf.fehlerBei && ergebnis.uebergeben == kopf.fehlerBei - 1);
        pruefe(ergebnis.zeile >= 1 && ergebnis.zeile <= auszug.anz_zeilen);
        pruefe(!ergebnis.meldung.isEmpty());
        break;
    case Laufergebnis::Art::Ungewiss:
    case Laufergebnis::Art::Abgebrochen:
        // This sink never leaves a booking uncertain, and no one stops the run.
        pruefe(false);
        break;
    }

    QStringList einzeln;
    const auto mitschreiben = [](QStringList &ziel) {
        return [&ziel](const Zeilenauswertung &z) {
            ziel << QString::number(int(z.auslassung)) + z.buchung.alsListe().join(u'|') + z.hinweis
                    + z.referenz;
            return true;
        };
    };
    const bool ausgewertet = auswerten(lauf, mitschreiben(einzeln)).ok();
    const Ergebnis<Auswertung> behalten = Auswertung::auswerten(lauf);
    pruefe(behalten.ok() == ausgewertet);
    if (behalten.ok()) {
        QStringList wieder;
        behalten.wert().besuchen(mitschreiben(wieder));
        pruefe(wieder == einzeln);
    }
    return 0;
}
