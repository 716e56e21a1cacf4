#include "batch/Stapelimport.h"

#include "booking/Buchungslauf.h"
#include "booking/Skriptsenke.h"
#include "bridge/Skriptbruecke.h"
#include "presets/Voreinstellungen.h"
#include "settings/Einstellungsdatei.h"
#include "statement/Laden.h"
#include "text/Text.h"

#include <QFileInfo>

#include <unistd.h>

namespace {

constexpr int erfolg = 0;
constexpr int laufFehler = 1;
constexpr int argumentFehler = 2;

void schreibe(FILE *ziel, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), ziel);
}

void meldung(FILE *ziel, const QString &text) { schreibe(ziel, text + u'\n'); }

class Probelaufsenke : public Buchungssenke
{
public:
    explicit Probelaufsenke(FILE *ausgabe)
        : m_ausgabe(ausgabe)
    {
    }
    bool uebergeben(const Buchung &buchung, QString &) override
    {
        schreibe(m_ausgabe, probelaufZeile(buchung.alsListe()) + u'\n');
        return true;
    }

private:
    FILE *m_ausgabe;
};

// The window's script sink, with progress on a terminal for long runs.
class Fortschrittssenke : public Skriptsenke
{
public:
    Fortschrittssenke(FILE *fehler, bool fortschritt)
        : m_fehler(fehler)
        , m_fortschritt(fortschritt)
    {
    }
    ~Fortschrittssenke() override
    {
        if (m_fortschritt && m_anzahl >= schritt)
            schreibe(m_fehler, QStringLiteral("\n"));
    }
    bool uebergeben(const Buchung &buchung, QString &fehler) override
    {
        if (!Skriptsenke::uebergeben(buchung, fehler))
            return false;
        if (m_fortschritt && ++m_anzahl % schritt == 0)
            schreibe(m_fehler, QStringLiteral("\r%1 Buchungen übergeben …").arg(m_anzahl));
        return true;
    }

private:
    static constexpr qint64 schritt = 100;
    FILE *m_fehler;
    bool m_fortschritt;
    qint64 m_anzahl = 0;
};

bool istDatumOderLeer(const QString &text)
{
    Datum datum;
    return text.isEmpty() || datum.liesText(text);
}

} // namespace

QString probelaufZeile(const QStringList &texte)
{
    QString zeile;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (i > 0)
            zeile += u'\t';
        for (QChar c : texte[i]) {
            switch (c.unicode()) {
            case u'\\':
                zeile += u"\\\\";
                break;
            case u'\t':
                zeile += u"\\t";
                break;
            case u'\r':
                zeile += u"\\r";
                break;
            case u'\n':
                zeile += u"\\n";
                break;
            default:
                zeile += c;
            }
        }
    }
    return zeile;
}

int stapelimport(const Stapelargumente &argumente, FILE *ausgabe, FILE *fehler)
{
    // The form, as the window would have it after opening.
    Importformular formular;
    QString kontoname;
    const QString einstellungen
        = argumente.einstellungen.isEmpty() ? einstellungsdateiPfad() : argumente.einstellungen;
    const Lesestatus status = liesEinstellungen(einstellungen, formular, kontoname);
    if (!argumente.einstellungen.isEmpty() && status != Lesestatus::Gelesen) {
        meldung(
            fehler, QStringLiteral("Die Einstellungsdatei %1 kann nicht gelesen werden.").arg(einstellungen));
        return argumentFehler;
    }
    // The window goes on with its creation values; unattended, a run with
    // every column at 0 would hand over one empty booking per line.
    if (status == Lesestatus::Unlesbar) {
        meldung(
            fehler, QStringLiteral("Die Einstellungsdatei %1 kann nicht gelesen werden.").arg(einstellungen));
        return laufFehler;
    }

    bool finoxabuchungsliste = false;
    if (!argumente.voreinstellung.isEmpty()) {
        const Voreinstellung *voreinstellung = findeVoreinstellung(argumente.voreinstellung);
        const bool bekannt = voreinstellung
            || voreinstellungsEintraege().contains(argumente.voreinstellung, Qt::CaseInsensitive);
        if (!bekannt) {
            meldung(fehler,
                QStringLiteral("Unbekannte Importvoreinstellung \"%1\". Möglich sind: %2")
                    .arg(argumente.voreinstellung, voreinstellungsEintraege().join(QStringLiteral(", "))));
            return argumentFehler;
        }
        if (voreinstellung) {
            finoxabuchungsliste = voreinstellung->finoxabuchungsliste;
            wendeAn(*voreinstellung, formular);
        }
    }
    // A mistyped date would silently widen the range, so the command line is
    // stricter here than the window's field.
    if (argumente.von) {
        if (!istDatumOderLeer(*argumente.von)) {
            meldung(fehler, QStringLiteral("--from: \"%1\" ist kein Datum.").arg(*argumente.von));
            return argumentFehler;
        }
        formular.text(Textfeld::ed_datumvon) = *argumente.von;
    }
    if (argumente.bis) {
        if (!istDatumOderLeer(*argumente.bis) && !Text::gleich(*argumente.bis, u"Heute")) {
            meldung(fehler, QStringLiteral("--to: \"%1\" ist kein Datum.").arg(*argumente.bis));
            return argumentFehler;
        }
        formular.text(Textfeld::ed_datumbis) = *argumente.bis;
    }
    if (argumente.vorzeichenUmkehren)
        formular.chk_vz = true;
    if (argumente.nurNegative)
        formular.chk_neg = true;

    QString konto = argumente.konto;
    if (konto.isEmpty() || !argumente.probelauf) {
        const Skriptergebnis liste = Kontennamenermitteln({});
        if (!liste.ok() || liste.ausgabe.isEmpty()) {
            meldung(fehler,
                liste.ok() ? QStringLiteral("Es ist keine Kontenmappe geöffnet: die Kontenliste ist leer.")
                           : liste.meldung());
            return laufFehler;
        }
        const QStringList konten = kontennamen(liste.ausgabe);
        if (konto.isEmpty()) {
            konto = konten[kontoIndexAus(kontoname, int(konten.size()))];
        } else if (!konten.contains(konto)) {
            meldung(fehler,
                QStringLiteral("Das Konto \"%1\" gibt es in der Kontenmappe nicht. Vorhanden: %2")
                    .arg(konto, liste.ausgabe));
            return laufFehler;
        }
    }
    if (konto.isEmpty()) {
        meldung(fehler, QStringLiteral("Zuerst Kontonamen eingeben!"));
        return laufFehler;
    }

    const QString trennzeichen = trennzeichenAusEingabe(formular.text(Textfeld::ed_separator));
    if (!QFileInfo::exists(argumente.kontoauszug)) {
        meldung(fehler, meldungDateiFehlt(argumente.kontoauszug));
        return laufFehler;
    }
    const Ladeergebnis geladen
        = ladeKontoauszugAusDatei(argumente.kontoauszug, formular.encoding, trennzeichen);
    if (!geladen.ok()) {
        meldung(fehler, geladen.fehler);
        return laufFehler;
    }

    Laufeingabe eingabe;
    eingabe.formular = formular;
    eingabe.auszug = &geladen.auszug;
    eingabe.konto = konto;
    eingabe.finoxabuchungsliste = finoxabuchungsliste;

    Laufergebnis ergebnis;
    if (argumente.probelauf) {
        Probelaufsenke senke(ausgabe);
        ergebnis = buchungslauf(eingabe, senke);
    } else {
        const bool fortschritt = geladen.auszug.anz_zeilen > 1000 && isatty(fileno(fehler));
        Fortschrittssenke senke(fehler, fortschritt);
        ergebnis = buchungslauf(eingabe, senke);
    }
    std::fflush(ausgabe);
    if (!ergebnis.bestanden()) {
        meldung(fehler, ergebnis.meldung);
        return laufFehler;
    }
    meldung(fehler,
        argumente.probelauf ? QStringLiteral("%1 Buchungen würden übergeben.").arg(ergebnis.uebergeben)
                            : QStringLiteral("%1 Buchungen übergeben.").arg(ergebnis.uebergeben));
    return erfolg;
}
