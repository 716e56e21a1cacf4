/*
 * Tests the encoding question Fenster1 asks after a load when the bytes plainly read as another
 * encoding than the one set. init fills Datum, Betrag and Klient so the file fits the form and no
 * proposal takes the question's place. frage sets the popup, loads the file through the file
 * button with one queued answer, and checks the questions asked. It also checks the popup index,
 * the form's encoding, the second table line and the list box cell. jedesLadenFragtEinmal shows
 * that a reload asks again.
 */
#include "FakePlattform.h"
#include "FakeSkriptausfuehrer.h"
#include "TemporaereEinstellungen.h"
#include "form/Fenster1.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// "Bäckerei" in UTF-8 and in Windows-1252.
const QByteArray utf8 = "Datum;Empf\xC3\xA4nger;Betrag\n02.01.2023;B\xC3\xA4\x63kerei M\xC3\xBCller;-4,50\n";
// "\x63" is written as an escape, since a plain "c" after the previous hex escape would be taken
// into it.
const QByteArray cp1252 = "Datum;Empf\xE4nger;Betrag\n02.01.2023;B\xE4\x63kerei M\xFCller;-4,50\n";

} // namespace

// After a load the window asks once whether to read the file again in the
// encoding it is plainly in.
class TstFensterKodierung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void frage_data();
    void frage();
    void jedesLadenFragtEinmal();

private:
    std::unique_ptr<TemporaereEinstellungen> einstellungen;
    std::unique_ptr<FakeSkriptausfuehrer> skripte;
    FakePlattform plattform;
    std::unique_ptr<Fenster1> f1;
    std::unique_ptr<QTemporaryDir> ordner;
};

void TstFensterKodierung::init()
{
    einstellungen = std::make_unique<TemporaereEinstellungen>();
    skripte = std::make_unique<FakeSkriptausfuehrer>();
    skripte->kontennamen = QStringLiteral("Girokonto");
    ordner = std::make_unique<QTemporaryDir>();
    plattform = FakePlattform();
    // Unlike the layout tests, this uses the runner's own bridge, copies no layouts and waits only
    // for exposure.
    f1 = std::make_unique<Fenster1>(plattform, skripte->bruecke());
    f1->show();
    QVERIFY(QTest::qWaitForWindowExposed(f1.get()));
    f1->Event_Open();
    // Columns that fit the files: a form that maps none gets a proposal, which settles the encoding.
    f1->ed_datum()->setText(QStringLiteral("1"));
    f1->ed_betrag()->setText(QStringLiteral("3"));
    f1->ed_klient()->setText(QStringLiteral("2"));
}

void TstFensterKodierung::cleanup()
{
    f1.reset();
    skripte.reset();
    ordner.reset();
    einstellungen.reset();
}

void TstFensterKodierung::frage_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<int>("eingestellt");
    QTest::addColumn<QString>("antwort");
    QTest::addColumn<QStringList>("fragen");
    QTest::addColumn<int>("danach");
    QTest::addColumn<QString>("zeile");

    const QString utf8Frage = QStringLiteral(
        "Die Datei scheint UTF-8 kodiert zu sein; eingestellt ist ISOLatin1. Mit UTF-8 neu einlesen?");
    // Index 0 is ISOLatin1 and 2 is UTF-8, as the question texts say; accepting moves the popup to
    // 2.
    QTest::newRow("neu einlesen") << utf8 << 0 << "Neu einlesen" << QStringList { utf8Frage } << 2
                                  << "02.01.2023;Bäckerei Müller;-4,50";
    // Mac OS Roman, which every line is brought into, has no "¤" or "¼".
    QTest::newRow("so lassen") << utf8 << 0 << "So lassen" << QStringList { utf8Frage } << 0
                               << "02.01.2023;BÃ?ckerei MÃ?ller;-4,50";
    // Closing the question leaves index 0 and the line as first read, like "So lassen".
    QTest::newRow("Fenster geschlossen")
        << utf8 << 0 << "" << QStringList { utf8Frage } << 0 << "02.01.2023;BÃ?ckerei MÃ?ller;-4,50";
    // The reverse case: Windows-1252 bytes with UTF-8 set are offered ISOLatin1, and accepting
    // moves the popup to 0.
    QTest::newRow("Windows-1252 als UTF-8") << cp1252 << 2 << "Neu einlesen"
                                            << QStringList { "Die Datei scheint ISOLatin1 kodiert zu sein; "
                                                             "eingestellt ist UTF-8. Mit ISOLatin1 neu "
                                                             "einlesen?" }
                                            << 0 << "02.01.2023;Bäckerei Müller;-4,50";
    // With index 5 set, no question comes and the index stays 5.
    QTest::newRow("richtig eingestellt")
        << cp1252 << 5 << "Neu einlesen" << QStringList() << 5 << "02.01.2023;Bäckerei Müller;-4,50";
}

void TstFensterKodierung::frage()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(int, eingestellt);
    QFETCH(QString, antwort);
    QFETCH(QStringList, fragen);
    QFETCH(int, danach);
    QFETCH(QString, zeile);

    const QString pfad = ordner->filePath(QStringLiteral("auszug.csv"));
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write(inhalt);
    datei.close();

    f1->pop_Encoding()->setCurrentIndex(eingestellt);
    plattform.dateiAntworten = { pfad };
    plattform.frageAntworten = { antwort };
    QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);

    QCOMPARE(plattform.fragen, fragen);
    QCOMPARE(plattform.meldungen, QStringList());
    QCOMPARE(f1->pop_Encoding()->currentIndex(), danach);
    // The form's stored encoding must follow the popup.
    QCOMPARE(f1->formular().encoding, danach);
    QCOMPARE(f1->auszug.zeilen.value(1), zeile);
    QCOMPARE(f1->Listbox1()->model()->index(1, 1).data().toString(), zeile.section(u';', 1, 1));
}

// "So lassen" holds for that load; the next load of the file asks again.
void TstFensterKodierung::jedesLadenFragtEinmal()
{
    const QString pfad = ordner->filePath(QStringLiteral("auszug.csv"));
    QFile datei(pfad);
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write(utf8);
    datei.close();

    plattform.dateiAntworten = { pfad };
    // Two answers are queued, one for each question of the two loads.
    plattform.frageAntworten = { QStringLiteral("So lassen"), QStringLiteral("Neu einlesen") };
    QTest::mouseClick(f1->btn_datei(), Qt::LeftButton);
    // PushButton1 reads the file again, and the encoding question comes back despite "So lassen".
    QTest::mouseClick(f1->PushButton1(), Qt::LeftButton);
    QCOMPARE(plattform.fragen.size(), 2);
    QCOMPARE(f1->pop_Encoding()->currentIndex(), 2);

    // Now in UTF-8, a third read asks nothing, and the log holds only the two questions.
    QTest::mouseClick(f1->PushButton1(), Qt::LeftButton);
    QCOMPARE(plattform.fragen.size(), 2);
    QCOMPARE(plattform.protokoll.filter(QStringLiteral("frage")).size(), 2);
}

QTEST_MAIN(TstFensterKodierung)
#include "tst_fenster_kodierung.moc"
