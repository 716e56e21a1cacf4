#pragma once

#include "booking/Auswertung.h"
#include "booking/Geldbetrag.h"
#include "booking/Schraegstrichfolge.h"
#include "booking/Zeilenhinweis.h"

#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <vector>

class Buchungsvorschau;

// Watches the building of a preview from outside, e.g. from another thread
// than the one that builds it.
struct Vorschaubeobachter
{
    // After line `zeile` of `gesamt` has been evaluated.
    std::function<void(qint64 zeile, qint64 gesamt)> fortschritt;
    // Asked after each line; true ends the building there. The lines
    // evaluated so far are kept.
    std::function<bool()> abbrechen;
    // Once the first `ersteZeilen` lines are kept: a copy of the preview so
    // far, to be shown while the rest is built. It is no longer than that.
    qint64 ersteZeilen = 0;
    std::function<void(Buchungsvorschau anfang)> anfang;
};

// What a send would do with every line of the statement: the nine texts it
// would hand to the booking script, or why the line is left out, and the
// note on a line that looks wrong. Built from one evaluation; the texts of
// all lines live in a few large blocks, and a line keeps only its place in
// them, so a statement of a million lines costs no object per line or cell.
class Buchungsvorschau
{
public:
    Buchungsvorschau() = default;
    // When the column test fails, spaltenfehler() holds its message and no
    // line is kept.
    explicit Buchungsvorschau(const Laufeingabe &eingabe, const Vorschaubeobachter &beobachter = {});

    const QString &spaltenfehler() const { return m_spaltenfehler; }
    // Stopped by the observer: only the first anzahl() of the statement's
    // lines are kept, and the sums cover only those.
    bool abgebrochen() const { return m_abgebrochen; }

    qint64 anzahl() const { return qint64(m_saetze.size()); }
    qint64 zeile(qint64 i) const { return m_saetze[std::size_t(i)].zeile; }
    Auslassung auslassung(qint64 i) const { return m_saetze[std::size_t(i)].auslassung; }
    Richtung richtung(qint64 i) const { return m_saetze[std::size_t(i)].richtung; }
    // A text of line i as the script would get it; empty for a line before
    // the start marker.
    QStringView text(qint64 i, Buchungsfeld feld) const { return stueck(i, int(feld)); }
    QStringView hinweis(qint64 i) const { return stueck(i, anzahlBuchungsfelder); }
    // The amount as money with its direction ("−1.080,00"), or what the
    // target makes of an amount it books nothing of.
    QString umsatz(qint64 i) const;

    // The lines by outcome, the lines with a note by kind, and the sums of
    // the debits and credits that would be handed over, in hundredths.
    const Auswertungszaehler &zaehler() const { return m_zaehler; }
    const Hinweiszaehler &hinweise() const { return m_hinweise; }
    qint64 sollSumme() const { return m_soll; }
    qint64 habenSumme() const { return m_haben; }
    // One line for above the table; the column test's message when it failed.
    QString zusammenfassung() const;

    // Bytes held for the lines and their texts.
    qint64 speicherBytes() const;

private:
    struct Satz
    {
        qint64 zeile;
        quint32 block;
        quint32 anfang; // where the line's first text starts in its block
        // Where each text ends, counted from `anfang`; the tenth is the note.
        std::array<quint32, anzahlBuchungsfelder + 1> ende;
        Auslassung auslassung;
        Richtung richtung;
    };

    void aufnehmen(const Zeilenauswertung &z, QStringView konto);
    // Piece k of a line's texts: the nine fields in their order, then the note.
    QStringView stueck(qint64 i, int k) const;

    QString m_spaltenfehler;
    bool m_abgebrochen = false;
    qint64 m_gesamt = 0; // the statement's lines
    std::vector<Satz> m_saetze;
    std::vector<QString> m_bloecke;
    Auswertungszaehler m_zaehler;
    Hinweiszaehler m_hinweise;
    Schraegstrichfolge m_schraegstrichfolge = Schraegstrichfolge::Keine;
    qint64 m_soll = 0;
    qint64 m_haben = 0;
};
