/*
 * Reads and writes bank layouts as UTF-8 text files of "Key:value" lines and applies them to the
 * import form. The reader walks the lines in order: keys from the field table fill the form's text
 * fields, fixed keys fill the remaining settings, and unknown keys are ignored. The writer emits
 * the same keys, with the encoding as its index, so a written layout reads back. wendeAn copies a
 * layout's settings into a form, istAngewandt checks whether that would change anything, and
 * bankformatAusFormular builds a user's own layout from a form through the same copy.
 */
#include "layouts/Bankformat.h"

#include "booking/Datumsschritt.h"
#include "layouts/Dateiprobe.h"
#include "settings/Einstellungsdatei.h"
#include "statement/Laden.h"
#include "text/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <array>

namespace {

using enum Textfeld;

// The text fields a layout holds, in the order it writes them after its
// name and encoding.
constexpr std::size_t anzahlBankfelder = anzahlMitPlatz(&Textfeldeintrag::formatzeile);
// This one table drives reading, writing and applying the text fields, so a field added to it is
// handled by all three.
constexpr auto feldschluessel = nachPlatz<anzahlBankfelder>(&Textfeldeintrag::formatzeile, 3);

QString jaNein(bool wert) { return wert ? QStringLiteral("ja") : QStringLiteral("nein"); }

bool liesJaNein(QStringView text, bool &wert)
{
    // Surrounding spaces are ignored, so " ja " counts; for any other text the function returns
    // false and leaves wert untouched.
    if (Text::gleich(text.trimmed(), u"ja")) {
        wert = true;
        return true;
    }
    if (Text::gleich(text.trimmed(), u"nein")) {
        wert = false;
        return true;
    }
    return false;
}

bool liesZahl(QStringView text, qint64 &zahl)
{
    bool ok = false;
    // zahl is written even on failure; "abc" gives 0 with ok false, and "-1" parses but is refused
    // by the check below.
    zahl = text.trimmed().toLongLong(&ok);
    return ok && zahl >= 0;
}

QString fehlerhaft(const QString &dateiname, qsizetype zeile, const QString &grund)
{
    return QStringLiteral("Das Bankformat „%1“ ist fehlerhaft: Zeile %2: %3")
        .arg(QDir::toNativeSeparators(dateiname))
        .arg(zeile)
        .arg(grund);
}

// Cells written back with the layout's separator, quoted where a cell holds it.
QString alsZeile(const QStringList &zellen, const QString &trennzeichen)
{
    // With an empty separator nothing is quoted; otherwise only cells containing it are wrapped in
    // quotes, e.g. "a;b" with ";" becomes "\"a;b\"".
    QStringList teile;
    for (const QString &zelle : zellen)
        teile << (trennzeichen.isEmpty() || !zelle.contains(trennzeichen) ? zelle : u'"' + zelle + u'"');
    return teile.join(trennzeichen);
}

} // namespace

QString Bankformat::trennzeichen() const { return trennzeichenAusEingabe(formular.text(ed_separator)); }

QList<Textfeld> bankformatFelder()
{
    QList<Textfeld> felder;
    // The fields come out in the table's order, the same order the writer uses for them.
    for (const auto &s : feldschluessel)
        felder << s.feld;
    return felder;
}

Ergebnis<Bankformat> leseBankformat(QByteArrayView inhalt, const QString &dateiname)
{
    // The three bytes are the UTF-8 byte order mark, which is dropped before decoding.
    if (inhalt.startsWith("\xEF\xBB\xBF"))
        inhalt = inhalt.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(inhalt);
    // One invalid byte sequence anywhere rejects the whole file.
    if (utf8.hasError())
        return Fehler { QStringLiteral("Das Bankformat „%1“ ist keine UTF-8-Textdatei.")
                            .arg(QDir::toNativeSeparators(dateiname)) };

    Bankformat format;
    // These flags become true only when the file names the key, so wendeAn leaves the form's check
    // boxes alone for a layout that does not mention them.
    format.nenntVorzeichenumkehr = false;
    format.nenntNurNegative = false;
    // The heading is cut with the layout's separator, which may come later.
    QString kopfzeile;
    qsizetype kopfzeileZeile = 0;
    // Both CRLF and a lone CR become LF, so "a\r\nb\rc" gives three lines and the line numbers in
    // messages match what an editor shows.
    const QStringList zeilen = QString(text)
                                   .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                   .replace(u'\r', u'\n')
                                   .split(u'\n');
    for (qsizetype nummer = 1; nummer <= zeilen.size(); ++nummer) {
        const QString &zeile = zeilen[nummer - 1];
        const qsizetype doppelpunkt = zeile.indexOf(u':');
        // A line without a colon (-1) or with nothing before it (0) is skipped, as is any line
        // whose key matches nothing below.
        if (doppelpunkt <= 0)
            continue;
        const QStringView schluessel = QStringView(zeile).first(doppelpunkt);
        // The value keeps its spaces for text fields; most of the other keys trim it, so "Name:
        // Sparkasse" gives "Sparkasse".
        const QString wert = zeile.mid(doppelpunkt + 1);
        const auto gleich = [schluessel](QStringView name) { return Text::gleich(schluessel, name); };

        bool bekannt = false;
        // There is no break: if two table entries share a key, both fields receive the value.
        for (const auto &s : feldschluessel) {
            if (gleich(s.schluessel)) {
                format.formular.text(s.feld) = wert;
                bekannt = true;
            }
        }
        // Table keys are tried before the fixed keys, so a table key equal to one of them would
        // take its place.
        if (bekannt)
            continue;
        if (gleich(u"Name")) {
            format.name = wert.trimmed();
        } else if (gleich(u"Encoding")) {
            // The settings file's index, or the item's name ("UTF-8").
            const QString name = wert.trimmed();
            bool gefunden = false;
            // The value may be an entry's name or its index as a number; with no break, the last
            // match wins.
            for (const Zeichensatzeintrag &eintrag : zeichensaetze) {
                if (Text::gleich(eintrag.eintrag, name)
                    || name == Text::ganzzahlAlsText(int(eintrag.zeichensatz))) {
                    format.formular.encoding = int(eintrag.zeichensatz);
                    gefunden = true;
                }
            }
            if (!gefunden)
                return Fehler { fehlerhaft(dateiname, nummer,
                    QStringLiteral("„%1“ ist kein Zeichensatz (0 bis 5 oder z.B. UTF-8).").arg(name)) };
        } else if (gleich(u"Datumsfolge")) {
            if (!liesDatumsfolge(wert, format.formular.datumsfolge))
                return Fehler { fehlerhaft(dateiname, nummer,
                    QStringLiteral("Datumsfolge „%1“ gibt es nicht (automatisch, Tag zuerst, Monat zuerst).")
                        .arg(wert)) };
        } else if (gleich(u"Vorzeichenumkehr") || gleich(u"NurNegative")) {
            const bool nurNegative = gleich(u"NurNegative");
            bool &ziel = nurNegative ? format.formular.chk_neg : format.formular.chk_vz;
            (nurNegative ? format.nenntNurNegative : format.nenntVorzeichenumkehr) = true;
            if (!liesJaNein(wert, ziel))
                return Fehler { fehlerhaft(
                    dateiname, nummer, QStringLiteral("„%1“ statt „ja“ oder „nein“.").arg(wert)) };
        } else if (gleich(u"Statusspalte")) {
            // 0 is accepted; the writer then leaves out the status column and its marker lists.
            if (!liesZahl(wert, format.formular.status.spalte))
                return Fehler { fehlerhaft(
                    dateiname, nummer, QStringLiteral("„%1“ ist keine Spaltennummer.").arg(wert)) };
        } else if (gleich(u"Datumsformat")) {
            format.formular.datumsformat = wert.trimmed();
            if (!istDatumsform(format.formular.datumsformat))
                return Fehler { fehlerhaft(dateiname, nummer,
                    QStringLiteral("Datumsformat „%1“ gibt es nicht (z.B. TT.MM.JJJJ, JJJJMMTT, TT-MM-JJJJ).")
                        .arg(wert.trimmed())) };
        } else if (gleich(u"Datenende")) {
            format.formular.datenende = wert.trimmed();
        } else if (gleich(u"Sollkennzeichen")) {
            // Repeated keys add up: two "Sollkennzeichen:" lines give two markers, and the same
            // holds for the other list keys.
            format.formular.sollkennzeichen << wert.trimmed();
        } else if (gleich(u"Habenkennzeichen")) {
            format.formular.habenkennzeichen << wert.trimmed();
        } else if (gleich(u"Vorgemerkt")) {
            format.formular.status.vorgemerkt << wert.trimmed();
        } else if (gleich(u"NurInformation")) {
            format.formular.status.nurInformation << wert.trimmed();
        } else if (gleich(u"Kopfzeile")) {
            // Kept raw until the separator is known; a later Kopfzeile line replaces an earlier
            // one, and its line number is kept for the error message.
            kopfzeile = wert;
            kopfzeileZeile = nummer;
        } else if (gleich(u"Kopfzeilennummer")) {
            if (!liesZahl(wert, format.erkennung.kopfzeilennummer))
                return Fehler { fehlerhaft(
                    dateiname, nummer, QStringLiteral("„%1“ ist keine Zeilennummer.").arg(wert)) };
        } else if (gleich(u"Vorspann")) {
            format.erkennung.vorspann << wert;
        } else if (gleich(u"Form")) {
            // A comma-separated list in which every part must name a cell kind, or the read fails
            // at that part.
            for (const QStringView teil : QStringView(wert).split(u',')) {
                Zellart art;
                if (!zellartAusName(teil, art))
                    return Fehler { fehlerhaft(dateiname, nummer,
                        QStringLiteral(
                            "„%1“ ist keine Spaltenart (Datum, Betrag, Zahl, Text, leer, beliebig).")
                            .arg(teil.trimmed())) };
                format.erkennung.form << art;
            }
        }
    }
    // A layout without a name is refused, even if everything else was read.
    if (format.name.isEmpty())
        return Fehler { QStringLiteral(
            "Das Bankformat „%1“ ist fehlerhaft: Es hat keinen Namen (Zeile „Name:…“).")
                            .arg(QDir::toNativeSeparators(dateiname)) };
    // The default separator ";" is set before the heading is cut, so the heading always has a
    // separator to split by.
    if (format.formular.text(ed_separator).isEmpty())
        format.formular.text(ed_separator) = QStringLiteral(";");
    if (!kopfzeile.isEmpty()) {
        format.erkennung.kopfzeile = zellen(kopfzeile, format.trennzeichen());
        // The error points to the Kopfzeile line, not to the end of the file.
        if (normalisiert(format.erkennung.kopfzeile).isEmpty())
            return Fehler { fehlerhaft(
                dateiname, kopfzeileZeile, QStringLiteral("Die Kopfzeile ist leer.")) };
    }
    return format;
}

Ergebnis<Bankformat> leseBankformatDatei(const QString &pfad)
{
    QFile datei(pfad);
    // The isFile test also turns away a directory or a missing path with the same message.
    if (!QFileInfo(pfad).isFile() || !datei.open(QIODevice::ReadOnly))
        return Fehler { QStringLiteral("Das Bankformat „%1“ kann nicht gelesen werden.")
                            .arg(QDir::toNativeSeparators(pfad)) };
    // A layout is a few hundred bytes; anything far larger is no layout.
    constexpr qint64 hoechstens = 1024 * 1024;
    // Reading one byte more than the limit tells a file of exactly 1 MiB (accepted) apart from a
    // larger one (refused).
    const QByteArray inhalt = datei.read(hoechstens + 1);
    if (inhalt.size() > hoechstens)
        return Fehler { QStringLiteral("Das Bankformat „%1“ ist zu groß für ein Bankformat.")
                            .arg(QDir::toNativeSeparators(pfad)) };
    Ergebnis<Bankformat> format = leseBankformat(inhalt, pfad);
    // The path is recorded only for a layout that was read successfully.
    if (format.ok())
        format.wert().datei = pfad;
    return format;
}

QByteArray bankformatText(const Bankformat &format)
{
    QString text;
    const auto zeile = [&text](QStringView name, const QString &wert) { haengeZeileAn(text, name, wert); };
    const Importformular &f = format.formular;
    zeile(u"Name", format.name);
    // The encoding is written as its index, which the reader accepts alongside the name.
    zeile(u"Encoding", Text::ganzzahlAlsText(f.encoding));
    for (const auto &s : feldschluessel)
        zeile(s.schluessel, f.text(s.feld));
    // Both check boxes are always written, so a layout that is written and read back names them
    // and will set them when applied.
    zeile(u"Vorzeichenumkehr", jaNein(f.chk_vz));
    zeile(u"NurNegative", jaNein(f.chk_neg));
    zeile(u"Datumsfolge", datumsfolgeText(f.datumsfolge));
    if (!f.datumsformat.isEmpty())
        zeile(u"Datumsformat", f.datumsformat);
    if (!f.datenende.isEmpty())
        zeile(u"Datenende", f.datenende);
    for (const QString &wert : f.sollkennzeichen)
        zeile(u"Sollkennzeichen", wert);
    for (const QString &wert : f.habenkennzeichen)
        zeile(u"Habenkennzeichen", wert);
    // Marker lists are written only with a status column, so with column 0 they are lost on
    // writing.
    if (f.status.spalte > 0) {
        zeile(u"Statusspalte", Text::ganzzahlAlsText(f.status.spalte));
        for (const QString &wert : f.status.vorgemerkt)
            zeile(u"Vorgemerkt", wert);
        for (const QString &wert : f.status.nurInformation)
            zeile(u"NurInformation", wert);
    }
    const Bankformaterkennung &e = format.erkennung;
    for (const QString &vorspann : e.vorspann)
        zeile(u"Vorspann", vorspann);
    if (!e.kopfzeile.isEmpty()) {
        zeile(u"Kopfzeile", alsZeile(e.kopfzeile, format.trennzeichen()));
        // The heading line number is written only together with the heading, and only when it is
        // above 0.
        if (e.kopfzeilennummer > 0)
            zeile(u"Kopfzeilennummer", Text::ganzzahlAlsText(e.kopfzeilennummer));
    }
    if (!e.form.isEmpty()) {
        QStringList arten;
        for (const Zellart art : e.form)
            arten << zellartName(art);
        zeile(u"Form", arten.join(u','));
    }
    return text.toUtf8();
}

Ergebnis<void> schreibeBankformat(const QString &pfad, const Bankformat &format)
{
    const auto fehler = [&pfad](const QString &grund) {
        return Fehler { QStringLiteral("Das Bankformat konnte nicht in „%1“ gespeichert werden: %2")
                            .arg(QDir::toNativeSeparators(pfad), grund) };
    };
    const QString ordner = QFileInfo(pfad).absolutePath();
    if (!QDir().mkpath(ordner))
        return fehler(QStringLiteral("Der Ordner „%1“ lässt sich nicht anlegen.")
                          .arg(QDir::toNativeSeparators(ordner)));
    QSaveFile datei(pfad);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old layout in place.
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fehler(datei.errorString());
    if (!schreibeGanz(datei, bankformatText(format)) || !datei.commit())
        return fehler(datei.errorString());
    return {};
}

void wendeAn(const Bankformat &format, Importformular &formular)
{
    for (const auto &s : feldschluessel)
        formular.text(s.feld) = format.formular.text(s.feld);
    formular.encoding = format.formular.encoding;
    if (format.nenntVorzeichenumkehr)
        formular.chk_vz = format.formular.chk_vz;
    if (format.nenntNurNegative)
        formular.chk_neg = format.formular.chk_neg;
    formular.datumsfolge = format.formular.datumsfolge;
    formular.status = format.formular.status;
    formular.datumsformat = format.formular.datumsformat;
    formular.datenende = format.formular.datenende;
    formular.sollkennzeichen = format.formular.sollkennzeichen;
    formular.habenkennzeichen = format.formular.habenkennzeichen;
}

bool istAngewandt(const Bankformat &format, const Importformular &formular)
{
    // True when applying the layout to a copy of the form leaves that copy equal to the form.
    Importformular angewandt = formular;
    wendeAn(format, angewandt);
    return angewandt == formular;
}

Bankformat bankformatAusFormular(
    const QString &name, const Importformular &formular, const Bankformaterkennung &erkennung)
{
    Bankformat format;
    format.name = name;
    Bankformat ausFormular;
    // Passing the form through wendeAn limits the new layout to the settings a layout carries;
    // whether the check boxes are taken depends on the nennt flags of a freshly built Bankformat.
    ausFormular.formular = formular;
    wendeAn(ausFormular, format.formular);
    format.erkennung = erkennung;
    format.eigenes = true;
    return format;
}
