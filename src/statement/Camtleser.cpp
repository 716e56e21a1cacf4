#include "statement/Camtleser.h"

#include <QBuffer>
#include <QIODevice>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <array>
#include <optional>
#include <vector>

namespace {

// What the reader does with an element on one of its paths. The scopes
// (Block to Teil) gather what lies inside them until they end; Rueckgabe
// counts by being there; every other one is a text.
enum class Feld : quint8 {
    Keins,
    Block, // Stmt, Rpt or Ntfctn: one account's statement
    Saldo,
    Eintrag, // Ntry: one posting on the account
    Teil, // TxDtls: one payment within the posting
    Rueckgabe,
    BlockId,
    Iban,
    KontoSonst,
    Erstellt,
    Von,
    SaldoArt,
    SaldoBetrag,
    SaldoZeichen,
    SaldoDatum,
    Betrag,
    Zeichen,
    Storno,
    Status,
    Buchungstag,
    Valuta,
    Bankreferenz,
    Buchungsinfo,
    TeilBetrag,
    TeilBetragDetails,
    TeilZeichen,
    TeilBankreferenz,
    EndeZuEnde,
    ZahlerName,
    ZahlerKonto,
    EndZahler,
    EmpfaengerName,
    EmpfaengerKonto,
    EndEmpfaenger,
    Ustrd,
    Strukturreferenz,
    TeilInfo,
};

constexpr int ersteVersion = 2;
constexpr int letzteVersion = 13;

struct Pfad
{
    Feld feld;
    QStringView pfad; // below Stmt, Rpt or Ntfctn
    int ab = ersteVersion;
    int bis = letzteVersion;
};

// Every path the reader follows, for every version: where versions differ,
// each path names the versions that write it.
// clang-format off
constexpr std::array pfade = {
    Pfad { Feld::BlockId, u"Id" },
    Pfad { Feld::Erstellt, u"CreDtTm" },
    Pfad { Feld::Von, u"FrToDt/FrDtTm" },
    Pfad { Feld::Iban, u"Acct/Id/IBAN" },
    Pfad { Feld::KontoSonst, u"Acct/Id/Othr/Id" },
    Pfad { Feld::Saldo, u"Bal" },
    Pfad { Feld::SaldoArt, u"Bal/Tp/CdOrPrtry/Cd" },
    Pfad { Feld::SaldoBetrag, u"Bal/Amt" },
    Pfad { Feld::SaldoZeichen, u"Bal/CdtDbtInd" },
    Pfad { Feld::SaldoDatum, u"Bal/Dt/Dt" },
    Pfad { Feld::SaldoDatum, u"Bal/Dt/DtTm" },
    Pfad { Feld::Eintrag, u"Ntry" },
    Pfad { Feld::Betrag, u"Ntry/Amt" },
    Pfad { Feld::Zeichen, u"Ntry/CdtDbtInd" },
    Pfad { Feld::Storno, u"Ntry/RvslInd" },
    Pfad { Feld::Status, u"Ntry/Sts", 2, 6 },
    Pfad { Feld::Status, u"Ntry/Sts/Cd", 7 },
    Pfad { Feld::Status, u"Ntry/Sts/Prtry", 7 },
    Pfad { Feld::Buchungstag, u"Ntry/BookgDt/Dt" },
    Pfad { Feld::Buchungstag, u"Ntry/BookgDt/DtTm" },
    Pfad { Feld::Valuta, u"Ntry/ValDt/Dt" },
    Pfad { Feld::Valuta, u"Ntry/ValDt/DtTm" },
    Pfad { Feld::Bankreferenz, u"Ntry/AcctSvcrRef" },
    Pfad { Feld::Buchungsinfo, u"Ntry/AddtlNtryInf" },
    Pfad { Feld::Teil, u"Ntry/NtryDtls/TxDtls" },
    Pfad { Feld::TeilBetrag, u"Ntry/NtryDtls/TxDtls/Amt", 3 },
    Pfad { Feld::TeilZeichen, u"Ntry/NtryDtls/TxDtls/CdtDbtInd", 3 },
    Pfad { Feld::TeilBetragDetails, u"Ntry/NtryDtls/TxDtls/AmtDtls/TxAmt/Amt" },
    Pfad { Feld::TeilBankreferenz, u"Ntry/NtryDtls/TxDtls/Refs/AcctSvcrRef" },
    Pfad { Feld::EndeZuEnde, u"Ntry/NtryDtls/TxDtls/Refs/EndToEndId" },
    Pfad { Feld::ZahlerName, u"Ntry/NtryDtls/TxDtls/RltdPties/Dbtr/Nm", 2, 7 },
    Pfad { Feld::ZahlerName, u"Ntry/NtryDtls/TxDtls/RltdPties/Dbtr/Pty/Nm", 8 },
    Pfad { Feld::ZahlerKonto, u"Ntry/NtryDtls/TxDtls/RltdPties/DbtrAcct/Id/IBAN" },
    Pfad { Feld::ZahlerKonto, u"Ntry/NtryDtls/TxDtls/RltdPties/DbtrAcct/Id/Othr/Id" },
    Pfad { Feld::EndZahler, u"Ntry/NtryDtls/TxDtls/RltdPties/UltmtDbtr/Nm", 2, 7 },
    Pfad { Feld::EndZahler, u"Ntry/NtryDtls/TxDtls/RltdPties/UltmtDbtr/Pty/Nm", 8 },
    Pfad { Feld::EmpfaengerName, u"Ntry/NtryDtls/TxDtls/RltdPties/Cdtr/Nm", 2, 7 },
    Pfad { Feld::EmpfaengerName, u"Ntry/NtryDtls/TxDtls/RltdPties/Cdtr/Pty/Nm", 8 },
    Pfad { Feld::EmpfaengerKonto, u"Ntry/NtryDtls/TxDtls/RltdPties/CdtrAcct/Id/IBAN" },
    Pfad { Feld::EmpfaengerKonto, u"Ntry/NtryDtls/TxDtls/RltdPties/CdtrAcct/Id/Othr/Id" },
    Pfad { Feld::EndEmpfaenger, u"Ntry/NtryDtls/TxDtls/RltdPties/UltmtCdtr/Nm", 2, 7 },
    Pfad { Feld::EndEmpfaenger, u"Ntry/NtryDtls/TxDtls/RltdPties/UltmtCdtr/Pty/Nm", 8 },
    Pfad { Feld::Ustrd, u"Ntry/NtryDtls/TxDtls/RmtInf/Ustrd" },
    Pfad { Feld::Strukturreferenz, u"Ntry/NtryDtls/TxDtls/RmtInf/Strd/CdtrRefInf/Ref" },
    Pfad { Feld::TeilInfo, u"Ntry/NtryDtls/TxDtls/AddtlTxInf" },
    Pfad { Feld::Rueckgabe, u"Ntry/NtryDtls/TxDtls/RtrInf" },
};
// clang-format on

struct Nachrichtenart
{
    QStringView art; // "052"
    QStringView element; // the only child of Document
    QStringView block; // the repeating block under it
};
constexpr std::array nachrichtenarten = {
    Nachrichtenart { u"052", u"BkToCstmrAcctRpt", u"Rpt" },
    Nachrichtenart { u"053", u"BkToCstmrStmt", u"Stmt" },
    Nachrichtenart { u"054", u"BkToCstmrDbtCdtNtfctn", u"Ntfctn" },
};

// No camt path is nearly this deep; a hostile file could nest without end.
constexpr qsizetype hoechsteTiefe = 64;
// The longest text kept (a whole statement text in AddtlNtryInf has a few
// hundred characters), and the longest text the file may hold anywhere.
constexpr qsizetype hoechsteTextlaenge = 64 * 1024;
constexpr qsizetype hoechsteKnotenlaenge = 1024 * 1024;
constexpr qint64 stueckgroesse = 256 * 1024;
// Amounts in hundred-thousandths: camt amounts have at most five decimals.
constexpr qint64 einheit = 100000;

// The paths of one version as a tree, searched one element at a time.
class Pfadbaum
{
public:
    Pfadbaum(int version, const Nachrichtenart &art)
    {
        m_knoten.push_back({ u"Document", Feld::Keins, {} });
        const int element = neu(0, art.element);
        const int block = neu(element, art.block);
        m_knoten[block].feld = Feld::Block;
        for (const Pfad &pfad : pfade) {
            if (version < pfad.ab || version > pfad.bis)
                continue;
            int knoten = block;
            for (const QStringView name : pfad.pfad.tokenize(u'/')) {
                const int vorhanden = kind(knoten, name);
                knoten = vorhanden >= 0 ? vorhanden : neu(knoten, name);
            }
            m_knoten[knoten].feld = pfad.feld;
        }
    }

    // -1 when `name` is on no path below `knoten`.
    int kind(int knoten, QStringView name) const
    {
        for (const int k : m_knoten[knoten].kinder)
            if (m_knoten[k].name == name)
                return k;
        return -1;
    }
    Feld feld(int knoten) const { return m_knoten[knoten].feld; }

private:
    struct Knoten
    {
        QStringView name;
        Feld feld;
        std::vector<int> kinder;
    };

    int neu(int eltern, QStringView name)
    {
        m_knoten.push_back({ name, Feld::Keins, {} });
        const int k = int(m_knoten.size() - 1);
        m_knoten[eltern].kinder.push_back(k);
        return k;
    }

    std::vector<Knoten> m_knoten;
};

struct Partei
{
    QString name;
    QString konto;
    QString endName; // the ultimate debtor or creditor
};

struct Teil
{
    QString betrag;
    QString betragDetails;
    QString zeichen;
    QString bankreferenz;
    QString endeZuEnde;
    QString info;
    Partei zahler;
    Partei empfaenger;
    QStringList ustrd;
    QStringList strukturreferenzen;
    bool rueckgabe = false;
};

struct Eintrag
{
    QString betrag;
    QString waehrung;
    QString zeichen;
    QString storno;
    QString status;
    QString buchungstag;
    QString valuta;
    QString bankreferenz;
    QString info;
    QList<Teil> teile;
    qint64 zeile = 0;
    qint64 spalte = 0;
};

struct Saldo
{
    QString art;
    QString betrag;
    QString zeichen;
    QString datum;
};

struct Block
{
    QString id;
    QString iban;
    QString kontoSonst;
    QString erstellt;
    QString von;
    QList<Saldo> salden;
    int konto = -1;
    qint64 gebucht = 0; // the booked entries' sum, signed
    bool summeGueltig = true; // false once a hostile file's amounts overflowed it
};

// hundred-thousandths; nullopt unless digits with at most one "." and five decimals.
std::optional<qint64> liesBetrag(QStringView text)
{
    text = text.trimmed();
    const qsizetype punkt = text.indexOf(u'.');
    const QStringView ganz = punkt < 0 ? text : text.first(punkt);
    const QStringView bruch = punkt < 0 ? QStringView() : text.sliced(punkt + 1);
    if ((ganz.isEmpty() && bruch.isEmpty()) || ganz.size() > 13 || bruch.size() > 5)
        return std::nullopt;
    qint64 wert = 0;
    for (const QChar c : ganz) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        wert = wert * 10 + (c.unicode() - u'0');
    }
    qint64 teil = 0;
    qint64 stellen = einheit;
    for (const QChar c : bruch) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        stellen /= 10;
        teil += (c.unicode() - u'0') * stellen;
    }
    return wert * einheit + teil;
}

// "-1500,00" for the table; with `tausender` "−1.500,00" for a message. At
// least two decimals, more only where the amount has them.
QString betragText(qint64 wert, bool tausender)
{
    const bool minus = wert < 0;
    const qint64 betrag = minus ? -wert : wert;
    QString ganz = QString::number(betrag / einheit);
    if (tausender)
        for (qsizetype i = ganz.size() - 3; i > 0; i -= 3)
            ganz.insert(i, u'.');
    QString bruch = QString::number(betrag % einheit).rightJustified(5, u'0');
    while (bruch.size() > 2 && bruch.endsWith(u'0'))
        bruch.chop(1);
    const QString zeichen = !minus ? QString() : tausender ? QStringLiteral("\u2212") : QStringLiteral("-");
    return zeichen + ganz + u',' + bruch;
}

// "2023-06-20" (also the day of a date-time or of a date with an offset)
// as "20.06.2023"; anything else as written.
QString tagText(const QString &datum)
{
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    const QRegularExpressionMatch treffer = iso.match(datum);
    if (!treffer.hasMatch())
        return datum;
    return treffer.captured(3) + u'.' + treffer.captured(2) + u'.' + treffer.captured(1);
}

// German banks fill the ultimate parties with this when they know none.
bool keinName(QStringView name)
{
    name = name.trimmed();
    return name.isEmpty() || name.compare(u"keine Information vorhanden", Qt::CaseInsensitive) == 0
        || name.compare(u"NOTPROVIDED", Qt::CaseInsensitive) == 0;
}

// One cell: white space runs (tabs and line breaks too) become one blank,
// and a double quote a single one, since a cut honouring quotes would
// otherwise join cells.
void haengeZelleAn(QStringView text, QString &zeile)
{
    const qsizetype anfang = zeile.size();
    zeile.resize(anfang + text.size());
    QChar *aus = zeile.data() + anfang;
    bool leer = true; // at the start, or after a blank
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!leer)
                *aus++ = u' ';
            leer = true;
            continue;
        }
        *aus++ = c == u'"' ? QChar(u'\'') : c;
        leer = false;
    }
    if (aus > zeile.data() + anfang && aus[-1] == u' ')
        --aus;
    zeile.truncate(aus - zeile.data());
}

QString einzeilig(QStringView text)
{
    QString ergebnis;
    haengeZelleAn(text, ergebnis);
    return ergebnis;
}

QString zusammen(const QStringList &teile)
{
    QString text;
    for (const QString &teil : teile) {
        const QString t = einzeilig(teil);
        if (t.isEmpty())
            continue;
        if (!text.isEmpty())
            text += u' ';
        text += t;
    }
    return text;
}

enum class Ausgang { Gelesen, Fehler, AlsLatin1 };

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

private:
    bool fuettere();
    bool anfang();
    bool beginne(Feld feld);
    bool beende(Feld feld);
    bool eintragFertig();
    void blockFertig();
    bool fehlerBei(const QString &text);
    int kontoDesBlocks();

    QIODevice &m_quelle;
    bool m_latin1;
    bool m_pruefeUtf8 = false;
    bool m_ende = false;
    QByteArray m_rest; // an incomplete UTF-8 sequence at the end of a piece
    QXmlStreamReader m_xml;
    std::optional<Pfadbaum> m_baum;
    int m_version = 0;
    std::vector<int> m_stapel; // the tree's node for each open element, -1 off the paths
    QString m_text;
    Block m_block;
    Saldo m_saldo;
    Eintrag m_eintrag;
    Teil m_teil;
    Camtdokument m_dokument;
    QString m_fehler;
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
        m_xml.addData(QString::fromLatin1(stueck).toUtf8());
        return true;
    }
    if (m_pruefeUtf8) {
        // Without a declared encoding, bytes that are no UTF-8 are ISO 8859-1,
        // as FinTS delivers them.
        QByteArray pruefen = m_rest + stueck;
        qsizetype schnitt = pruefen.size();
        for (qsizetype i = 1; i <= 3 && i <= pruefen.size(); ++i) {
            const uchar c = uchar(pruefen[pruefen.size() - i]);
            if ((c & 0xC0) == 0xC0) {
                const int laenge = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
                if (laenge > i)
                    schnitt = pruefen.size() - i;
                break;
            }
            if ((c & 0x80) == 0)
                break;
        }
        if (!QUtf8StringView(pruefen.constData(), schnitt).isValidUtf8()) {
            m_latin1 = true;
            return false;
        }
        m_rest = pruefen.sliced(schnitt);
    }
    m_xml.addData(stueck);
    return true;
}

bool Leser::fehlerBei(const QString &text)
{
    m_fehler = QStringLiteral("Die camt-Datei ist fehlerhaft: Zeile %1, Spalte %2: %3")
                   .arg(m_xml.lineNumber())
                   .arg(m_xml.columnNumber())
                   .arg(text);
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
    m_version = treffer.capturedView(2).toInt();
    if (m_version < ersteVersion || m_version > letzteVersion) {
        m_fehler = QStringLiteral(
            "Die camt-Version %1 wird nicht unterstützt (gelesen werden .001.02 bis .001.13).")
                       .arg(m_xml.namespaceUri().sliced(31));
        return false;
    }
    for (const Nachrichtenart &art : nachrichtenarten)
        if (art.art == treffer.capturedView(1))
            m_baum.emplace(m_version, art);
    m_dokument.nachricht = m_xml.namespaceUri().sliced(31).toString();
    if (treffer.capturedView(1) == u"054")
        m_dokument.hinweise << QStringLiteral(
            "Die Datei ist eine Buchungsbenachrichtigung (camt.054): ihre Buchungen können auch im "
            "Kontoauszug des Kontos stehen. Wer beide importiert, bucht sie doppelt.");
    return true;
}

bool Leser::beginne(Feld feld)
{
    switch (feld) {
    case Feld::Block:
        m_block = {};
        return true;
    case Feld::Saldo:
        m_saldo = {};
        return true;
    case Feld::Eintrag:
        m_eintrag = {};
        m_eintrag.zeile = m_xml.lineNumber();
        m_eintrag.spalte = m_xml.columnNumber();
        return true;
    case Feld::Teil:
        m_teil = {};
        return true;
    case Feld::Rueckgabe:
        m_teil.rueckgabe = true;
        return true;
    case Feld::Betrag:
        m_eintrag.waehrung = m_xml.attributes().value(QStringLiteral("Ccy")).toString();
        break;
    default:
        break;
    }
    m_text.resize(0);
    return true;
}

int Leser::kontoDesBlocks()
{
    if (m_block.konto >= 0)
        return m_block.konto;
    const QString kennung = einzeilig(m_block.iban.isEmpty() ? m_block.kontoSonst : m_block.iban);
    QList<Umsatzkonto> &konten = m_dokument.konten;
    for (qsizetype i = 0; i < konten.size(); ++i)
        if (kontoOhneLeer(konten[i].kennung) == kontoOhneLeer(kennung))
            return m_block.konto = int(i);
    konten.append({ kennung, {}, 0, {} });
    return m_block.konto = int(konten.size() - 1);
}

bool Leser::beende(Feld feld)
{
    QString text = std::move(m_text);
    m_text = QString();
    switch (feld) {
    case Feld::Keins:
    case Feld::Rueckgabe:
        break;
    case Feld::Block:
        blockFertig();
        break;
    case Feld::Saldo:
        m_block.salden.append(std::move(m_saldo));
        break;
    case Feld::Eintrag:
        return eintragFertig();
    case Feld::Teil:
        m_eintrag.teile.append(std::move(m_teil));
        break;
    case Feld::BlockId:
        m_block.id = std::move(text);
        break;
    case Feld::Iban:
        m_block.iban = std::move(text);
        break;
    case Feld::KontoSonst:
        m_block.kontoSonst = std::move(text);
        break;
    case Feld::Erstellt:
        m_block.erstellt = std::move(text);
        break;
    case Feld::Von:
        m_block.von = std::move(text);
        break;
    case Feld::SaldoArt:
        m_saldo.art = std::move(text);
        break;
    case Feld::SaldoBetrag:
        m_saldo.betrag = std::move(text);
        break;
    case Feld::SaldoZeichen:
        m_saldo.zeichen = std::move(text);
        break;
    case Feld::SaldoDatum:
        m_saldo.datum = std::move(text);
        break;
    case Feld::Betrag:
        if (!liesBetrag(text))
            return fehlerBei(QStringLiteral("„%1“ ist kein Betrag.").arg(text));
        m_eintrag.betrag = std::move(text);
        break;
    case Feld::Zeichen:
        m_eintrag.zeichen = std::move(text);
        break;
    case Feld::Storno:
        m_eintrag.storno = std::move(text);
        break;
    case Feld::Status:
        m_eintrag.status = std::move(text);
        break;
    case Feld::Buchungstag:
        m_eintrag.buchungstag = std::move(text);
        break;
    case Feld::Valuta:
        m_eintrag.valuta = std::move(text);
        break;
    case Feld::Bankreferenz:
        m_eintrag.bankreferenz = std::move(text);
        break;
    case Feld::Buchungsinfo:
        m_eintrag.info = std::move(text);
        break;
    case Feld::TeilBetrag:
    case Feld::TeilBetragDetails:
        if (!liesBetrag(text))
            return fehlerBei(QStringLiteral("„%1“ ist kein Betrag.").arg(text));
        (feld == Feld::TeilBetrag ? m_teil.betrag : m_teil.betragDetails) = std::move(text);
        break;
    case Feld::TeilZeichen:
        m_teil.zeichen = std::move(text);
        break;
    case Feld::TeilBankreferenz:
        m_teil.bankreferenz = std::move(text);
        break;
    case Feld::EndeZuEnde:
        m_teil.endeZuEnde = std::move(text);
        break;
    case Feld::ZahlerName:
        m_teil.zahler.name = std::move(text);
        break;
    case Feld::ZahlerKonto:
        m_teil.zahler.konto = std::move(text);
        break;
    case Feld::EndZahler:
        m_teil.zahler.endName = std::move(text);
        break;
    case Feld::EmpfaengerName:
        m_teil.empfaenger.name = std::move(text);
        break;
    case Feld::EmpfaengerKonto:
        m_teil.empfaenger.konto = std::move(text);
        break;
    case Feld::EndEmpfaenger:
        m_teil.empfaenger.endName = std::move(text);
        break;
    case Feld::Ustrd:
        m_teil.ustrd.append(std::move(text));
        break;
    case Feld::Strukturreferenz:
        m_teil.strukturreferenzen.append(std::move(text));
        break;
    case Feld::TeilInfo:
        m_teil.info = std::move(text);
        break;
    }
    return true;
}

std::optional<int> vorzeichen(QStringView zeichen)
{
    zeichen = zeichen.trimmed();
    if (zeichen == u"CRDT")
        return 1;
    if (zeichen == u"DBIT")
        return -1;
    return std::nullopt;
}

QString statusText(QStringView status)
{
    status = status.trimmed();
    if (status.isEmpty() || status.compare(u"BOOK", Qt::CaseInsensitive) == 0)
        return statusGebucht.toString();
    if (status.compare(u"PDNG", Qt::CaseInsensitive) == 0
        || status.compare(u"FUTR", Qt::CaseInsensitive) == 0)
        return statusVorgemerkt.toString();
    if (status.compare(u"INFO", Qt::CaseInsensitive) == 0)
        return statusNurInformation.toString();
    return status.toString();
}

// The purpose of a payment: its unstructured lines, else its structured
// references, else its own additional text, else the entry's.
QString zweck(const Teil *teil, const Eintrag &eintrag)
{
    if (teil) {
        if (QString text = zusammen(teil->ustrd); !text.isEmpty())
            return text;
        if (QString text = zusammen(teil->strukturreferenzen); !text.isEmpty())
            return text;
        if (QString text = einzeilig(teil->info); !text.isEmpty())
            return text;
    }
    return einzeilig(eintrag.info);
}

bool Leser::eintragFertig()
{
    const Eintrag &e = m_eintrag;
    const int konto = kontoDesBlocks();
    Umsatzkonto &ziel = m_dokument.konten[konto];
    const QString eigenes = kontoOhneLeer(ziel.kennung);

    const std::optional<int> zeichen = vorzeichen(e.zeichen);
    if (!e.betrag.isEmpty() && !zeichen) {
        m_fehler
            = QStringLiteral("Die camt-Datei ist fehlerhaft: Zeile %1, Spalte %2: der Umsatz über %3 sagt "
                             "nicht, ob er eine Gutschrift (CRDT) oder eine Belastung (DBIT) ist.")
                  .arg(e.zeile)
                  .arg(e.spalte)
                  .arg(e.betrag);
        return false;
    }

    // One line per payment of a batch whose payments are listed and add up.
    struct Buchungszeile
    {
        qint64 betrag;
        const Teil *teil;
        qsizetype position; // in the batch, from 1; 0 for a whole entry
    };
    std::vector<Buchungszeile> zeilen;
    std::optional<qint64> gesamt;
    if (zeichen)
        gesamt = *zeichen * *liesBetrag(e.betrag);
    if (e.teile.size() >= 2) {
        qint64 summeEigen = 0; // each part with its own sign, else the entry's
        qint64 summeBetraege = 0;
        bool alleMitBetrag = true;
        bool alleMitZeichen = true;
        for (const Teil &t : e.teile) {
            const QString &text = t.betrag.isEmpty() ? t.betragDetails : t.betrag;
            const std::optional<int> eigenesZeichen = vorzeichen(t.zeichen);
            alleMitBetrag = alleMitBetrag && !text.isEmpty();
            alleMitZeichen = alleMitZeichen && (eigenesZeichen || zeichen);
            if (text.isEmpty() || (!eigenesZeichen && !zeichen))
                continue;
            const qint64 betrag = *liesBetrag(text);
            // Sums no real batch comes near stop counting; the parts then do not add up.
            if (__builtin_add_overflow(
                    summeEigen, eigenesZeichen.value_or(zeichen.value_or(1)) * betrag, &summeEigen)
                || __builtin_add_overflow(summeBetraege, betrag, &summeBetraege)) {
                alleMitBetrag = false;
                break;
            }
        }
        if (alleMitBetrag && alleMitZeichen
            && (!gesamt || summeEigen == *gesamt || summeBetraege == qAbs(*gesamt))) {
            const bool eigeneZeichen = !gesamt || summeEigen == *gesamt;
            for (qsizetype i = 0; i < e.teile.size(); ++i) {
                const Teil &t = e.teile[i];
                const qint64 betrag = *liesBetrag(t.betrag.isEmpty() ? t.betragDetails : t.betrag);
                const int vz = eigeneZeichen ? vorzeichen(t.zeichen).value_or(zeichen.value_or(1)) : *zeichen;
                zeilen.push_back({ vz * betrag, &t, i + 1 });
            }
            gesamt = eigeneZeichen ? summeEigen : *gesamt;
        } else if (gesamt) {
            ziel.warnungen << QStringLiteral(
                "Die Sammelbuchung vom %1 über %2 wird als ein Umsatz übernommen: "
                "ihre %3 Einzelposten ergeben %4.")
                                  .arg(tagText(e.buchungstag), betragText(*gesamt, true))
                                  .arg(e.teile.size())
                                  .arg(betragText(summeBetraege, true));
            zeilen.push_back({ *gesamt, nullptr, 0 });
        }
    } else if (gesamt) {
        zeilen.push_back({ *gesamt, e.teile.isEmpty() ? nullptr : &e.teile.front(), 0 });
    }
    if (!gesamt) {
        m_fehler
            = QStringLiteral("Die camt-Datei ist fehlerhaft: Zeile %1, Spalte %2: ein Umsatz ohne Betrag.")
                  .arg(e.zeile)
                  .arg(e.spalte);
        return false;
    }

    const QString status = statusText(e.status);
    if (status == statusGebucht)
        m_block.summeGueltig
            = m_block.summeGueltig && !__builtin_add_overflow(m_block.gebucht, *gesamt, &m_block.gebucht);
    const bool umgekehrt = e.storno.trimmed() == u"true" || e.storno.trimmed() == u"1";
    const QString buchungstag = e.buchungstag.left(10);
    const QString eintragsreferenz
        = echteReferenz(e.bankreferenz).isEmpty() ? QString() : einzeilig(e.bankreferenz);
    const QString info = einzeilig(e.info);
    if (!buchungstag.isEmpty() && (m_dokument.ordnung.isEmpty() || buchungstag < m_dokument.ordnung))
        m_dokument.ordnung = buchungstag;

    QString zeile;
    for (const Buchungszeile &z : zeilen) {
        const QString betrag = betragText(z.betrag, false);
        // The other party by role: the payer of a credit, the payee of a
        // debit; a reversal or a return keeps the roles of the original
        // payment. Never the statement's own account.
        const Partei *partei = nullptr;
        if (z.teil) {
            const bool zahler = (z.betrag >= 0) != (umgekehrt || z.teil->rueckgabe);
            partei = zahler ? &z.teil->zahler : &z.teil->empfaenger;
            const Partei *andere = zahler ? &z.teil->empfaenger : &z.teil->zahler;
            if (!eigenes.isEmpty() && kontoOhneLeer(partei->konto) == eigenes)
                partei = andere;
        }
        const auto nameVon = [](const Partei *p) -> QString {
            return !p                   ? QString()
                : !keinName(p->name)    ? p->name
                : !keinName(p->endName) ? p->endName
                                        : QString();
        };
        QString name = nameVon(partei);
        // Where only the other side is named, and it is not this account, it is the one.
        if (name.isEmpty() && z.teil) {
            const Partei *andere = partei == &z.teil->zahler ? &z.teil->empfaenger : &z.teil->zahler;
            if (eigenes.isEmpty() || kontoOhneLeer(andere->konto) != eigenes) {
                name = nameVon(andere);
                if (!name.isEmpty())
                    partei = andere;
            }
        }

        QString referenz;
        const auto mitTagUndBetrag = [&](const QString &id) -> QString {
            return einzeilig(id) + u' ' + buchungstag + u' ' + betrag;
        };
        if (z.position == 0) {
            if (!eintragsreferenz.isEmpty())
                referenz = eintragsreferenz;
            else if (z.teil && !echteReferenz(z.teil->bankreferenz).isEmpty())
                referenz = einzeilig(z.teil->bankreferenz);
            else if (z.teil && !echteReferenz(z.teil->endeZuEnde).isEmpty())
                referenz = mitTagUndBetrag(z.teil->endeZuEnde);
        } else if (!echteReferenz(z.teil->bankreferenz).isEmpty()) {
            referenz = einzeilig(z.teil->bankreferenz);
        } else if (!echteReferenz(z.teil->endeZuEnde).isEmpty()) {
            referenz = mitTagUndBetrag(z.teil->endeZuEnde);
        } else if (!eintragsreferenz.isEmpty()) {
            // Never the entry's reference alone: the sister parts would look like repeats.
            referenz = eintragsreferenz + u'/' + QString::number(z.position);
        }

        const QString verwendungszweck = zweck(z.teil, e);
        zeile.resize(0);
        const auto zelle = [&](QStringView text, bool letzte = false) {
            haengeZelleAn(text, zeile);
            zeile += letzte ? u'\n' : u'\t';
        };
        zelle(buchungstag);
        zelle(e.valuta.left(10));
        zelle(betrag);
        zelle(e.waehrung);
        zelle(name);
        zelle(partei ? partei->konto : QString());
        zelle(verwendungszweck);
        zelle(info == verwendungszweck ? QString() : info);
        zelle(status);
        zelle(referenz);
        zelle(ziel.kennung);
        zelle(m_block.id, true);
        ziel.zeilen += zeile.toUtf8();
        ++ziel.anzahl;
    }
    return true;
}

void Leser::blockFertig()
{
    const int konto = kontoDesBlocks();
    if (m_dokument.ordnung.isEmpty())
        m_dokument.ordnung = (m_block.von.isEmpty() ? m_block.erstellt : m_block.von).left(10);
    const auto finde = [&](QStringView art) -> const Saldo * {
        for (const Saldo &saldo : std::as_const(m_block.salden))
            if (saldo.art.trimmed() == art)
                return &saldo;
        return nullptr;
    };
    const Saldo *anfang = finde(u"OPBD");
    if (!anfang)
        anfang = finde(u"PRCD");
    const Saldo *ende = finde(u"CLBD");
    if (!anfang || !ende)
        return;
    const auto wert = [](const Saldo &saldo) -> std::optional<qint64> {
        const std::optional<qint64> betrag = liesBetrag(saldo.betrag);
        if (!betrag)
            return std::nullopt;
        return saldo.zeichen.trimmed() == u"DBIT" ? -*betrag : *betrag;
    };
    const std::optional<qint64> von = wert(*anfang);
    const std::optional<qint64> bis = wert(*ende);
    qint64 erwartet = 0;
    if (!von || !bis || !m_block.summeGueltig || __builtin_add_overflow(*von, m_block.gebucht, &erwartet)
        || erwartet == *bis)
        return;
    m_dokument.konten[konto].warnungen << QStringLiteral(
        "Der Kontoauszug vom %1 geht nicht auf: Anfangssaldo %2 + Umsätze %3 ≠ Endsaldo %4.")
                                              .arg(tagText(ende->datum.left(10)), betragText(*von, true),
                                                  betragText(m_block.gebucht, true), betragText(*bis, true));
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
        m_pruefeUtf8 = !utf16 && !erklaerung.match(QString::fromLatin1(anfang)).hasMatch();
    }
    fuettere();
    while (true) {
        if (m_pruefeUtf8 && m_latin1)
            return Ausgang::AlsLatin1;
        const QXmlStreamReader::TokenType art = m_xml.readNext();
        if (m_xml.hasError()) {
            if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && fuettere())
                continue;
            if (m_pruefeUtf8 && m_latin1)
                return Ausgang::AlsLatin1;
            const QString grund = m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError
                ? QStringLiteral("die Datei endet mitten im Dokument.")
                : m_xml.errorString();
            m_fehler
                = QStringLiteral("Die Datei ist kein vollständiges camt-Dokument: Zeile %1, Spalte %2: %3")
                      .arg(m_xml.lineNumber())
                      .arg(m_xml.columnNumber())
                      .arg(grund);
            return Ausgang::Fehler;
        }
        switch (art) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // A DTD can declare entities that expand without end or name
            // other files; a camt document has none.
            m_fehler
                = QStringLiteral("Die Datei enthält eine Dokumenttypdeklaration oder Entität (Zeile %1, "
                                 "Spalte %2); eine camt-Datei hat keine, und eine solche Datei wird nicht "
                                 "gelesen.")
                      .arg(m_xml.lineNumber())
                      .arg(m_xml.columnNumber());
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
            const int knoten = m_stapel.empty() ? 0 : eltern < 0 ? -1 : m_baum->kind(eltern, m_xml.name());
            m_stapel.push_back(knoten);
            if (knoten > 0 && !beginne(m_baum->feld(knoten)))
                return Ausgang::Fehler;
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
            if (knoten > 0 && !beende(m_baum->feld(knoten)))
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

} // namespace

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
            return Fehler { leser.fehler() };
        case Ausgang::AlsLatin1:
            continue;
        }
    }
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
    qsizetype i = anfang.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < anfang.size()
        && (anfang[i] == ' ' || anfang[i] == '\t' || anfang[i] == '\r' || anfang[i] == '\n'))
        ++i;
    return anfang.sliced(i).startsWith('<') && anfang.contains("urn:iso:std:iso:20022:tech:xsd:camt.05");
}
