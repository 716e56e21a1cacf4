#pragma once

#include "text/Ergebnis.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// How a camt entry becomes lines of the statement table
// (statement/Umsatztabelle.h): plain structs of what the reader gathered,
// as written in the file, and the rules over them. No XML here.

struct Camtpartei
{
    QString name;
    QString konto;
    QString endName; // the ultimate debtor or creditor
};

// TxDtls: one payment within an entry.
struct Camtteil
{
    QString betrag;
    QString betragDetails; // AmtDtls/TxAmt, where .02 writes the payment's amount
    QString zeichen;
    QString bankreferenz;
    QString endeZuEnde;
    QString info;
    Camtpartei zahler;
    Camtpartei empfaenger;
    QStringList ustrd;
    QStringList strukturreferenzen;
    bool rueckgabe = false;
};

// Ntry: one posting on the account.
struct Camteintrag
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
    QList<Camtteil> teile;
    qint64 zeile = 0; // where it starts in the file, for messages
    qint64 spalte = 0;
};

struct Camtsaldo
{
    QString art;
    QString betrag;
    QString zeichen;
    QString datum;
};

namespace Camtregeln {

// Amounts in hundred-thousandths: camt amounts have at most five decimals.
inline constexpr qint64 einheit = 100000;

// Digits with at most one "." and five decimals, in hundred-thousandths.
std::optional<qint64> betrag(QStringView text);
// "-1500,00" for the table; with `tausender` "−1.500,00" for a message. At
// least two decimals, more only where the amount has them.
QString betragText(qint64 wert, bool tausender);
// To the hundredth, half away from zero.
qint64 gerundet(qint64 wert);
// CRDT +1, DBIT −1.
std::optional<int> vorzeichen(QStringView zeichen);
// BOOK (or none), PDNG and FUTR, INFO as the table's status texts; any other
// code as written.
QString statusText(QStringView status);
// "2023-06-20" (also the day of a date-time) as "20.06.2023"; anything else as written.
QString tagText(const QString &datum);
// One line an entry gives: the whole entry, or one payment of a batch.
struct Posten
{
    qint64 betrag; // signed
    const Camtteil *teil; // nullptr where the entry names no payment
    qsizetype position; // in the batch, from 1; 0 for a whole entry
};

struct Aufteilung
{
    std::vector<Posten> posten; // empty when the entry has no amount
    qint64 gesamt = 0; // signed, what the entry moves
    QString warnung; // a batch booked whole
};
// One line per payment of a batch whose payments are listed and add up, one
// for the entry otherwise. `zeichen` is the entry's sign, if it has one.
Aufteilung teileAuf(const Camteintrag &eintrag, std::optional<int> zeichen);

struct Gegenseite
{
    QString name;
    QString konto;
};
// The other party by role: the payer of a credit, the payee of a debit; a
// reversal or a return keeps the roles of the original payment. Never the
// statement's own account `eigenes` (as kontoOhneLeer gives it).
Gegenseite gegenseite(const Posten &posten, bool umgekehrt, QStringView eigenes);

// The bank's reference for the line: the entry's, a payment's, or the
// end-to-end id with the day and amount; empty where the bank gives none.
QString referenz(
    const Posten &posten, const Camteintrag &eintrag, QStringView buchungstag, QStringView betrag);

// The purpose of a payment: its unstructured lines, else its structured
// references, else its own additional text, else the entry's.
QString zweck(const Camtteil *teil, const Camteintrag &eintrag);

// The table lines of one entry of account `kennung` in statement `auszug`,
// their amounts to the hundredth, each rounded one named in a warning.
struct Buchung
{
    QByteArray zeilen; // UTF-8, each line ended by LF
    qint64 anzahl = 0;
    bool gebucht = false; // counts towards the balance
    qint64 gesamt = 0;
    QStringList warnungen;
};
Ergebnis<Buchung> buche(const Camteintrag &eintrag, const QString &kennung, QStringView auszug);

// Why a statement's balances do not add up with its booked entries
// (`gebucht`, or nullopt where their sum overflowed, which never adds up);
// empty when they do or when the statement has no opening and closing balance.
QString saldowarnung(const QList<Camtsaldo> &salden, std::optional<qint64> gebucht);

} // namespace Camtregeln
