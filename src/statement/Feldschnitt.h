#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <vector>

// How a line of a statement is cut into fields. The column count, the table,
// the notes, the "/" order and the booking run all cut with it, so they agree.
//
// A field that begins with a double quote runs to its closing quote (a
// doubled "" inside does not close it), and a separator inside it does not
// cut; after the closing quote the field runs on to the next separator. A
// quote that does not close in its line is an ordinary character, so a
// broken line is cut at every separator. A field's text loses every quote.
// The separator is found without regard to letter case; an empty one never
// cuts, and one that holds a quote cuts wherever it stands.
class Feldschnitt
{
public:
    explicit Feldschnitt(const QString &trennzeichen);

    const QString &trennzeichen() const { return m_trenner; }

    // Where the field that begins at `von` (0, or just past a separator) ends:
    // at the separator after it, or at the line's end.
    qsizetype feldende(QStringView zeile, qsizetype von) const;
    // Where field n (from 1) begins, searching on from `von`, where field `ab`
    // begins; -1 when the line has fewer fields.
    qsizetype feldanfang(QStringView zeile, qsizetype n, qsizetype ab = 1, qsizetype von = 0) const;
    qsizetype anzahl(QStringView zeile) const;
    // Field n (from 1) without its quotes; empty for n < 1 and past the last
    // field. May be a view of `puffer`.
    QStringView feld(QStringView zeile, qsizetype n, QString &puffer) const;
    // The first `hoechstens` fields without their quotes. Fields that had
    // quotes are kept in `puffer`: the views hold until it is used again.
    void felder(
        QStringView zeile, qsizetype hoechstens, std::vector<QStringView> &ziel, QString &puffer) const;

    // Whether a separator stands inside a quoted field of `zeile`: only then
    // do the line's quotes change how it is cut.
    bool schuetzt(QStringView zeile) const;
    // The same two for a line in Mac OS Roman bytes, as loading keeps it.
    qsizetype anzahl(QByteArrayView zeile) const;
    bool schuetzt(QByteArrayView zeile) const;
    // The form in which loading keeps a line: without its quotes, unless a
    // separator stands inside a quoted field of it.
    void bereinige(QString &zeile) const;

    // `text` without its quotes: `text` itself when it has none, else a view of `puffer`.
    static QStringView ohneQuotes(QStringView text, QString &puffer);

private:
    qsizetype trennerAb(QStringView zeile, qsizetype von) const;
    qsizetype einfacheAnzahl(QStringView zeile) const;
    template <typename Stelle> bool ohneQuotesJederTrenner(QStringView zeile, Stelle stelle) const;

    QString m_trenner;
    Qt::CaseSensitivity m_suchmodus;
    // The separator is one character without letter case: searched for directly.
    char16_t m_zeichen = 0;
    bool m_einzeln = false;
    // And it lies in the Mac OS Roman set, as this byte: a line of bytes is
    // cut without becoming UTF-16.
    char m_byte = 0;
    bool m_byteweise = false;
    bool m_quotes; // quotes can keep a separator from cutting
};
