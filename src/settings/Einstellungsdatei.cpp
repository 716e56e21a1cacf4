#include "settings/Einstellungsdatei.h"

#include "text/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

namespace {

enum class Ziel { Textfeld, Encoding, Kontoname, Datumsfolge };

using Schluessel = Schluesselplatz<Ziel>;

// The keys that set no text field, by their line.
constexpr std::array<std::pair<int, Schluessel>, 3> eigeneZeilen = { {
    { 15, { u"Encoding", Ziel::Encoding } },
    { 17, { u"Kontoname", Ziel::Kontoname } },
    // Not in the file of older versions, whose reader passes it over.
    { 23, { u"Datumsfolge", Ziel::Datumsfolge } },
} };

// Lines 2 to 23 of the file in their order, which is also the order in which
// a line read is tested. Line 1 repeats "Kontoname:" with the account's name.
constexpr auto schluessel = nachPlatz<anzahlMitPlatz(&Textfeldeintrag::zeile) + eigeneZeilen.size()>(
    &Textfeldeintrag::zeile, 2, Ziel::Textfeld, eigeneZeilen);

constexpr std::array<std::pair<Datumsfolge, QStringView>, 3> datumsfolgen = { {
    { Datumsfolge::Automatisch, u"automatisch" },
    { Datumsfolge::TagZuerst, u"Tag zuerst" },
    { Datumsfolge::MonatZuerst, u"Monat zuerst" },
} };

// The longest key with its colon has 16 characters, which UTF-8 holds in at
// most 64 bytes: the start of a line decides whether it holds a key.
constexpr qsizetype anfangsBytes = 64;
static_assert(std::ranges::all_of(schluessel,
                  [](const Schluessel &s) { return (s.schluessel.size() + 1) * 4 <= anfangsBytes; }),
    "a key longer than the start of a line that is decoded");

// The key that `anfang` begins with, case ignored; -1 for none.
qsizetype schluesselIndex(QStringView anfang)
{
    if (anfang.isEmpty())
        return -1;
    // Most lines of an odd file fail on their first character already; the
    // keys begin with ASCII letters, whose folded form is the lower case.
    const char16_t erstes = anfang.front().toCaseFolded().unicode();
    for (std::size_t i = 0; i < schluessel.size(); ++i) {
        const QStringView text = schluessel[i].schluessel;
        if (erstes == (text.front().unicode() | 0x20) && anfang.size() > text.size()
            && anfang[text.size()] == u':' && Text::gleich(anfang.first(text.size()), text))
            return qsizetype(i);
    }
    return -1;
}

void wendeWertAn(const Schluessel &s, QString wert, Importformular &formular, QString &kontoname)
{
    switch (s.ziel) {
    case Ziel::Textfeld:
        formular.text(s.feld) = std::move(wert);
        break;
    case Ziel::Encoding: {
        // Only a hand-edited file can name an item that does not exist.
        const qint64 index = Text::fuehrendeGanzzahl(wert);
        formular.encoding = index >= -1 && index < anzahlZeichensaetze ? static_cast<int>(index) : 0;
        break;
    }
    case Ziel::Kontoname:
        kontoname = std::move(wert);
        break;
    case Ziel::Datumsfolge:
        // A value this version does not know reads "/" dates as before.
        if (!liesDatumsfolge(wert, formular.datumsfolge))
            formular.datumsfolge = Datumsfolge::Automatisch;
        break;
    }
}

QString speicherFehler(const QString &pfad, const QString &grund)
{
    return QStringLiteral("Die Einstellungen konnten nicht in „%1“ gespeichert werden: %2")
        .arg(QDir::toNativeSeparators(pfad), grund);
}

} // namespace

QString einstellungsdateiPfad()
{
    const QString ordner = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (ordner.isEmpty())
        return {};
    return QDir(ordner).filePath(QStringLiteral("csv-import.plist"));
}

Lesestatus liesEinstellungen(const QString &pfad, Importformular &formular, QString &kontoname)
{
    if (pfad.isEmpty() || !QFileInfo::exists(pfad))
        return Lesestatus::KeineDatei;
    // Opening a pipe waits for a writer, and a device such as /dev/zero never ends.
    if (!QFileInfo(pfad).isFile())
        return Lesestatus::Unlesbar;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return Lesestatus::Unlesbar;
    const QByteArray inhalt = datei.readAll();
    if (datei.error() != QFileDevice::NoError)
        return Lesestatus::Unlesbar;
    wendeEinstellungenAn(inhalt, formular, kontoname);
    return Lesestatus::Gelesen;
}

void wendeEinstellungenAn(QByteArrayView inhalt, Importformular &formular, QString &kontoname)
{
    // A byte-order mark that an editor put in front would hide the first key.
    if (inhalt.startsWith("\xEF\xBB\xBF"))
        inhalt = inhalt.sliced(3);

    // Stateless, so that an invalid sequence at the end of a line stays in
    // that line; a byte-order mark inside the text is a character like any other.
    QStringDecoder utf8(QStringConverter::Utf8,
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString anfang(utf8.requiredSpace(anfangsBytes), Qt::Uninitialized);

    // Each key sets a place of its own, so the last line of each key decides
    // it; only those lines are decoded whole, after the scan.
    std::array<std::optional<QByteArrayView>, schluessel.size()> letzteZeile;
    // Where the next LF and the next CR stand, each looked for again only
    // once it lies behind: a value of megabytes is searched, not stepped
    // through, and a file of LFs alone is not searched for a CR line by line.
    qsizetype lf = -1;
    qsizetype cr = -1;
    const auto naechstes = [&inhalt](char zeichen, qsizetype ab, qsizetype &stelle) {
        if (stelle < ab) {
            const void *gefunden = ab < inhalt.size()
                ? std::memchr(inhalt.data() + ab, zeichen, std::size_t(inhalt.size() - ab))
                : nullptr;
            stelle = gefunden ? static_cast<const char *>(gefunden) - inhalt.data() : inhalt.size();
        }
        return stelle;
    };
    qsizetype von = 0;
    while (true) {
        // CR, LF and CRLF all end a line; the empty line between CR and LF
        // holds no key.
        const qsizetype bis = std::min(naechstes('\n', von, lf), naechstes('\r', von, cr));
        const QByteArrayView zeile = inhalt.sliced(von, bis - von);
        const QChar *ende
            = utf8.appendToBuffer(anfang.data(), zeile.first(std::min(zeile.size(), anfangsBytes)));
        const qsizetype index = schluesselIndex(QStringView(anfang.constData(), ende));
        if (index >= 0)
            letzteZeile[index] = zeile;
        if (bis >= inhalt.size())
            break;
        von = bis + 1;
    }

    for (std::size_t i = 0; i < schluessel.size(); ++i) {
        if (!letzteZeile[i])
            continue;
        const QString zeile = utf8.decode(*letzteZeile[i]);
        wendeWertAn(schluessel[i], Text::ersetzeErstes(zeile, QString(schluessel[i].schluessel + u':'), {}),
            formular, kontoname);
    }

    if (formular.text(Textfeld::ed_separator).isEmpty())
        formular.text(Textfeld::ed_separator) = QStringLiteral(";");
}

QString datumsfolgeText(Datumsfolge folge)
{
    for (const auto &[f, text] : datumsfolgen)
        if (f == folge)
            return text.toString();
    return {};
}

bool liesDatumsfolge(QStringView text, Datumsfolge &folge)
{
    for (const auto &[f, name] : datumsfolgen) {
        if (Text::gleich(text.trimmed(), name)) {
            folge = f;
            return true;
        }
    }
    return false;
}

QStringList einstellungsSchluessel()
{
    QStringList namen;
    for (const Schluessel &s : schluessel)
        namen << s.schluessel.toString();
    return namen;
}

bool setzeEinstellung(QStringView name, const QString &wert, Importformular &formular, QString &kontoname)
{
    for (const Schluessel &s : schluessel) {
        if (Text::gleich(s.schluessel, name)) {
            wendeWertAn(s, wert, formular, kontoname);
            if (formular.text(Textfeld::ed_separator).isEmpty())
                formular.text(Textfeld::ed_separator) = QStringLiteral(";");
            return true;
        }
    }
    return false;
}

QByteArray einstellungsText(const Importformular &formular, const QString &kontoName, int kontoIndex)
{
    QString text;
    const auto zeile = [&text](QStringView name, const QString &wert) { haengeZeileAn(text, name, wert); };
    zeile(u"Kontoname", kontoName);
    for (const Schluessel &s : schluessel) {
        switch (s.ziel) {
        case Ziel::Textfeld:
            zeile(s.schluessel, formular.text(s.feld));
            break;
        case Ziel::Encoding:
            zeile(s.schluessel, Text::ganzzahlAlsText(formular.encoding));
            break;
        case Ziel::Kontoname:
            zeile(s.schluessel, Text::ganzzahlAlsText(kontoIndex));
            break;
        case Ziel::Datumsfolge:
            zeile(s.schluessel, datumsfolgeText(formular.datumsfolge));
            break;
        }
    }
    return text.toUtf8();
}

void haengeZeileAn(QString &text, QStringView name, const QString &wert)
{
    text += name;
    text += u':';
    const qsizetype anfang = text.size();
    text += wert;
    for (qsizetype i = anfang; i < text.size(); ++i)
        if (text[i] == u'\n' || text[i] == u'\r')
            text[i] = u' ';
    text += u'\n';
}

bool schreibeGanz(QIODevice &ziel, QByteArrayView text)
{
    while (!text.isEmpty()) {
        const qint64 geschrieben = ziel.write(text.data(), text.size());
        if (geschrieben <= 0)
            return false;
        text = text.sliced(geschrieben);
    }
    return true;
}

Ergebnis<void> schreibeEinstellungen(
    const QString &pfad, const Importformular &formular, const QString &kontoName, int kontoIndex)
{
    if (pfad.isEmpty())
        return Fehler { QStringLiteral(
            "Die Einstellungen konnten nicht gespeichert werden: Es gibt keinen Ordner für Einstellungen.") };
    const QString ordner = QFileInfo(pfad).absolutePath();
    if (!QDir().mkpath(ordner))
        return Fehler { speicherFehler(pfad,
            QStringLiteral("Der Ordner „%1“ lässt sich nicht anlegen.")
                .arg(QDir::toNativeSeparators(ordner))) };

    QSaveFile datei(pfad);
    // Unbuffered: buffered, a flush that fails on a full disk goes unseen and
    // the commit puts the empty file in place of the old one.
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Fehler { speicherFehler(pfad, datei.errorString()) };
    if (!schreibeGanz(datei, einstellungsText(formular, kontoName, kontoIndex)) || !datei.commit())
        return Fehler { speicherFehler(pfad, datei.errorString()) };
    return {};
}

int kontoIndexAus(const QString &kontoname, int anzahl)
{
    if (anzahl <= 0)
        return -1;
    const qint64 index = Text::fuehrendeGanzzahl(kontoname);
    return index >= 0 && index < anzahl ? static_cast<int>(index) : 0;
}
