#include "batch/Stapelimport.h"

#include "batch/Stapelbankformat.h"
#include "batch/Stapeljournal.h"

#include "booking/Auswertung.h"
#include "booking/Buchungslauf.h"
#include "booking/Laufbilanz.h"
#include "booking/Skriptsenke.h"
#include "booking/Spaltenzuordnung.h"
#include "bridge/Skriptbruecke.h"
#include "presets/Voreinstellungen.h"
#include "settings/Einstellungsdatei.h"
#include "statement/Camtdatei.h"
#include "statement/Kodierungshinweis.h"
#include "statement/Laden.h"
#include "statement/Umsatztabelle.h"
#include "statement/Zeichenblock.h"
#include "text/Text.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <unistd.h>
#include <utility>

namespace {

constexpr int erfolg = 0;
constexpr int laufFehler = 1;
constexpr int argumentFehler = 2;

QString nichtJedeZeile()
{
    return QStringLiteral("Die erkannten Spalten passen nicht zu jeder Zeile; es wird nichts übergeben.");
}

void schreibe(FILE *ziel, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), ziel);
}

void meldung(FILE *ziel, const QString &text) { schreibe(ziel, text + u'\n'); }

// Writes `text` in UTF-8 at `aus`, with backslash, tab, carriage return and
// line feed written as \\, \t, \r and \n, and returns the end. Three bytes
// per character must be free there.
char *schreibeProbelauftext(QStringView text, char *aus)
{
    using namespace Zeichenblock;
    using Bytes = std::uint8_t __attribute__((vector_size(breite)));
    const char16_t *zeichen = text.utf16();
    const char16_t *const ende = zeichen + text.size();
    while (zeichen < ende) {
        // Eight plain ASCII characters at a time, the usual case; of a block
        // with others, the plain ones before the first.
        if (ende - zeichen >= breite) {
            const Utf16 block = lade(zeichen);
            const Treffer besondere((block >= ueberall(0x80)) | (block == ueberall(u'\\'))
                | (block == ueberall(u'\t')) | (block == ueberall(u'\r')) | (block == ueberall(u'\n')));
            const Bytes schmal = __builtin_convertvector(block, Bytes);
            std::memcpy(aus, &schmal, sizeof schmal);
            const int plain = besondere.keiner() ? int(breite) : besondere.erster();
            zeichen += plain;
            aus += plain;
            if (plain == breite)
                continue;
        }
        if (*zeichen >= 0x80) {
            // As toUtf8() writes it: a surrogate without its partner becomes "?".
            const char32_t c = *zeichen++;
            if (c < 0x800) {
                *aus++ = char(0xC0 | c >> 6);
            } else if (QChar::isHighSurrogate(c) && zeichen < ende && QChar::isLowSurrogate(*zeichen)) {
                const char32_t u = QChar::surrogateToUcs4(char16_t(c), *zeichen++);
                *aus++ = char(0xF0 | u >> 18);
                *aus++ = char(0x80 | (u >> 12 & 0x3F));
                *aus++ = char(0x80 | (u >> 6 & 0x3F));
                *aus++ = char(0x80 | (u & 0x3F));
                continue;
            } else if (QChar::isSurrogate(c)) {
                *aus++ = '?';
                continue;
            } else {
                *aus++ = char(0xE0 | c >> 12);
                *aus++ = char(0x80 | (c >> 6 & 0x3F));
            }
            *aus++ = char(0x80 | (c & 0x3F));
            continue;
        }
        const char c = char(*zeichen++);
        switch (c) {
        case '\\':
        case '\t':
        case '\r':
        case '\n':
            *aus++ = '\\';
            *aus++ = c == '\t' ? 't' : c == '\r' ? 'r' : c == '\n' ? 'n' : '\\';
            break;
        default:
            *aus++ = c;
        }
    }
    return aus;
}

// Appends one dry-run line (without its line feed) to `ziel`: the nine texts,
// and `vermerk` as a tenth field when there is one.
void haengeProbelaufZeileAn(const Buchung &buchung, QStringView vermerk, QByteArray &ziel)
{
    const auto &felder = buchungsfelder();
    qsizetype bedarf = 3 * vermerk.size() + 1;
    for (const Buchungsfeldangabe &feld : felder)
        bedarf += 3 * (buchung.*feld.text).size() + 1;
    const qsizetype vorher = ziel.size();
    ziel.resize(vorher + bedarf);
    char *const anfang = ziel.data();
    char *aus = anfang + vorher;
    for (const Buchungsfeldangabe &feld : felder) {
        if (&feld != &felder.front())
            *aus++ = '\t';
        aus = schreibeProbelauftext(buchung.*feld.text, aus);
    }
    if (!vermerk.isEmpty()) {
        *aus++ = '\t';
        aus = schreibeProbelauftext(vermerk, aus);
    }
    ziel.resize(aus - anfang);
}

// Each record as one line on standard output, gathered into large writes:
// one write per line would cost more than the whole evaluation.
class Probelaufsenke : public Buchungssenke
{
public:
    Probelaufsenke(FILE *ausgabe, const Stapeljournal &journal)
        : m_ausgabe(ausgabe)
        , m_journal(journal)
    {
        m_puffer.reserve(2 * puffergroesse);
    }
    Uebergabe uebergeben(const Buchung &buchung, QString &fehler) override
    {
        // What the real run would refuse, the dry run refuses as well.
        fehler = zuLangFuerSkript(buchung);
        if (!fehler.isEmpty())
            return Uebergabe::Gescheitert;
        // A booking the journal knows gets a tenth field saying so.
        haengeProbelaufZeileAn(buchung, m_journal.vermerk(), m_puffer);
        m_puffer.append('\n');
        if (m_puffer.size() >= puffergroesse)
            leeren();
        return m_fehlernummer == 0 ? Uebergabe::Erfolgt : Uebergabe::Gescheitert;
    }
    // The errno of the first failed write, 0 while none failed.
    int fehlernummer() const { return m_fehlernummer; }

    // Writes what is gathered; after the run, before its errors are read.
    void leeren()
    {
        std::fwrite(m_puffer.constData(), 1, size_t(m_puffer.size()), m_ausgabe);
        m_puffer.resize(0);
        // Once the output fails, what follows would be lost as well.
        if (std::ferror(m_ausgabe) && m_fehlernummer == 0)
            m_fehlernummer = errno ? errno : EIO;
    }

private:
    static constexpr qsizetype puffergroesse = 64 * 1024;

    FILE *m_ausgabe;
    const Stapeljournal &m_journal;
    int m_fehlernummer = 0;
    QByteArray m_puffer;
};

QString ausgabefehler(int fehlernummer)
{
    const QString grund = fehlernummer == ENOSPC ? QStringLiteral("Der Datenträger ist voll.")
                                                 : QString::fromLocal8Bit(std::strerror(fehlernummer));
    return QStringLiteral("Die Ausgabe konnte nicht geschrieben werden und ist unvollständig. ") + grund;
}

// The window's script sink, with progress on a terminal for long runs.
class Fortschrittssenke : public Skriptsenke
{
public:
    Fortschrittssenke(const Skriptbruecke &skripte, FILE *fehler, bool fortschritt)
        : Skriptsenke(skripte)
        , m_fehler(fehler)
        , m_fortschritt(fortschritt)
    {
    }
    ~Fortschrittssenke() override
    {
        if (m_fortschritt && m_anzahl >= schritt)
            schreibe(m_fehler, QStringLiteral("\n"));
    }
    Uebergabe uebergeben(const Buchung &buchung, QString &fehler) override
    {
        const Uebergabe uebergabe = Skriptsenke::uebergeben(buchung, fehler);
        if (uebergabe != Uebergabe::Erfolgt)
            return uebergabe;
        if (m_fortschritt && ++m_anzahl % schritt == 0)
            schreibe(m_fehler, QStringLiteral("\r%1 Buchungen übergeben …").arg(m_anzahl));
        return uebergabe;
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
    QByteArray zeile;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (i > 0)
            zeile.append('\t');
        const qsizetype vorher = zeile.size();
        zeile.resize(vorher + 3 * texte[i].size());
        zeile.resize(schreibeProbelauftext(texte[i], zeile.data() + vorher) - zeile.data());
    }
    return QString::fromUtf8(zeile);
}

int stapelimport(const Stapelargumente &argumente, const Skriptbruecke &skripte, FILE *ausgabe, FILE *fehler)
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
    bool erkannteSpalten = false;
    if (!argumente.bankformat.isEmpty()) {
        if (const std::optional<int> abbruch
            = wendeBankformatAn(argumente, formular, fehler, erkannteSpalten))
            return *abbruch;
    }
    for (const QString &zuweisung : argumente.setzen) {
        const qsizetype gleich = zuweisung.indexOf(u'=');
        setzeEinstellung(
            QStringView(zuweisung).first(gleich), zuweisung.mid(gleich + 1), formular, kontoname);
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
        formular.chk_vz = *argumente.vorzeichenUmkehren;
    if (argumente.nurNegative)
        formular.chk_neg = *argumente.nurNegative;

    // Unattended, a form with neither would hand over one booking of 0,00
    // dated today for every line and report success.
    const Spaltenzuordnung spalten = Spaltenzuordnung::lesen(formular);
    if (spalten.datum <= 0 && spalten.betrag <= 0 && spalten.soll <= 0) {
        meldung(fehler,
            QStringLiteral(
                "Weder eine Datums- noch eine Betragsspalte ist zugeordnet: aus jeder Zeile würde eine "
                "Buchung über 0,00 mit dem heutigen Datum. Die Spalten kommen aus einer "
                "Einstellungsdatei (--settings DATEI), einer Importvoreinstellung (--preset NAME) "
                "oder einzeln von der Befehlszeile (--set Datum=1 --set Betrag=5)."));
        return argumentFehler;
    }

    QString konto = argumente.konto;
    if (konto.isEmpty() || !argumente.probelauf) {
        const Skriptergebnis liste = skripte.Kontennamenermitteln({});
        if (!liste.ok() || liste.ausgabe.isEmpty()) {
            QString text = liste.meldung();
            if (liste.ok()) {
                text = QStringLiteral("Es ist keine Kontenmappe geöffnet: die Kontenliste ist leer.");
                if (const QString hinweis = skripte.kontenmappeHinweis(); !hinweis.isEmpty())
                    text += u'\n' + hinweis;
            }
            meldung(fehler, text);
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
    const bool camt = dateiart(argumente.kontoauszug) != Dateiart::Text;
    if (!camt && !argumente.iban.isEmpty()) {
        meldung(fehler,
            QStringLiteral(
                "--iban gilt nur für camt-, MT940- und OFX-Dateien und ZIP-Dateien mit camt-Dateien."));
        return argumentFehler;
    }
    Ergebnis<Kontoauszug> geladen = Fehler {};
    if (camt) {
        const Ergebnis<Umsatzinhalt> inhalt = leseCamtDatei(argumente.kontoauszug);
        if (!inhalt.ok()) {
            meldung(fehler, inhalt.meldung());
            return laufFehler;
        }
        const QStringList konten = camtKonten(inhalt.wert());
        qsizetype gewaehlt = 0;
        if (!argumente.iban.isEmpty()) {
            const QString gesucht = kontoOhneLeer(argumente.iban);
            for (gewaehlt = 0; gewaehlt < konten.size(); ++gewaehlt)
                if (kontoOhneLeer(konten[gewaehlt]) == gesucht)
                    break;
            if (gewaehlt == konten.size()) {
                meldung(fehler,
                    QStringLiteral("Die Datei enthält keine Umsätze des Kontos %1, sondern: %2")
                        .arg(argumente.iban, konten.join(QStringLiteral(", "))));
                return argumentFehler;
            }
        } else if (konten.size() > 1) {
            meldung(fehler,
                QStringLiteral("Die Datei enthält Umsätze mehrerer Konten: %1. Welches gelesen wird, sagt "
                               "--iban IBAN.")
                    .arg(konten.join(QStringLiteral(", "))));
            return argumentFehler;
        }
        geladen = camtAuszug(inhalt.wert(), gewaehlt);
        if (geladen.ok())
            for (const QString &warnung : camtWarnungen(inhalt.wert(), gewaehlt))
                meldung(fehler, warnung);
    } else {
        geladen = ladeKontoauszugAusDatei(argumente.kontoauszug, formular.encoding, trennzeichen);
    }
    if (!geladen.ok()) {
        meldung(fehler, geladen.meldung());
        return laufFehler;
    }
    // The window asks; unattended, the run goes on as set and says how to read it right.
    if (const auto passend
        = camt ? std::nullopt : kodierungshinweisFuerDatei(argumente.kontoauszug, formular.encoding)) {
        meldung(fehler,
            QStringLiteral("Die Datei scheint %1 kodiert zu sein; eingestellt ist %2. Mit --set Encoding=%3 "
                           "wird sie als %1 gelesen.")
                .arg(zeichensatzName(*passend), zeichensatzName(Zeichensatz(formular.encoding)))
                .arg(int(*passend)));
    }

    Laufeingabe eingabe;
    eingabe.formular = formular;
    eingabe.auszug = &geladen.wert();
    eingabe.konto = konto;
    eingabe.finoxabuchungsliste = finoxabuchungsliste;

    Stapeljournal journal(argumente.duplikateErlauben, argumente.probelauf, fehler);
    if (!journal.vorbereiten(eingabe, argumente.kontoauszug)) {
        // Recognised columns that fail the column check over every line stop
        // as a doubted recognition does; the check runs again only to tell.
        if (erkannteSpalten && !auswerten(eingabe, [](const Zeilenauswertung &) { return false; }).ok()) {
            meldung(fehler, nichtJedeZeile());
            return argumentFehler;
        }
        return laufFehler;
    }
    Laufergebnis ergebnis;
    int fehlernummer = 0;
    if (argumente.probelauf) {
        Probelaufsenke senke(ausgabe, journal);
        // A booking of 0,00 from a field that holds no amount is named with
        // its line, as the preview notes it.
        Laufbeobachter beobachter;
        beobachter.hinweis = [&](const Zeilenauswertung &z) {
            if (z.hinweisarten.hat(Hinweisart::KeinBetrag))
                meldung(fehler, u"Zeile " + QString::number(z.zeile) + u": " + z.hinweis);
        };
        ergebnis = journal.laufen(eingabe, senke, beobachter);
        senke.leeren();
        fehlernummer = senke.fehlernummer();
    } else {
        const bool fortschritt = geladen.wert().anz_zeilen > 1000 && isatty(fileno(fehler));
        Fortschrittssenke senke(skripte, fehler, fortschritt);
        ergebnis = journal.laufen(eingabe, senke);
    }
    // Buffered output may fail only now, on its last flush.
    if (std::fflush(ausgabe) != 0 && fehlernummer == 0)
        fehlernummer = errno ? errno : EIO;
    if (fehlernummer != 0) {
        meldung(fehler, ausgabefehler(fehlernummer));
        return laufFehler;
    }
    // Columns read off the file were judged on its first lines; the run's
    // column check over every line comes before anything is handed over.
    if (erkannteSpalten && ergebnis.art == Laufergebnis::Art::Spaltentest) {
        meldung(fehler, ergebnis.meldung);
        meldung(fehler, nichtJedeZeile());
        return argumentFehler;
    }
    if (!ergebnis.bestanden()) {
        meldung(fehler, ergebnis.meldung);
        return laufFehler;
    }
    // Passed, but the journal could not record the run's end.
    if (!ergebnis.meldung.isEmpty())
        meldung(fehler, ergebnis.meldung);
    if (const QString ausgelassen = journal.zusammenfassung(ergebnis); !ausgelassen.isEmpty())
        meldung(fehler, ausgelassen);
    // A real run that handed over nothing says why, as the window does.
    meldung(fehler,
        ergebnis.uebergeben == 0 && !argumente.probelauf
            ? keineBuchungMeldung(eingabe, ergebnis.zaehler, ergebnis.imJournal)
            : laufbilanz(ergebnis.uebergeben, ergebnis.zaehler, argumente.probelauf));
    return erfolg;
}
