// Whole runs as folders: the loaded lines (zeilen.txt), the form and the run's
// other input (formular.txt), and the records handed over (buchungen.txt, one
// per line, the nine texts separated by "|", a carriage return written "\r").

#include "Aufzeichnungssenke.h"
#include "Laufaufbau.h"
#include "booking/Buchungsvorschau.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Reads the file as UTF-8 and splits it on '\n', keeping any '\r'. An unreadable file stops the
// whole test binary through qFatal instead of failing one row.
QStringList zeilenAus(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        qFatal("Nicht lesbar: %s", qUtf8Printable(pfad));
    QStringList zeilen = QString::fromUtf8(datei.readAll()).split(u'\n');
    // A final newline would leave one empty last entry, so it is dropped. An empty file therefore
    // gives an empty list, not a list holding one empty line.
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    return zeilen;
}

// "15.04.2024 10:00"
Datum zeitpunkt(const QString &text)
{
    Datum datum;
    if (!datum.liesText(text.section(u' ', 0, 0)))
        qFatal("Kein Datum: %s", qUtf8Printable(text));
    const QStringList uhrzeit = text.section(u' ', 1, 1).split(u':');
    // The time becomes milliseconds since midnight. For example, "10:00" gives (10 * 60 + 0) * 60
    // * 1000 = 36000000. A missing minute part counts as 0, because value() then returns an empty
    // string.
    const int ms = (uhrzeit.value(0).toInt() * 60 + uhrzeit.value(1).toInt()) * 60 * 1000;
    return Datum(datum.jahr(), datum.monat(), datum.tag(), ms);
}

} // namespace

class TstBuchungsordner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lauf_data();
    void lauf();
};

void TstBuchungsordner::lauf_data()
{
    QTest::addColumn<QString>("ordner");
    // Each subfolder of the booking fixtures becomes one data row, sorted by name. An empty
    // fixture folder fails the data function instead of passing with no rows.
    const QDir wurzel(QStringLiteral(CSVIMPORT_FIXTURES "/booking"));
    const QStringList ordner = wurzel.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QVERIFY(!ordner.isEmpty());
    for (const QString &name : ordner)
        QTest::newRow(qUtf8Printable(name)) << wurzel.filePath(name);
}

void TstBuchungsordner::lauf()
{
    QFETCH(QString, ordner);

    Laufeingabe eingabe;
    QString trennzeichen = QStringLiteral(";");
    // Each line of the form file is name=value, split at the first '='. A literal backslash-t
    // stands for a tab separator. The finoxabuchungsliste key sets the flag whatever its value is.
    // Any other line must be accepted by trageEin, or the failing line is reported.
    for (const QString &eintrag : zeilenAus(ordner + u"/formular.txt")) {
        const QString name = eintrag.section(u'=', 0, 0);
        const QString wert = eintrag.section(u'=', 1);
        if (name == u"konto")
            eingabe.konto = wert;
        else if (name == u"jetzt")
            eingabe.jetzt = zeitpunkt(wert);
        else if (name == u"trennzeichen")
            trennzeichen = wert == u"\\t" ? QStringLiteral("\t") : wert;
        else if (name == u"finoxabuchungsliste")
            eingabe.finoxabuchungsliste = true;
        else
            QVERIFY2(trageEin(eingabe.formular, eintrag), qUtf8Printable(eintrag));
    }
    const Kontoauszug auszug = auszugAus(zeilenAus(ordner + u"/zeilen.txt"), trennzeichen);
    // eingabe keeps only a pointer, so auszug must stay alive both for the run and for the preview
    // built later from the same eingabe.
    eingabe.auszug = &auszug;

    Aufzeichnungssenke senke;
    const Laufergebnis ergebnis = buchungslauf(eingabe, senke);
    QCOMPARE(ergebnis.meldung, QString());
    QVERIFY(ergebnis.bestanden());

    const QStringList erwartet = zeilenAus(ordner + u"/buchungen.txt");
    for (qsizetype i = 0; i < std::min(erwartet.size(), senke.buchungen.size()); ++i) {
        // Each record is joined and has its '\r' escaped so that it matches the line format of
        // buchungen.txt. Only the shared prefix is compared here, so the first record that differs
        // is shown before the count check.
        const QString erhalten = senke.buchungen[i].join(u'|').replace(u'\r', QStringLiteral("\\r"));
        QCOMPARE(erhalten, erwartet[i]);
    }
    QCOMPARE(senke.buchungen.size(), erwartet.size());
    QCOMPARE(ergebnis.uebergeben, erwartet.size());

    // The preview lists the same records, line for line, as the run hands over.
    const Buchungsvorschau vorschau(eingabe);
    QList<QStringList> vorgesehen;
    for (qint64 i = 0; i < vorschau.anzahl(); ++i) {
        // Lines that the preview marks as left out are skipped. The rest must equal, field by
        // field, the records the sink received, in the same order.
        if (vorschau.auslassung(i) != Auslassung::Keine)
            continue;
        QStringList texte;
        for (int k = 0; k < anzahlBuchungsfelder; ++k)
            texte << vorschau.text(i, Buchungsfeld(k)).toString();
        vorgesehen << texte;
    }
    QCOMPARE(vorgesehen, senke.buchungen);
    // The preview still has one row per statement line, skipped ones included.
    QCOMPARE(vorschau.anzahl(), auszug.anz_zeilen);
}

QTEST_APPLESS_MAIN(TstBuchungsordner)
#include "tst_buchungsordner.moc"
