/*
 * Reads an OFX bank or credit-card statement, in its XML or SGML form, into the statement table:
 * one tab-separated UTF-8 line per transaction, grouped by account. leseOfx finds where <OFX>
 * begins, refuses declarations in the header and turns the header into blanks. If the header is
 * not an SGML one, it streams the body through QXmlStreamReader, fed piece by piece by Zufuhr,
 * which also checks that the bytes are UTF-8 and otherwise has the read repeated with Windows-1252
 * conversion. A file that is not well formed, or that has an SGML header, is read whole, closed
 * into XML by schliesseOfxSgml and read again by the same Leser. Leser keeps nesting counts for
 * the elements it acts on, gathers the text of leaf elements, stores fields in beende and writes a
 * line in umsatzFertig; fertig then drops empty accounts when others hold transactions.
 */
#include "statement/Ofxleser.h"

#include "statement/Ofxsgml.h"

#include "text/Text.h"

#include <QBuffer>
#include <QDate>
#include <QIODevice>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace {

// The longest text kept, and the longest the file may hold anywhere.
constexpr qsizetype hoechsteTextlaenge = 64 * 1024;
// Any single text token longer than this fails the read, even inside an element whose text is not
// kept; hoechsteTextlaenge caps only the text gathered for a kept leaf element.
constexpr qsizetype hoechsteKnotenlaenge = 1024 * 1024;
// The SGML form is made well formed in memory; a bank's export of years
// stays far below this.
constexpr qint64 hoechsteDateigroesse = 512 * 1024 * 1024;
// The header before <OFX>: a dozen short lines.
constexpr qsizetype hoechsteKopfgroesse = 64 * 1024;
// The size of each read from the device and each piece given to the XML reader, on both routes.
constexpr qint64 stueckgroesse = 256 * 1024;

// The elements the reader acts on; every other one is passed through.
enum class Tag : quint8 {
    // Every element name not in tagnamen; lies never gathers text for it.
    Sonst,
    Auszug, // STMTRS, CCSTMTRS: one account's statement
    Liste, // BANKTRANLIST
    Umsatz, // STMTTRN: a posted transaction
    ListeVorgemerkt, // BANKTRANLISTP
    UmsatzVorgemerkt, // STMTTRNP
    KontoVon, // BANKACCTFROM, CCACCTFROM
    KontoAn, // BANKACCTTO, CCACCTTO
    Empfaenger, // PAYEE
    Waehrungsblock, // CURRENCY (not ORIGCURRENCY: its amounts are already in CURDEF)
    Depot, // an investment statement
    Curdef,
    Acctid,
    Dtstart,
    Dtend,
    Trntype,
    Dtposted,
    Dttran,
    Dtavail,
    Trnamt,
    Fitid,
    Name,
    Memo,
    Cursym,
};

// Pairs an element name with its tag; tagVon compares names exactly, so a lower-case "stmttrn"
// counts as Sonst.
struct Tagname
{
    QStringView name;
    Tag tag;
};
// Several names share one tag, so BANKACCTFROM and CCACCTFROM, for example, take the same path
// through beginne and beende, and the three investment names all lead to the Depot refusal.
constexpr std::array tagnamen = {
    Tagname { u"STMTTRN", Tag::Umsatz },
    Tagname { u"TRNTYPE", Tag::Trntype },
    Tagname { u"DTPOSTED", Tag::Dtposted },
    Tagname { u"TRNAMT", Tag::Trnamt },
    Tagname { u"FITID", Tag::Fitid },
    Tagname { u"NAME", Tag::Name },
    Tagname { u"MEMO", Tag::Memo },
    Tagname { u"DTAVAIL", Tag::Dtavail },
    Tagname { u"PAYEE", Tag::Empfaenger },
    Tagname { u"CURRENCY", Tag::Waehrungsblock },
    Tagname { u"CURSYM", Tag::Cursym },
    Tagname { u"BANKACCTTO", Tag::KontoAn },
    Tagname { u"CCACCTTO", Tag::KontoAn },
    Tagname { u"ACCTID", Tag::Acctid },
    Tagname { u"STMTRS", Tag::Auszug },
    Tagname { u"CCSTMTRS", Tag::Auszug },
    Tagname { u"BANKTRANLIST", Tag::Liste },
    Tagname { u"BANKACCTFROM", Tag::KontoVon },
    Tagname { u"CCACCTFROM", Tag::KontoVon },
    Tagname { u"CURDEF", Tag::Curdef },
    Tagname { u"DTSTART", Tag::Dtstart },
    Tagname { u"DTEND", Tag::Dtend },
    Tagname { u"BANKTRANLISTP", Tag::ListeVorgemerkt },
    Tagname { u"STMTTRNP", Tag::UmsatzVorgemerkt },
    Tagname { u"DTTRAN", Tag::Dttran },
    Tagname { u"INVSTMTMSGSRSV1", Tag::Depot },
    Tagname { u"INVSTMTTRNRS", Tag::Depot },
    Tagname { u"INVSTMTRS", Tag::Depot },
};

// Linear, case-sensitive scan.
Tag tagVon(QStringView name)
{
    for (const Tagname &t : tagnamen)
        if (t.name == name)
            return t.tag;
    return Tag::Sonst;
}

// "20240301", "20240301120000.000[-5:EST]" as "2024-03-01" into `aus`: the
// bank's own day, never moved to another time zone. False for anything else.
bool tagVonDatum(QStringView text, QString &aus)
{
    // For "20240301120000.000[-5:EST]": the first eight characters give 2,0,2,4,0,3,0,1, and the
    // ninth is the digit '1', so the text is accepted. The time and the zone are never read, which
    // is why the day stays the bank's.
    text = text.trimmed();
    if (text.size() < 8)
        return false;
    int ziffern[8];
    for (int i = 0; i < 8; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        ziffern[i] = text[i].unicode() - u'0';
    }
    // Only the ninth character is checked, so "20240301X" fails while anything after a digit, '['
    // or '.' goes unexamined.
    if (text.size() > 8 && !text[8].isDigit() && text[8] != u'[' && text[8] != u'.')
        return false;
    const int jahr = ziffern[0] * 1000 + ziffern[1] * 100 + ziffern[2] * 10 + ziffern[3];
    // Rejects impossible days: "20240230" (30 February) and month 00 both fail here.
    if (!QDate::isValid(jahr, ziffern[4] * 10 + ziffern[5], ziffern[6] * 10 + ziffern[7]))
        return false;
    // Ten characters: a hyphen goes before digit index 4 and before index 6, giving "2024-03-01".
    aus.resize(10);
    QChar *z = aus.data();
    for (int i = 0; i < 8; ++i) {
        if (i == 4 || i == 6)
            *z++ = u'-';
        *z++ = QChar(char16_t(u'0' + ziffern[i]));
    }
    return true;
}

// The same check as the overload above, with nullopt in place of false.
std::optional<QString> tagVonDatum(QStringView text)
{
    QString tag;
    if (!tagVonDatum(text, tag))
        return std::nullopt;
    return tag;
}

// A signed amount in cents; gerundet is set when a digit after the second decimal was not zero.
struct Betrag
{
    qint64 cent = 0;
    bool gerundet = false;
};

// "-1234.56", "+5", "12,5", ".50": an optional sign, digits and one decimal
// point or comma. More than two decimals are rounded half away from zero.
std::optional<Betrag> liesBetrag(QStringView text)
{
    text = text.trimmed();
    bool minus = false;
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        minus = text[0] == u'-';
        text = text.sliced(1);
    }
    // A point is looked for first, and a comma only if no point is found. "1.234,56" therefore
    // fails, because its fraction "234,56" holds a non-digit.
    qsizetype punkt = text.indexOf(u'.');
    if (punkt < 0)
        punkt = text.indexOf(u',');
    const QStringView ganz = punkt < 0 ? text : text.first(punkt);
    const QStringView bruch = punkt < 0 ? QStringView() : text.sliced(punkt + 1);
    // A lone sign, "." or "" fails here; ".50" passes with an empty whole part. At most 15 digits
    // on each side keeps cents far inside qint64.
    if ((ganz.isEmpty() && bruch.isEmpty()) || ganz.size() > 15 || bruch.size() > 15)
        return std::nullopt;
    Betrag betrag;
    for (const QChar c : ganz) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        betrag.cent = betrag.cent * 10 + (c.unicode() - u'0');
    }
    // The whole part becomes cents before the fraction digits are added.
    betrag.cent *= 100;
    for (qsizetype i = 0; i < bruch.size(); ++i) {
        const QChar c = bruch[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int ziffer = c.unicode() - u'0';
        if (i == 0)
            betrag.cent += ziffer * 10;
        else if (i == 1)
            betrag.cent += ziffer;
        else if (ziffer != 0)
            betrag.gerundet = true;
    }
    // Only the third decimal decides the rounding: "1.235" gives 124 cents, "1.2349" gives 123
    // with gerundet set, and "-0.005" gives -1, since the sign is applied after rounding.
    if (bruch.size() > 2 && bruch[2] >= u'5')
        ++betrag.cent;
    if (minus)
        betrag.cent = -betrag.cent;
    return betrag;
}

// "-1500,00", as the table writes an amount.
void haengeBetragAn(qint64 cent, QString &zeile)
{
    // Traced for -150000: digits are produced from the right as 0, 0, then a comma before the
    // third digit, then 0, 0, 5, 1. With the minus sign added and the buffer reversed, this gives
    // "-1500,00". The magnitude is taken in unsigned arithmetic, so the most negative qint64 still
    // has one.
    const bool minus = cent < 0;
    quint64 betrag = minus ? quint64(0) - quint64(cent) : quint64(cent);
    char16_t ziffern[24];
    int n = 0;
    // At least three digits are written, so 5 cents gives "0,05". Twenty-four slots hold the
    // largest value's 20 digits plus the comma and the sign.
    for (int stelle = 0; stelle < 3 || betrag > 0; ++stelle) {
        if (stelle == 2)
            ziffern[n++] = u',';
        ziffern[n++] = char16_t(u'0' + betrag % 10);
        betrag /= 10;
    }
    if (minus)
        ziffern[n++] = u'-';
    std::reverse(ziffern, ziffern + n);
    zeile.append(reinterpret_cast<const QChar *>(ziffern), n);
}

// "2024-03-01" becomes "01.03.2024"; text of any other length is returned unchanged.
QString tagAlsText(const QString &iso)
{
    return iso.size() == 10 ? iso.sliced(8, 2) + u'.' + iso.sliced(5, 2) + u'.' + iso.first(4) : iso;
}

// Windows-1252 bytes as UTF-8; its five unassigned bytes become U+FFFD.
QByteArray ausCp1252(QByteArrayView bytes)
{
    // Bytes 0x80 to 0x9F are looked up at c - 0x80; every other byte becomes the code point of the
    // same value.
    static constexpr std::array<char16_t, 32> obere
        = { 0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
              0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178 };
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *aus = text.data();
    for (const char b : bytes) {
        const uchar c = uchar(b);
        *aus++ = c >= 0x80 && c < 0xA0 ? QChar(obere[c - 0x80]) : QChar(char16_t(c));
    }
    return text.toUtf8();
}

// Where the body begins: "<OFX>" (or "<OFX " ) after the header.
qsizetype koerperAnfang(QByteArrayView daten)
{
    // "<OFXHEADER" is skipped because its fifth character is a letter. A "<OFX" at the very end of
    // the data gives -1, because what follows it cannot be seen.
    for (qsizetype i = daten.indexOf("<OFX"); i >= 0; i = daten.indexOf("<OFX", i + 1)) {
        if (i + 4 >= daten.size())
            return -1;
        const char c = daten[i + 4];
        if (c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n')
            return i;
    }
    return -1;
}

// The header as blanks with its line ends kept, so that the reader's lines
// and columns are those of the file.
QByteArray kopfAlsLeere(QByteArrayView kopf)
{
    // Same length as the header, so prepending it to the body leaves every line and column where
    // it is in the file.
    QByteArray leer(kopf.size(), ' ');
    for (qsizetype i = 0; i < kopf.size(); ++i)
        if (kopf[i] == '\n' || kopf[i] == '\r')
            leer[i] = kopf[i];
    return leer;
}

// Fehler ends the whole read with the reader's message. AlsCp1252 makes leseOfx repeat the XML
// read with conversion, and NichtWohlgeformt sends the file down the SGML route.
enum class Ausgang { Gelesen, Fehler, NichtWohlgeformt, AlsCp1252 };

// The raw text of one transaction's fields as read; zeile and spalte mark its start tag, so that
// messages point to the transaction rather than to its end.
struct Umsatz
{
    QString trntype;
    QString dtposted;
    QString dtavail;
    QString trnamt;
    QString fitid;
    QString name;
    QString empfaenger; // PAYEE/NAME
    QString memo;
    QString cursym;
    QString gegenkonto;
    qint64 zeile = 0;
    qint64 spalte = 0;

    // Emptied, the storage kept for the next one.
    void leeren()
    {
        for (QString *feld : { &trntype, &dtposted, &dtavail, &trnamt, &fitid, &name, &empfaenger, &memo,
                 &cursym, &gegenkonto })
            feld->resize(0);
    }
};

// Replaces the field's text in place. If an element appears twice in one transaction, the later
// one wins.
void setze(QString &feld, QStringView text)
{
    feld.resize(0);
    feld.append(text);
}

// The state of the statement element being read. beginne resets it at each STMTRS or CCSTMTRS.
struct Auszug
{
    QString curdef;
    QString konto;
    QString von;
    QString bis;
    QString zeitraum; // "2024-03-01 bis 2024-03-31", made with the first line
    int index = -1; // into the accounts, once known
};

// The elements of an OFX document, as QXmlStreamReader gives them, into
// the table.
class Leser
{
public:
    // fuettere adds more input to xml and returns false once there is none. mitSpalte decides
    // whether positions in messages include a column.
    Leser(QXmlStreamReader &xml, std::function<bool()> fuettere, bool mitSpalte)
        : m_xml(xml)
        , m_fuettere(std::move(fuettere))
        , m_mitSpalte(mitSpalte)
    {
    }

    // NichtWohlgeformt: the XML reader found a fault; `fehler()` says which.
    Ausgang lies();
    Umsatzinhalt &inhalt() { return m_inhalt; }
    const QString &fehler() const { return m_fehler; }
    bool cp1252 = false; // set by the feed when the bytes are no UTF-8

private:
    QString stelle() const { return lesestelle(m_xml.lineNumber(), m_mitSpalte ? m_xml.columnNumber() : 0); }
    Ausgang fehlerBei(const QString &grund)
    {
        m_fehler = ofxFehler(stelle(), grund);
        return Ausgang::Fehler;
    }
    Ausgang beginne(Tag tag);
    Ausgang beende(Tag tag, QStringView text);
    Ausgang umsatzFertig(bool vorgemerkt);
    int konto();
    void rundungswarnungen();

    QXmlStreamReader &m_xml;
    std::function<bool()> m_fuettere;
    bool m_mitSpalte;
    // The tag of each open element; its size is the current depth.
    std::vector<Tag> m_stapel;
    qsizetype m_blatt = -1; // depth of the element whose text is gathered, if no child began
    QString m_text;
    int m_auszug = 0; // nesting counts of the scopes the reader is in
    int m_umsatz = 0;
    int m_kontoVon = 0;
    int m_kontoAn = 0;
    int m_empfaenger = 0;
    int m_waehrung = 0;
    int m_liste = 0;
    Auszug m_block;
    Umsatz m_u;
    // Indexed like m_inhalt.konten: konto() appends to both lists whenever it adds an account, so
    // the indices stay in step.
    QList<qint64> m_gerundet; // per account: amounts rounded to cents
    QList<QString> m_gerundetBeispiel;
    // Scratch strings reused from one transaction to the next, so that their storage is kept.
    QString m_zeile;
    QString m_tag;
    QString m_valuta;
    QStringEncoder m_utf8 { QStringEncoder::Utf8 };
    Umsatzinhalt m_inhalt;
    QString m_fehler;
};

// Resolves the statement's account once and caches it in m_block.index. A second statement for the
// same account, compared after kontoOhneLeer, adds to the existing entry. Once the index is set,
// beende stops taking ACCTID for the statement.
int Leser::konto()
{
    if (m_block.index >= 0)
        return m_block.index;
    const QString kennung = einzeilig(m_block.konto);
    QList<Umsatzkonto> &konten = m_inhalt.konten;
    for (qsizetype i = 0; i < konten.size(); ++i)
        if (kontoOhneLeer(konten[i].kennung) == kontoOhneLeer(kennung))
            return m_block.index = int(i);
    konten.append({ kennung, {}, 0, {} });
    m_gerundet.append(0);
    m_gerundetBeispiel.append(QString());
    return m_block.index = int(konten.size() - 1);
}

// Counts entry into the scopes that beende later tests. A statement inside a statement, or a
// transaction inside a transaction, fails the read, and an investment element fails it at once.
Ausgang Leser::beginne(Tag tag)
{
    switch (tag) {
    case Tag::Depot:
        m_fehler
            = QStringLiteral("Die Datei ist ein Depotauszug (Wertpapiere). Gelesen werden nur Konto- und "
                             "Kreditkartenauszüge.");
        return Ausgang::Fehler;
    case Tag::Auszug:
        if (m_auszug > 0)
            return fehlerBei(QStringLiteral("ein Kontoauszug steht in einem anderen."));
        ++m_auszug;
        m_block = {};
        break;
    case Tag::Umsatz:
    case Tag::UmsatzVorgemerkt:
        if (m_umsatz > 0)
            return fehlerBei(QStringLiteral("ein Umsatz steht in einem anderen."));
        ++m_umsatz;
        m_u.leeren();
        // The position of the start tag, kept for umsatzFertig's messages.
        m_u.zeile = m_xml.lineNumber();
        m_u.spalte = m_mitSpalte ? m_xml.columnNumber() : 0;
        break;
    case Tag::Liste:
    case Tag::ListeVorgemerkt:
        ++m_liste;
        break;
    case Tag::KontoVon:
        ++m_kontoVon;
        break;
    case Tag::KontoAn:
        ++m_kontoAn;
        break;
    case Tag::Empfaenger:
        ++m_empfaenger;
        break;
    case Tag::Waehrungsblock:
        ++m_waehrung;
        break;
    default:
        break;
    }
    return Ausgang::Gelesen;
}

// text is empty for an element that held children. Transaction fields are stored only while inside
// a transaction; each scope count goes down by one here, mirroring beginne.
Ausgang Leser::beende(Tag tag, QStringView text)
{
    switch (tag) {
    case Tag::Sonst:
    case Tag::Depot:
        break;
    case Tag::Auszug:
        --m_auszug;
        konto(); // a statement without transactions still names its account
        break;
    case Tag::Umsatz:
    case Tag::UmsatzVorgemerkt: {
        // A transaction outside a statement's transaction list is dropped without being checked,
        // but its count is still lowered.
        const Ausgang a
            = m_auszug > 0 && m_liste > 0 ? umsatzFertig(tag == Tag::UmsatzVorgemerkt) : Ausgang::Gelesen;
        --m_umsatz;
        return a;
    }
    case Tag::Liste:
    case Tag::ListeVorgemerkt:
        --m_liste;
        break;
    case Tag::KontoVon:
        --m_kontoVon;
        break;
    case Tag::KontoAn:
        --m_kontoAn;
        break;
    case Tag::Empfaenger:
        --m_empfaenger;
        break;
    case Tag::Waehrungsblock:
        --m_waehrung;
        break;
    case Tag::Acctid:
        // ACCTID inside the payee's account of a transaction becomes the counter account. Inside
        // the statement's own account, outside any transaction, it becomes the statement's
        // account.
        if (m_umsatz > 0 && m_kontoAn > 0)
            setze(m_u.gegenkonto, text);
        else if (m_auszug > 0 && m_umsatz == 0 && m_kontoVon > 0 && m_block.index < 0)
            m_block.konto = text.toString();
        break;
    case Tag::Curdef:
        if (m_auszug > 0 && m_umsatz == 0)
            m_block.curdef = einzeilig(text);
        break;
    case Tag::Dtstart:
    case Tag::Dtend:
        if (m_auszug > 0 && m_umsatz == 0 && m_liste > 0)
            (tag == Tag::Dtstart ? m_block.von : m_block.bis) = tagVonDatum(text).value_or(QString());
        break;
    default:
        if (m_umsatz == 0)
            break;
        switch (tag) {
        case Tag::Trntype:
            setze(m_u.trntype, text);
            break;
        case Tag::Dtposted:
        case Tag::Dttran:
            setze(m_u.dtposted, text);
            break;
        case Tag::Dtavail:
            setze(m_u.dtavail, text);
            break;
        case Tag::Trnamt:
            setze(m_u.trnamt, text);
            break;
        case Tag::Fitid:
            setze(m_u.fitid, text);
            break;
        case Tag::Name:
            // NAME inside PAYEE goes to empfaenger; umsatzFertig uses it only when the plain NAME
            // is blank.
            setze(m_empfaenger > 0 ? m_u.empfaenger : m_u.name, text);
            break;
        case Tag::Memo:
            setze(m_u.memo, text);
            break;
        case Tag::Cursym:
            // Only CURSYM inside CURRENCY counts. ORIGCURRENCY is Sonst, so a CURSYM under it
            // leaves m_waehrung at 0 and is ignored.
            if (m_waehrung > 0)
                setze(m_u.cursym, text);
            break;
        default:
            break;
        }
    }
    return Ausgang::Gelesen;
}

// Checks the posting date, the optional value date and the amount, in that order, stopping at the
// first fault. It then writes twelve cells into the account's lines.
Ausgang Leser::umsatzFertig(bool vorgemerkt)
{
    const Umsatz &u = m_u;
    const auto anDerStelle = [&](const QString &grund) {
        m_fehler = ofxFehler(lesestelle(u.zeile, u.spalte), grund);
        return Ausgang::Fehler;
    };
    if (u.dtposted.trimmed().isEmpty())
        return anDerStelle(vorgemerkt ? QStringLiteral("ein vorgemerkter Umsatz ohne Datum (DTTRAN).")
                                      : QStringLiteral("ein Umsatz ohne Buchungsdatum (DTPOSTED)."));
    if (!tagVonDatum(u.dtposted, m_tag))
        return anDerStelle(QStringLiteral("„%1“ ist kein Datum.").arg(einzeilig(u.dtposted)));
    m_valuta.resize(0);
    if (!u.dtavail.trimmed().isEmpty() && !tagVonDatum(u.dtavail, m_valuta))
        return anDerStelle(QStringLiteral("„%1“ ist kein Datum.").arg(einzeilig(u.dtavail)));
    if (u.trnamt.trimmed().isEmpty())
        return anDerStelle(QStringLiteral("ein Umsatz ohne Betrag (TRNAMT)."));
    const std::optional<Betrag> betrag = liesBetrag(u.trnamt);
    if (!betrag)
        return anDerStelle(QStringLiteral("„%1“ ist kein Betrag.").arg(einzeilig(u.trnamt)));

    const int k = konto();
    Umsatzkonto &ziel = m_inhalt.konten[k];
    // The post-increment keeps only the first rounded amount as the example, e.g. "12.345 vom
    // 01.03.2024".
    if (betrag->gerundet && m_gerundet[k]++ == 0)
        m_gerundetBeispiel[k] = QStringLiteral("%1 vom %2").arg(einzeilig(u.trnamt), tagAlsText(m_tag));
    // Built once per statement, at its first transaction, from DTSTART and DTEND, e.g. "2024-03-01
    // bis 2024-03-31". The literal "" is empty but not null, so a statement without dates is not
    // rebuilt each time.
    if (m_block.zeitraum.isNull())
        m_block.zeitraum = m_block.von.isEmpty() && m_block.bis.isEmpty()
            ? QStringLiteral("")
            : m_block.von + QStringLiteral(" bis ") + m_block.bis;

    m_zeile.resize(0);
    // Each cell goes through haengeZelleAn, followed by a tab, or by a newline for the last one.
    const auto zelle = [&](QStringView text, bool letzte = false) {
        haengeZelleAn(text, m_zeile);
        m_zeile += letzte ? u'\n' : u'\t';
    };
    zelle(m_tag);
    zelle(m_valuta);
    // The amount is written directly, not through haengeZelleAn.
    haengeBetragAn(betrag->cent, m_zeile);
    m_zeile += u'\t';
    // A transaction's own currency wins; otherwise the statement's CURDEF is used.
    zelle(u.cursym.trimmed().isEmpty() ? m_block.curdef : u.cursym);
    zelle(u.name.trimmed().isEmpty() ? u.empfaenger : u.name);
    zelle(u.gegenkonto);
    zelle(u.memo);
    zelle(u.trntype);
    zelle(vorgemerkt ? statusVorgemerkt : statusGebucht);
    zelle(echteReferenz(u.fitid));
    zelle(ziel.kennung);
    zelle(m_block.zeitraum, true);
    // Straight into the account's lines, without a copy per line.
    const qsizetype bisher = ziel.zeilen.size();
    // Grows the buffer by the encoder's upper bound, encodes in place, then cuts it back to the
    // bytes actually written.
    ziel.zeilen.resize(bisher + m_utf8.requiredSpace(m_zeile.size()));
    char *ende = m_utf8.appendToBuffer(ziel.zeilen.data() + bisher, m_zeile);
    ziel.zeilen.truncate(ende - ziel.zeilen.constData());
    ++ziel.anzahl;
    return Ausgang::Gelesen;
}

// Adds at most one warning per account, with one wording for a single rounded amount and another
// for several.
void Leser::rundungswarnungen()
{
    for (qsizetype k = 0; k < m_inhalt.konten.size(); ++k) {
        if (m_gerundet[k] == 1)
            m_inhalt.konten[k].warnungen << QStringLiteral(
                "Der Betrag %1 hat mehr als zwei Nachkommastellen; er ist auf den Cent gerundet übernommen.")
                                                .arg(m_gerundetBeispiel[k]);
        else if (m_gerundet[k] > 1)
            m_inhalt.konten[k].warnungen << QStringLiteral(
                "%1 Beträge (zuerst %2) haben mehr als zwei Nachkommastellen; sie sind auf den Cent "
                "gerundet übernommen.")
                                                .arg(m_gerundet[k])
                                                .arg(m_gerundetBeispiel[k]);
    }
}

// Pulls tokens until the document ends or a fault stops it. The first feed comes before the first
// token. When the reader runs out of data, more is fed and reading continues; once feeding fails,
// a pending Windows-1252 finding takes precedence over the XML fault.
Ausgang Leser::lies()
{
    m_fuettere();
    while (true) {
        const QXmlStreamReader::TokenType art = m_xml.readNext();
        if (m_xml.hasError()) {
            if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && m_fuettere())
                continue;
            if (cp1252)
                return Ausgang::AlsCp1252;
            const QString grund = m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError
                ? QStringLiteral("die Datei endet mitten im Dokument.")
                : m_xml.errorString();
            m_fehler = ofxFehler(stelle(), grund, true);
            return Ausgang::NichtWohlgeformt;
        }
        switch (art) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // A DTD can declare entities that expand without end or name
            // other files; an OFX file has none.
            m_fehler = QStringLiteral("Die Datei enthält eine Dokumenttypdeklaration oder Entität (%1); eine "
                                      "OFX-Datei hat keine, und eine solche Datei wird nicht gelesen.")
                           .arg(stelle());
            return Ausgang::Fehler;
        case QXmlStreamReader::StartElement: {
            // Caps the depth at hoechsteOfxTiefe before anything is pushed.
            if (qsizetype(m_stapel.size()) >= hoechsteOfxTiefe)
                return fehlerBei(
                    QStringLiteral("die Elemente sind tiefer geschachtelt, als eine OFX-Datei es je ist."));
            // Only the outermost element is checked for the name OFX.
            if (m_stapel.empty() && m_xml.name() != u"OFX") {
                m_fehler
                    = QStringLiteral("Die Datei ist keine OFX-Datei: ihr erstes Element ist nicht <OFX>.");
                return Ausgang::Fehler;
            }
            const Tag tag = tagVon(m_xml.name());
            m_stapel.push_back(tag);
            // Marks the new element as the leaf. A child's start moves the mark, and an end clears
            // it, so a parent's end finds the mark elsewhere and gets no text.
            m_blatt = qsizetype(m_stapel.size());
            m_text.resize(0);
            if (const Ausgang a = beginne(tag); a != Ausgang::Gelesen)
                return a;
            break;
        }
        case QXmlStreamReader::Characters: {
            const QStringView text = m_xml.text();
            if (text.size() > hoechsteKnotenlaenge)
                return fehlerBei(
                    QStringLiteral("ein Text ist länger als %1 Zeichen.").arg(hoechsteKnotenlaenge));
            // Text of elements not acted on, and text after a child, is skipped, but it has
            // already been checked against hoechsteKnotenlaenge.
            if (m_blatt != qsizetype(m_stapel.size()) || m_stapel.back() == Tag::Sonst)
                break;
            // The reader may split one text into several tokens, so the cap applies to their sum.
            if (m_text.size() + text.size() > hoechsteTextlaenge)
                return fehlerBei(
                    QStringLiteral("ein Text ist länger als %1 Zeichen.").arg(hoechsteTextlaenge));
            m_text += text;
            break;
        }
        case QXmlStreamReader::EndElement: {
            const Tag tag = m_stapel.back();
            // An element that held others has no text of its own.
            const QStringView text
                = m_blatt == qsizetype(m_stapel.size()) ? QStringView(m_text) : QStringView();
            m_blatt = -1;
            m_stapel.pop_back();
            if (const Ausgang a = beende(tag, text); a != Ausgang::Gelesen)
                return a;
            break;
        }
        case QXmlStreamReader::EndDocument:
            // The last pieces may still show that the file is no UTF-8.
            while (m_fuettere()) { }
            if (cp1252)
                return Ausgang::AlsCp1252;
            rundungswarnungen();
            return Ausgang::Gelesen;
        default:
            break;
        }
    }
}

// The bytes from `quelle` piece by piece into `xml`, the header blanked;
// while `leser.cp1252` is false, each piece is checked to be UTF-8.
class Zufuhr
{
public:
    Zufuhr(QIODevice &quelle, QByteArray kopf, bool cp1252)
        : m_quelle(quelle)
        , m_kopf(std::move(kopf))
        , m_cp1252(cp1252)
    {
    }

    // The first call gives the blanked header, and each later call gives one piece. The result is
    // false at the end of the data, or as soon as the bytes prove not to be UTF-8.
    bool operator()(QXmlStreamReader &xml, Leser &leser)
    {
        if (!m_kopf.isNull()) {
            xml.addData(m_kopf);
            m_kopf = QByteArray();
            return true;
        }
        if (m_ende)
            return false;
        QByteArray stueck = m_quelle.read(stueckgroesse);
        if (stueck.isEmpty()) {
            m_ende = true;
            // Bytes left over at the end are a sequence cut off by the end of the file, so the
            // file counts as not being UTF-8.
            if (!m_cp1252 && !m_rest.isEmpty())
                leser.cp1252 = true;
            return false;
        }
        // Each piece is converted on its own, which works because every Windows-1252 character is
        // a single byte.
        if (m_cp1252) {
            xml.addData(ausCp1252(stueck));
            return true;
        }
        // A sequence cut at the piece's end waits for the next piece.
        const QByteArray pruefen = m_rest + stueck;
        const qsizetype schnitt = Text::utf8Schnitt(pruefen);
        if (!QUtf8StringView(pruefen.constData(), schnitt).isValidUtf8()) {
            leser.cp1252 = true;
            m_ende = true;
            return false;
        }
        m_rest = pruefen.sliced(schnitt);
        xml.addData(stueck);
        return true;
    }

private:
    QIODevice &m_quelle;
    QByteArray m_kopf;
    bool m_cp1252;
    bool m_ende = false;
    QByteArray m_rest;
};

// Fails when no statement named an account. Empty accounts are removed unless every account is
// empty, in which case all of them are kept.
Ergebnis<Umsatzinhalt> fertig(Leser &leser)
{
    Umsatzinhalt &inhalt = leser.inhalt();
    if (inhalt.konten.isEmpty())
        return Fehler { QStringLiteral("Die OFX-Datei enthält keinen Konto- oder Kreditkartenauszug.") };
    // Some banks put an empty statement before the real one; an account
    // without transactions beside others is no choice worth asking for.
    const auto leer = [](const Umsatzkonto &k) { return k.anzahl == 0; };
    if (!std::all_of(inhalt.konten.cbegin(), inhalt.konten.cend(), leer))
        inhalt.konten.removeIf(leer);
    return std::move(inhalt);
}

} // namespace

// Opens the device if needed, locates the body, screens the header, then tries the XML route and
// falls back to the SGML route.
Ergebnis<Umsatzinhalt> leseOfx(QIODevice &quelle)
{
    if (!quelle.isOpen() && !quelle.open(QIODevice::ReadOnly))
        return Fehler { QStringLiteral("Die Datei lässt sich nicht öffnen (%1).").arg(quelle.errorString()) };
    const qint64 anfang = quelle.pos();
    // A sequential device has no size to check here; the SGML route checks the running total
    // instead.
    if (!quelle.isSequential() && quelle.size() - anfang > hoechsteDateigroesse)
        return Fehler { QStringLiteral("Die OFX-Datei ist größer als %1 MB und wird nicht gelesen.")
                            .arg(hoechsteDateigroesse / (1024 * 1024)) };
    // peek leaves the position at anfang, so both routes can seek to anfang + koerper. A body that
    // starts beyond the first 64 KB is not found.
    const QByteArray vorn = quelle.peek(hoechsteKopfgroesse);
    const qsizetype koerper = koerperAnfang(vorn);
    if (koerper < 0)
        return Fehler { siehtAusWieOfx(vorn)
                ? QStringLiteral("Die Datei ist keine vollständige OFX-Datei: nach dem Kopf fehlt <OFX>.")
                : QStringLiteral("Die Datei ist keine OFX-Datei.") };
    const QByteArrayView kopf = QByteArrayView(vorn).first(koerper);
    // Any "<!" in the header that does not open a comment is refused; the search resumes two bytes
    // further on.
    for (qsizetype i = kopf.indexOf("<!"); i >= 0; i = kopf.indexOf("<!", i + 2))
        if (!kopf.sliced(i).startsWith("<!--"))
            return Fehler { QStringLiteral(
                "Die Datei enthält eine Dokumenttypdeklaration oder Entität (%1); "
                "eine OFX-Datei hat keine, und eine solche Datei wird nicht gelesen.")
                                .arg(ofxStelle(kopf, i)) };
    const QByteArray leerKopf = kopfAlsLeere(kopf);
    const bool sgmlKopf = kopf.contains("OFXHEADER:") || kopf.contains("OFXHEADER :");

    // The XML form is read as it streams in; the first fault in its
    // structure sends the file through the SGML route, which also takes a
    // 2.x header above an SGML body.
    if (!sgmlKopf) {
        // First pass: pieces are checked as UTF-8. Second pass, after AlsCp1252: every piece is
        // converted.
        for (const bool cp1252 : { false, true }) {
            if (!quelle.seek(anfang + koerper))
                break;
            QXmlStreamReader xml;
            xml.setNamespaceProcessing(false);
            Zufuhr zufuhr(quelle, leerKopf, cp1252);
            // The feed needs the Leser it feeds, and the Leser needs the feed at construction, so
            // the pointer is set just after the Leser is built and before lies is called.
            Leser *selbst = nullptr;
            Leser leser(
                xml, [&] { return zufuhr(xml, *selbst); }, true);
            selbst = &leser;
            const Ausgang ausgang = leser.lies();
            if (ausgang == Ausgang::AlsCp1252)
                continue;
            if (ausgang == Ausgang::Fehler)
                return Fehler { leser.fehler() };
            if (ausgang == Ausgang::Gelesen)
                return fertig(leser);
            // A file that is not well formed, or a failed seek, leaves the loop for the SGML
            // route.
            break;
        }
    }

    if (!quelle.seek(anfang + koerper))
        return Fehler { QStringLiteral("Die Datei lässt sich nicht lesen (%1).").arg(quelle.errorString()) };
    // In pieces: asked for the cap at once, a device reserves all of it.
    QByteArray text;
    // Reading stops at the first empty piece, and the total is checked against the cap after each
    // piece.
    for (QByteArray stueck; !(stueck = quelle.read(stueckgroesse)).isEmpty();) {
        if (text.size() + stueck.size() > hoechsteDateigroesse)
            return Fehler { QStringLiteral("Die OFX-Datei ist größer als %1 MB und wird nicht gelesen.")
                                .arg(hoechsteDateigroesse / (1024 * 1024)) };
        text += stueck;
    }
    // If any byte is not valid UTF-8, the whole body is converted.
    if (!QUtf8StringView(text).isValidUtf8())
        text = ausCp1252(text);
    // The blank header goes in front only after conversion, so that line numbers match the file.
    text.prepend(leerKopf);
    QByteArray wohlgeformt;
    {
        QString fehler;
        if (!schliesseOfxSgml(text, wohlgeformt, fehler))
            return Fehler { fehler };
    }
    // Frees the unclosed copy before the closed one is read.
    text = QByteArray();
    QXmlStreamReader xml;
    xml.setNamespaceProcessing(false);
    qsizetype gegeben = 0;
    // Hands out the closed document in pieces of stueckgroesse until all of it has been given.
    const auto fuettere = [&] {
        if (gegeben >= wohlgeformt.size())
            return false;
        const qsizetype laenge = std::min<qsizetype>(stueckgroesse, wohlgeformt.size() - gegeben);
        xml.addData(wohlgeformt.sliced(gegeben, laenge));
        gegeben += laenge;
        return true;
    };
    // The closing moved the columns; the lines are the file's.
    Leser leser(xml, fuettere, false);
    // Every outcome other than Gelesen becomes the reader's message.
    switch (leser.lies()) {
    case Ausgang::Gelesen:
        return fertig(leser);
    default:
        return Fehler { leser.fehler() };
    }
}

Ergebnis<Umsatzinhalt> leseOfx(const QByteArray &bytes)
{
    // leseOfx opens the buffer itself, since it is not yet open here.
    QBuffer puffer;
    puffer.setData(bytes);
    return leseOfx(puffer);
}

// Skips a fixed three-byte prefix and leading blanks. An SGML header is accepted at once. An XML
// declaration needs either an OFX processing instruction or an <OFX element in the given bytes.
// Anything else must start directly with <OFX.
bool siehtAusWieOfx(QByteArrayView anfang)
{
    qsizetype i = anfang.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < anfang.size()
        && (anfang[i] == ' ' || anfang[i] == '\t' || anfang[i] == '\r' || anfang[i] == '\n'))
        ++i;
    const QByteArrayView rest = anfang.sliced(i);
    if (rest.startsWith("OFXHEADER"))
        return true;
    if (rest.startsWith("<?xml"))
        return rest.contains("<?OFX") || koerperAnfang(rest) >= 0;
    return koerperAnfang(rest) == 0;
}
