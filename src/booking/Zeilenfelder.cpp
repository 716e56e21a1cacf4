#include "booking/Zeilenfelder.h"

#include "statement/Zeichenblock.h"
#include "text/Text.h"

#include <algorithm>

Zeilenfelder::Zeilenfelder(qint64 anz_spalten)
    : m_anz_spalten(std::max<qint64>(0, anz_spalten))
{
}

void Zeilenfelder::fuellen(QStringView zeile, QStringView trennzeichen)
{
    const QChar t = trennzeichen.isEmpty() ? QChar() : trennzeichen.front();
    if (trennzeichen.size() != 1 || t.toLower() != t || t.toUpper() != t || t.toCaseFolded() != t) {
        Text::felder(zeile, trennzeichen, m_alleTeile);
        m_anzahl = std::min<qint64>(m_alleTeile.size(), m_anz_spalten);
        m_teile.assign(m_alleTeile.cbegin(), m_alleTeile.cbegin() + m_anzahl);
        return;
    }
    // The common case, cut in a plain loop and no further than the last
    // position: this runs for every line of a run.
    using namespace Zeichenblock;
    m_teile.clear();
    const std::size_t hoechstens = std::size_t(m_anz_spalten);
    const char16_t *const zeichen = zeile.utf16();
    const qsizetype laenge = zeile.size();
    const Utf16 trenner = ueberall(t.unicode());
    qsizetype von = 0;
    for (qsizetype i = 0; m_teile.size() < hoechstens; ++i) {
        while (laenge - i >= breite && Treffer(lade(zeichen + i) == trenner).keiner())
            i += breite;
        if (i >= laenge)
            break;
        if (zeichen[i] == t) {
            m_teile.push_back(zeile.sliced(von, i - von));
            von = i + 1;
        }
    }
    if (m_teile.size() < hoechstens)
        m_teile.push_back(zeile.sliced(von));
    m_anzahl = qint64(m_teile.size());
}
