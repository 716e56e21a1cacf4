#include "booking/Zeilenfelder.h"

#include "text/Text.h"

#include <algorithm>

Zeilenfelder::Zeilenfelder(qint64 anz_spalten)
    : m_anz_spalten(std::max<qint64>(0, anz_spalten))
{
}

void Zeilenfelder::fuellen(QStringView zeile, QStringView trennzeichen)
{
    Text::felder(zeile, trennzeichen, m_teile);
    m_anzahl = std::min<qint64>(m_teile.size(), m_anz_spalten);
}
