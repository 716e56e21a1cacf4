#include "Testlauf.h"

#include "journal/Abgleich.h"
#include "journal/Fingerabdruck.h"
#include "journal/Journalsenke.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

const QStringList formular { QStringLiteral("ed_datum=1"), QStringLiteral("ed_betrag=2"),
    QStringLiteral("ed_klient=3") };

// "U" handed over, "V" perhaps, "N" new: one letter per booking.
QString staende(const Abgleich &a)
{
    QString text;
    for (Journalstand s : a.staende)
        text += s == Journalstand::Uebergeben ? u'U' : s == Journalstand::Vielleicht ? u'V' : u'N';
    return text;
}

QByteArray dateiinhalt(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void abgleich_data();
    void abgleich();
    void erneutesSendenUebergibtNurDenRest();
    void unlesbareDateienBleibenUnveraendert_data();
    void unlesbareDateienBleibenUnveraendert();
    void lesenOhneJournalFindetNichts();
    void frageUndVermerk();
    void laeufeNeuesteZuerst();

private:
    // Sends the lines through the journal into a recording sink.
    Laufergebnis senden(const QStringList &zeilen, bool alle = false, int scheitertBei = -1,
        const QString &konto = QStringLiteral("Giro"));

    QTemporaryDir m_ordner;
    QString m_pfad;
    Journal m_journal;
    QList<QStringList> m_uebergeben;
};

void TstJournal::init()
{
    m_pfad = m_ordner.filePath(QStringLiteral("Finoxa/Journal.sqlite"));
    for (const char *rest : { "", "-wal", "-shm" })
        QFile::remove(m_pfad + QLatin1StringView(rest));
    QVERIFY2(m_journal.oeffnen(m_pfad, Journal::Zugriff::Schreiben), qPrintable(m_journal.fehler()));
    m_uebergeben.clear();
}

Laufergebnis TstJournal::senden(const QStringList &zeilen, bool alle, int scheitertBei, const QString &konto)
{
    Testlauf lauf(zeilen, formular);
    lauf.eingabe.konto = konto;
    lauf.senke.scheitertBeiAufruf = scheitertBei;
    const Abgleich abgleich = abgleichen(lauf.eingabe, m_journal);
    const std::optional<qint64> id = m_journal.laufBeginnen({ QStringLiteral("auszug.csv"), 1, "ab", konto });
    if (!id)
        qFatal("%s", qUtf8Printable(m_journal.fehler()));
    const Laufergebnis ergebnis
        = buchungslaufMitJournal(lauf.eingabe, lauf.senke, abgleich, m_journal, *id, alle);
    m_uebergeben += lauf.senke.buchungen;
    return ergebnis;
}

void TstJournal::abgleich_data()
{
    QTest::addColumn<QList<QStringList>>("frueher"); // runs that went through
    QTest::addColumn<QStringList>("unterbrochen"); // written down, never marked
    QTest::addColumn<QStringList>("jetzt");
    QTest::addColumn<QString>("erwartet");

    const QString a = QStringLiteral("01.03.2024;-3,50;Bäcker");
    const QString b = QStringLiteral("02.03.2024;-12,00;Tankstelle");
    const QString c = QStringLiteral("03.03.2024;2.000,00;Gehalt");
    const QString d = QStringLiteral("04.03.2024;-8,00;Kino");

    QTest::newRow("leeres Journal") << QList<QStringList> {} << QStringList {} << QStringList { a, b }
                                    << "NN";
    QTest::newRow("erneut gesendet") << QList<QStringList> { { a, b, c } } << QStringList {}
                                     << QStringList { a, b, c } << "UUU";
    QTest::newRow("Überlappung am Rand")
        << QList<QStringList> { { a, b } } << QStringList {} << QStringList { b, c, d } << "UNN";
    QTest::newRow("Zwillinge beim ersten Mal")
        << QList<QStringList> {} << QStringList {} << QStringList { a, a } << "NN";
    QTest::newRow("Zwillinge: einer war schon da")
        << QList<QStringList> { { a } } << QStringList {} << QStringList { a, b, a } << "UNN";
    QTest::newRow("Zwillinge in einem früheren Lauf")
        << QList<QStringList> { { a, a } } << QStringList {} << QStringList { a, a, a } << "UUN";
    // The second send of the same line was left out, so the journal holds it once.
    QTest::newRow("zweimal gesendet, einmal übergeben")
        << QList<QStringList> { { a }, { a } } << QStringList {} << QStringList { a, a } << "UN";
    QTest::newRow("unterbrochen") << QList<QStringList> { { a } } << QStringList { b }
                                  << QStringList { a, b, c } << "UVN";
    QTest::newRow("unterbrochen zählt nach den übergebenen")
        << QList<QStringList> { { a } } << QStringList { a } << QStringList { a, a, a } << "UVN";
    // The category and the user-defined text do not tell two transactions apart.
    QTest::newRow("nur die Kategorie anders") << QList<QStringList> { { a + u";Lebensmittel" } }
                                              << QStringList {} << QStringList { a + u";Sonstiges" } << "U";
    QTest::newRow("anderer Betrag ist neu")
        << QList<QStringList> { { a } } << QStringList {}
        << QStringList { QStringLiteral("01.03.2024;-3,60;Bäcker") } << "N";
    QTest::newRow("andere Richtung ist neu")
        << QList<QStringList> { { a } } << QStringList {}
        << QStringList { QStringLiteral("01.03.2024;3,50;Bäcker") } << "N";
}

void TstJournal::abgleich()
{
    QFETCH(QList<QStringList>, frueher);
    QFETCH(QStringList, unterbrochen);
    QFETCH(QStringList, jetzt);
    QFETCH(QString, erwartet);

    for (const QStringList &zeilen : frueher)
        QVERIFY(senden(zeilen).bestanden());
    if (!unterbrochen.isEmpty()) {
        // A run killed between writing a booking down and the script's answer.
        Testlauf lauf(unterbrochen, formular);
        const qint64 id
            = *m_journal.laufBeginnen({ QStringLiteral("abgebrochen.csv"), 1, "ab", lauf.eingabe.konto });
        auswerten(lauf.eingabe, [&](const Zeilenauswertung &z) {
            return m_journal
                .vormerken(
                    id, z.zeile, lauf.eingabe.konto, fingerabdruck(lauf.eingabe.konto, z.buchung), z.buchung)
                .has_value();
        });
    }

    Testlauf lauf(jetzt, formular);
    const Abgleich abgleich = abgleichen(lauf.eingabe, m_journal);
    QVERIFY2(abgleich.ok(), qPrintable(abgleich.fehler));
    QCOMPARE(staende(abgleich), erwartet);
    QCOMPARE(abgleich.uebergeben, erwartet.count(u'U'));
    QCOMPARE(abgleich.vielleicht, erwartet.count(u'V'));

    // Another account holds none of them.
    lauf.eingabe.konto = QStringLiteral("Sparbuch");
    QCOMPARE(staende(abgleichen(lauf.eingabe, m_journal)), QString(erwartet.size(), u'N'));
}

void TstJournal::erneutesSendenUebergibtNurDenRest()
{
    const QStringList zeilen { QStringLiteral("01.03.2024;-1;A"), QStringLiteral("02.03.2024;-2;B"),
        QStringLiteral("03.03.2024;-3;C"), QStringLiteral("03.03.2024;-3;C") };

    // The script fails on the third booking: the first two are in.
    Laufergebnis ergebnis = senden(zeilen, false, 2);
    QCOMPARE(ergebnis.art, Laufergebnis::Art::Senkenfehler);
    QCOMPARE(ergebnis.uebergeben, 2);

    // The failed one is not a possible duplicate; the rest goes through.
    ergebnis = senden(zeilen);
    QVERIFY(ergebnis.bestanden());
    QCOMPARE(ergebnis.uebergeben, 2);
    QCOMPARE(ergebnis.imJournal, 2);
    QCOMPARE(m_uebergeben.size(), 4);
    QCOMPARE(m_uebergeben[2][Testlauf::Klient], QStringLiteral("C"));
    QCOMPARE(m_uebergeben[3][Testlauf::Klient], QStringLiteral("C"));

    // Once more: nothing new. "Alle übergeben" hands over everything again.
    ergebnis = senden(zeilen);
    QCOMPARE(ergebnis.uebergeben, 0);
    QCOMPARE(ergebnis.imJournal, 4);
    ergebnis = senden(zeilen, true);
    QCOMPARE(ergebnis.uebergeben, 4);
    QCOMPARE(ergebnis.imJournal, 0);

    const std::optional<QList<Laufeintrag>> laeufe = m_journal.laeufe();
    QVERIFY(laeufe);
    QCOMPARE(laeufe->size(), 4);
    QCOMPARE(laeufe->last().zustand, Laufzustand::Abgebrochen);
    QCOMPARE(laeufe->last().uebergeben, 2);
    QCOMPARE(laeufe->at(1).ausgelassen, 4);
    QCOMPARE(laeufe->first().zustand, Laufzustand::Abgeschlossen);
}

void TstJournal::unlesbareDateienBleibenUnveraendert_data()
{
    QTest::addColumn<QByteArray>("sql"); // run on a fresh SQLite file; empty: text
    QTest::addColumn<QString>("meldung");

    QTest::newRow("Textdatei") << QByteArray() << QStringLiteral("ist kein Importprotokoll");
    QTest::newRow("fremde SQLite-Datei")
        << QByteArray("CREATE TABLE kunden (name TEXT)") << QStringLiteral("ist kein Importprotokoll");
    QTest::newRow("neuere Version") << QByteArray(
        "PRAGMA application_id = 1182288492; PRAGMA user_version = 2; CREATE TABLE neu (x)")
                                    << QStringLiteral("von einer neueren Version");
}

void TstJournal::unlesbareDateienBleibenUnveraendert()
{
    QFETCH(QByteArray, sql);
    QFETCH(QString, meldung);

    const QString pfad = m_ordner.filePath(QStringLiteral("fremd.sqlite"));
    QFile::remove(pfad);
    if (sql.isEmpty()) {
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Datum;Betrag\n01.03.2024;3,50\n");
    } else {
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(pfad).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const QByteArray vorher = dateiinhalt(pfad);

    for (Journal::Zugriff zugriff : { Journal::Zugriff::Lesen, Journal::Zugriff::Schreiben }) {
        Journal journal;
        QVERIFY(!journal.oeffnen(pfad, zugriff));
        QVERIFY(!journal.offen());
        QVERIFY2(journal.fehler().contains(meldung), qPrintable(journal.fehler()));
        QVERIFY2(journal.fehler().contains(pfad), qPrintable(journal.fehler()));
    }
    QCOMPARE(dateiinhalt(pfad), vorher);
}

void TstJournal::lesenOhneJournalFindetNichts()
{
    // A dry run reads; it creates no journal.
    const QString pfad = m_ordner.filePath(QStringLiteral("nie/angelegt.sqlite"));
    Journal journal;
    QVERIFY(journal.oeffnen(pfad, Journal::Zugriff::Lesen));
    QVERIFY(!journal.offen());
    Testlauf lauf({ QStringLiteral("01.03.2024;-1;A") }, formular);
    QCOMPARE(staende(abgleichen(lauf.eingabe, journal)), QStringLiteral("N"));
    QVERIFY(!QFile::exists(pfad));

    // Nor does an empty file, left by a first write that never happened.
    const QString leer = m_ordner.filePath(QStringLiteral("leer.sqlite"));
    QFile(leer).open(QIODevice::WriteOnly);
    QVERIFY2(journal.oeffnen(leer, Journal::Zugriff::Lesen), qPrintable(journal.fehler()));
    const Abgleich abgleich = abgleichen(lauf.eingabe, journal);
    QVERIFY2(abgleich.ok(), qPrintable(abgleich.fehler));
    QCOMPARE(staende(abgleich), QStringLiteral("N"));
    QCOMPARE(journal.laeufe().value_or(QList<Laufeintrag> { {} }).size(), 0);
}

void TstJournal::frageUndVermerk()
{
    const QStringList zeilen { QStringLiteral("Datum;Betrag;Klient"), QStringLiteral("01.03.2024;-1;A"),
        QStringLiteral("02.03.2024;-2;B") };
    QVERIFY(senden(zeilen.mid(0, 2)).bestanden());

    Testlauf lauf(zeilen, formular);
    Abgleich abgleich = abgleichen(lauf.eingabe, m_journal);
    const QString heute = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(abgleich.frage(),
        QStringLiteral("1 der 2 Buchungen wurde bereits übergeben (zuletzt am %1 aus „auszug.csv“).")
            .arg(heute));
    QCOMPARE(abgleich.vermerk(2), QStringLiteral("bereits übergeben am %1").arg(heute));
    QCOMPARE(abgleich.vermerk(3), QString());
    QCOMPARE(abgleich.vermerk(4), QString());

    // The heading line is no booking: lines 2 and 3 are.
    abgleich.staende = { Journalstand::Neu, Journalstand::Vielleicht };
    abgleich.uebergeben = 0;
    abgleich.vielleicht = 1;
    abgleich.unterbrochenerLauf = abgleich.laufdaten.value(abgleich.laeufe[0]);
    abgleich.laeufe[1] = abgleich.laeufe[0];
    QVERIFY2(abgleich.frage().startsWith(
                 QStringLiteral("1 Buchung wurde vielleicht übergeben: der Lauf am %1 um ").arg(heute)),
        qPrintable(abgleich.frage()));
    QVERIFY(abgleich.vermerk(3).startsWith(QStringLiteral("vielleicht übergeben (Lauf am %1 um").arg(heute)));
}

void TstJournal::laeufeNeuesteZuerst()
{
    QVERIFY(senden({ QStringLiteral("01.03.2024;-1;A") }).bestanden());
    QVERIFY(senden({ QStringLiteral("01.03.2024;-1;A") }, false, -1, QStringLiteral("Sparbuch")).bestanden());
    // A run that was killed: begun, never ended.
    QVERIFY(m_journal.laufBeginnen({ QStringLiteral("weg.csv"), 9, "cd", QStringLiteral("Giro") }));

    // What another process reads, while this one still holds the file open.
    Journal leser;
    QVERIFY(leser.oeffnen(m_pfad, Journal::Zugriff::Lesen));
    const std::optional<QList<Laufeintrag>> laeufe = leser.laeufe();
    QVERIFY(laeufe);
    QCOMPARE(laeufe->size(), 3);
    QCOMPARE(laeufe->at(0).datei, QStringLiteral("weg.csv"));
    QCOMPARE(laufzustandText(laeufe->at(0).zustand), QStringLiteral("unterbrochen"));
    QCOMPARE(laeufe->at(1).konto, QStringLiteral("Sparbuch"));
    QCOMPARE(laeufe->at(1).uebergeben, 1);
    QCOMPARE(laufzustandText(laeufe->at(2).zustand), QStringLiteral("abgeschlossen"));
    QVERIFY(qAbs(laeufe->at(2).zeit.secsTo(QDateTime::currentDateTime())) < 600);
}

QTEST_GUILESS_MAIN(TstJournal)
#include "tst_journal.moc"
