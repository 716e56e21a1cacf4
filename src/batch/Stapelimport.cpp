#include "batch/Stapelimport.h"

#include "booking/Buchungslauf.h"
#include "booking/Skriptsenke.h"
#include "bridge/Skriptbruecke.h"
#include "presets/Voreinstellungen.h"
#include "settings/Einstellungsdatei.h"
#include "statement/Laden.h"
#include "statement/Zeichenblock.h"
#include "text/Text.h"

#include <QFileInfo>

#include <cstring>
#include <initializer_list>
#include <unistd.h>
#include <utility>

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
        // Eight plain ASCII characters at a time, the usual case.
        if (ende - zeichen >= breite) {
            const Utf16 block = lade(zeichen);
            const Treffer besondere((block >= ueberall(0x80)) | (block == ueberall(u'\\'))
                | (block == ueberall(u'\t')) | (block == ueberall(u'\r')) | (block == ueberall(u'\n')));
            if (besondere.keiner()) {
                const Bytes schmal = __builtin_convertvector(block, Bytes);
                std::memcpy(aus, &schmal, sizeof schmal);
                zeichen += breite;
                aus += breite;
                continue;
            }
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

// Appends one dry-run line (without its line feed) to `ziel`.
void haengeProbelaufZeileAn(std::initializer_list<QStringView> texte, QByteArray &ziel)
{
    qsizetype bedarf = 0;
    for (const QStringView text : texte)
        bedarf += 3 * text.size() + 1;
    const qsizetype vorher = ziel.size();
    ziel.resize(vorher + bedarf);
    char *const anfang = ziel.data();
    char *aus = anfang + vorher;
    bool erster = true;
    for (const QStringView text : texte) {
        if (!std::exchange(erster, false))
            *aus++ = '\t';
        aus = schreibeProbelauftext(text, aus);
    }
    ziel.resize(aus - anfang);
}

// Each record as one line on standard output, gathered into large writes:
// one write per line would cost more than the whole evaluation.
class Probelaufsenke : public Buchungssenke
{
public:
    explicit Probelaufsenke(FILE *ausgabe)
        : m_ausgabe(ausgabe)
    {
        m_puffer.reserve(2 * puffergroesse);
    }
    ~Probelaufsenke() override { leeren(); }
    bool uebergeben(const Buchung &buchung, QString &) override
    {
        haengeProbelaufZeileAn(
            { buchung.datum, buchung.valuta, buchung.betrag, buchung.von_konto, buchung.an_konto,
                buchung.kategorie, buchung.klient, buchung.kommentar, buchung.selbstdefiniert },
            m_puffer);
        m_puffer.append('\n');
        if (m_puffer.size() >= puffergroesse)
            leeren();
        return true;
    }

private:
    static constexpr qsizetype puffergroesse = 64 * 1024;

    void leeren()
    {
        std::fwrite(m_puffer.constData(), 1, size_t(m_puffer.size()), m_ausgabe);
        m_puffer.resize(0);
    }

    FILE *m_ausgabe;
    QByteArray m_puffer;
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
    QByteArray zeile;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (i > 0)
            zeile.append('\t');
        haengeProbelaufZeileAn({ texte[i] }, zeile);
    }
    return QString::fromUtf8(zeile);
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
        QList<QStringView> konten;
        Text::felder(liste.ausgabe, u", ", konten);
        if (konto.isEmpty()) {
            konto = konten[kontoIndexAus(kontoname, int(konten.size()))].toString();
        } else if (!konten.contains(QStringView(konto))) {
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
