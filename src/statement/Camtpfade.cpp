/*
 * Lists every camt path the reader follows, each with its element kind, the function that files
 * its text into Camtstand and the versions that write it, and builds from them a tree for one
 * message type and version. The filing functions are generated from member pointers, so each row
 * names its target field directly. The constructor lays Document, the message element and the
 * block as a chain, then adds each path valid for the version below the block, sharing common
 * prefixes. The reader then descends with kind() and asks pfad() for a node's row. Nodes are
 * vector indexes, and their names and rows point into the static tables.
 */
#include "statement/Camtpfade.h"

#include <array>

namespace {

// Files the text into member `feld` of the part `teil` of the state.
template <auto teil, auto feld> void ablegen(Camtstand &stand, QString &&text)
{
    (stand.*teil).*feld = std::move(text);
}
// Appends instead of replacing, for elements that may repeat in one payment, such as several Ustrd
// lines.
template <auto teil, auto feld> void anhaengen(Camtstand &stand, QString &&text)
{
    ((stand.*teil).*feld).append(std::move(text));
}
// Shorthands for the four scopes: block<&Camtblock::id> files into stand.block.id.
template <auto feld> constexpr Camtablage block = &ablegen<&Camtstand::block, feld>;
template <auto feld> constexpr Camtablage saldo = &ablegen<&Camtstand::saldo, feld>;
template <auto feld> constexpr Camtablage eintrag = &ablegen<&Camtstand::eintrag, feld>;
template <auto feld> constexpr Camtablage teil = &ablegen<&Camtstand::teil, feld>;
// The parties lie one member deeper than ablegen's two member pointers reach, so a captureless
// lambda, which converts to the function pointer type, does the filing.
template <auto feld>
constexpr Camtablage zahler = [](Camtstand &s, QString &&text) { s.teil.zahler.*feld = std::move(text); };
template <auto feld>
constexpr Camtablage empfaenger
    = [](Camtstand &s, QString &&text) { s.teil.empfaenger.*feld = std::move(text); };
// A return counts by being there.
constexpr Camtablage rueckgabe = [](Camtstand &s, QString &&) { s.teil.rueckgabe = true; };

using E = Camtelement;
using T = Camteintrag;
using P = Camtpartei;

// Every path the reader follows, for every version: where versions differ,
// each path names the versions that write it.
// clang-format off
constexpr std::array pfade = {
    Camtpfad { u"Id", E::Text, block<&Camtblock::id> },
    Camtpfad { u"CreDtTm", E::Text, block<&Camtblock::erstellt> },
    Camtpfad { u"FrToDt/FrDtTm", E::Text, block<&Camtblock::von> },
    Camtpfad { u"Acct/Id/IBAN", E::Text, block<&Camtblock::iban> },
    Camtpfad { u"Acct/Id/Othr/Id", E::Text, block<&Camtblock::kontoSonst> },
    Camtpfad { u"Bal", E::Saldo },
    Camtpfad { u"Bal/Tp/CdOrPrtry/Cd", E::Text, saldo<&Camtsaldo::art> },
    Camtpfad { u"Bal/Amt", E::Text, saldo<&Camtsaldo::betrag> },
    Camtpfad { u"Bal/CdtDbtInd", E::Text, saldo<&Camtsaldo::zeichen> },
    Camtpfad { u"Bal/Dt/Dt", E::Text, saldo<&Camtsaldo::datum> },
    Camtpfad { u"Bal/Dt/DtTm", E::Text, saldo<&Camtsaldo::datum> },
    Camtpfad { u"Ntry", E::Eintrag },
    Camtpfad { u"Ntry/Amt", E::Betrag, eintrag<&T::betrag>, ersteCamtversion, letzteCamtversion, eintrag<&T::waehrung> },
    Camtpfad { u"Ntry/CdtDbtInd", E::Text, eintrag<&T::zeichen> },
    Camtpfad { u"Ntry/RvslInd", E::Text, eintrag<&T::storno> },
    Camtpfad { u"Ntry/Sts", E::Text, eintrag<&T::status>, 2, 6 },
    Camtpfad { u"Ntry/Sts/Cd", E::Text, eintrag<&T::status>, 7 },
    Camtpfad { u"Ntry/Sts/Prtry", E::Text, eintrag<&T::status>, 7 },
    Camtpfad { u"Ntry/BookgDt/Dt", E::Text, eintrag<&T::buchungstag> },
    Camtpfad { u"Ntry/BookgDt/DtTm", E::Text, eintrag<&T::buchungstag> },
    Camtpfad { u"Ntry/ValDt/Dt", E::Text, eintrag<&T::valuta> },
    Camtpfad { u"Ntry/ValDt/DtTm", E::Text, eintrag<&T::valuta> },
    Camtpfad { u"Ntry/AcctSvcrRef", E::Text, eintrag<&T::bankreferenz> },
    Camtpfad { u"Ntry/AddtlNtryInf", E::Text, eintrag<&T::info> },
    Camtpfad { u"Ntry/NtryDtls/TxDtls", E::Teil },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/Amt", E::Betrag, teil<&Camtteil::betrag>, 3 },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/CdtDbtInd", E::Text, teil<&Camtteil::zeichen>, 3 },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/AmtDtls/TxAmt/Amt", E::Betrag, teil<&Camtteil::betragDetails> },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/Refs/AcctSvcrRef", E::Text, teil<&Camtteil::bankreferenz> },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/Refs/EndToEndId", E::Text, teil<&Camtteil::endeZuEnde> },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/RltdPties/Dbtr/Nm", E::Text, zahler<&P::name>, 2, 7 },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/RltdPties/Dbtr/Pty/Nm", E::Text, zahler<&P::name>, 8 },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/RltdPties/DbtrAcct/Id/IBAN", E::Text, zahler<&P::konto> },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/RltdPties/DbtrAcct/Id/Othr/Id", E::Text, zahler<&P::konto> },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/RltdPties/UltmtDbtr/Nm", E::Text, zahler<&P::endName>, 2, 7 },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/RltdPties/UltmtDbtr/Pty/Nm", E::Text, zahler<&P::endName>, 8 },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/RltdPties/Cdtr/Nm", E::Text, empfaenger<&P::name>, 2, 7 },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/RltdPties/Cdtr/Pty/Nm", E::Text, empfaenger<&P::name>, 8 },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/RltdPties/CdtrAcct/Id/IBAN", E::Text, empfaenger<&P::konto> },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/RltdPties/CdtrAcct/Id/Othr/Id", E::Text, empfaenger<&P::konto> },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/RltdPties/UltmtCdtr/Nm", E::Text, empfaenger<&P::endName>, 2, 7 },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/RltdPties/UltmtCdtr/Pty/Nm", E::Text, empfaenger<&P::endName>, 8 },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/RmtInf/Ustrd", E::Text, &anhaengen<&Camtstand::teil, &Camtteil::ustrd> },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/RmtInf/Strd/CdtrRefInf/Ref", E::Text,
        &anhaengen<&Camtstand::teil, &Camtteil::strukturreferenzen> },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/AddtlTxInf", E::Text, teil<&Camtteil::info> },
    Camtpfad { u"Ntry/NtryDtls/TxDtls/RtrInf", E::Text, rueckgabe },
};
// clang-format on

struct Nachrichtenart
{
    QStringView art; // "052"
    QStringView element; // the only child of Document
    QStringView block; // the repeating block under it
};
// The element names between Document and the block for each message type.
constexpr std::array nachrichtenarten = {
    Nachrichtenart { u"052", u"BkToCstmrAcctRpt", u"Rpt" },
    Nachrichtenart { u"053", u"BkToCstmrStmt", u"Stmt" },
    Nachrichtenart { u"054", u"BkToCstmrDbtCdtNtfctn", u"Ntfctn" },
};

// Has an empty path and only marks the block node as a Block scope, so the reader starts and
// finishes blocks there.
constexpr Camtpfad blockpfad { u"", Camtelement::Block };

} // namespace

Camtpfadbaum::Camtpfadbaum(QStringView art, int version)
{
    // Node 0 has no row, so the reader never begins or ends Document itself.
    m_knoten.push_back({ u"Document", nullptr, {} });
    for (const Nachrichtenart &n : nachrichtenarten) {
        // Only the type from the namespace is built; for "053" the chain is Document,
        // BkToCstmrStmt and Stmt as nodes 0, 1 and 2.
        if (n.art != art)
            continue;
        const int block = neu(neu(0, n.element), n.block);
        m_knoten[size_t(block)].pfad = &blockpfad;
        for (const Camtpfad &pfad : pfade) {
            // For example, Ntry/Sts (versions 2 to 6) is skipped for version 8, where Ntry/Sts/Cd
            // still creates an Sts node, without a row, on the way.
            if (version < pfad.ab || version > pfad.bis)
                continue;
            int knoten = block;
            // Existing children are reused, so paths with a common prefix share nodes; the token
            // views point into the path literals, which live as long as the program.
            for (const QStringView name : pfad.pfad.tokenize(u'/')) {
                const int vorhanden = kind(knoten, name);
                knoten = vorhanden >= 0 ? vorhanden : neu(knoten, name);
            }
            m_knoten[size_t(knoten)].pfad = &pfad;
        }
    }
}

// A linear scan; the first child with the name wins.
int Camtpfadbaum::kind(int knoten, QStringView name) const
{
    for (const int k : m_knoten[size_t(knoten)].kinder)
        if (m_knoten[size_t(k)].name == name)
            return k;
    return -1;
}

// push_back may move m_knoten, so the parent is reached by index after it, and callers keep
// indexes, never references.
int Camtpfadbaum::neu(int eltern, QStringView name)
{
    m_knoten.push_back({ name, nullptr, {} });
    const int k = int(m_knoten.size() - 1);
    m_knoten[size_t(eltern)].kinder.push_back(k);
    return k;
}
