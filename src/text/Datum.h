#pragma once

#include <QString>
#include <QStringView>

#include <compare>

// A date and a time of day, as the booking run needs it: components set one
// at a time or all three at once, texts read as dates that either succeed or
// leave the date alone. Proleptic Gregorian calendar; year 0 exists, so any
// year the "-" and "/" rules of a statement produce can be held.
class Datum
{
public:
    // 1 January 1970, 00:00.
    Datum() = default;
    Datum(qint64 jahr, qint64 monat, qint64 tag, int msekundenDesTages = 0);

    static Datum jetzt();

    qint64 jahr() const;
    int monat() const;
    int tag() const;
    int msekundenDesTages() const { return m_ms; }

    // Sets the three together. A component out of range (month 13, day 0,
    // 31 April) carries over into the next month or year once, on the finished
    // triple, so the result never depends on the date held before. Values so
    // far out that no calendar date results leave the date unchanged and
    // return false. The time of day is kept.
    bool setzeJahrMonatTag(qint64 jahr, qint64 monat, qint64 tag);
    // One component at a time, the others kept, with the same carry-over.
    bool setzeJahr(qint64 jahr);
    bool setzeMonat(qint64 monat);
    bool setzeTag(qint64 tag);

    // Reads `text` as a date. Accepted, after blanks at either end:
    //   D.M.YYYY and DD.MM.YYYY   ("5.1.2023", "05.01.2023"),
    //   D.M.YY                    (two-digit year: 20YY, "05.01.24" is 2024),
    //   D.M.Y and D.M.YYY         (years below 100 and 1000 as written back),
    //   YYYY-MM-DD                (ISO),
    // each also with a time of day after it (see ohneUhrzeit), which is
    // ignored. Day and month must form a real calendar date. Slash forms are
    // never accepted. On success the date becomes that day at 00:00 and true
    // is returned; on failure it stays as it was.
    bool liesText(QStringView text);

    // `text` without a time of day that follows the date after blanks or a
    // "T": "H:MM", "H:MM:SS" with an optional fraction of a second, then
    // optionally "Z" or an offset such as "+01:00" ("15.01.2023 10:30",
    // "2023-01-15T10:30:00Z"). Unchanged when no such time ends the text.
    static QStringView ohneUhrzeit(QStringView text);

    // The same day at 00:00.
    Datum tagesanfang() const;

    // "05.01.2023": two-digit day and month, the year as a plain number.
    QString alsText() const;
    // The same text into `ziel`, replacing what it held: the booking run
    // writes every line's dates into texts it keeps, without allocating.
    void schreibeText(QString &ziel) const;

    auto operator<=>(const Datum &) const = default;
    bool operator==(const Datum &) const = default;

private:
    // The day that liesText has read, when it is a calendar date.
    bool setzeTagGeprueft(int jahr, int monat, int tag);

    qint64 m_tage = 0; // days since 1 January 1970
    int m_ms = 0; // milliseconds since midnight
};
