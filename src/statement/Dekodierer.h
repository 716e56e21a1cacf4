#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <vector>

// Turns the bytes of a statement file into UTF-16 text (a QString), in one of the encodings
// of pop_Encoding, through the system's iconv: glibc and macOS both know all six,
// while Qt's own named codecs need ICU, which Qt's macOS builds lack.
//
// Bytes may arrive in chunks of any size; a chunk may end inside a multibyte
// sequence, which then waits for the next chunk. Invalid bytes become U+FFFD
// and decoding goes on. A byte-order mark (UTF-8, UTF-16) is dropped. UTF-16
// without one is taken as little-endian when its first bytes hold more zero
// bytes at odd offsets than at even ones (ASCII text in that order), else as
// big-endian.
//
// iconv is asked once per byte value for the single-byte encodings, which are
// then decoded from that table; in UTF-8, runs of ASCII bytes are widened
// directly and only the rest goes through iconv. Both give what iconv alone
// gives, at a fraction of its cost.
class Dekodierer
{
public:
    // `encoding` is the index of pop_Encoding (0..5); any other index: ISO 8859-1.
    explicit Dekodierer(int encoding);
    ~Dekodierer();
    Dekodierer(const Dekodierer &) = delete;
    Dekodierer &operator=(const Dekodierer &) = delete;

    // False when the system's iconv lacks the encoding; nothing is decoded then.
    bool bereit() const { return m_bereit; }
    // The iconv name of the encoding, for messages.
    const char *zeichensatz() const { return m_zeichensatz; }

    // Appends the text of `bytes` to `ziel`.
    void dekodiere(QByteArrayView bytes, QString &ziel);
    // End of input: a sequence still waiting for its remaining bytes becomes U+FFFD.
    void beende(QString &ziel);

    // The same text as Mac OS Roman bytes appended to `ziel`, the form in which
    // loading keeps its lines: each character as MacRoman::alsByte gives it, a
    // character beyond U+FFFF as one "?". The single-byte encodings take one
    // table lookup per byte and plain UTF-8 is read directly, with no UTF-16
    // between; everything else goes through UTF-16 as above.
    void dekodiereMacRoman(QByteArrayView bytes, QByteArray &ziel);
    void beendeMacRoman(QByteArray &ziel);

    // All of `bytes` at once.
    static QString dekodiere(QByteArrayView bytes, int encoding);

private:
    void oeffne(const char *von);
    void entscheideByteOrder();
    void weiter(QByteArrayView bytes, QString &ziel);
    qsizetype wandle(QByteArrayView bytes, QString &ziel);
    qsizetype wandleUtf8(QByteArrayView bytes, QString &ziel);
    qsizetype wandleIconv(QByteArrayView bytes, QString &ziel);
    void wandleTabelle(QByteArrayView bytes, QString &ziel) const;
    void entferneBom(QString &ziel, qsizetype start);
    void fuelleTabelle();
    void tabelleMacRoman(QByteArrayView bytes, QByteArray &ziel);
    void utf8MacRoman(QByteArrayView bytes, QByteArray &ziel);
    void ueberUtf16(QByteArrayView bytes, QByteArray &ziel);

    void *m_iconv = nullptr; // iconv_t, kept out of the header
    const char *m_zeichensatz;
    bool m_bereit = false;
    bool m_utf16 = false;
    bool m_byteOrderOffen = false; // UTF-16: the first bytes are still being gathered
    bool m_bomPruefen = false; // UTF-8/UTF-16: no character produced yet
    bool m_utf8 = false;
    bool m_tabelle = false; // a single-byte encoding, decoded through m_zeichen
    std::array<char16_t, 256> m_zeichen {}; // what iconv makes of each byte
    std::array<char, 256> m_macRoman {}; // the Mac OS Roman byte of each of them
    QString m_zwischen; // text on its way to Mac OS Roman through UTF-16
    QByteArray m_rest; // bytes not yet decoded: a cut sequence or the UTF-16 start
    std::vector<char32_t> m_ucs4; // what iconv gives, before it becomes UTF-16
};
