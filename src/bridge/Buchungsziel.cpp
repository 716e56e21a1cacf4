/*
 * Picks the booking target per platform at build time, decides when that target books nothing of
 * an amount, and gives the text a preview shows then.
 */
#include "bridge/Buchungsziel.h"

#include <algorithm>

Buchungsziel buchungsziel()
{
#ifdef Q_OS_MACOS
    return Buchungsziel::Finoxa;
#else
    return Buchungsziel::LokaleKontenmappe;
#endif
}

bool bleibtUngebucht(QStringView betrag, Buchungsziel ziel)
{
    // For example "000" yields true for the local account book, while "" yields false because of
    // the emptiness check and "0,00" yields false because ',' is not '0'.
    return ziel == Buchungsziel::LokaleKontenmappe && !betrag.isEmpty()
        && std::all_of(betrag.begin(), betrag.end(), [](QChar c) { return c == u'0'; });
}

QString ungebuchterBetragText() { return QStringLiteral("0,00 – wird nicht gebucht"); }
