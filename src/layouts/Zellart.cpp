#include "layouts/Zellart.h"

#include "text/Datum.h"

#include <QRegularExpression>

#include <array>

namespace {

struct Artname
{
    Zellart art;
    QStringView name;
};

constexpr std::array<Artname, 6> namen = { {
    { Zellart::Leer, u"leer" },
    { Zellart::Datum, u"Datum" },
    { Zellart::Betrag, u"Betrag" },
    { Zellart::Zahl, u"Zahl" },
    { Zellart::Text, u"Text" },
    { Zellart::Beliebig, u"beliebig" },
} };

// A day and month with "/", in either order, as US and UK banks write them.
bool istSchraegstrichdatum(QStringView text)
{
    static const QRegularExpression muster(QStringLiteral(
        "^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2}(?:[.,]\\d+)?)?)?$"));
    const QRegularExpressionMatch treffer = muster.match(text);
    if (!treffer.hasMatch())
        return false;
    const int a = treffer.capturedView(1).toInt();
    const int b = treffer.capturedView(2).toInt();
    return a >= 1 && b >= 1 && a <= 31 && b <= 31 && (a <= 12 || b <= 12);
}

bool istBetrag(QStringView text)
{
    // Thousands marked by ".", ",", "'", "’" or blanks, one decimal mark with
    // one or two places, a sign before or after, a currency before or after.
    static const QRegularExpression muster(
        QStringLiteral("^([+-]?)\\s*(?:€|EUR|CHF|USD|GBP|Fr\\.|\\$|£)?\\s*([+-]?)\\s*"
                       "(\\d{1,3}(?:[.,'’ \\x{00A0}\\x{202F}]\\d{3})+|\\d+)([.,]\\d{1,2})?"
                       "\\s*([+-]?)\\s*(?:€|EUR|CHF|USD|GBP|Fr\\.|\\$|£)?\\s*([+-]?)$"),
        // \\s takes the no-break spaces some banks put before the currency.
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch treffer = muster.match(text);
    if (!treffer.hasMatch())
        return false;
    const bool vorzeichen = !treffer.capturedView(1).isEmpty() || !treffer.capturedView(2).isEmpty()
        || !treffer.capturedView(5).isEmpty() || !treffer.capturedView(6).isEmpty();
    bool gegliedert = false;
    for (const QChar c : treffer.capturedView(3))
        gegliedert = gegliedert || !c.isDigit();
    // Digits alone are a Zahl; with a sign, a decimal part or groups an amount.
    return vorzeichen || gegliedert || !treffer.capturedView(4).isEmpty();
}

} // namespace

Zellart zellart(QStringView zelle)
{
    const QStringView text = zelle.trimmed();
    if (text.isEmpty())
        return Zellart::Leer;
    const QChar erstes = text.front();
    if (!erstes.isDigit() && erstes != u'-' && erstes != u'+' && !QStringView(u"€$£CEFGU").contains(erstes))
        return Zellart::Text;
    Datum datum;
    if (datum.liesText(text) || istSchraegstrichdatum(text))
        return Zellart::Datum;
    bool nurZiffern = true;
    for (const QChar c : text)
        nurZiffern = nurZiffern && c.isDigit();
    if (nurZiffern)
        return Zellart::Zahl;
    return istBetrag(text) ? Zellart::Betrag : Zellart::Text;
}

QString zellartName(Zellart art)
{
    for (const Artname &n : namen)
        if (n.art == art)
            return n.name.toString();
    return {};
}

bool zellartAusName(QStringView name, Zellart &art)
{
    for (const Artname &n : namen) {
        if (name.trimmed().compare(n.name, Qt::CaseInsensitive) == 0) {
            art = n.art;
            return true;
        }
    }
    return false;
}

bool passtZu(Zellart soll, Zellart ist)
{
    return soll == Zellart::Beliebig || soll == ist || (soll == Zellart::Betrag && ist == Zellart::Zahl);
}
