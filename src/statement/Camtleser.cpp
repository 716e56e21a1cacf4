/*
 * Streams a camt document through QXmlStreamReader in pieces, matching each open element against a
 * path tree chosen by the message type and version in the root's namespace. Text on a path is
 * filed into a shared Camtstand. When an entry closes, Camtregeln::buche turns it into rows for
 * its block's account, and when a block closes, its balances are checked against the booked sum.
 * Without a declared encoding, the bytes are checked as UTF-8 while they arrive; at the first
 * invalid sequence the pass stops and leseCamt reads the same bytes again as ISO 8859-1.
 * siehtAusWieCamt only sniffs a file's first bytes.
 */
#include "statement/Camtleser.h"

#include "statement/Camtpfade.h"
#include "statement/Camtregeln.h"

#include "text/Text.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <optional>
#include <vector>

namespace {

// No camt path is nearly this deep; a hostile file could nest without end.
constexpr qsizetype hoechsteTiefe = 64;
// The longest text kept (a whole statement text in AddtlNtryInf has a few
// hundred characters), and the longest text the file may hold anywhere.
constexpr qsizetype hoechsteTextlaenge = 64 * 1024;
// Applies to every Characters token, kept or not, while hoechsteTextlaenge caps the sum of the
// tokens that make up one kept text.
constexpr qsizetype hoechsteKnotenlaenge = 1024 * 1024;
constexpr qint64 stueckgroesse = 256 * 1024;

// AlsLatin1 means that a file without a declared encoding proved not to be UTF-8, and leseCamt
// must read it again from its start as ISO 8859-1.
enum class Ausgang { Gelesen, Fehler, AlsLatin1 };

// Streams the document through the path tree: refuses what no camt file
// has, files each text where its path says, and hands every finished entry
// and block to the booking rules.
class Leser
{
public:
    Leser(QIODevice &quelle, bool latin1)
        : m_quelle(quelle)
        , m_latin1(latin1)
    {
    }

    Ausgang lies();
    Camtdokument &dokument() { return m_dokument; }
    const QString &fehler() const { return m_fehler; }
    // The encoding the file claims where the fault is that it does not keep to it.
    const QString &falschKodiert() const { return m_falschKodiert; }
    QString xmlText() const { return m_xml.errorString(); }

private:
    bool fuettere();
    bool anfang();
    void beginne(const Camtpfad *pfad);
    bool beende(const Camtpfad *pfad);
    bool eintragGelesen();
    void blockGelesen();
    bool fehlerBei(const QString &text);
    QString xmlFehler();
    Umsatzkonto &kontoDesBlocks();

    QIODevice &m_quelle;
    bool m_latin1;
    // Set only when the file has neither a UTF-16 byte order mark nor an encoding declaration;
    // only then does fuettere check the bytes and may switch to ISO 8859-1.
    bool m_pruefeUtf8 = false;
    bool m_ende = false;
    QByteArray m_rest; // an incomplete UTF-8 sequence at the end of a piece
    QXmlStreamReader m_xml;
    std::optional<Camtpfadbaum> m_baum;
    std::vector<int> m_stapel; // the tree's node for each open element, -1 off the paths
    // The text of the open element on a path, cleared when such an element starts and moved out
    // when it ends.
    QString m_text;
    Camtstand m_stand;
    int m_konto = -1; // the block's account in m_dokument.konten, once known
    qint64 m_gebucht = 0; // the block's booked entries' sum, signed
    bool m_summeGueltig = true; // false once a hostile file's amounts overflowed it
    Camtdokument m_dokument;
    QString m_fehler;
    QString m_falschKodiert;
};

// The next piece of the file into the reader; false at its end.
bool Leser::fuettere()
{
    if (m_ende)
        return false;
    QByteArray stueck = m_quelle.read(stueckgroesse);
    if (stueck.isEmpty()) {
        m_ende = true;
        // A sequence cut off at the very end is no UTF-8.
        if (m_pruefeUtf8 && !m_rest.isEmpty())
            m_latin1 = true;
        return false;
    }
    if (m_latin1) {
        // Each byte becomes one character, so this pass never meets an invalid sequence, and
        // without a declaration the reader takes the converted bytes as UTF-8.
        m_xml.addData(QString::fromLatin1(stueck).toUtf8());
        return true;
    }
    if (m_pruefeUtf8) {
        // Without a declared encoding, bytes that are no UTF-8 are ISO 8859-1,
        // as FinTS delivers them.
        QByteArray pruefen = m_rest + stueck;
        // Bytes past the cut are kept in m_rest and checked in front of the next piece, so a
        // character split between two reads is not taken for a fault.
        const qsizetype schnitt = Text::utf8Schnitt(pruefen);
        if (!QUtf8StringView(pruefen.constData(), schnitt).isValidUtf8()) {
            m_latin1 = true;
            return false;
        }
        m_rest = pruefen.sliced(schnitt);
    }
    // The raw piece goes to the reader, not pruefen: the bytes in m_rest already went to the
    // reader at the end of the previous piece.
    m_xml.addData(stueck);
    return true;
}

QString kodierungsfehler(QStringView kodierung, const QString &stelle, const QString &bibliothek)
{
    return QStringLiteral("Die camt-Datei enthält Zeichen, die in ihrer Kodierung (%1) ungültig sind%2 (%3).")
        .arg(kodierung, stelle.isEmpty() ? QString() : QStringLiteral(": ") + stelle, bibliothek);
}

// The XML reader's fault in German; its own words, which may be English,
// only in parentheses.
QString Leser::xmlFehler()
{
    const QString stelle = lesestelle(m_xml.lineNumber(), m_xml.columnNumber());
    if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return QStringLiteral("Die Datei ist kein vollständiges camt-Dokument: %1: die Datei endet mitten im "
                              "Dokument.")
            .arg(stelle);
    // The reader's text for this fault in the language it speaks.
    if (m_xml.errorString()
        == QCoreApplication::translate("QXmlStream", "Encountered incorrectly encoded content.")) {
        // It decodes ahead of where it reads: its place is not the fault's.
        const QStringView kodierung = m_xml.documentEncoding();
        // No declared encoding means the reader took the file as UTF-8; leseCamt checks this name
        // and then finds the exact place itself.
        m_falschKodiert = kodierung.isEmpty() ? QStringLiteral("UTF-8") : kodierung.toString();
        return kodierungsfehler(m_falschKodiert, {}, m_xml.errorString());
    }
    const QString unbekannt = QCoreApplication::translate("QXmlStream", "Encoding %1 is unsupported");
    // The error must begin with the pattern's text before %1 and end with its text after it, which
    // in the source text are "Encoding " and " is unsupported".
    const qsizetype platz = unbekannt.indexOf(u"%1");
    if (platz >= 0 && m_xml.errorString().startsWith(unbekannt.first(platz))
        && m_xml.errorString().endsWith(unbekannt.sliced(platz + 2)))
        return QStringLiteral(
            "Die camt-Datei ist in einer Kodierung geschrieben, die sich nicht lesen lässt: %1 (%2).")
            .arg(stelle, m_xml.errorString());
    return QStringLiteral("Die camt-Datei ist fehlerhaft: %1: sie ist kein wohlgeformtes XML (%2).")
        .arg(stelle, m_xml.errorString());
}

bool Leser::fehlerBei(const QString &text)
{
    m_fehler = QStringLiteral("Die camt-Datei ist fehlerhaft: %1: %2")
                   .arg(lesestelle(m_xml.lineNumber(), m_xml.columnNumber()), text);
    return false;
}

// The document element: Document in a camt namespace.
bool Leser::anfang()
{
    static const QRegularExpression namensraum(
        QStringLiteral("^urn:iso:std:iso:20022:tech:xsd:camt\\.(05[234])\\.001\\.(\\d\\d)$"));
    const QRegularExpressionMatch treffer = namensraum.match(m_xml.namespaceUri().toString());
    if (m_xml.name() != u"Document" || !treffer.hasMatch()) {
        m_fehler = QStringLiteral("Die Datei ist kein camt-Dokument (camt.052, camt.053 oder camt.054).");
        return false;
    }
    const int version = treffer.capturedView(2).toInt();
    if (version < ersteCamtversion || version > letzteCamtversion) {
        m_fehler = QStringLiteral(
            "Die camt-Version %1 wird nicht unterstützt (gelesen werden .001.02 bis .001.13).")
                       .arg(m_xml.namespaceUri().sliced(31));
        return false;
    }
    m_baum.emplace(treffer.capturedView(1), version);
    m_dokument.nachricht = m_xml.namespaceUri().sliced(31).toString();
    if (treffer.capturedView(1) == u"054")
        m_dokument.hinweise << QStringLiteral(
            "Die Datei ist eine Buchungsbenachrichtigung (camt.054): ihre Buchungen können auch im "
            "Kontoauszug des Kontos stehen. Wer beide importiert, bucht sie doppelt.");
    return true;
}

// Runs at the start tag of each tree node past Document: a scope clears its part of m_stand, and
// any other node clears the text buffer.
void Leser::beginne(const Camtpfad *pfad)
{
    // A node that only leads to others has no Camtpfad and is handled like a text, which just
    // clears m_text.
    switch (pfad ? pfad->element : Camtelement::Text) {
    case Camtelement::Block:
        m_stand.block = {};
        m_konto = -1;
        m_gebucht = 0;
        m_summeGueltig = true;
        return;
    case Camtelement::Saldo:
        m_stand.saldo = {};
        return;
    case Camtelement::Eintrag:
        m_stand.eintrag = {};
        m_stand.eintrag.zeile = m_xml.lineNumber();
        m_stand.eintrag.spalte = m_xml.columnNumber();
        return;
    case Camtelement::Teil:
        m_stand.teil = {};
        return;
    case Camtelement::Text:
    case Camtelement::Betrag:
        break;
    }
    // In the path table only Ntry/Amt has a ccy function, which files the Ccy attribute as the
    // entry's currency.
    if (pfad && pfad->ccy)
        pfad->ccy(m_stand, m_xml.attributes().value(QStringLiteral("Ccy")).toString());
    m_text.resize(0);
}

// Resolved when first needed, at the end of the block's first entry or of the block, from the IBAN
// or else the other account Id filed by then. A block whose identity matches an earlier one after
// kontoOhneLeer shares its Umsatzkonto; otherwise a new one is appended in file order.
Umsatzkonto &Leser::kontoDesBlocks()
{
    QList<Umsatzkonto> &konten = m_dokument.konten;
    if (m_konto < 0) {
        const Camtblock &block = m_stand.block;
        const QString kennung = einzeilig(block.iban.isEmpty() ? block.kontoSonst : block.iban);
        for (qsizetype i = 0; i < konten.size() && m_konto < 0; ++i)
            if (kontoOhneLeer(konten[i].kennung) == kontoOhneLeer(kennung))
                m_konto = int(i);
        if (m_konto < 0) {
            konten.append({ kennung, {}, 0, {} });
            m_konto = int(konten.size() - 1);
        }
    }
    return konten[m_konto];
}

bool Leser::beende(const Camtpfad *pfad)
{
    QString text = std::move(m_text);
    m_text = QString();
    if (!pfad)
        return true;
    switch (pfad->element) {
    case Camtelement::Block:
        blockGelesen();
        return true;
    case Camtelement::Saldo:
        m_stand.block.salden.append(std::move(m_stand.saldo));
        return true;
    case Camtelement::Eintrag:
        return eintragGelesen();
    case Camtelement::Teil:
        m_stand.eintrag.teile.append(std::move(m_stand.teil));
        return true;
    case Camtelement::Betrag:
        // Every Betrag text passes betrag() here before it is filed, so Camtregeln can dereference
        // betrag() on entry and part amounts without a check.
        if (!Camtregeln::betrag(text))
            return fehlerBei(QStringLiteral("„%1“ ist kein Betrag.").arg(text));
        break;
    case Camtelement::Text:
        break;
    }
    pfad->ablage(m_stand, std::move(text));
    return true;
}

// Adds the entry's rows, count and warnings to its block's account; only entries that buche marks
// as booked enter the block's sum.
bool Leser::eintragGelesen()
{
    const Camteintrag &eintrag = m_stand.eintrag;
    Umsatzkonto &ziel = kontoDesBlocks();
    Ergebnis<Camtregeln::Buchung> buchung = Camtregeln::buche(eintrag, ziel.kennung, m_stand.block.id);
    if (!buchung.ok()) {
        m_fehler = buchung.meldung();
        return false;
    }
    const Camtregeln::Buchung &b = buchung.wert();
    ziel.zeilen += b.zeilen;
    ziel.anzahl += b.anzahl;
    ziel.warnungen += b.warnungen;
    if (b.gebucht)
        m_summeGueltig = m_summeGueltig && !__builtin_add_overflow(m_gebucht, b.gesamt, &m_gebucht);
    const QString buchungstag = eintrag.buchungstag.left(10);
    // yyyy-mm-dd strings sort like their days, so the smallest is the earliest booking day.
    if (!buchungstag.isEmpty() && (m_dokument.ordnung.isEmpty() || buchungstag < m_dokument.ordnung))
        m_dokument.ordnung = buchungstag;
    return true;
}

void Leser::blockGelesen()
{
    Umsatzkonto &konto = kontoDesBlocks();
    const Camtblock &block = m_stand.block;
    if (m_dokument.ordnung.isEmpty())
        m_dokument.ordnung = (block.von.isEmpty() ? block.erstellt : block.von).left(10);
    const QString warnung = Camtregeln::saldowarnung(
        block.salden, m_summeGueltig ? std::optional<qint64>(m_gebucht) : std::nullopt);
    if (!warnung.isEmpty())
        konto.warnungen << warnung;
}

Ausgang Leser::lies()
{
    // Without a declared encoding, XML is UTF-8; whether the file is, is
    // checked as it is read.
    if (!m_latin1) {
        const QByteArray anfang = m_quelle.peek(512);
        static const QRegularExpression erklaerung(
            QStringLiteral("^(\\xEF\\xBB\\xBF)?<\\?xml[^>]*encoding\\s*="));
        const bool utf16 = anfang.startsWith("\xFF\xFE") || anfang.startsWith("\xFE\xFF");
        // UTF-16 marked by a byte order mark, or a declared encoding, is left to the XML reader.
        m_pruefeUtf8 = !utf16 && !erklaerung.match(QString::fromLatin1(anfang)).hasMatch();
    }
    fuettere();
    while (true) {
        if (m_pruefeUtf8 && m_latin1)
            return Ausgang::AlsLatin1;
        const QXmlStreamReader::TokenType art = m_xml.readNext();
        if (m_xml.hasError()) {
            // The reader reports a premature end whenever its data runs out; fed more bytes, it
            // continues where it stopped.
            if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && fuettere())
                continue;
            // fuettere stops feeding once a piece is no UTF-8, so the premature end that follows
            // means a second pass, not a broken file.
            if (m_pruefeUtf8 && m_latin1)
                return Ausgang::AlsLatin1;
            m_fehler = xmlFehler();
            return Ausgang::Fehler;
        }
        switch (art) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // A DTD can declare entities that expand without end or name
            // other files; a camt document has none.
            m_fehler = QStringLiteral("Die Datei enthält eine Dokumenttypdeklaration oder Entität (%1); eine "
                                      "camt-Datei hat keine, und eine solche Datei wird nicht gelesen.")
                           .arg(lesestelle(m_xml.lineNumber(), m_xml.columnNumber()));
            return Ausgang::Fehler;
        case QXmlStreamReader::StartElement: {
            if (qsizetype(m_stapel.size()) >= hoechsteTiefe) {
                fehlerBei(
                    QStringLiteral("die Elemente sind tiefer geschachtelt, als eine camt-Datei es je ist."));
                return Ausgang::Fehler;
            }
            if (m_stapel.empty() && !anfang())
                return Ausgang::Fehler;
            const int eltern = m_stapel.empty() ? -1 : m_stapel.back();
            // The root gets node 0; a child of an element off the paths stays off with -1; any
            // other element is looked up among its parent's children.
            const int knoten = m_stapel.empty() ? 0 : eltern < 0 ? -1 : m_baum->kind(eltern, m_xml.name());
            m_stapel.push_back(knoten);
            if (knoten > 0)
                beginne(m_baum->pfad(knoten));
            break;
        }
        case QXmlStreamReader::Characters: {
            const QStringView text = m_xml.text();
            if (text.size() > hoechsteKnotenlaenge) {
                fehlerBei(QStringLiteral("ein Text ist länger als %1 Zeichen.").arg(hoechsteKnotenlaenge));
                return Ausgang::Fehler;
            }
            if (m_stapel.empty() || m_stapel.back() <= 0)
                break;
            // A kept text may come in several Characters tokens, so the cap is on their sum.
            if (m_text.size() + text.size() > hoechsteTextlaenge) {
                fehlerBei(QStringLiteral("ein Text ist länger als %1 Zeichen.").arg(hoechsteTextlaenge));
                return Ausgang::Fehler;
            }
            m_text += text;
            break;
        }
        case QXmlStreamReader::EndElement: {
            const int knoten = m_stapel.back();
            m_stapel.pop_back();
            if (knoten > 0 && !beende(m_baum->pfad(knoten)))
                return Ausgang::Fehler;
            break;
        }
        case QXmlStreamReader::EndDocument:
            // The last pieces may still have shown that the file is no UTF-8.
            while (fuettere()) { }
            if (m_pruefeUtf8 && m_latin1)
                return Ausgang::AlsLatin1;
            return Ausgang::Gelesen;
        default:
            break;
        }
    }
}

// Where the first byte sequence that is no UTF-8 starts, counted in
// characters from 1; empty if there is none.
QString keinUtf8Ab(QIODevice &quelle)
{
    qint64 zeile = 1;
    qint64 spalte = 1;
    int offen = 0; // continuation bytes still due
    while (true) {
        const QByteArray stueck = quelle.read(stueckgroesse);
        if (stueck.isEmpty())
            return offen > 0 ? lesestelle(zeile, spalte) : QString();
        for (const char z : stueck) {
            const uchar c = uchar(z);
            if (offen > 0) {
                if ((c & 0xC0) != 0x80)
                    return lesestelle(zeile, spalte);
                if (--offen == 0)
                    ++spalte;
            } else if (c == '\n') {
                ++zeile;
                spalte = 1;
            } else if (c < 0x80) {
                ++spalte;
            } else if (c >= 0xC2 && c <= 0xDF) {
                offen = 1;
            } else if ((c & 0xF0) == 0xE0) {
                offen = 2;
            } else if (c >= 0xF0 && c <= 0xF4) {
                offen = 3;
            } else {
                // Stray continuation bytes, C0, C1 and F5 to FF are reported where they stand.
                return lesestelle(zeile, spalte);
            }
        }
    }
}

} // namespace

// Runs at most two passes over the same bytes: first as declared or as UTF-8, then as ISO 8859-1
// when the first returned AlsLatin1.
Ergebnis<Camtdokument> leseCamt(QIODevice &quelle)
{
    if (!quelle.isOpen() && !quelle.open(QIODevice::ReadOnly))
        return Fehler { QStringLiteral("Die Datei lässt sich nicht öffnen (%1).").arg(quelle.errorString()) };
    const qint64 anfang = quelle.pos();
    for (const bool latin1 : { false, true }) {
        if (latin1 && !quelle.seek(anfang))
            break;
        Leser leser(quelle, latin1);
        switch (leser.lies()) {
        case Ausgang::Gelesen:
            return std::move(leser.dokument());
        case Ausgang::Fehler:
            // The reader's place lies ahead of an encoding fault, so a file it found invalid as
            // UTF-8 is scanned again for the first bad byte's line and column; if the scan finds
            // none, the reader's message stands.
            if (leser.falschKodiert().compare(u"UTF-8", Qt::CaseInsensitive) == 0 && quelle.seek(anfang))
                if (const QString stelle = keinUtf8Ab(quelle); !stelle.isEmpty())
                    return Fehler { kodierungsfehler(leser.falschKodiert(), stelle, leser.xmlText()) };
            return Fehler { leser.fehler() };
        case Ausgang::AlsLatin1:
            continue;
        }
    }
    // Reached only when seeking back fails: a Leser made with latin1 never checks UTF-8 and so
    // never returns AlsLatin1.
    return Fehler { QStringLiteral("Die Datei ist weder UTF-8 noch ISO 8859-1 lesbar.") };
}

Ergebnis<Camtdokument> leseCamt(const QByteArray &bytes)
{
    QBuffer puffer;
    puffer.setData(bytes);
    return leseCamt(puffer);
}

bool siehtAusWieCamt(QByteArrayView anfang)
{
    // UTF-16 by its byte order mark: looked at as UTF-8.
    QByteArray utf8;
    if (anfang.startsWith("\xFF\xFE") || anfang.startsWith("\xFE\xFF")) {
        QStringDecoder dekodierer(
            anfang.startsWith("\xFF") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        // The byte order mark is dropped and the rest re-encoded as UTF-8, so the checks below
        // serve both forms.
        utf8 = QString(dekodierer(anfang.sliced(2))).toUtf8();
        anfang = utf8;
    }
    qsizetype i = anfang.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < anfang.size()
        && (anfang[i] == ' ' || anfang[i] == '\t' || anfang[i] == '\r' || anfang[i] == '\n'))
        ++i;
    return anfang.sliced(i).startsWith('<') && anfang.contains("urn:iso:std:iso:20022:tech:xsd:camt.05");
}
