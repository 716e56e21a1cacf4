/*
 * Drives the real window Fenster1 with a FakePlattform in place of dialogs and with the scripts of
 * a Testkontenmappe, then reads the stored bookings back from the account book file. init creates
 * settings and an account book with two accounts before each test and cleanup discards both, so no
 * test sees another's data. oeffneUndLade opens the window, sets the column fields and loads a
 * June CSV fixture through the fake file dialog. The tests cover a full send compared field by
 * field, a script failure after the account book file is deleted, and a cancel from the progress
 * dialog partway through a hundred bookings.
 */
#include "FakePlattform.h"
#include "Kontenmappeninhalt.h"
#include "TemporaereEinstellungen.h"
#include "Testkontenmappe.h"
#include "form/Fenster1.h"
#include "form/Fortschrittsdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The real window sending a statement through the real booking script into
// a temporary account book, read back from SQLite field for field.
class TstSenden : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void auszugLandetFeldFuerFeldInDerKontenmappe();
    void skriptfehlerWirdGemeldet();
    void abbrechenNachEinigenBuchungen();

private:
    void oeffneUndLade(Fenster1 &fenster);

    QTemporaryDir m_ordner;
    std::optional<Testkontenmappe> m_mappe;
    TemporaereEinstellungen *m_einstellungen = nullptr;
    FakePlattform m_plattform;
};

void TstSenden::init()
{
    m_einstellungen = new TemporaereEinstellungen;
    m_mappe.emplace(QStringList { QStringLiteral("Sparkonto"), QStringLiteral("Girokonto") });
    QVERIFY(m_mappe->angelegt());
    // A new FakePlattform drops answers, counters and callbacks left by the previous test, such as
    // the beimFortschritt set when cancelling.
    m_plattform = FakePlattform();
}

void TstSenden::cleanup()
{
    delete m_einstellungen;
    m_einstellungen = nullptr;
    m_mappe.reset();
}

void TstSenden::oeffneUndLade(Fenster1 &fenster)
{
    fenster.Event_Open();
    // The combo must list both accounts of the test account book; index 1 selects the second.
    QCOMPARE(fenster.pop_konten()->count(), 2);
    fenster.pop_konten()->setCurrentIndex(1);

    // The fields receive column numbers 1 to 7, and ed_selbstdef takes column 4 again under the
    // column name Referenz, which yields the "Referenz#…" last field of each stored booking.
    fenster.ed_datum()->setText(QStringLiteral("1"));
    fenster.ed_valuta()->setText(QStringLiteral("2"));
    fenster.ed_klient()->setText(QStringLiteral("3"));
    fenster.ed_komm1()->setText(QStringLiteral("4"));
    fenster.ed_kategorie()->setText(QStringLiteral("5"));
    fenster.ed_betrag()->setText(QStringLiteral("6"));
    fenster.ed_soll_haben()->setText(QStringLiteral("7"));
    fenster.ed_selbstdef()->setText(QStringLiteral("4"));
    fenster.ed_spaltenname()->setText(QStringLiteral("Referenz"));
    fenster.ed_startpos()->setText(QStringLiteral("buchungstag"));
    fenster.ed_datumvon()->setText(QStringLiteral("01.06.2024"));
    fenster.ed_datumbis()->setText(QStringLiteral("30.06.2024"));

    // The fake file dialog answers with the fixture path, so btn_datei_Action loads it without
    // user input.
    m_plattform.dateiAntworten << QStringLiteral(CSVIMPORT_FIXTURES "/e2e/girokonto-juni.csv");
    fenster.btn_datei_Action();
    QCOMPARE(fenster.auszug.anz_zeilen, 7);
    QCOMPARE(fenster.auszug.anz_spalten, 7);
}

void TstSenden::auszugLandetFeldFuerFeldInDerKontenmappe()
{
    Fenster1 fenster(m_plattform, m_mappe->skripte());
    oeffneUndLade(fenster);
    fenster.btn_save_Action();

    // A successful send reports no message and shows exactly one modal window.
    QCOMPARE(m_plattform.meldungen, QStringList());
    QCOMPARE(m_plattform.modal, 1);

    // The heading line is where the start marker points; it carries no date,
    // so it counts as today and the date range leaves it out, as it does July.
    const QList<QStringList> erwartet = {
        { "03.06.2024", "04.06.2024", "123456", "Girokonto", "Unbekannt", "Haushalt", "Müller & Söhne",
            "Rechnung 4711", "Referenz#Rechnung 4711" },
        { "05.06.2024", "05.06.2024", "250000", "Unbekannt", "Girokonto", "Sonstiges", "Arbeitgeber GmbH",
            "Gehalt Juni", "Referenz#Gehalt Juni" },
        { "07.06.2024", "07.06.2024", "85000", "Girokonto", "Unbekannt", "Wohnen", "Kühn", "Miete Juni",
            "Referenz#Miete Juni" },
        { "30.06.2024", "01.07.2024", "490", "Girokonto", "Unbekannt", "Sonstiges", "Bank", "Entgelt",
            "Referenz#Entgelt" },
    };
    QCOMPARE(gespeicherteBuchungen(m_mappe->pfad()), erwartet);
}

void TstSenden::skriptfehlerWirdGemeldet()
{
    Fenster1 fenster(m_plattform, m_mappe->skripte());
    oeffneUndLade(fenster);
    // The account book goes away after the account list was read: the
    // booking script fails on the first booking.
    QVERIFY(QFile::remove(m_mappe->pfad()));
    fenster.btn_save_Action();

    // On failure no modal window appears and exactly one message is shown instead.
    QCOMPARE(m_plattform.modal, 0);
    QCOMPARE(m_plattform.meldungen.size(), 1);
    const QString meldung = m_plattform.meldungen.first();
    QVERIFY2(meldung.contains(QStringLiteral("Zeile 3")), qPrintable(meldung));
    QVERIFY2(meldung.contains(QStringLiteral("keine Buchung")), qPrintable(meldung));
    QVERIFY2(meldung.contains(QStringLiteral("Kontenmappe")), qPrintable(meldung));
}

void TstSenden::abbrechenNachEinigenBuchungen()
{
    constexpr int anzahl = 100;
    QFile datei(m_ordner.filePath(QStringLiteral("lang.csv")));
    QVERIFY(datei.open(QIODevice::WriteOnly));
    for (int i = 1; i <= anzahl; ++i)
        datei.write(QStringLiteral("%1.06.2024;-%2,00;Empfänger %2\n").arg(i % 28 + 1).arg(i).toUtf8());
    datei.close();

    Fenster1 fenster(m_plattform, m_mappe->skripte());
    fenster.Event_Open();
    fenster.pop_konten()->setCurrentIndex(1);
    fenster.pop_Encoding()->setCurrentIndex(2);
    fenster.ed_datum()->setText(QStringLiteral("1"));
    fenster.ed_betrag()->setText(QStringLiteral("2"));
    fenster.ed_klient()->setText(QStringLiteral("3"));
    m_plattform.dateiAntworten << datei.fileName();
    fenster.btn_datei_Action();
    // All 100 lines are loaded, with no heading line skipped.
    QCOMPARE(fenster.auszug.anz_zeilen, anzahl);

    // Stopped once the third booking or a later one is on its way; the
    // real script runs on meanwhile.
    m_plattform.beimFortschritt = [](QWidget *w) {
        auto *dialog = qobject_cast<Fortschrittsdialog *>(w);
        QVERIFY(dialog);
        // QTRY_VERIFY_WITH_TIMEOUT keeps processing events while it polls, for up to 30 seconds; a
        // failing check here returns from the lambda only, but the failure is still recorded.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->balken()->value() >= 2, 30000);
        QVERIFY(dialog->text()->text().endsWith(u" von 100 wird an Finoxa übergeben…"));
        dialog->abbrechen()->click();
    };
    fenster.btn_save_Action();

    QCOMPARE(m_plattform.modal, 0);
    QCOMPARE(m_plattform.meldungen.size(), 1);
    const QRegularExpression muster(QStringLiteral(
        "^Senden abgebrochen: (\\d+) Buchungen wurden an Finoxa übergeben\\. Ein späteres Senden müsste mit "
        "Zeile (\\d+) der Datei weitergehen\\.$"));
    const QRegularExpressionMatch treffer = muster.match(m_plattform.meldungen.first());
    QVERIFY2(treffer.hasMatch(), qPrintable(m_plattform.meldungen.first()));
    const int uebergeben = treffer.captured(1).toInt();
    // The cancel came once the bar stood at 2 or more, so at least three bookings are sent, but
    // fewer than all 100.
    QVERIFY(uebergeben >= 3 && uebergeben < anzahl);
    // Every line is a booking: the next send would start right after the last one.
    QCOMPARE(treffer.captured(2).toInt(), uebergeben + 1);

    // Exactly the bookings the message reports, in the order of the lines.
    const QList<QStringList> gespeichert = gespeicherteBuchungen(m_mappe->pfad());
    QCOMPARE(gespeichert.size(), uebergeben);
    for (int i = 0; i < uebergeben; ++i)
        QCOMPARE(gespeichert[i][6], QStringLiteral("Empfänger %1").arg(i + 1));
}

// Creates a full QApplication, as the test builds real widgets.
QTEST_MAIN(TstSenden)
#include "tst_senden.moc"
