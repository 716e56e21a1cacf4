#include "FakePlattform.h"
#include "FakeSkriptausfuehrer.h"
#include "TemporaereEinstellungen.h"
#include "form/Fenster1.h"
#include "form/WBestaetigung.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The send command: its three preconditions, a run through the booking
// script, the confirmation window, and a script that fails.
class TstFensterSenden : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void voraussetzungen_data();
    void voraussetzungen();
    void lauf();
    void nichtsImDatumsbereich();
    void spaltentest();
    void skriptScheitert();
    void betragReinigen();

private:
    void lade(const QStringList &zeilen);

    std::unique_ptr<TemporaereEinstellungen> einstellungen;
    std::unique_ptr<FakeSkriptausfuehrer> skripte;
    FakePlattform plattform;
    std::unique_ptr<Fenster1> f1;
    QTemporaryDir ordner;
    QString datei;
    QStringList modalGezeigt;
};

void TstFensterSenden::init()
{
    einstellungen = std::make_unique<TemporaereEinstellungen>();
    skripte = std::make_unique<FakeSkriptausfuehrer>();
    skripte->kontennamen = QStringLiteral("Girokonto, ");
    plattform = FakePlattform();
    modalGezeigt.clear();
    // In place of the modal loop: note the window, then press its OK.
    plattform.beimModalZeigen = [this](QWidget *fenster) {
        modalGezeigt.append(fenster->windowTitle());
        auto *bestaetigung = qobject_cast<wBestaetigung *>(fenster);
        QVERIFY(bestaetigung);
        QTest::mouseClick(bestaetigung->pbOK(), Qt::LeftButton);
    };
    f1 = std::make_unique<Fenster1>(plattform);
    f1->show();
    f1->Event_Open();

    datei = ordner.filePath(QStringLiteral("auszug.csv"));
    QFile f(datei);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

void TstFensterSenden::cleanup()
{
    f1.reset();
    skripte.reset();
    einstellungen.reset();
}

// A statement as loading leaves it, without going through the loader.
void TstFensterSenden::lade(const QStringList &zeilen)
{
    f1->f = datei;
    f1->auszug.zeilen = zeilen;
    f1->auszug.anz_zeilen = zeilen.size();
    f1->auszug.anz_spalten = 4;
    f1->auszug.trennzeichen = QStringLiteral(";");
    f1->ed_datum()->setText(QStringLiteral("1"));
    f1->ed_betrag()->setText(QStringLiteral("2"));
    f1->ed_klient()->setText(QStringLiteral("3"));
    f1->ed_komm1()->setText(QStringLiteral("4"));
}

void TstFensterSenden::voraussetzungen_data()
{
    QTest::addColumn<int>("konto");
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("meldung");
    const QString keinKonto = QStringLiteral("Zuerst Kontonamen eingeben!");
    const QString keineDatei = QStringLiteral("Zuerst Datei auswählen");
    QTest::newRow("kein Konto, keine Datei") << -1 << "keine Datei" << keinKonto;
    QTest::newRow("leeres Konto") << 1 << "Datei" << keinKonto;
    QTest::newRow("keine Datei") << 0 << "keine Datei" << keineDatei;
    QTest::newRow("Datei gelöscht") << 0 << "gelöscht" << keineDatei;
}

void TstFensterSenden::voraussetzungen()
{
    QFETCH(int, konto);
    QFETCH(QString, fall);
    QFETCH(QString, meldung);
    lade({ QStringLiteral("28.03.2024;-84,00;Stadtwerke;Abschlag") });
    f1->pop_konten()->setCurrentIndex(konto);
    if (fall == u"keine Datei")
        f1->f.clear();
    if (fall == u"gelöscht")
        QVERIFY(QFile::remove(datei));

    QTest::mouseClick(f1->btn_save(), Qt::LeftButton);
    QCOMPARE(plattform.protokoll, QStringList({ "meldung: " + meldung }));
    QCOMPARE(skripte->buchungen.size(), 0);
}

void TstFensterSenden::lauf()
{
    lade({
        QStringLiteral("28.03.2024;-84,00;Stadtwerke;Abschlag"),
        QStringLiteral("27.03.2024;3.120,45;Arbeitgeber GmbH;Gehalt"),
    });
    QTest::mouseClick(f1->btn_save(), Qt::LeftButton);

    const QList<QStringList> erwartet = {
        { "28.03.2024", "28.03.2024", "8400", "Girokonto", "Unbekannt", "Sonstiges", "Stadtwerke", "Abschlag",
            "#" },
        { "27.03.2024", "27.03.2024", "312045", "Unbekannt", "Girokonto", "Sonstiges", "Arbeitgeber GmbH",
            "Gehalt", "#" },
    };
    QCOMPARE(skripte->buchungen, erwartet);
    QCOMPARE(plattform.protokoll, QStringList({ "modal" }));
    QCOMPARE(modalGezeigt, QStringList({ "Bestätigung" }));
}

void TstFensterSenden::nichtsImDatumsbereich()
{
    lade({ QStringLiteral("28.03.2024;-84,00;Stadtwerke;Abschlag") });
    f1->ed_datumvon()->setText(QStringLiteral("01.01.2025"));
    QTest::mouseClick(f1->btn_save(), Qt::LeftButton);
    QCOMPARE(skripte->buchungen.size(), 0);
    QCOMPARE(plattform.protokoll, QStringList({ "modal" }));
}

void TstFensterSenden::spaltentest()
{
    lade({ QStringLiteral("28.03.2024;-84,00;Stadtwerke;Abschlag") });
    f1->ed_valuta()->setText(QStringLiteral("5"));
    QCOMPARE(f1->buchung_erzeugen(), QStringLiteral("Fehler"));
    QCOMPARE(plattform.meldungen.size(), 1);

    plattform = FakePlattform();
    QTest::mouseClick(f1->btn_save(), Qt::LeftButton);
    QCOMPARE(plattform.meldungen.size(), 1);
    QCOMPARE(plattform.modal, 0);
    QCOMPARE(skripte->buchungen.size(), 0);
}

void TstFensterSenden::skriptScheitert()
{
    lade({
        QStringLiteral("28.03.2024;-84,00;Stadtwerke;Abschlag"),
        QStringLiteral("27.03.2024;3.120,45;Arbeitgeber GmbH;Gehalt"),
        QStringLiteral("26.03.2024;-4,20;Bäckerei;Brot"),
    });
    skripte->scheitertBeiBuchung = 2;
    QTest::mouseClick(f1->btn_save(), Qt::LeftButton);

    QCOMPARE(skripte->buchungen.size(), 2);
    QCOMPARE(plattform.modal, 0);
    QCOMPARE(plattform.meldungen.size(), 1);
    const QString meldung = plattform.meldungen[0];
    QVERIFY2(meldung.contains(u"Zeile 2") && meldung.contains(u"1 Buchung übergeben")
            && meldung.contains(skripte->fehlerausgabe),
        qPrintable(meldung));
}

void TstFensterSenden::betragReinigen()
{
    QCOMPARE(f1->Betrag_reinigen(u"EUR -1.234,56 €"), QStringLiteral("-1.234,56"));
}

QTEST_MAIN(TstFensterSenden)
#include "tst_fenster_senden.moc"
