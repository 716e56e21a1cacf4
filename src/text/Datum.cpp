#include "text/Datum.h"

#include <QDateTime>

#include <algorithm>
#include <array>

namespace {

// Days from civil and back (H. Hinnant's algorithms), valid far beyond any
// year a statement can hold.
qint64 tageAusDatum(qint64 j, qint64 m, qint64 t)
{
    j -= m <= 2;
    const qint64 era = (j >= 0 ? j : j - 399) / 400;
    const qint64 yoe = j - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + t - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Dreier
{
    qint64 jahr;
    int monat;
    int tag;
};

Dreier datumAusTagen(qint64 z)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int t = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return { yoe + era * 400 + (m <= 2), m, t };
}

bool istSchaltjahr(qint64 j) { return (j % 4 == 0 && j % 100 != 0) || j % 400 == 0; }

int tageImMonat(qint64 j, int m)
{
    static constexpr int tage[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return m == 2 && istSchaltjahr(j) ? 29 : tage[m - 1];
}

// Far enough for any real statement, near enough that no arithmetic overflows.
constexpr qint64 grenzeJahr = 10'000'000;
constexpr qint64 grenzeMonat = 12 * grenzeJahr;
constexpr qint64 grenzeTag = 366 * grenzeJahr;

} // namespace

Datum::Datum(qint64 jahr, qint64 monat, qint64 tag, int msekundenDesTages)
    : m_ms(msekundenDesTages)
{
    setzeJahrMonatTag(jahr, monat, tag);
}

Datum Datum::jetzt()
{
    const QDateTime jetzt = QDateTime::currentDateTime();
    const QDate d = jetzt.date();
    return Datum(d.year(), d.month(), d.day(), jetzt.time().msecsSinceStartOfDay());
}

qint64 Datum::jahr() const { return datumAusTagen(m_tage).jahr; }

int Datum::monat() const { return datumAusTagen(m_tage).monat; }

int Datum::tag() const { return datumAusTagen(m_tage).tag; }

bool Datum::setzeJahrMonatTag(qint64 jahr, qint64 monat, qint64 tag)
{
    if (jahr < -grenzeJahr || jahr > grenzeJahr || monat < -grenzeMonat || monat > grenzeMonat
        || tag < -grenzeTag || tag > grenzeTag)
        return false;
    // Month first: month 13 is January of the next year, month 0 December
    // of the previous one. Then the day counts from the first of that month.
    const qint64 monate = jahr * 12 + (monat - 1);
    const qint64 j = monate >= 0 ? monate / 12 : -((-monate + 11) / 12);
    const int m = int(monate - j * 12) + 1;
    m_tage = tageAusDatum(j, m, 1) + (tag - 1);
    return true;
}

bool Datum::setzeJahr(qint64 jahr)
{
    const Dreier d = datumAusTagen(m_tage);
    return setzeJahrMonatTag(jahr, d.monat, d.tag);
}

bool Datum::setzeMonat(qint64 monat)
{
    const Dreier d = datumAusTagen(m_tage);
    return setzeJahrMonatTag(d.jahr, monat, d.tag);
}

bool Datum::setzeTag(qint64 tag)
{
    const Dreier d = datumAusTagen(m_tage);
    return setzeJahrMonatTag(d.jahr, d.monat, tag);
}

namespace {

bool istZiffer(QChar c) { return c >= u'0' && c <= u'9'; }

// The number that the ASCII digits of `text` write, -1 when another character is among them.
int ziffernwert(QStringView text)
{
    int wert = 0;
    for (const QChar c : text) {
        if (!istZiffer(c))
            return -1;
        wert = wert * 10 + (c.unicode() - u'0');
    }
    return wert;
}

// The number of ASCII digits at `stelle`, at most `hoechstens`.
qsizetype zifferAnzahl(QStringView text, qsizetype stelle, qsizetype hoechstens)
{
    qsizetype n = 0;
    while (stelle + n < text.size() && n < hoechstens && istZiffer(text[stelle + n]))
        ++n;
    return n;
}

// Whether `text` is a whole time of day: H:MM[:SS[.f…]][Z|±HH[:]MM].
bool istUhrzeit(QStringView text)
{
    qsizetype i = zifferAnzahl(text, 0, 2);
    if (i == 0 || i >= text.size() || text[i] != u':' || zifferAnzahl(text, i + 1, 2) != 2)
        return false;
    i += 3;
    if (i < text.size() && text[i] == u':') {
        if (zifferAnzahl(text, i + 1, 2) != 2)
            return false;
        i += 3;
        if (i < text.size() && (text[i] == u'.' || text[i] == u',')) {
            const qsizetype bruch = zifferAnzahl(text, i + 1, text.size());
            if (bruch == 0)
                return false;
            i += 1 + bruch;
        }
    }
    // A zone may stand apart from the time: "08:12:40 +0000".
    qsizetype zone = i;
    while (zone < text.size() && text[zone] == u' ')
        ++zone;
    if (zone > i && zone < text.size() && (text[zone] == u'Z' || text[zone] == u'+' || text[zone] == u'-'))
        i = zone;
    if (i < text.size() && text[i] == u'Z')
        ++i;
    else if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        if (zifferAnzahl(text, i + 1, 2) != 2)
            return false;
        i += 3;
        if (i < text.size() && text[i] == u':')
            ++i;
        if (zifferAnzahl(text, i, 2) != 2)
            return false;
        i += 2;
    }
    return i == text.size();
}

} // namespace

QStringView Datum::ohneUhrzeit(QStringView text)
{
    // Most dates hold neither a blank nor a "T", so no time either; every
    // blank lies at or below U+0020 or beyond ASCII.
    if (std::none_of(
            text.begin(), text.end(), [](QChar c) { return c <= u' ' || c == u'T' || c >= u'\x80'; }))
        return text;
    const QStringView ohneBlanks = text.trimmed();
    qsizetype ende = 0;
    while (ende < ohneBlanks.size() && !ohneBlanks[ende].isSpace() && ohneBlanks[ende] != u'T')
        ++ende;
    if (ende == 0 || ende == ohneBlanks.size())
        return text;
    qsizetype uhrzeit = ende;
    if (ohneBlanks[ende] == u'T')
        ++uhrzeit;
    else
        while (ohneBlanks[uhrzeit].isSpace())
            ++uhrzeit;
    if (!istUhrzeit(ohneBlanks.sliced(uhrzeit)))
        return text;
    return ohneBlanks.first(ende);
}

Datum Datum::tagesanfang() const
{
    Datum anfang = *this;
    anfang.m_ms = 0;
    return anfang;
}

bool Datum::liesText(QStringView text)
{
    // "DD.MM.YYYY", the form of nearly every statement, read at once.
    if (text.size() == 10 && text[2] == u'.' && text[5] == u'.') {
        const int t = ziffernwert(text.sliced(0, 2));
        const int m = ziffernwert(text.sliced(3, 2));
        const int j = ziffernwert(text.sliced(6, 4));
        if (t >= 0 && m >= 0 && j >= 0)
            return setzeTagGeprueft(j, m, t);
    }
    text = ohneUhrzeit(text.trimmed());
    // Splits off a run of 1 to `hoechstens` ASCII digits at `stelle`.
    const auto ziffern = [&](qsizetype &stelle, int hoechstens, int &wert) {
        const qsizetype anfang = stelle;
        wert = 0;
        while (stelle < text.size() && stelle - anfang < hoechstens && text[stelle] >= u'0'
            && text[stelle] <= u'9')
            wert = wert * 10 + (text[stelle++].unicode() - u'0');
        return int(stelle - anfang);
    };
    const auto zeichen = [&](qsizetype &stelle, char16_t c) {
        if (stelle < text.size() && text[stelle] == c) {
            ++stelle;
            return true;
        }
        return false;
    };

    qsizetype i = 0;
    int j = 0;
    int m = 0;
    int t = 0;
    int erste = 0;
    const int n = ziffern(i, 4, erste);
    if (n == 4 && zeichen(i, u'-')) {
        j = erste;
        if (ziffern(i, 2, m) != 2 || !zeichen(i, u'-') || ziffern(i, 2, t) != 2)
            return false;
    } else if (n >= 1 && n <= 2 && zeichen(i, u'.')) {
        t = erste;
        const int jahrStellen = ziffern(i, 2, m) >= 1 && zeichen(i, u'.') ? ziffern(i, 4, j) : 0;
        if (jahrStellen == 0)
            return false;
        if (jahrStellen == 2)
            j += 2000;
    } else {
        return false;
    }
    if (i != text.size())
        return false;
    return setzeTagGeprueft(j, m, t);
}

bool Datum::setzeTagGeprueft(int jahr, int monat, int tag)
{
    if (monat < 1 || monat > 12 || tag < 1 || tag > tageImMonat(jahr, monat))
        return false;
    m_tage = tageAusDatum(jahr, monat, tag);
    m_ms = 0;
    return true;
}

QString Datum::alsText() const
{
    QString text;
    schreibeText(text);
    return text;
}

void Datum::schreibeText(QString &ziel) const
{
    // Built in place and stored at once: a record is written twice per line.
    // Day and month are always 1 to 31.
    const Dreier d = datumAusTagen(m_tage);
    std::array<char16_t, 32> text;
    qsizetype n = 0;
    const auto zweiStellen = [&](int zahl) {
        text[n++] = char16_t(u'0' + zahl / 10);
        text[n++] = char16_t(u'0' + zahl % 10);
    };
    zweiStellen(d.tag);
    text[n++] = u'.';
    zweiStellen(d.monat);
    text[n++] = u'.';

    if (d.jahr >= 1000 && d.jahr <= 9999) {
        // The usual year, without a loop.
        zweiStellen(int(d.jahr) / 100);
        zweiStellen(int(d.jahr) % 100);
    } else {
        if (d.jahr < 0)
            text[n++] = u'-';
        quint64 rest = d.jahr < 0 ? 0 - static_cast<quint64>(d.jahr) : static_cast<quint64>(d.jahr);
        std::array<char16_t, 20> ziffern;
        qsizetype anzahl = 0;
        do {
            ziffern[anzahl++] = char16_t(u'0' + rest % 10);
            rest /= 10;
        } while (rest > 0);
        while (anzahl > 0)
            text[n++] = ziffern[--anzahl];
    }
    // The text before is mostly a date of the same length.
    if (ziel.size() != n)
        ziel.resize(n);
    std::copy_n(text.data(), n, reinterpret_cast<char16_t *>(ziel.data()));
}
