#pragma once

#include "statement/Blockspeicher.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

// The cleaned lines of a statement. Every character of a loaded line lies in
// the Mac OS Roman set, so a line is kept as one byte per character of that
// set, in the few large blocks of a Blockspeicher: half of what UTF-16 texts
// would take, and no allocation per line. A line becomes UTF-16 only where it
// is shown or read by the booking steps, into a buffer those reuse.
//
// Copies share their lines until one of them changes (then it takes a copy
// of its own), so that the table and a send's thread can each hold the
// statement without copying megabytes. Reading one list from several threads
// is safe; changing it is for its owner alone.
class Zeilenliste
{
public:
    Zeilenliste() = default;
    // Characters outside the Mac OS Roman set become "?", as loading makes them.
    explicit Zeilenliste(const QStringList &zeilen);

    qsizetype size() const { return m_daten ? qsizetype(m_daten->orte.size()) : 0; }
    bool isEmpty() const { return size() == 0; }

    // Line `i` in Mac OS Roman, one byte per character.
    QByteArrayView bytes(qsizetype i) const
    {
        const Ort &ort = m_daten->orte[std::size_t(i)];
        return { ort.anfang, ort.laenge };
    }
    // Line `i` in `puffer`, whose memory serves line after line; the view
    // holds until `puffer` changes.
    QStringView lesen(qsizetype i, QString &puffer) const;
    QString at(qsizetype i) const;
    // Empty past the end.
    QString value(qsizetype i) const { return i >= 0 && i < size() ? at(i) : QString(); }
    QStringList alsListe() const;

    void append(QStringView zeile);
    // A line already in Mac OS Roman bytes.
    void appendBytes(QByteArrayView zeile);
    // Line `i` becomes `zeile`; in its old place when it is no longer.
    void ersetzen(qsizetype i, QStringView zeile);
    Zeilenliste &operator<<(QStringView zeile)
    {
        append(zeile);
        return *this;
    }
    // Also for a text still being built.
    Zeilenliste &operator<<(const QString &zeile) { return *this << QStringView(zeile); }
    // Room for `zeilen` lines and `bytes` of their text, e.g. from the file's size.
    void reserve(qsizetype zeilen, qsizetype bytes = 0);
    void clear();

    // The characters of all lines together.
    qsizetype textBytes() const;
    // What the lines take: their blocks and the index.
    qsizetype speicherBytes() const;

    bool operator==(const Zeilenliste &andere) const;

private:
    struct Ort
    {
        char *anfang;
        qsizetype laenge;
    };

    struct Daten
    {
        Blockspeicher texte;
        std::vector<Ort, Blockallokator<Ort>> orte;
    };

    // The lines of this list alone, copied first while another list shares them.
    Daten &eigene() { return m_daten && m_daten.use_count() == 1 ? *m_daten : abkoppeln(); }
    Daten &abkoppeln();

    std::shared_ptr<Daten> m_daten;
};

// The Mac OS Roman bytes of `text` into `ziel`, which must have room for
// text.size() bytes; a character outside the set becomes "?".
void alsMacRoman(QStringView text, char *ziel);
// The characters of Mac OS Roman `bytes` into `ziel`, room for bytes.size().
void ausMacRoman(QByteArrayView bytes, char16_t *ziel);
