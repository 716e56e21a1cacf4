#include "statement/Mt940leser.h"

#include "importform/Importformular.h"
#include "statement/Dekodierer.h"

#include <QBuffer>
#include <QDate>
#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A SWIFT line has at most 65 characters; banks write longer :86: lines,
// but none near this.
constexpr qsizetype hoechsteZeilenlaenge = 8 * 1024;
// An :86: has at most six lines by the standard; Dutch banks write a few
// more, nobody a hundred.
constexpr qsizetype hoechsteFeldzeilen = 100;
constexpr qint64 hoechsteDateigroesse = 512LL * 1024 * 1024;
constexpr qint64 stueckgroesse = 256 * 1024;
constexpr qint64 genannteRundungen = 5;

QString fehlerText(qint64 zeile, const QString &grund)
{
    return QStringLiteral("Die Datei ist keine vollständige MT940-Datei: %1: %2")
        .arg(lesestelle(zeile), grund);
}

bool istZiffer(char c) { return c >= '0' && c <= '9'; }
bool istGross(char c) { return c >= 'A' && c <= 'Z'; }
bool istBuchstabe(char c) { return istGross(c) || (c >= 'a' && c <= 'z'); }

// "-1500,00" for the table; with `tausender` "−1.500,00" for a message.
QString centText(qint64 cent, bool tausender)
{
    const bool minus = cent < 0;
    const quint64 betrag = minus ? 0 - quint64(cent) : quint64(cent);
    QString ganz = QString::number(betrag / 100);
    if (tausender)
        for (qsizetype i = ganz.size() - 3; i > 0; i -= 3)
            ganz.insert(i, u'.');
    const QString zeichen = !minus ? QString() : tausender ? QStringLiteral("\u2212") : QStringLiteral("-");
    return zeichen + ganz + u',' + QString::number(betrag % 100).rightJustified(2, u'0');
}

// "2024-01-31", as the camt reader writes its days.
void haengeTagAn(const QDate &datum, QString &zeile)
{
    int jahr = 0;
    int monat = 0;
    int tag = 0;
    datum.getDate(&jahr, &monat, &tag);
    const char16_t text[] = { char16_t(u'0' + jahr / 1000 % 10), char16_t(u'0' + jahr / 100 % 10),
        char16_t(u'0' + jahr / 10 % 10), char16_t(u'0' + jahr % 10), u'-', char16_t(u'0' + monat / 10),
        char16_t(u'0' + monat % 10), u'-', char16_t(u'0' + tag / 10), char16_t(u'0' + tag % 10), u'\t' };
    zeile.append(reinterpret_cast<const QChar *>(text), 11);
}

// The table's amount, "-1500,00", and a tab.
void haengeBetragAn(qint64 cent, QString &zeile)
{
    char16_t text[32];
    char16_t *ende = text + 32;
    char16_t *p = ende;
    *--p = u'\t';
    quint64 betrag = cent < 0 ? 0 - quint64(cent) : quint64(cent);
    *--p = char16_t(u'0' + betrag % 10);
    betrag /= 10;
    *--p = char16_t(u'0' + betrag % 10);
    betrag /= 10;
    *--p = u',';
    do {
        *--p = char16_t(u'0' + betrag % 10);
        betrag /= 10;
    } while (betrag > 0);
    if (cent < 0)
        *--p = u'-';
    zeile.append(reinterpret_cast<const QChar *>(p), ende - p);
}

QString tagText(const QDate &datum) { return datum.toString(QStringLiteral("dd.MM.yyyy")); }

// Appends with room to spare: QByteArray's own append makes room for
// exactly what it is given, and the table would be copied whole each time.
void haengeUtf8An(QByteArray &ziel, QStringView text)
{
    // UTF-8 takes at most three bytes for each UTF-16 unit.
    const qsizetype vorher = ziel.size();
    if (ziel.capacity() - vorher < 3 * text.size())
        ziel.reserve(std::max(vorher + 3 * text.size(), 2 * ziel.capacity()));
    ziel.resize(vorher + 3 * text.size());
    thread_local QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    char *ende = utf8.appendToBuffer(ziel.data() + vorher, text);
    ziel.truncate(ende - ziel.constData());
}

// YYMMDD; the century as SWIFT files mean it.
QDate datumAus(QByteArrayView text)
{
    if (text.size() != 6)
        return {};
    for (const char c : text)
        if (!istZiffer(c))
            return {};
    const int jj = (text[0] - '0') * 10 + (text[1] - '0');
    return QDate((jj < 80 ? 2000 : 1900) + jj, (text[2] - '0') * 10 + (text[3] - '0'),
        (text[4] - '0') * 10 + (text[5] - '0'));
}

struct Betrag
{
    qint64 cent = 0;
    bool gerundet = false; // it had more than two decimals
};

// "1234,5", "000000000127,50", "300,": digits with at most one decimal
// comma. More than two decimals are rounded half away from zero.
std::optional<Betrag> betragAus(QByteArrayView text)
{
    const qsizetype komma = text.indexOf(',');
    const QByteArrayView ganz = komma < 0 ? text : text.first(komma);
    const QByteArrayView bruch = komma < 0 ? QByteArrayView() : text.sliced(komma + 1);
    if (ganz.isEmpty() || ganz.size() > 15 || bruch.size() > 15 || bruch.contains(','))
        return std::nullopt;
    Betrag betrag;
    for (const char c : ganz) {
        if (!istZiffer(c))
            return std::nullopt;
        betrag.cent = betrag.cent * 10 + (c - '0');
    }
    for (int i = 0; i < 2; ++i)
        betrag.cent = betrag.cent * 10 + (i < bruch.size() ? bruch[i] - '0' : 0);
    for (qsizetype i = 0; i < bruch.size(); ++i)
        if (!istZiffer(bruch[i]))
            return std::nullopt;
    if (bruch.size() > 2) {
        betrag.gerundet = true;
        if (bruch[2] >= '5')
            ++betrag.cent;
    }
    return betrag;
}

struct Saldo
{
    bool da = false;
    qint64 cent = 0;
    QDate datum;
    QString waehrung;
};

// "C140119EUR534,03"; nothing when it is not that.
Saldo saldoAus(QByteArrayView text)
{
    Saldo saldo;
    text = text.trimmed();
    if (text.size() < 11 || (text[0] != 'C' && text[0] != 'D'))
        return saldo;
    saldo.datum = datumAus(text.sliced(1, 6));
    for (int i = 7; i < 10; ++i)
        if (!istGross(text[i]))
            return saldo;
    const std::optional<Betrag> betrag = betragAus(text.sliced(10));
    if (!saldo.datum.isValid() || !betrag)
        return saldo;
    saldo.waehrung = QString::fromLatin1(text.sliced(7, 3));
    saldo.cent = text[0] == 'D' ? -betrag->cent : betrag->cent;
    saldo.da = true;
    return saldo;
}

// The SEPA keywords of a German :86: purpose, each ending in '+'.
constexpr std::array sepaSchluessel = { u"EREF+", u"KREF+", u"MREF+", u"CRED+", u"DEBT+", u"SVWZ+", u"ABWA+",
    u"ABWE+", u"OAMT+", u"COAM+", u"IBAN+", u"BIC+" };

// Where the first keyword at or after `von` starts, and its length: each
// '+' is looked at, not each keyword searched for.
std::pair<qsizetype, qsizetype> naechsterSchluessel(QStringView text, qsizetype von)
{
    for (qsizetype plus = text.indexOf(u'+', von); plus >= 0; plus = text.indexOf(u'+', plus + 1)) {
        for (const char16_t *schluessel : sepaSchluessel) {
            const QStringView s(schluessel);
            if (plus + 1 >= s.size() && plus + 1 - s.size() >= von
                && text.sliced(plus + 1 - s.size(), s.size()) == s)
                return { plus + 1 - s.size(), s.size() };
        }
    }
    return { -1, 0 };
}

// Lines joined as free text: banks cut their lines at 65 characters, so a
// line that long goes on in the next one without a gap.
QString freiText(const QStringList &zeilen, qsizetype ab = 0)
{
    QString text;
    for (qsizetype i = ab; i < zeilen.size(); ++i) {
        if (i > ab && zeilen[i - 1].size() < 65)
            text += u' ';
        text += zeilen[i];
    }
    return text;
}

// The Dutch tags (Rabobank, ING, ABN AMRO SEPA): "/NAME/…/REMI/…".
constexpr std::array tags = { u"CNTP", u"EREF", u"MARF", u"CSID", u"REMI", u"NAME", u"ADDR", u"ORDP", u"BENM",
    u"ISDT", u"BUSP", u"PURP", u"ULTC", u"ULTD", u"ULTB", u"IREF", u"RTRN", u"EXCH", u"CHGS", u"OCMT",
    u"TRCD", u"SUM", u"BIC", u"IBAN", u"PREF", u"KREF", u"CREF", u"SVCL", u"ACCW", u"BENF", u"TRTP", u"ID" };

// Where the next "/TAG/" at or after `von` starts, and its tag.
std::pair<qsizetype, QStringView> naechsterTag(QStringView text, qsizetype von)
{
    for (qsizetype i = text.indexOf(u'/', von); i >= 0; i = text.indexOf(u'/', i + 1)) {
        for (const char16_t *tag : tags) {
            const QStringView t(tag);
            if (text.size() > i + t.size() + 1 && text.sliced(i + 1, t.size()) == t
                && text[i + 1 + t.size()] == u'/')
                return { i, t };
        }
    }
    return { -1, {} };
}

// What an :86: gives the table.
struct Angaben
{
    QString name;
    QString konto;
    QString zweck;
    QString buchungstext;
};

// ?20–?29, ?60–?63 purpose lines; ?00 booking text; ?30/?31 the other
// party's bank and account, ?32/?33 its name. The field is one text, its
// line breaks dropped: banks break their lines anywhere, even inside "?2" "5".
Angaben deutsch(const QString &text)
{
    Angaben angaben;
    QVarLengthArray<QStringView, 16> zweck2x;
    QVarLengthArray<QStringView, 4> zweck6x;
    QString name;
    qsizetype i = text.indexOf(u'?');
    while (i >= 0 && i + 2 < text.size()) {
        if (!text[i + 1].isDigit() || !text[i + 2].isDigit()) {
            i = text.indexOf(u'?', i + 1);
            continue;
        }
        const int code = (text[i + 1].unicode() - u'0') * 10 + (text[i + 2].unicode() - u'0');
        qsizetype ende = i + 3;
        while (true) {
            ende = text.indexOf(u'?', ende);
            if (ende < 0 || (ende + 2 < text.size() && text[ende + 1].isDigit() && text[ende + 2].isDigit()))
                break;
            ++ende;
        }
        const QStringView inhalt = QStringView(text).sliced(i + 3, (ende < 0 ? text.size() : ende) - i - 3);
        if (code == 0)
            angaben.buchungstext = inhalt.toString();
        else if (code >= 20 && code <= 29)
            zweck2x.append(inhalt);
        else if (code >= 60 && code <= 63)
            zweck6x.append(inhalt);
        else if (code == 31)
            angaben.konto = inhalt.trimmed().toString();
        else if (code == 32 || code == 33)
            name += inhalt;
        i = ende;
    }
    angaben.name = name;
    QVarLengthArray<QStringView, 20> zeilen;
    zeilen.append(zweck2x.constData(), zweck2x.size());
    zeilen.append(zweck6x.constData(), zweck6x.size());
    QString ohneAbstand;
    for (const QStringView zeile : zeilen)
        ohneAbstand += zeile;
    if (naechsterSchluessel(ohneAbstand, 0).first >= 0) {
        // SEPA: the lines are one text cut every 27 characters; the purpose is
        // what follows SVWZ+, up to the next keyword.
        const qsizetype svwz = ohneAbstand.indexOf(u"SVWZ+");
        if (svwz < 0) {
            angaben.zweck = std::move(ohneAbstand);
        } else {
            const qsizetype von = svwz + 5;
            const qsizetype bis = naechsterSchluessel(ohneAbstand, von).first;
            angaben.zweck = ohneAbstand.mid(von, bis < 0 ? -1 : bis - von);
        }
        return angaben;
    }
    // Before SEPA each line was a line of its own, unless it was full.
    for (qsizetype k = 0; k < zeilen.size(); ++k) {
        if (k > 0 && zeilen[k - 1].size() < 27)
            angaben.zweck += u' ';
        angaben.zweck += zeilen[k];
    }
    return angaben;
}

Angaben niederlaendisch(const QString &text)
{
    Angaben angaben;
    auto [i, tag] = naechsterTag(text, 0);
    while (i >= 0) {
        const qsizetype von = i + tag.size() + 2;
        const auto [naechster, naechsterName] = naechsterTag(text, von);
        QStringView wert = QStringView(text).sliced(von, (naechster < 0 ? text.size() : naechster) - von);
        if (tag == u"NAME") {
            angaben.name = wert.toString();
        } else if (tag == u"REMI") {
            if (wert.startsWith(u"USTD//"))
                wert = wert.sliced(6);
            else if (wert.startsWith(u"STRD/CUR/"))
                wert = wert.sliced(9);
            if (wert.endsWith(u'/'))
                wert.chop(1);
            angaben.zweck = wert.toString();
        } else if (tag == u"CNTP") {
            // account/BIC/name/city/
            const QList<QStringView> teile = wert.split(u'/');
            angaben.konto = teile.value(0).toString();
            if (teile.size() > 2 && angaben.name.isEmpty())
                angaben.name = teile[2].toString();
        } else if (tag == u"IBAN" && angaben.konto.isEmpty()) {
            angaben.konto = wert.toString();
        }
        i = naechster;
        tag = naechsterName;
    }
    return angaben;
}

// "52.89.39.882" as ABN AMRO wrote accounts before SEPA.
bool abnKonto(QStringView text)
{
    static constexpr QStringView muster = u"99.99.99.999";
    if (text.size() < muster.size() + 1)
        return false;
    for (qsizetype i = 0; i < muster.size(); ++i)
        if (muster[i] == u'9' ? !text[i].isDigit() : text[i] != u'.')
            return false;
    return text[muster.size()].isSpace();
}

bool istIban(QStringView text)
{
    if (text.size() < 15 || text.size() > 34 || !text[0].isUpper() || !text[1].isUpper() || !text[2].isDigit()
        || !text[3].isDigit())
        return false;
    for (const QChar c : text)
        if (!c.isDigit() && !(c >= u'A' && c <= u'Z'))
            return false;
    return true;
}

// The value up to ';' after `schluessel` (mBank: "OD: …; TYT.: …;").
QString schluesselwert(QStringView text, QStringView schluessel)
{
    qsizetype i = -1;
    for (qsizetype k = text.indexOf(schluessel); k >= 0; k = text.indexOf(schluessel, k + 1))
        if (k == 0 || text[k - 1].isSpace() || text[k - 1] == u';') {
            i = k;
            break;
        }
    if (i < 0)
        return {};
    const qsizetype von = i + schluessel.size();
    const qsizetype bis = text.indexOf(u';', von);
    return text.sliced(von, (bis < 0 ? text.size() : bis) - von).trimmed().toString();
}

// Free text, and the fixed forms some banks give it.
Angaben frei(const QStringList &zeilen, const QString &zusatz)
{
    Angaben angaben;
    const QString erste = zeilen.value(0);
    static const QRegularExpression giro(QStringLiteral("^GIRO +\\d+ "));
    const bool mitGiro = giro.match(erste).hasMatch();
    if (mitGiro || abnKonto(erste)) {
        // ABN AMRO before SEPA: account and name in the first 32 columns
        // ("GIRO 428428 KPN - DIGITENNE") or in 1–32 and 33–64.
        QStringList rest = zeilen;
        if (mitGiro) {
            QStringView kopf = QStringView(erste).first(std::min<qsizetype>(32, erste.size())).sliced(5);
            kopf = kopf.trimmed();
            qsizetype n = 0;
            while (n < kopf.size() && kopf[n].isDigit())
                ++n;
            angaben.konto = kopf.first(n).toString();
            angaben.name = kopf.sliced(n).trimmed().toString();
            rest[0] = erste.mid(32);
        } else {
            angaben.konto = QStringView(erste).first(12).toString();
            angaben.name = erste.mid(32, 32).trimmed();
            rest[0] = erste.mid(64);
        }
        angaben.zweck = freiText(rest);
        return angaben;
    }
    if (!zusatz.isEmpty() && !zusatz.startsWith(u'/') && erste.trimmed().endsWith(zusatz)) {
        // SNS: the name on the second :61: line, account and name again as
        // the first :86: line.
        angaben.name = zusatz;
        const QString konto = erste.trimmed().chopped(zusatz.size()).trimmed();
        if (istIban(konto))
            angaben.konto = konto;
        angaben.zweck = freiText(zeilen, 1);
        return angaben;
    }
    QString text = freiText(zeilen);
    if (text.contains(u"TYT.:")) {
        // mBank: "…; OD: name; TYT.: purpose; …"
        angaben.name = schluesselwert(text, u"OD:");
        angaben.zweck = schluesselwert(text, u"TYT.:");
        angaben.konto = schluesselwert(text, u"Z RACH.:");
        if (angaben.konto.isEmpty())
            angaben.konto = schluesselwert(text, u"NA RACH.:");
        return angaben;
    }
    // A business transaction code before free text ("999" is "none").
    if (text.size() > 3 && text[0].isDigit() && text[1].isDigit() && text[2].isDigit()
        && (text.startsWith(u"999") || (!text[3].isDigit() && !text[3].isSpace())))
        text.remove(0, 3);
    angaben.zweck = std::move(text);
    return angaben;
}

bool istDeutsch(const QString &erste)
{
    return erste.size() >= 4 && erste[0].isDigit() && erste[1].isDigit() && erste[2].isDigit()
        && erste[3] == u'?';
}

bool istNiederlaendisch(const QString &text)
{
    return text.startsWith(u'/')
        && naechsterTag(QStringView(text).first(std::min<qsizetype>(text.size(), 8)), 0).first == 0;
}

// `text` is the :86: with its lines ended by '\n'.
Angaben angabenAus(QString text, const QString &zusatz)
{
    if (istDeutsch(text) || istNiederlaendisch(text)) {
        // Banks break these lines anywhere, even inside "?2" "5".
        text.remove(u'\n');
        return istDeutsch(text) ? deutsch(text) : niederlaendisch(text);
    }
    return frei(text.split(u'\n'), zusatz);
}

struct Eintrag
{
    qint64 zeile = 0;
    QDate valuta;
    QDate buchungstag;
    qint64 cent = 0;
    QString bankreferenz;
    QString zusatz; // the second :61: line
    QString text; // the :86:, its lines separated by '\n'
    bool mitText = false;
};

struct Auszug
{
    bool offen = false;
    qint64 zeile = 0; // of :20:
    QString referenz; // :20:
    QString nummer; // :28C:
    QString name; // the table's Auszug, made at its first line
    QString konto; // :25:, as written
    QString waehrung;
    Saldo anfang;
    Saldo ende;
    bool mt942 = false;
    int ziel = -1; // the account whose table its lines go to
    qint64 anzahl = 0;
    qint64 summe = 0; // the booked entries, signed
    bool summeGueltig = true;
    std::vector<qsizetype> statusStellen; // where a "gebucht" cell starts, for an MT942 told late
    QStringList warnungen;
};

// ":25:" as an account: an IBAN followed by its currency (ING) or
// "//BLZ/account/EUR" (Raiffeisen) without the extras.
QString kontoAus(QString text)
{
    text = text.trimmed();
    while (text.startsWith(u'/'))
        text.remove(0, 1);
    const auto waehrung = [](QStringView t) {
        return t.size() == 3 && t[0] >= u'A' && t[0] <= u'Z' && t[1] >= u'A' && t[1] <= u'Z' && t[2] >= u'A'
            && t[2] <= u'Z';
    };
    if (text.size() > 4 && text[text.size() - 4] == u'/' && waehrung(QStringView(text).last(3)))
        text.chop(4);
    else if (istIban(text) && waehrung(QStringView(text).last(3)) && text[text.size() - 4].isDigit()
        && istIban(QStringView(text).chopped(3)))
        text.chop(3);
    return text;
}

class Leser
{
public:
    explicit Leser(QIODevice &quelle)
        : m_quelle(quelle)
    {
    }

    bool lies();
    Umsatzinhalt &inhalt() { return m_inhalt; }
    const QString &fehler() const { return m_fehler; }

private:
    bool naechsteZeile(QByteArrayView &zeile);
    bool zeile(QByteArrayView zeile);
    bool feldFertig();
    bool eintragFertig();
    bool auszugFertig();
    Umsatzkonto &ziel();
    bool neuerAuszug();
    bool eintragLesen();
    QString text(QByteArrayView bytes);
    QByteArrayView erste() const { return QByteArrayView(m_feld).first(m_ersteZeile); }
    bool fehlerBei(qint64 zeile, const QString &grund)
    {
        m_fehler = fehlerText(zeile, grund);
        return false;
    }

    QIODevice &m_quelle;
    QByteArray m_puffer;
    qsizetype m_pos = 0;
    qsizetype m_lf = -1; // the next LF in m_puffer at or after m_pos, its size for none
    bool m_dateiende = false;
    qint64 m_gelesen = 0;
    qint64 m_zeilennummer = 0;

    QByteArray m_tag; // of the open field; empty outside one
    QByteArray m_feld; // its lines, the first without the tag, separated by '\n'
    qsizetype m_feldzeilen = 0;
    qsizetype m_ersteZeile = 0; // where the first line ends
    qint64 m_feldzeile = 0;
    bool m_envelope942 = false;

    Auszug m_auszug;
    std::optional<Eintrag> m_eintrag;
    bool m_nachSchluss = false; // an :86: after the closing balance belongs to no entry
    qint64 m_auszuege = 0;
    qint64 m_gerundet = 0; // amounts with more than two decimals

    std::unique_ptr<Dekodierer> m_ansi;
    QString m_zeile; // reused for each table line
    Umsatzinhalt m_inhalt;
    QHash<QString, qsizetype> m_kontoNach; // index in m_inhalt.konten by kontoOhneLeer
    QString m_fehler;
};

// Valid UTF-8 as such, anything else as Windows-1252: each field is decided
// on its own, since nothing in the file names its encoding.
QString Leser::text(QByteArrayView bytes)
{
    bool ascii = true;
    for (const char c : bytes)
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes);
    if (QUtf8StringView(bytes.data(), bytes.size()).isValidUtf8())
        return QString::fromUtf8(bytes);
    if (!m_ansi)
        m_ansi = std::make_unique<Dekodierer>(int(Zeichensatz::WindowsANSI));
    QString ergebnis;
    if (m_ansi->bereit())
        m_ansi->dekodiere(bytes, ergebnis);
    else
        ergebnis = QString::fromLatin1(bytes);
    return ergebnis;
}

// The next line without its end (LF, CRLF or CR); false at the end of the file.
bool Leser::naechsteZeile(QByteArrayView &zeile)
{
    while (true) {
        const char *anfang = m_puffer.constData() + m_pos;
        const qsizetype rest = m_puffer.size() - m_pos;
        // The next LF, and a CR before it, searched at memchr's speed; the LF
        // found is kept, so that a file of CR lines is not searched to its end
        // for each line.
        if (m_lf < m_pos) {
            const void *lf = std::memchr(anfang, '\n', size_t(rest));
            m_lf = lf ? static_cast<const char *>(lf) - m_puffer.constData() : m_puffer.size();
        }
        qsizetype i = m_lf - m_pos;
        if (const void *cr = std::memchr(anfang, '\r', size_t(i)))
            i = static_cast<const char *>(cr) - anfang;
        if (i < rest && !(anfang[i] == '\r' && i + 1 == rest && !m_dateiende)) {
            zeile = QByteArrayView(anfang, i);
            m_pos += i + (anfang[i] == '\r' && i + 1 < rest && anfang[i + 1] == '\n' ? 2 : 1);
            ++m_zeilennummer;
            return true;
        }
        if (m_dateiende) {
            if (rest == 0)
                return false;
            zeile = QByteArrayView(anfang, rest);
            m_pos = m_puffer.size();
            ++m_zeilennummer;
            return true;
        }
        if (rest > hoechsteZeilenlaenge) {
            m_fehler = fehlerText(m_zeilennummer + 1,
                QStringLiteral("die Zeile ist länger als %1 Zeichen.").arg(hoechsteZeilenlaenge));
            return false;
        }
        m_puffer.remove(0, m_pos);
        m_pos = 0;
        m_lf = -1;
        const qsizetype vorher = m_puffer.size();
        m_puffer.resize(vorher + stueckgroesse);
        const qint64 gelesen = m_quelle.read(m_puffer.data() + vorher, stueckgroesse);
        m_puffer.resize(vorher + std::max<qint64>(gelesen, 0));
        if (gelesen < 0) {
            // Cut off where it stopped, the file would look complete.
            m_fehler = QStringLiteral("Die Datei lässt sich nicht zu Ende lesen (%1).")
                           .arg(m_quelle.errorString());
            return false;
        }
        if (gelesen == 0) {
            m_dateiende = true;
            continue;
        }
        m_gelesen += gelesen;
        if (m_gelesen > hoechsteDateigroesse) {
            m_fehler = QStringLiteral("Die MT940-Datei ist größer als %1 MB und wird nicht gelesen.")
                           .arg(hoechsteDateigroesse / (1024 * 1024));
            return false;
        }
    }
}

bool Leser::lies()
{
    QByteArrayView roh;
    QByteArray sauber;
    while (naechsteZeile(roh)) {
        if (m_zeilennummer == 1 && roh.startsWith("\xEF\xBB\xBF"))
            roh = roh.sliced(3);
        if (roh.size() > hoechsteZeilenlaenge)
            return fehlerBei(m_zeilennummer,
                QStringLiteral("die Zeile ist länger als %1 Zeichen.").arg(hoechsteZeilenlaenge));
        // SOH and ETX around a message, and any other control character, are no text.
        bool steuer = false;
        for (const char c : roh)
            if (uchar(c) < 0x20 || c == 0x7F) {
                steuer = true;
                break;
            }
        if (steuer) {
            sauber.resize(0);
            for (const char c : roh)
                if (c == '\t')
                    sauber += ' ';
                else if (uchar(c) >= 0x20 && c != 0x7F)
                    sauber += c;
            roh = sauber;
        }
        if (!zeile(roh))
            return false;
    }
    if (!m_fehler.isEmpty())
        return false;
    if (!feldFertig() || !eintragFertig() || !auszugFertig())
        return false;
    if (m_gerundet > genannteRundungen)
        m_inhalt.hinweise << QStringLiteral(
            "%1 weitere Beträge haben mehr als zwei Nachkommastellen und werden "
            "kaufmännisch gerundet übernommen.")
                                 .arg(m_gerundet - genannteRundungen);
    if (m_auszuege == 0) {
        m_fehler = QStringLiteral(
            "Die Datei ist keine vollständige MT940-Datei: sie enthält keinen Auszug (:20:).");
        return false;
    }
    return true;
}

bool Leser::zeile(QByteArrayView z)
{
    // The envelope: "{1:…}{2:I940…}{4:" before a message, the text after "{4:" its first line.
    if (z.size() >= 3 && z[0] == '{' && z[1] >= '1' && z[1] <= '5' && z[2] == ':') {
        if (!feldFertig())
            return false;
        if (const qsizetype art = z.indexOf("{2:"); art >= 0 && z.size() >= art + 7)
            m_envelope942 = z.sliced(art + 4, 3) == "942";
        const qsizetype block = z.indexOf("{4:");
        const QByteArrayView rest = block < 0 ? QByteArrayView() : z.sliced(block + 3).trimmed();
        return rest.isEmpty() || zeile(rest);
    }
    // The end of a message: "-", "-}" and what follows it.
    if (z == "-" || z.startsWith("-}") || (z.trimmed() == "-")) {
        if (!feldFertig())
            return false;
        if (const qsizetype block = z.indexOf("{1:"); block >= 0)
            return zeile(z.sliced(block));
        return true;
    }
    // ":20:", ":28C:", ":NS:"
    if (z.size() >= 4 && z[0] == ':') {
        qsizetype ende = 1;
        while (ende < z.size() && ende <= 4 && (istZiffer(z[ende]) || istGross(z[ende])))
            ++ende;
        if (ende >= 3 && ende < z.size() && z[ende] == ':') {
            if (!feldFertig())
                return false;
            m_tag = z.sliced(1, ende - 1).toByteArray();
            m_feld.resize(0);
            m_feld += z.sliced(ende + 1);
            m_ersteZeile = m_feld.size();
            m_feldzeilen = 1;
            m_feldzeile = m_zeilennummer;
            return true;
        }
    }
    if (m_tag.isEmpty())
        return true; // "ABNANL2A", "940", blank lines: no content
    if (m_feldzeilen >= hoechsteFeldzeilen)
        return fehlerBei(m_zeilennummer,
            QStringLiteral("das Feld :%1: hat mehr als %2 Zeilen.")
                .arg(QString::fromLatin1(m_tag))
                .arg(hoechsteFeldzeilen));
    m_feld += '\n';
    m_feld += z;
    ++m_feldzeilen;
    return true;
}

bool Leser::feldFertig()
{
    if (m_tag.isEmpty())
        return true;
    const QByteArray tag = std::move(m_tag);
    m_tag.clear();
    if (tag == "20")
        return neuerAuszug();
    if (tag == "61") {
        if (!eintragFertig())
            return false;
        return eintragLesen();
    }
    if (tag == "86") {
        if (m_eintrag && !m_eintrag->mitText && !m_nachSchluss) {
            m_eintrag->mitText = true;
            m_eintrag->text = text(m_feld);
        }
        return true;
    }
    if (!eintragFertig())
        return false;
    if (!m_auszug.offen)
        return true; // fields before the first statement: nothing to go by
    const QByteArrayView wert = erste();
    if (tag == "25") {
        m_auszug.konto = kontoAus(text(wert));
    } else if (tag == "28C" || tag == "28") {
        m_auszug.nummer = text(wert).trimmed();
    } else if (tag == "60F" || tag == "60M") {
        m_auszug.anfang = saldoAus(wert);
        if (m_auszug.waehrung.isEmpty())
            m_auszug.waehrung = m_auszug.anfang.waehrung;
    } else if (tag == "62F" || tag == "62M") {
        m_auszug.ende = saldoAus(wert);
        if (m_auszug.waehrung.isEmpty())
            m_auszug.waehrung = m_auszug.ende.waehrung;
        m_nachSchluss = true;
    } else if (tag == "64" || tag == "65") {
        m_nachSchluss = true;
    } else if (tag == "34F" || tag == "13D" || tag == "13" || tag == "90D" || tag == "90C") {
        m_auszug.mt942 = true;
        if (tag == "34F" && m_auszug.waehrung.isEmpty() && wert.size() >= 3 && istGross(wert[0])
            && istGross(wert[1]) && istGross(wert[2]))
            m_auszug.waehrung = QString::fromLatin1(wert.first(3));
        if (tag.startsWith("90"))
            m_nachSchluss = true;
    }
    return true;
}

bool Leser::neuerAuszug()
{
    if (!eintragFertig() || !auszugFertig())
        return false;
    m_auszug = {};
    m_auszug.offen = true;
    m_auszug.zeile = m_feldzeile;
    m_auszug.referenz = text(erste()).trimmed();
    m_auszug.mt942 = m_envelope942;
    m_nachSchluss = false;
    ++m_auszuege;
    return true;
}

// The :61: line: value date, entry date, mark, funds code, amount, type,
// references; the second line is supplementary detail.
bool Leser::eintragLesen()
{
    if (!m_auszug.offen)
        return fehlerBei(
            m_feldzeile, QStringLiteral("ein Umsatz (:61:) steht vor dem ersten Auszug (:20:)."));
    const QByteArrayView z = erste();
    const auto falsch = [&](const QString &grund) {
        return fehlerBei(m_feldzeile,
            QStringLiteral("der Umsatz „:61:%1“ %2")
                .arg(text(z.first(std::min<qsizetype>(z.size(), 40))), grund));
    };
    Eintrag e;
    e.zeile = m_feldzeile;
    e.valuta = datumAus(z.first(std::min<qsizetype>(6, z.size())));
    if (!e.valuta.isValid())
        return falsch(QStringLiteral("beginnt nicht mit einem Valutadatum (JJMMTT)."));
    qsizetype pos = 6;
    e.buchungstag = e.valuta;
    if (z.size() >= pos + 4 && istZiffer(z[pos]) && istZiffer(z[pos + 1]) && istZiffer(z[pos + 2])
        && istZiffer(z[pos + 3])) {
        const int monat = (z[pos] - '0') * 10 + (z[pos + 1] - '0');
        const int tag = (z[pos + 2] - '0') * 10 + (z[pos + 3] - '0');
        // The year of the value date, or the one next to it across a year end.
        QDate best;
        for (const int jahr : { e.valuta.year(), e.valuta.year() - 1, e.valuta.year() + 1 }) {
            const QDate d(jahr, monat, tag);
            if (d.isValid() && (!best.isValid() || qAbs(d.daysTo(e.valuta)) < qAbs(best.daysTo(e.valuta))))
                best = d;
        }
        if (!best.isValid())
            return falsch(QStringLiteral("hat ein Buchungsdatum, das es nicht gibt."));
        e.buchungstag = best;
        pos += 4;
    }
    int vorzeichen = 0;
    if (pos + 1 < z.size() && z[pos] == 'R' && (z[pos + 1] == 'C' || z[pos + 1] == 'D')) {
        vorzeichen = z[pos + 1] == 'C' ? -1 : 1; // the reversal of a credit takes it back
        pos += 2;
    } else if (pos < z.size() && (z[pos] == 'C' || z[pos] == 'D')) {
        vorzeichen = z[pos] == 'C' ? 1 : -1;
        pos += 1;
    } else {
        return falsch(QStringLiteral("hat keine Kennung C, D, RC oder RD."));
    }
    if (pos < z.size() && istBuchstabe(z[pos]))
        ++pos; // the funds code
    qsizetype bis = pos;
    while (bis < z.size() && (istZiffer(z[bis]) || z[bis] == ','))
        ++bis;
    const std::optional<Betrag> betrag = betragAus(z.sliced(pos, bis - pos));
    if (!betrag)
        return falsch(QStringLiteral("hat keinen Betrag."));
    e.cent = vorzeichen * betrag->cent;
    // A few are named, the rest counted: a message of thousands of lines says no more.
    if (betrag->gerundet && ++m_gerundet <= genannteRundungen)
        m_auszug.warnungen << QStringLiteral(
            "Der Betrag %1 in Zeile %2 hat mehr als zwei Nachkommastellen und wird als %3 übernommen.")
                                  .arg(text(z.sliced(pos, bis - pos)))
                                  .arg(m_feldzeile)
                                  .arg(centText(e.cent, true));
    pos = bis;
    while (pos < z.size() && z[pos] == ' ')
        ++pos;
    // The type: N, F or S and three more.
    if (pos + 4 <= z.size() && (z[pos] == 'N' || z[pos] == 'F' || z[pos] == 'S'))
        pos += 4;
    const QByteArrayView referenzen = z.sliced(std::min(pos, z.size()));
    if (const qsizetype trenner = referenzen.indexOf("//"); trenner >= 0)
        e.bankreferenz = echteReferenz(text(referenzen.sliced(trenner + 2)));
    if (m_feldzeilen > 1)
        e.zusatz = text(QByteArrayView(m_feld).sliced(m_ersteZeile + 1)).simplified();
    m_nachSchluss = false;
    m_eintrag = std::move(e);
    return true;
}

bool Leser::eintragFertig()
{
    if (!m_eintrag)
        return true;
    Eintrag e = std::move(*m_eintrag);
    m_eintrag.reset();
    const Angaben angaben = angabenAus(std::move(e.text), e.zusatz);
    QString gegenkonto = angaben.konto;
    if (gegenkonto.isEmpty() && istIban(e.zusatz))
        gegenkonto = e.zusatz; // Rabobank: the other party's IBAN on the second line
    QString &zeile = m_zeile;
    zeile.resize(0);
    const auto zelle = [&](QStringView text, bool letzte = false) {
        haengeZelleAn(text, zeile);
        zeile += letzte ? u'\n' : u'\t';
    };
    haengeTagAn(e.buchungstag, zeile);
    haengeTagAn(e.valuta, zeile);
    haengeBetragAn(e.cent, zeile);
    zelle(m_auszug.waehrung);
    zelle(angaben.name);
    zelle(gegenkonto);
    zelle(angaben.zweck);
    zelle(angaben.buchungstext);
    const qsizetype status = zeile.size();
    zelle(m_auszug.mt942 ? statusVorgemerkt : statusGebucht);
    zelle(e.bankreferenz);
    zelle(m_auszug.konto);
    if (m_auszug.name.isEmpty())
        m_auszug.name
            = m_auszug.nummer.isEmpty() ? m_auszug.referenz : m_auszug.referenz + u' ' + m_auszug.nummer;
    zelle(m_auszug.name, true);
    Umsatzkonto &konto = ziel();
    haengeUtf8An(konto.zeilen, QStringView(zeile).first(status));
    if (!m_auszug.mt942) {
        // Where the status cell starts, should an MT942 say so only at its end.
        m_auszug.statusStellen.push_back(konto.zeilen.size());
        m_auszug.summeGueltig
            = m_auszug.summeGueltig && !__builtin_add_overflow(m_auszug.summe, e.cent, &m_auszug.summe);
    }
    haengeUtf8An(konto.zeilen, QStringView(zeile).sliced(status));
    ++konto.anzahl;
    ++m_auszug.anzahl;
    return true;
}

// The account of the open statement, added at its first line.
Umsatzkonto &Leser::ziel()
{
    QList<Umsatzkonto> &konten = m_inhalt.konten;
    if (m_auszug.ziel < 0) {
        const QString kennung = kontoOhneLeer(m_auszug.konto);
        qsizetype k = m_kontoNach.value(kennung, -1);
        if (k < 0) {
            k = konten.size();
            m_kontoNach.insert(kennung, k);
            konten.append({ m_auszug.konto, {}, 0, {} });
            // A file's table is about as long as the file: room for it at
            // once saves copying it as it grows. Untouched room costs no
            // memory, but a hostile file of many accounts would claim it
            // again and again: the first account only.
            if (konten.size() == 1 && !m_quelle.isSequential())
                konten.back().zeilen.reserve(std::min(m_quelle.size(), hoechsteDateigroesse) + 4096);
        }
        m_auszug.ziel = int(k);
    }
    return konten[m_auszug.ziel];
}

bool Leser::auszugFertig()
{
    if (!m_auszug.offen)
        return true;
    Auszug &a = m_auszug;
    a.offen = false;
    if (!a.mt942 && !a.ende.da && a.anzahl > 0)
        return fehlerBei(a.zeile,
            QStringLiteral("der Auszug, der hier beginnt, endet ohne Schlusssaldo (:62F:); die Datei ist "
                           "wohl abgeschnitten."));
    Umsatzkonto &konto = ziel();
    if (a.mt942 && !a.statusStellen.empty()) {
        // Told only after its first entries that it is an interim report.
        const QByteArray gebucht = statusGebucht.toUtf8();
        const QByteArray vorgemerkt = statusVorgemerkt.toUtf8();
        QByteArray neu;
        qsizetype von = a.statusStellen.front();
        for (const qsizetype stelle : a.statusStellen) {
            neu += QByteArrayView(konto.zeilen).sliced(von, stelle - von);
            neu += vorgemerkt;
            von = stelle + gebucht.size();
        }
        neu += QByteArrayView(konto.zeilen).sliced(von);
        konto.zeilen.truncate(a.statusStellen.front());
        konto.zeilen += neu;
    }
    if (!a.mt942 && a.anfang.da && a.ende.da && a.summeGueltig) {
        qint64 erwartet = 0;
        if (!__builtin_add_overflow(a.anfang.cent, a.summe, &erwartet) && erwartet != a.ende.cent)
            a.warnungen << QStringLiteral(
                "Der Kontoauszug vom %1 geht nicht auf: Anfangssaldo %2 + Umsätze %3 ≠ Endsaldo %4.")
                               .arg(tagText(a.ende.datum), centText(a.anfang.cent, true),
                                   centText(a.summe, true), centText(a.ende.cent, true));
    }
    konto.warnungen += a.warnungen;
    a = {};
    return true;
}

} // namespace

Ergebnis<Umsatzinhalt> leseMt940(QIODevice &quelle)
{
    if (!quelle.isOpen() && !quelle.open(QIODevice::ReadOnly))
        return Fehler { QStringLiteral("Die Datei lässt sich nicht öffnen (%1).").arg(quelle.errorString()) };
    Leser leser(quelle);
    if (!leser.lies())
        return Fehler { leser.fehler() };
    return std::move(leser.inhalt());
}

Ergebnis<Umsatzinhalt> leseMt940(const QByteArray &bytes)
{
    QBuffer puffer;
    puffer.setData(bytes);
    return leseMt940(puffer);
}

bool siehtAusWieMt940(QByteArrayView anfang)
{
    // Within the first lines a statement opens (":20:"), its account
    // follows (":25:"), and then a statement number, a balance or an entry.
    int zeilen = 0;
    bool referenz = false;
    bool konto = false;
    qsizetype i = anfang.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < anfang.size() && zeilen < 40) {
        qsizetype ende = i;
        while (ende < anfang.size() && anfang[ende] != '\n' && anfang[ende] != '\r')
            ++ende;
        QByteArrayView z = anfang.sliced(i, ende - i);
        while (!z.isEmpty() && uchar(z.front()) < 0x20)
            z = z.sliced(1);
        if (const qsizetype block = z.indexOf("{4:"); z.startsWith('{') && block >= 0)
            z = z.sliced(block + 3);
        if (!z.trimmed().isEmpty())
            ++zeilen;
        if (z.startsWith(":20:"))
            referenz = true;
        else if (referenz && z.startsWith(":25:"))
            konto = true;
        else if (konto
            && (z.startsWith(":28C:") || z.startsWith(":28:") || z.startsWith(":60F:")
                || z.startsWith(":60M:") || z.startsWith(":34F:") || z.startsWith(":13D:")
                || z.startsWith(":61:")))
            return true;
        i = ende + 1;
    }
    return false;
}
