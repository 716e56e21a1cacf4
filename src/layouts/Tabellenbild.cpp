/*
 * Reads the first lines of a probe as a table. tabellenbild cuts each line into cells and joins
 * records whose quotes span lines. It marks lines holding both a date and an amount as bookings,
 * narrows them to the largest block of the most common field count, and finds the heading above
 * that block. The member functions then judge one column at a time over those booking lines only.
 * The separator passed in decides every cell; vermutetesTrennzeichen picks one by scoring the same
 * lines under each candidate.
 */
#include "layouts/Tabellenbild.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace {

bool istLeer(const QString &zeile) { return zeile.trimmed().isEmpty(); }

// Kind of the cell in that column; a line too short for the column counts as Leer, so ragged lines
// never index out of range.
Zellart art(const QStringList &zeile, qsizetype spalte)
{
    return spalte < zeile.size() ? zellart(zeile[spalte]) : Zellart::Leer;
}

// Counts plain double quotes; an odd count means a quoted field stays open past the line's end.
qsizetype quotes(const QString &zeile) { return zeile.count(u'"'); }

} // namespace

// True only when exactly one cell is neither empty, a date, an amount nor a number, and that cell
// is a balance word compared without case after a trailing colon is cut. ["Kontostand:",
// "31.01.2024", "1.234,56"] is one; ["Saldo", "Miete", "5,00"] is not, since a second word
// appears; a line of numbers alone is not either.
bool istSaldozeile(const QStringList &zellen)
{
    static const QStringList woerter { QStringLiteral("saldo"), QStringLiteral("anfangssaldo"),
        QStringLiteral("endsaldo"), QStringLiteral("kontostand"), QStringLiteral("online-saldo"),
        QStringLiteral("alter kontostand"), QStringLiteral("neuer kontostand"),
        QStringLiteral("opening balance"), QStringLiteral("closing balance"), QStringLiteral("balance"),
        QStringLiteral("solde") };
    bool wort = false;
    for (const QString &zelle : zellen) {
        QString text = zelle.simplified();
        if (text.endsWith(u':'))
            text.chop(1);
        const Zellart a = zellart(text);
        if (a == Zellart::Leer || a == Zellart::Datum || a == Zellart::Betrag || a == Zellart::Zahl)
            continue;
        if (wort || !woerter.contains(text, Qt::CaseInsensitive))
            return false;
        wort = true;
    }
    return wort;
}

Tabellenbild tabellenbild(const Dateiprobe &probe, const QString &trennzeichen)
{
    Tabellenbild bild;
    bild.trennzeichen = trennzeichen;
    const qsizetype anzahl = std::min(probe.zeilen.size(), bildzeilen);
    for (qsizetype i = 0; i < anzahl; ++i) {
        QString text = probe.zeilen[i];
        qsizetype bis = i;
        // A line with an odd quote count takes in up to nine following lines, one at a time and
        // joined by spaces, until the count is even; if it never gets even within that range or
        // the look limit, the line is cut alone.
        if (quotes(text) % 2 == 1) {
            QString verbunden = text;
            for (qsizetype j = i + 1; j < std::min(anzahl, i + 10); ++j) {
                verbunden += u' ' + probe.zeilen[j];
                if (quotes(verbunden) % 2 == 0) {
                    text = verbunden;
                    bis = j;
                    break;
                }
            }
        }
        // i is reused below to step over the lines taken in, so the record's own index is kept
        // here.
        const qsizetype erste = i;
        bild.zellen << zellen(text, trennzeichen);
        // The lines taken in get empty cell lists so that zellen keeps the same indices as
        // probe.zeilen, which the block and heading search below rely on.
        for (i = erste + 1; i <= bis; ++i)
            bild.zellen << QStringList();
        // Resumes at the last line taken in; the loop's increment then moves past it.
        i = bis;
        const QStringList &zeile = bild.zellen[erste];
        // Lines of fewer than two cells cannot be table rows, and balance lines hold a date and an
        // amount but are no bookings.
        if (zeile.size() < 2 || istSaldozeile(zeile))
            continue;
        bool datum = false;
        bool betrag = false;
        for (const QString &zelle : zeile) {
            const Zellart a = zellart(zelle);
            datum = datum || a == Zellart::Datum;
            betrag = betrag || a == Zellart::Betrag;
        }
        if (datum && betrag)
            bild.datenzeilen << erste;
    }
    if (bild.datenzeilen.isEmpty())
        return bild;
    // The table's lines have the field count most such lines have: a
    // preamble's "Saldo;31.01.2024;1.234,56" holds a date and an amount too,
    // and would otherwise be taken for the table's first line. Lines of one
    // table may have a few fields more (livebank); not fewer.
    QHash<qsizetype, qsizetype> anzahlen;
    for (const qsizetype i : std::as_const(bild.datenzeilen))
        ++anzahlen[bild.zellen[i].size()];
    // The most common field count wins, ties going to the smaller count; 0 has no entry, so the
    // first count seen replaces it. With 20 lines of 8 fields and one of 3, feldanzahl is 8 and
    // the 3-field line drops out.
    qsizetype feldanzahl = 0;
    for (auto it = anzahlen.cbegin(); it != anzahlen.cend(); ++it)
        if (it.value() > anzahlen.value(feldanzahl)
            || (it.value() == anzahlen.value(feldanzahl) && it.key() < feldanzahl))
            feldanzahl = it.key();
    bild.datenzeilen.removeIf([&](qsizetype i) { return bild.zellen[i].size() < feldanzahl; });
    // Of several blocks of such lines (a preamble's summary in the same
    // shape, a second table after a blank line), the one with the most.
    QList<QList<qsizetype>> bloecke;
    qsizetype vorige = -1;
    for (const qsizetype i : std::as_const(bild.datenzeilen)) {
        bool getrennt = bloecke.isEmpty();
        // Two booking lines stay in one block unless a line between them is blank or has fewer
        // than feldanzahl cells; a line emptied by a joined record is no break, nor is a
        // full-width line without a date or amount.
        for (qsizetype j = vorige + 1; j < i && !getrennt; ++j) {
            const QStringList &zeile = bild.zellen[j];
            const bool umbrochen = zeile.isEmpty() && !istLeer(probe.zeilen[j]);
            getrennt = !umbrochen && (istLeer(probe.zeilen[j]) || zeile.size() < feldanzahl);
        }
        if (getrennt)
            bloecke.append(QList<qsizetype>());
        bloecke.last() << i;
        vorige = i;
    }
    // On equal sizes std::max_element keeps the first block, so the earlier table wins; bloecke
    // cannot be empty here, as datenzeilen still holds the lines of the most common count.
    bild.datenzeilen = *std::max_element(bloecke.cbegin(), bloecke.cend(),
        [](const QList<qsizetype> &a, const QList<qsizetype> &b) { return a.size() < b.size(); });
    // The heading: the nearest line above the first booking that is not
    // blank, has cells, and holds neither a date nor an amount.
    for (qsizetype i = bild.datenzeilen.front() - 1; i >= 0; --i) {
        if (istLeer(probe.zeilen[i]))
            continue;
        const QStringList &zeile = bild.zellen[i];
        const bool nurWoerter = std::none_of(zeile.cbegin(), zeile.cend(), [](const QString &zelle) {
            const Zellart a = zellart(zelle);
            return a == Zellart::Datum || a == Zellart::Betrag;
        });
        // Only the first non-blank line above is judged: with a date, an amount or fewer than two
        // cells there, kopfzeile stays -1.
        if (zeile.size() >= 2 && nurWoerter)
            bild.kopfzeile = i;
        break;
    }
    return bild;
}

Zellart Tabellenbild::spaltenart(qsizetype spalte) const
{
    // One counter per Zellart value, indexed by the enum's value.
    std::array<qsizetype, 6> anzahl {};
    const auto von = [&anzahl](Zellart a) { return anzahl[std::size_t(a)]; };
    for (const qsizetype i : datenzeilen)
        ++anzahl[std::size_t(art(zellen[i], spalte))];
    const qsizetype voll = datenzeilen.size() - von(Zellart::Leer);
    if (voll == 0)
        return Zellart::Leer;
    // A column is Datum, Zahl or Text only when every filled cell is that kind; Zahl is tested
    // before Betrag, so digits alone stay Zahl. Three amounts and two digit-only cells give
    // Betrag; four dates and one text give Text.
    for (const Zellart a : { Zellart::Datum, Zellart::Zahl, Zellart::Text })
        if (von(a) == voll)
            return a;
    if (von(Zellart::Betrag) + von(Zellart::Zahl) == voll)
        return Zellart::Betrag;
    return Zellart::Text;
}

double Tabellenbild::anteil(qsizetype spalte, Zellart gesucht) const
{
    qsizetype voll = 0;
    qsizetype treffer = 0;
    for (const qsizetype i : datenzeilen) {
        const Zellart a = art(zellen[i], spalte);
        if (a == Zellart::Leer)
            continue;
        ++voll;
        if (a == gesucht || (gesucht == Zellart::Betrag && a == Zellart::Zahl))
            ++treffer;
    }
    // Empty cells are left out of both counts: 3 amounts, 1 text and 6 empty cells give 0.75; a
    // column with no filled cell gives 0.
    return voll == 0 ? 0.0 : double(treffer) / double(voll);
}

qsizetype Tabellenbild::spaltenzahl() const
{
    qsizetype hoechstens = 0;
    for (const qsizetype i : datenzeilen)
        hoechstens = std::max(hoechstens, zellen[i].size());
    return hoechstens;
}

QString Tabellenbild::ueberschrift(qsizetype spalte) const
{
    // -1 stands for no heading, and a heading shorter than the table gives an empty text for the
    // columns beyond it.
    if (kopfzeile < 0 || spalte >= zellen[kopfzeile].size())
        return {};
    return zellen[kopfzeile][spalte].simplified();
}

QString Tabellenbild::beispiel(qsizetype spalte) const
{
    for (const qsizetype i : datenzeilen)
        if (spalte < zellen[i].size() && !zellen[i][spalte].trimmed().isEmpty())
            return zellen[i][spalte].simplified();
    return {};
}

QString vermutetesTrennzeichen(const Dateiprobe &probe)
{
    // Semicolon is kept when no candidate cuts any line into two or more cells.
    QString bestes = QStringLiteral(";");
    qsizetype besteZeilen = 0;
    const qsizetype anzahl = std::min(probe.zeilen.size(), bildzeilen);
    for (const QString &kandidat :
        { QStringLiteral(";"), QStringLiteral("\t"), QStringLiteral(","), QStringLiteral("|") }) {
        // Many lines of the same cell count, and many cells in them: a
        // separator that also stands inside texts cuts a few lines in two.
        QHash<qsizetype, qsizetype> haeufigkeit;
        for (qsizetype i = 0; i < anzahl; ++i) {
            const qsizetype n = zellen(probe.zeilen[i], kandidat).size();
            if (n >= 2)
                ++haeufigkeit[n];
        }
        qsizetype zeilen = 0;
        for (auto it = haeufigkeit.cbegin(); it != haeufigkeit.cend(); ++it)
            zeilen = std::max(zeilen, it.value() * (it.key() - 1));
        // Only a strictly higher score replaces the best, so on a tie the earlier of ";", tab,
        // ",", "|" wins.
        if (zeilen > besteZeilen) {
            besteZeilen = zeilen;
            bestes = kandidat;
        }
    }
    return bestes;
}
