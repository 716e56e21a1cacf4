#pragma once

#include "statement/Feldschnitt.h"
#include "statement/Kontoauszug.h"
#include "statement/UmbrocheneFelder.h"

#include <QByteArray>
#include <QString>

// Cuts decoded text, already in Mac OS Roman bytes, into cleaned lines as it
// arrives, chunk by chunk: the line ends, the quotes, the trimming and the
// field count. Runs of bytes that need none of this are copied sixteen at a
// time, so a line costs little more than copying it.
class Zeilenbildner
{
public:
    explicit Zeilenbildner(const QString &trennzeichen);

    // After `gelesen` of `gesamt` bytes: room for as many lines as the rest likely holds.
    void erwarte(qint64 gelesen, qint64 gesamt);
    // Takes all of `text` (Mac OS Roman) and empties it; an unfinished line
    // waits for the next call.
    void nimmZeilen(QByteArray &text);
    // End of input: the unfinished line, if any, and at least one line in all;
    // then quoted fields that line breaks have cut are joined again.
    Kontoauszug schliesse();

private:
    void zeileFertig(qsizetype laenge, qint64 trenner, qint64 quotes);

    const Feldschnitt m_schnitt;
    Kontoauszug m_auszug;
    bool m_einzeln; // the separator is one character without letter case
    bool m_quotesWirken; // quotes can keep the separator from cutting
    // That character's byte, counted as the lines are cleaned; otherwise unused.
    char m_zaehlbyte;

    QByteArray m_zeile; // the unfinished line as read, at its front
    qsizetype m_geschrieben = 0; // its length
    qint64 m_trenner = 0; // separators in it
    qint64 m_quotes = 0; // quotes in it
    // The lines kept with their quotes until the lines are joined, and the
    // last of them with an odd number of quotes.
    std::vector<ZeileMitQuotes> m_mitQuotes;
    qint64 m_letzteUngerade = -1;
    QByteArray m_ohneQuotes;
    bool m_offen = false; // characters have been read since the last line end
    bool m_lfNachCr = false; // the last line ended in CR: a LF next is part of that end
};
