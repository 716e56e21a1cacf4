/*
 * Fills the category, payee, comment and custom field texts of a record from the cut row fields,
 * reusing each target string's buffer.
 */
#include "booking/Textschritte.h"

#include "booking/Textpuffer.h"

void kategorieschritt(QStringView feld, QString &kategorie)
{
    setzeText(kategorie, feld.isEmpty() ? QStringView(u"Sonstiges") : feld);
}

void klientschritt(const Spaltenzuordnung &zuordnung, const Zeilenfelder &felder, QString &klient)
{
    if (zuordnung.klientListe) {
        // "/" joins the parts, so a "/" inside a part becomes a blank.
        klient.resize(0);
        for (qsizetype i = 0; i < zuordnung.klientSpalten.size(); ++i) {
            if (i > 0)
                klient.append(u'/');
            const qsizetype anfang = klient.size();
            klient.append(felder.feld(zuordnung.klientSpalten[i]));
            // data() is taken after the append, since appending may move the buffer.
            QChar *zeichen = klient.data();
            for (qsizetype k = anfang; k < klient.size(); ++k) {
                if (zeichen[k] == u'/')
                    zeichen[k] = u' ';
            }
        }
        return;
    }
    if (!felder.vorhanden(zuordnung.klient))
        return;
    const QStringView feld = felder.feld(zuordnung.klient);
    // A single payee column keeps only the part before the first "/": "Muster/Ref 12" becomes
    // "Muster".
    const qsizetype schraegstrich = feld.indexOf(u'/');
    setzeText(klient, schraegstrich < 0 ? feld : feld.first(schraegstrich));
}

void kommentarschritt(const Spaltenzuordnung &zuordnung, const Zeilenfelder &felder, QString &kommentar)
{
    setzeText(kommentar, felder.feld(zuordnung.komm1));
    // Columns 2 to 4 are appended after a carriage return only when they are non-empty; komm1 is
    // set even when it is empty.
    for (qint64 spalte : { zuordnung.komm2, zuordnung.komm3, zuordnung.komm4 }) {
        const QStringView teil = felder.feld(spalte);
        if (!teil.isEmpty()) {
            kommentar.append(QChar(u'\r'));
            kommentar.append(teil);
        }
    }
}

void selbstdefiniertschritt(
    const Spaltenzuordnung &zuordnung, const Zeilenfelder &felder, QString &selbstdefiniert)
{
    setzeText(selbstdefiniert, zuordnung.spaltenname);
    selbstdefiniert.append(u'#');
    selbstdefiniert.append(felder.feld(zuordnung.selbstdef));
}
