/*
 * Turns one gathered camt entry into tab-separated table rows and checks a block's balances. buche
 * reads the entry's sign and lets teileAuf decide whether its payment parts become rows of their
 * own or one row. For each row it rounds the amount to hundredths, takes the counterparty from
 * gegenseite, the reference from referenz and the purpose from zweck, and writes twelve cells.
 * Amounts are whole counts of einheit, parsed from decimal text by betrag and written by
 * betragText; saldowarnung compares the opening balance plus the booked sum with the closing
 * balance.
 */
#include "statement/Camtregeln.h"

#include "statement/Umsatztabelle.h"

#include <QRegularExpression>

namespace Camtregeln {

namespace {

    // German banks fill the ultimate parties with this when they know none.
    bool keinName(QStringView name)
    {
        // Trimmed first, so a placeholder with surrounding blanks counts as no name.
        name = name.trimmed();
        return name.isEmpty() || name.compare(u"keine Information vorhanden", Qt::CaseInsensitive) == 0
            || name.compare(u"NOTPROVIDED", Qt::CaseInsensitive) == 0;
    }

    QString nameVon(const Camtpartei &partei)
    {
        // The party's own name first, else its ultimate party's, else none.
        return !keinName(partei.name) ? partei.name : !keinName(partei.endName) ? partei.endName : QString();
    }

    QString zusammen(const QStringList &teile)
    {
        QString text;
        for (const QString &teil : teile) {
            // Pieces that come out empty are skipped, so they leave no extra space.
            const QString t = einzeilig(teil);
            if (t.isEmpty())
                continue;
            if (!text.isEmpty())
                text += u' ';
            text += t;
        }
        return text;
    }

    // A payment's amount, which the reader has checked.
    qint64 teilbetrag(const Camtteil &teil)
    {
        // TxDtls/Amt is preferred over AmtDtls/TxAmt/Amt; teileAuf calls this only for parts that
        // have one of them.
        return *betrag(teil.betrag.isEmpty() ? teil.betragDetails : teil.betrag);
    }

} // namespace

// An unsigned decimal with a point, at most 13 whole and 5 fraction digits; "." and "" fail, while
// "5." and ".5" pass. For "12.34" the loop adds 3 × einheit/10 and 4 × einheit/100 to 12 ×
// einheit.
std::optional<qint64> betrag(QStringView text)
{
    text = text.trimmed();
    const qsizetype punkt = text.indexOf(u'.');
    const QStringView ganz = punkt < 0 ? text : text.first(punkt);
    const QStringView bruch = punkt < 0 ? QStringView() : text.sliced(punkt + 1);
    if ((ganz.isEmpty() && bruch.isEmpty()) || ganz.size() > 13 || bruch.size() > 5)
        return std::nullopt;
    qint64 wert = 0;
    for (const QChar c : ganz) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        wert = wert * 10 + (c.unicode() - u'0');
    }
    qint64 teil = 0;
    qint64 stellen = einheit;
    for (const QChar c : bruch) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        stellen /= 10;
        teil += (c.unicode() - u'0') * stellen;
    }
    return wert * einheit + teil;
}

QString betragText(qint64 wert, bool tausender)
{
    const bool minus = wert < 0;
    // The magnitude unsigned: the smallest qint64 has no positive counterpart.
    const quint64 betrag = minus ? 0 - quint64(wert) : quint64(wert);
    // Inserting from the right: for "1234567", i is 4, then 1, giving "1.234.567".
    QString ganz = QString::number(betrag / quint64(einheit));
    if (tausender)
        for (qsizetype i = ganz.size() - 3; i > 0; i -= 3)
            ganz.insert(i, u'.');
    // The remainder is padded to five digits and trailing zeros are cut down to two, so 50000
    // shows as 50 and 12300 as 123.
    QString bruch = QString::number(betrag % quint64(einheit)).rightJustified(5, u'0');
    while (bruch.size() > 2 && bruch.endsWith(u'0'))
        bruch.chop(1);
    // A typographic minus in the thousands form, an ASCII hyphen in the table form.
    const QString zeichen = !minus ? QString() : tausender ? QStringLiteral("\u2212") : QStringLiteral("-");
    return zeichen + ganz + u',' + bruch;
}

qint64 gerundet(qint64 wert)
{
    constexpr quint64 hundertstel = einheit / 100;
    const quint64 betrag = wert < 0 ? 0 - quint64(wert) : quint64(wert);
    // Half a hundredth rounds the magnitude up before the sign returns, so 2.5 hundredths become 3
    // and −2.5 become −3.
    const quint64 rund = (betrag + hundertstel / 2) / hundertstel * hundertstel;
    return wert < 0 ? qint64(0 - rund) : qint64(rund);
}

std::optional<int> vorzeichen(QStringView zeichen)
{
    zeichen = zeichen.trimmed();
    // Exact, case-sensitive codes after trimming; anything else leaves the sign unknown.
    if (zeichen == u"CRDT")
        return 1;
    if (zeichen == u"DBIT")
        return -1;
    return std::nullopt;
}

QString statusText(QStringView status)
{
    status = status.trimmed();
    // An empty status counts as booked; PDNG and FUTR are both pending; unknown codes pass through
    // unchanged.
    if (status.isEmpty() || status.compare(u"BOOK", Qt::CaseInsensitive) == 0)
        return statusGebucht.toString();
    if (status.compare(u"PDNG", Qt::CaseInsensitive) == 0
        || status.compare(u"FUTR", Qt::CaseInsensitive) == 0)
        return statusVorgemerkt.toString();
    if (status.compare(u"INFO", Qt::CaseInsensitive) == 0)
        return statusNurInformation.toString();
    return status.toString();
}

QString tagText(const QString &datum)
{
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    const QRegularExpressionMatch treffer = iso.match(datum);
    // Only a leading yyyy-mm-dd is turned into dd.mm.yyyy; other text comes back unchanged.
    if (!treffer.hasMatch())
        return datum;
    return treffer.captured(3) + u'.' + treffer.captured(2) + u'.' + treffer.captured(1);
}

// Two or more parts become separate rows only when each has an amount and a sign of its own or the
// entry's, and, when the entry has a total, either their signed sum equals it or their plain sum
// equals its magnitude. Otherwise an entry with a total stays one row with a warning, and one
// without yields no rows.
Aufteilung teileAuf(const Camteintrag &e, std::optional<int> zeichen)
{
    Aufteilung aufteilung;
    std::optional<qint64> gesamt;
    if (zeichen && !e.betrag.isEmpty())
        gesamt = *zeichen * *betrag(e.betrag);
    // Zero or one part: one row for the total, if there is one, carrying the part so that its
    // names and references are used.
    if (e.teile.size() < 2) {
        if (gesamt)
            aufteilung.posten.push_back({ *gesamt, e.teile.isEmpty() ? nullptr : &e.teile.front(), 0 });
        aufteilung.gesamt = gesamt.value_or(0);
        return aufteilung;
    }
    qint64 summeEigen = 0; // each part with its own sign, else the entry's
    qint64 summeBetraege = 0;
    bool alleMitBetrag = true;
    bool alleMitZeichen = true;
    for (const Camtteil &t : e.teile) {
        const bool mitBetrag = !t.betrag.isEmpty() || !t.betragDetails.isEmpty();
        const std::optional<int> eigenesZeichen = vorzeichen(t.zeichen);
        alleMitBetrag = alleMitBetrag && mitBetrag;
        alleMitZeichen = alleMitZeichen && (eigenesZeichen || zeichen);
        if (!mitBetrag || (!eigenesZeichen && !zeichen))
            continue;
        const qint64 b = teilbetrag(t);
        // Sums no real batch comes near stop counting; the parts then do not add up.
        if (__builtin_add_overflow(summeEigen, eigenesZeichen.value_or(zeichen.value_or(1)) * b, &summeEigen)
            || __builtin_add_overflow(summeBetraege, b, &summeBetraege)) {
            alleMitBetrag = false;
            break;
        }
    }
    // Entry DBIT 100 with unsigned parts 60 and 40: summeEigen is −100, equal to the total, so the
    // rows are −60 and −40. Parts both marked CRDT give 100 ≠ −100, but their plain sum 100
    // matches, so the entry's sign is used.
    if (alleMitBetrag && alleMitZeichen
        && (!gesamt || summeEigen == *gesamt || summeBetraege == qAbs(*gesamt))) {
        const bool eigeneZeichen = !gesamt || summeEigen == *gesamt;
        for (qsizetype i = 0; i < e.teile.size(); ++i) {
            const Camtteil &t = e.teile[i];
            // eigeneZeichen is false only when a total exists, and a total needs the entry's sign,
            // so *zeichen holds.
            const int vz = eigeneZeichen ? vorzeichen(t.zeichen).value_or(zeichen.value_or(1)) : *zeichen;
            // Positions count from 1; 0 stands for a row covering the whole entry, which referenz
            // uses.
            aufteilung.posten.push_back({ vz * teilbetrag(t), &t, i + 1 });
        }
        aufteilung.gesamt = eigeneZeichen ? summeEigen : *gesamt;
    } else if (gesamt) {
        aufteilung.warnung
            = QStringLiteral("Die Sammelbuchung vom %1 über %2 wird als ein Umsatz übernommen: "
                             "ihre %3 Einzelposten ergeben %4.")
                  .arg(tagText(e.buchungstag), betragText(*gesamt, true))
                  .arg(e.teile.size())
                  .arg(betragText(summeBetraege, true));
        aufteilung.posten.push_back({ *gesamt, nullptr, 0 });
        aufteilung.gesamt = *gesamt;
    }
    return aufteilung;
}

Gegenseite gegenseite(const Posten &posten, bool umgekehrt, QStringView eigenes)
{
    if (!posten.teil)
        return {};
    const Camtteil &teil = *posten.teil;
    // A credit's counterparty is the payer and a debit's the payee; a reversal or a return swaps
    // this. For a reversed debit, false != true gives the payer.
    const bool zahler = (posten.betrag >= 0) != (umgekehrt || teil.rueckgabe);
    const Camtpartei *partei = zahler ? &teil.zahler : &teil.empfaenger;
    const Camtpartei *andere = zahler ? &teil.empfaenger : &teil.zahler;
    const auto istEigenes
        = [&](const Camtpartei *p) { return !eigenes.isEmpty() && kontoOhneLeer(p->konto) == eigenes; };
    // If the chosen party is this account itself, the other one is the counterparty.
    if (istEigenes(partei))
        std::swap(partei, andere);
    if (const QString name = nameVon(*partei); !name.isEmpty())
        return { name, partei->konto };
    // Where only the other side is named, and it is not this account, it is the one.
    if (!istEigenes(andere))
        if (const QString name = nameVon(*andere); !name.isEmpty())
            return { name, andere->konto };
    return { {}, partei->konto };
}

// Order: the entry's reference for a whole-entry row, the part's bank reference, the EndToEndId
// with day and amount, then for a split row the entry's reference with its position, e.g. "…/2";
// else empty.
QString referenz(
    const Posten &posten, const Camteintrag &eintrag, QStringView buchungstag, QStringView betrag)
{
    const Camtteil *teil = posten.teil;
    const auto mitTagUndBetrag
        = [&](const QString &id) -> QString { return einzeilig(id) + u' ' + buchungstag + u' ' + betrag; };
    const bool eintragsreferenz = !echteReferenz(eintrag.bankreferenz).isEmpty();
    if (posten.position == 0 && eintragsreferenz)
        return einzeilig(eintrag.bankreferenz);
    if (teil && !echteReferenz(teil->bankreferenz).isEmpty())
        return einzeilig(teil->bankreferenz);
    if (teil && !echteReferenz(teil->endeZuEnde).isEmpty())
        return mitTagUndBetrag(teil->endeZuEnde);
    // Never the entry's reference alone: the sister parts would look like repeats.
    if (posten.position > 0 && eintragsreferenz)
        return einzeilig(eintrag.bankreferenz) + u'/' + QString::number(posten.position);
    return {};
}

// Unstructured lines, else structured references, else the part's additional info, else the
// entry's info.
QString zweck(const Camtteil *teil, const Camteintrag &eintrag)
{
    if (teil) {
        if (QString text = zusammen(teil->ustrd); !text.isEmpty())
            return text;
        if (QString text = zusammen(teil->strukturreferenzen); !text.isEmpty())
            return text;
        if (QString text = einzeilig(teil->info); !text.isEmpty())
            return text;
    }
    return einzeilig(eintrag.info);
}

Ergebnis<Buchung> buche(const Camteintrag &e, const QString &kennung, QStringView auszug)
{
    const std::optional<int> zeichen = vorzeichen(e.zeichen);
    if (!e.betrag.isEmpty() && !zeichen)
        return Fehler { QStringLiteral(
            "Die camt-Datei ist fehlerhaft: %1: der Umsatz über %2 sagt nicht, ob er "
            "eine Gutschrift (CRDT) oder eine Belastung (DBIT) ist.")
                            .arg(lesestelle(e.zeile, e.spalte), e.betrag) };
    const Aufteilung aufteilung = teileAuf(e, zeichen);
    if (aufteilung.posten.empty())
        return Fehler { QStringLiteral("Die camt-Datei ist fehlerhaft: %1: ein Umsatz ohne Betrag.")
                            .arg(lesestelle(e.zeile, e.spalte)) };

    Buchung buchung;
    if (!aufteilung.warnung.isEmpty())
        buchung.warnungen << aufteilung.warnung;
    const QString status = statusText(e.status);
    // Only booked entries count toward the block's sum that saldowarnung checks.
    buchung.gebucht = status == statusGebucht;
    buchung.gesamt = aufteilung.gesamt;
    // A reversal swaps the parties in gegenseite.
    const bool umgekehrt = e.storno.trimmed() == u"true" || e.storno.trimmed() == u"1";
    const QString eigenes = kontoOhneLeer(kennung);
    const QString buchungstag = e.buchungstag.left(10);
    const QString info = einzeilig(e.info);
    QString zeile;
    for (const Posten &p : aufteilung.posten) {
        // Finoxa books hundredths; dinars and ISO 20022 have more.
        const qint64 rund = gerundet(p.betrag);
        const QString betrag = betragText(rund, false);
        // Rounding changed the amount, so the original is named with its currency.
        if (rund != p.betrag) {
            const QString tag = tagText((e.buchungstag.isEmpty() ? e.valuta : e.buchungstag).left(10));
            buchung.warnungen << QStringLiteral("Der Umsatz %1über %2 %3 hat mehr als zwei Nachkommastellen "
                                                "und wird gerundet als %4 übernommen.")
                                     .arg(tag.isEmpty() ? QString() : QStringLiteral("vom %1 ").arg(tag),
                                         betragText(p.betrag, true), einzeilig(e.waehrung),
                                         betragText(rund, true));
        }
        const Gegenseite seite = gegenseite(p, umgekehrt, eigenes);
        const QString verwendungszweck = zweck(p.teil, e);
        zeile.resize(0);
        // A tab follows each cell and a newline the last; zeile is reused across rows.
        const auto zelle = [&](QStringView text, bool letzte = false) {
            haengeZelleAn(text, zeile);
            zeile += letzte ? u'\n' : u'\t';
        };
        zelle(buchungstag);
        zelle(e.valuta.left(10));
        zelle(betrag);
        zelle(e.waehrung);
        zelle(seite.name);
        zelle(seite.konto);
        zelle(verwendungszweck);
        zelle(info == verwendungszweck ? QString() : info);
        zelle(status);
        zelle(referenz(p, e, buchungstag, betrag));
        zelle(kennung);
        zelle(auszug, true);
        buchung.zeilen += zeile.toUtf8();
        ++buchung.anzahl;
    }
    return buchung;
}

QString saldowarnung(const QList<Camtsaldo> &salden, std::optional<qint64> gebucht)
{
    const auto finde = [&](QStringView art) -> const Camtsaldo * {
        for (const Camtsaldo &saldo : salden)
            if (saldo.art.trimmed() == art)
                return &saldo;
        return nullptr;
    };
    // Opening OPBD, else PRCD; closing CLBD. If either is missing, or betrag cannot read an
    // amount, there is no warning.
    const Camtsaldo *anfang = finde(u"OPBD");
    if (!anfang)
        anfang = finde(u"PRCD");
    const Camtsaldo *ende = finde(u"CLBD");
    if (!anfang || !ende)
        return {};
    const auto wert = [](const Camtsaldo &saldo) -> std::optional<qint64> {
        const std::optional<qint64> b = betrag(saldo.betrag);
        if (!b)
            return std::nullopt;
        return saldo.zeichen.trimmed() == u"DBIT" ? -*b : *b;
    };
    const std::optional<qint64> von = wert(*anfang);
    const std::optional<qint64> bis = wert(*ende);
    if (!von || !bis)
        return {};
    // Sums beyond any balance cannot add up: that is worth a word too.
    qint64 erwartet = 0;
    // No sum passed means the reader's sum overflowed; that gets the same warning as an overflow
    // here.
    if (!gebucht || __builtin_add_overflow(*von, *gebucht, &erwartet))
        return QStringLiteral(
            "Der Kontoauszug vom %1 geht nicht auf: seine Umsätze ergeben zusammen mehr, als ein "
            "Saldo sein kann (Anfangssaldo %2, Endsaldo %3).")
            .arg(tagText(ende->datum.left(10)), betragText(*von, true), betragText(*bis, true));
    // Opening 100 CRDT, booked −30, closing 70: no warning. Closing 80 gives "Anfangssaldo 100,00
    // + Umsätze −30,00 ≠ Endsaldo 80,00".
    if (erwartet == *bis)
        return {};
    return QStringLiteral(
        "Der Kontoauszug vom %1 geht nicht auf: Anfangssaldo %2 + Umsätze %3 ≠ Endsaldo %4.")
        .arg(tagText(ende->datum.left(10)), betragText(*von, true), betragText(*gebucht, true),
            betragText(*bis, true));
}

} // namespace Camtregeln
