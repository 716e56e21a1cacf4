/*
 * Cuts each line into at most anz_spalten fields, rebuilding the cutter only when the separator
 * differs from the previous call.
 */
#include "booking/Zeilenfelder.h"

#include <algorithm>

Zeilenfelder::Zeilenfelder(qint64 anz_spalten)
    : m_anz_spalten(std::max<qint64>(0, anz_spalten))
    , m_schnitt(QString())
{
}

void Zeilenfelder::fuellen(QStringView zeile, QStringView trennzeichen)
{
    if (trennzeichen != m_schnitt.trennzeichen())
        m_schnitt = Feldschnitt(trennzeichen.toString());
    m_schnitt.felder(zeile, m_anz_spalten, m_teile, m_ohneQuotes);
    m_anzahl = qint64(m_teile.size());
}
