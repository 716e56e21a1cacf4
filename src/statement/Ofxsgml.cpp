/*
 * Turns OFX 1.x SGML text into well-formed XML in one pass over the bytes, with schliesseOfxSgml
 * as the entry point. Schliesser::schliesse finds each '<' and sends the text between tags through
 * Schliesser::text for escaping. It keeps a stack of aggregates that are still open. A start tag
 * whose text runs up to the next tag is written as a closed leaf at once, while one followed
 * directly by another tag is pushed as an aggregate; an end tag pops the stack down to its
 * element. Errors become a line-and-column message through ofxStelle and ofxFehler.
 */
#include "statement/Ofxsgml.h"

#include "statement/Umsatztabelle.h"

#include <vector>

namespace {

// Tag names longer than this are refused as invalid tags, not truncated.
constexpr qsizetype hoechsteNamenlaenge = 64;

// ASCII letters and '_' may start a name, and digits, '.' and '-' may follow; any other byte,
// every non-ASCII one included, ends the name, so a tag with attributes fails the '>' check in
// schliesse.
bool namenszeichen(char c, bool erstes)
{
    const bool buchstabe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    return buchstabe || (!erstes && ((c >= '0' && c <= '9') || c == '.' || c == '-'));
}

class Schliesser
{
public:
    explicit Schliesser(QByteArrayView text)
        : m_text(text)
    {
    }

    // False with the message in fehler().
    bool schliesse(QByteArray &xml);
    const QString &fehler() const { return m_fehler; }

private:
    // Always returns false, so a caller can write return fehlerBei(...); fehlt chooses the wording
    // for input that was cut off.
    bool fehlerBei(qsizetype stelle, const QString &grund, bool fehlt = false)
    {
        m_fehler = ofxFehler(ofxStelle(m_text, stelle), grund, fehlt);
        return false;
    }
    void text(QByteArrayView text, QByteArray &xml);
    // What is left out keeps its line ends, so that the lines stay the file's.
    static void zeilenenden(QByteArrayView weg, QByteArray &xml)
    {
        for (const char c : weg)
            if (c == '\n')
                xml += c;
    }

    QByteArrayView m_text;
    QString m_fehler;
};

// Escapes one stretch of text between tags; it never sees '<', because schliesse splits the text
// at every '<'.
void Schliesser::text(QByteArrayView stueck, QByteArray &xml)
{
    for (qsizetype i = 0; i < stueck.size(); ++i) {
        const char c = stueck[i];
        if (c == '&') {
            // Kept where it starts a character or predefined entity, else the
            // character itself: SGML files write "AT&T" as it stands.
            qsizetype j = i + 1;
            // Collects at most 11 name characters or '#' after the '&'.
            while (j < stueck.size() && j - i < 12 && (namenszeichen(stueck[j], false) || stueck[j] == '#'))
                ++j;
            const QByteArrayView name = stueck.sliced(i + 1, j - i - 1);
            const bool bekannt = name == "amp" || name == "lt" || name == "gt" || name == "quot"
                || name == "apos"
                || (name.size() > 1 && name[0] == '#'
                    && (name.sliced(1).toLongLong() > 0 || (name.size() > 2 && name[1] == 'x')));
            // "AT&T" gives the name "T", which is unknown, so it becomes "AT&amp;T"; "&amp;" and
            // "&#38;" keep their '&', and "&lt" without ';' is escaped as well.
            xml += (j < stueck.size() && stueck[j] == ';' && bekannt) ? "&" : "&amp;";
        } else if (c == '>') {
            // '>' is always escaped, so no "]]>" can stand in the text.
            xml += "&gt;";
        } else if (uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            // Control characters other than tab, LF and CR are not allowed in XML 1.0, so each one
            // becomes a blank.
            xml += ' ';
        } else {
            xml += c;
        }
    }
}

// Appends to xml as it goes; on failure xml holds the output up to the error, and the message is
// in m_fehler.
bool Schliesser::schliesse(QByteArray &xml)
{
    const QByteArrayView t = m_text;
    const qsizetype n = t.size();
    // Reserves a quarter more than the input for the end tags and escapes that get added.
    xml.reserve(n + n / 4);
    std::vector<QByteArrayView> offen;
    QByteArrayView geschlossen; // a leaf just closed after its text: its own end tag is dropped
    // Set by the first start tag; once it is set and the stack is empty again, the root has ended.
    bool wurzel = false;
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = t.indexOf('<', i);
        if (lt < 0 || (wurzel && offen.empty())) {
            if (wurzel && offen.empty())
                break; // anything after the root's end is no part of the file
            i = n;
            break;
        }
        if (lt > i) {
            text(t.sliced(i, lt - i), xml);
            i = lt;
        }
        const QByteArrayView rest = t.sliced(lt);
        // Comments and processing instructions are dropped, but their line breaks are copied, so
        // the lines of the XML stay those of the file.
        if (rest.startsWith("<!--")) {
            const qsizetype ende = t.indexOf("-->", lt + 4);
            if (ende < 0)
                return fehlerBei(lt, QStringLiteral("ein Kommentar endet nicht."), true);
            zeilenenden(t.sliced(lt, ende - lt), xml);
            i = ende + 3;
            continue;
        }
        if (rest.startsWith("<![CDATA[")) {
            const qsizetype ende = t.indexOf("]]>", lt + 9);
            if (ende < 0)
                return fehlerBei(lt, QStringLiteral("ein CDATA-Abschnitt endet nicht."), true);
            // CDATA is copied unchanged, and it ends a leaf's closed state, so a following end tag
            // is looked up on the stack.
            xml += t.sliced(lt, ende + 3 - lt);
            i = ende + 3;
            geschlossen = {};
            continue;
        }
        // Any other '<!' is a declaration such as DOCTYPE or ENTITY and is refused.
        if (rest.startsWith("<!"))
            return fehlerBei(lt,
                QStringLiteral("die Datei enthält eine Dokumenttypdeklaration oder Entität; "
                               "eine OFX-Datei hat keine, und eine solche Datei wird nicht gelesen."));
        if (rest.startsWith("<?")) {
            const qsizetype ende = t.indexOf("?>", lt + 2);
            if (ende < 0)
                return fehlerBei(lt, QStringLiteral("eine Verarbeitungsanweisung endet nicht."), true);
            zeilenenden(t.sliced(lt, ende - lt), xml);
            i = ende + 2;
            continue;
        }
        const bool ende = rest.startsWith("</");
        qsizetype j = lt + (ende ? 2 : 1);
        const qsizetype nameAnfang = j;
        // Whitespace may follow the name, then '/' in a start tag, and then '>' must come.
        while (j < n && namenszeichen(t[j], j == nameAnfang))
            ++j;
        const QByteArrayView name = t.sliced(nameAnfang, j - nameAnfang);
        while (j < n && (t[j] == ' ' || t[j] == '\t' || t[j] == '\r' || t[j] == '\n'))
            ++j;
        const bool leer = !ende && j < n && t[j] == '/';
        if (leer)
            ++j;
        if (j >= n)
            return fehlerBei(lt, QStringLiteral("die Datei endet mitten in einem Tag."), true);
        if (name.isEmpty() || name.size() > hoechsteNamenlaenge || t[j] != '>')
            return fehlerBei(j,
                QStringLiteral("„%1“ ist kein gültiges Tag.")
                    .arg(QString::fromUtf8(t.sliced(lt, std::min<qsizetype>(j + 1 - lt, 40)))));
        i = j + 1;
        // Text before the first tag is passed through, but the first tag must be the start tag
        // <OFX>.
        if (!wurzel && (ende || name != "OFX"))
            return fehlerBei(lt, QStringLiteral("das erste Element ist nicht <OFX>."));
        wurzel = true;
        if (ende) {
            // A leaf written here already got its end tag, so the file's own one, as in
            // <NAME>x</NAME>, is skipped; geschlossen lasts only until the next tag.
            if (!geschlossen.isEmpty() && geschlossen == name) {
                geschlossen = {};
                continue;
            }
            geschlossen = {};
            // Searches from the innermost open element outward; for <STMTRS><BANKID></STMTRS>,
            // BANKID lies above STMTRS and gets </BANKID> before </STMTRS>.
            qsizetype k = qsizetype(offen.size()) - 1;
            while (k >= 0 && offen[k] != name)
                --k;
            if (k < 0)
                return fehlerBei(
                    lt, QStringLiteral("zu </%1> gehört kein offenes Element.").arg(QString::fromUtf8(name)));
            // Elements the file left open inside this one were empty leaves.
            while (qsizetype(offen.size()) > k) {
                xml += "</";
                xml += offen.back();
                xml += '>';
                offen.pop_back();
            }
            continue;
        }
        geschlossen = {};
        // A self-closing tag is written as <name/> and never enters the stack.
        if (leer) {
            xml += '<';
            xml += name;
            xml += "/>";
            continue;
        }
        // A leaf holds text up to the next tag; an aggregate only white space.
        const qsizetype naechstes = t.indexOf('<', i);
        const qsizetype bis = naechstes < 0 ? n : naechstes;
        // Trailing whitespace stays out of the leaf, so "<CODE>0\n<SEVERITY>" gives <CODE>0</CODE>
        // followed by the newline.
        qsizetype inhaltEnde = bis;
        while (inhaltEnde > i
            && (t[inhaltEnde - 1] == ' ' || t[inhaltEnde - 1] == '\t' || t[inhaltEnde - 1] == '\r'
                || t[inhaltEnde - 1] == '\n'))
            --inhaltEnde;
        xml += '<';
        xml += name;
        xml += '>';
        // Text with no tag after it is not made a leaf; the element is pushed, and the missing end
        // is reported after the loop.
        if (inhaltEnde > i && naechstes >= 0) {
            text(t.sliced(i, inhaltEnde - i), xml);
            xml += "</";
            xml += name;
            xml += '>';
            text(t.sliced(inhaltEnde, bis - inhaltEnde), xml);
            i = bis;
            geschlossen = name;
            continue;
        }
        // The depth limit counts aggregates only, since leaves are never pushed.
        if (qsizetype(offen.size()) >= hoechsteOfxTiefe)
            return fehlerBei(
                lt, QStringLiteral("die Elemente sind tiefer geschachtelt, als eine OFX-Datei es je ist."));
        offen.push_back(name);
    }
    if (!wurzel)
        return fehlerBei(n, QStringLiteral("die Datei hat kein Element <OFX>."), true);
    if (!offen.empty())
        return fehlerBei(n,
            QStringLiteral("die Datei endet, bevor <%1> geschlossen ist.")
                .arg(QString::fromUtf8(offen.back())),
            true);
    return true;
}

} // namespace

bool schliesseOfxSgml(QByteArrayView text, QByteArray &xml, QString &fehler)
{
    Schliesser schliesser(text);
    if (schliesser.schliesse(xml))
        return true;
    fehler = schliesser.fehler();
    return false;
}

QString ofxStelle(QByteArrayView text, qsizetype stelle)
{
    // A position past the end, as for errors at the end of the file, is clamped to the end.
    stelle = std::min(stelle, text.size());
    const QByteArrayView davor = text.first(stelle);
    const qsizetype zeilenanfang = davor.lastIndexOf('\n') + 1;
    qint64 spalte = 1;
    for (qsizetype i = zeilenanfang; i < stelle; ++i)
        if ((uchar(text[i]) & 0xC0) != 0x80)
            ++spalte;
    return lesestelle(davor.count('\n') + 1, spalte);
}

// unvollstaendig selects the wording for cut-off input; stelle and grund fill the placeholders in
// that order.
QString ofxFehler(const QString &stelle, const QString &grund, bool unvollstaendig)
{
    return (unvollstaendig ? QStringLiteral("Die Datei ist keine vollständige OFX-Datei: %1: %2")
                           : QStringLiteral("Die OFX-Datei ist fehlerhaft: %1: %2"))
        .arg(stelle, grund);
}
