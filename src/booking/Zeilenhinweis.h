#pragma once

#include "statement/Feldschnitt.h"
#include "statement/Kontoauszug.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <array>

// What can look wrong with a line of a statement, without changing what is
// handed over: the heading line, a closing balance or a line broken in two
// show this way before anything is sent.
enum class Hinweisart : quint8 {
    KeinDatum, // the date field holds no readable date
    KeinBetrag, // no digit in the amount field (nor in the debit field)
    Feldanzahl, // another field count than most lines have
    TextZuLang, // a text the booking script cannot receive as an argument
};
inline constexpr std::size_t anzahlHinweisarten = 4;

// The notes of one line; several at once.
class Hinweisarten
{
public:
    bool hat(Hinweisart art) const { return m_bits & bit(art); }
    void setze(Hinweisart art) { m_bits |= bit(art); }
    bool leer() const { return m_bits == 0; }
    bool operator==(const Hinweisarten &) const = default;

private:
    static quint8 bit(Hinweisart art) { return quint8(1u << unsigned(art)); }
    quint8 m_bits = 0;
};

// Lines with notes, by kind, for a summary.
struct Hinweiszaehler
{
    std::array<qint64, anzahlHinweisarten> anzahl {};
    qint64 zeilen = 0; // lines with at least one note

    void zaehle(Hinweisarten arten);
    qint64 operator[](Hinweisart art) const { return anzahl[std::size_t(art)]; }
    // "2 Zeilen mit Hinweis: 1 ohne Datum, 2 ohne Betrag, 1 mit anderer
    // Feldanzahl"; empty when no line has one.
    QString text() const;
};

// A line's field count as the row fields of a run count it: at most anz_spalten.
qint64 feldanzahl(QStringView zeile, const Feldschnitt &schnitt, qint64 anz_spalten);

// Which field count most lines have; of two equally common counts the larger.
class Feldanzahlen
{
public:
    void zaehle(qint64 anzahl)
    {
        // Lines of one count come in long runs; the table sees each run once.
        if (anzahl == m_wert) {
            ++m_folge;
            return;
        }
        uebertrage();
        m_wert = anzahl;
        m_folge = 1;
    }
    qint64 haeufigste();

private:
    void uebertrage();

    QHash<qint64, qint64> m_haeufigkeit;
    qint64 m_wert = -1;
    qint64 m_folge = 0;
};

// The most common field count of the first `anzahl` lines of the statement.
qint64 haeufigsteFeldanzahl(const Kontoauszug &auszug, qint64 anzahl);

struct Zeilenhinweis
{
    Hinweisarten arten;
    QString text; // "kein Betrag; 3 statt 12 Felder", empty when nothing looks wrong
};

// Finds the notes of the lines of one run, in order.
class Zeilenpruefung
{
public:
    explicit Zeilenpruefung(qint64 haeufigsteFeldanzahl);

    // After the steps of a line. `datumGelesen`: the date step ran and read a
    // date; `datum`: the booking's date text after it; `betrag` and `soll`:
    // the fields that give the amount (`soll` empty when no debit column is
    // used); `feldanzahl`: the line's row field count.
    Zeilenhinweis pruefe(
        bool datumGelesen, QStringView datum, QStringView betrag, QStringView soll, qint64 feldanzahl);

private:
    qint64 m_haeufigste;
    bool m_datumGelesen = false; // an earlier line of the run read a date
};
