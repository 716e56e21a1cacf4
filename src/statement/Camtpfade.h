#pragma once

#include "statement/Camtregeln.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

// Which elements of a camt document the reader takes, and where each one's
// text goes.

struct Camtblock
{
    QString id;
    QString iban;
    QString kontoSonst;
    QString erstellt;
    QString von;
    QList<Camtsaldo> salden;
};

// What the reader has gathered so far of the block, balance, entry and
// payment it is in.
struct Camtstand
{
    Camtblock block;
    Camtsaldo saldo;
    Camteintrag eintrag;
    Camtteil teil;
};

// What an element on a path is to the reader. A scope gathers what lies
// inside it until it ends; a text is filed where its path says.
enum class Camtelement : quint8 {
    Block, // Stmt, Rpt or Ntfctn: one account's statement
    Saldo,
    Eintrag,
    Teil,
    Text,
    Betrag, // a text that must be an amount
};

inline constexpr int ersteCamtversion = 2; // camt.05x.001.02
inline constexpr int letzteCamtversion = 13;

// Files an element's text (moved) into the state.
using Camtablage = void (*)(Camtstand &stand, QString &&text);

struct Camtpfad
{
    QStringView pfad; // below Stmt, Rpt or Ntfctn
    Camtelement element;
    Camtablage ablage = nullptr; // for Text and Betrag
    int ab = ersteCamtversion; // the versions that write the path
    int bis = letzteCamtversion;
    Camtablage ccy = nullptr; // files the element's currency attribute
};

// The paths of one message ("052", "053" or "054") in one version as a tree,
// searched one element at a time as the reader descends. Node 0 is Document.
class Camtpfadbaum
{
public:
    Camtpfadbaum(QStringView art, int version);

    // -1 when `name` is on no path below `knoten`.
    int kind(int knoten, QStringView name) const;
    // nullptr for a node that only leads to others.
    const Camtpfad *pfad(int knoten) const { return m_knoten[size_t(knoten)].pfad; }

private:
    struct Knoten
    {
        QStringView name;
        const Camtpfad *pfad;
        std::vector<int> kinder;
    };
    int neu(int eltern, QStringView name);

    std::vector<Knoten> m_knoten;
};
