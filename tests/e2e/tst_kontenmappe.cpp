/*
 * Runs the bundled kontenmappe command-line program as a child process against a temporary account
 * book whose path is passed in FINOXA_KONTENMAPPE, and checks exit codes, standard output and
 * error text for the commands anlegen, buchen, buchungen and konten and for the help options.
 * Bookings are read back through buchungen, whose tab-separated, escaped lines gebuchte splits
 * into fields and entmaskiert restores, so each booked value can be compared with what was passed.
 * init gives each test a new temporary folder in which the account book does not exist until
 * anlegen creates it. The last test reaches the same program through Prozessausfuehrer and the
 * bundled scripts.
 */
#include "bridge/Prozessausfuehrer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString ressourcen = QStringLiteral(CSVIMPORT_BUNDLE_RESOURCES);

// Outcome of one run; status stays -1 when the program did not finish within 60 s or did not exit
// normally. In the data rows 0 means done, 1 refused content and 2 a wrong call.
struct Lauf
{
    int status = -1;
    QString ausgabe;
    QString fehlerausgabe;
};

// Undoes the escapes of `buchungen`, so fields compare as they were given.
QString entmaskiert(QStringView feld)
{
    QString text;
    for (qsizetype i = 0; i < feld.size(); ++i) {
        // A backslash as the last character has nothing to escape and is kept as it is.
        if (feld[i] != u'\\' || i + 1 == feld.size()) {
            text += feld[i];
            continue;
        }
        const QChar naechstes = feld[++i];
        // t, r and n become tab, carriage return and line feed; any other escaped character stands
        // for itself, so a doubled backslash yields one.
        text += naechstes == u't' ? QChar(u'\t')
            : naechstes == u'r'   ? QChar(u'\r')
            : naechstes == u'n'   ? QChar(u'\n')
                                  : naechstes;
    }
    return text;
}

// Nine values in the order buchen takes them; index 2 is the amount, 3 the from-account and 4 the
// to-account, which the tests vary.
QStringList neunWerte(const QString &betrag, const QString &von, const QString &an)
{
    return { QStringLiteral("05.01.2024"), QString(), betrag, von, an, QStringLiteral("Sonstiges"),
        QStringLiteral("Klient"), QStringLiteral("Kommentar"), QStringLiteral("Feld#Wert") };
}

} // namespace

class TstKontenmappe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void rundreise_data();
    void rundreise();
    void reihenfolge();
    void gleichzeitigGebucht();
    void walModus();
    void abgelehnt_data();
    void abgelehnt();
    void leereKontenWerdenNichtGebucht_data();
    void leereKontenWerdenNichtGebucht();
    void nullbetragWirdNichtGebucht_data();
    void nullbetragWirdNichtGebucht();
    void keineKontenmappe();
    void anlegenAbgelehnt_data();
    void anlegenAbgelehnt();
    void fremdeDateiBleibtUnberuehrt_data();
    void fremdeDateiBleibtUnberuehrt();
    void ort_data();
    void ort();
    void hilfe_data();
    void hilfe();
    void skripteImBundle();

private:
    // An empty environment means the system one plus FINOXA_KONTENMAPPE; ort passes its own to
    // control HOME and XDG_DATA_HOME.
    Lauf kontenmappe(const QStringList &argumente, QProcessEnvironment umgebung = {}) const;
    void anlegen(const QStringList &konten = { QStringLiteral("Giro"), QStringLiteral("Spar") });
    QList<QStringList> gebuchte();

    // Replaced in init so every test starts without an account book on disk.
    std::unique_ptr<QTemporaryDir> m_ordner;
    QString m_pfad;
};

void TstKontenmappe::init()
{
    m_ordner = std::make_unique<QTemporaryDir>();
    QVERIFY(m_ordner->isValid());
    // In a folder that does not exist yet: anlegen makes it.
    m_pfad = m_ordner->filePath(QStringLiteral("Finoxa/Kontenmappe.sqlite"));
    // Set in this process as well, so child processes that inherit its environment find the same
    // file.
    qputenv("FINOXA_KONTENMAPPE", QFile::encodeName(m_pfad));
}

void TstKontenmappe::cleanup()
{
    qunsetenv("FINOXA_KONTENMAPPE");
    m_ordner.reset();
}

Lauf TstKontenmappe::kontenmappe(const QStringList &argumente, QProcessEnvironment umgebung) const
{
    if (umgebung.isEmpty()) {
        umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("FINOXA_KONTENMAPPE"), m_pfad);
    }
    QProcess prozess;
    prozess.setProcessEnvironment(umgebung);
    // Standard input is the null device, so a program that reads it gets end of file at once
    // instead of waiting.
    prozess.setStandardInputFile(QProcess::nullDevice());
    prozess.start(ressourcen + QStringLiteral("/kontenmappe"), argumente);
    Lauf lauf;
    // A timeout or crash returns the default Lauf with status -1 and no output.
    if (!prozess.waitForFinished(60000) || prozess.exitStatus() != QProcess::NormalExit)
        return lauf;
    lauf.status = prozess.exitCode();
    lauf.ausgabe = QString::fromUtf8(prozess.readAllStandardOutput());
    lauf.fehlerausgabe = QString::fromUtf8(prozess.readAllStandardError());
    return lauf;
}

void TstKontenmappe::anlegen(const QStringList &konten)
{
    const Lauf lauf = kontenmappe(QStringList { QStringLiteral("anlegen") } + konten);
    QVERIFY2(lauf.status == 0, qPrintable(lauf.fehlerausgabe));
}

QList<QStringList> TstKontenmappe::gebuchte()
{
    const Lauf lauf = kontenmappe({ QStringLiteral("buchungen") });
    // A failure shows in the caller's comparison.
    if (lauf.status != 0)
        return { { QStringLiteral("buchungen fehlgeschlagen"), lauf.fehlerausgabe } };
    QList<QStringList> buchungen;
    QStringView rest(lauf.ausgabe);
    // A trailing newline leaves rest empty and so adds no empty record, while a last line without
    // one is taken whole because left(-1) returns the entire view. Empty output gives an empty
    // list, which the refusing tests compare against.
    while (!rest.isEmpty()) {
        const qsizetype ende = rest.indexOf(u'\n');
        const QStringView zeile = rest.left(ende);
        rest = ende < 0 ? QStringView() : rest.mid(ende + 1);
        QStringList felder;
        // Fields are split on raw tabs before unescaping, so an escaped tab inside a value does
        // not split it.
        for (const QStringView feld : zeile.split(u'\t'))
            felder << entmaskiert(feld);
        buchungen << felder;
    }
    return buchungen;
}

void TstKontenmappe::rundreise_data()
{
    QTest::addColumn<QStringList>("werte");
    QTest::newRow("gewöhnlich") << QStringList { QStringLiteral("05.01.2024"), QStringLiteral("04.01.2024"),
        QStringLiteral("1250"), QStringLiteral("Giro"), QStringLiteral("Unbekannt"),
        QStringLiteral("Sonstiges"), QStringLiteral("REWE Markt GmbH"),
        QStringLiteral("Kartenzahlung\rREWE SAGT DANKE"), QStringLiteral("Buchungstext#Lastschrift") };
    // Values that look like options, SQL, quotes, mixed line breaks, backslash sequences that
    // resemble escapes and characters outside the basic plane must all come back unchanged.
    QTest::newRow("seltsame Zeichen") << QStringList { QStringLiteral("-05.01.2024"),
        QStringLiteral("--hilfe"), QStringLiteral("0007"), QStringLiteral("Unbekannt"),
        QStringLiteral("Spar"), QStringLiteral("'); DROP TABLE buchungen; --"),
        QStringLiteral("Er sagte \"Hallo\"; 'tschüß'"), QStringLiteral("\tTab\tZeile 1\r\nZeile 2\n\rEnde\n"),
        QStringLiteral("C:\\neu\\t\\\\ ÄÖÜ 😀 €") };
    QTest::newRow("leere Felder") << QStringList { QString(), QString(), QStringLiteral("7"),
        QStringLiteral("Giro"), QStringLiteral("Unbekannt"), QString(), QString(), QString(), QString() };
    // The comment field is widened below to 102400 bytes: 25 × 1024 ä at two bytes each plus 50 ×
    // 1024 x at one byte each.
    QStringList gross = neunWerte(QStringLiteral("1"), QStringLiteral("Unbekannt"), QStringLiteral("Giro"));
    gross[7] = QString(25 * 1024, u'ä') + QString(50 * 1024, u'x'); // 100 KB in UTF-8
    QTest::newRow("100 KB") << gross;
}

void TstKontenmappe::rundreise()
{
    QFETCH(QStringList, werte);
    anlegen();

    const Lauf lauf = kontenmappe(QStringList { QStringLiteral("buchen") } + werte);

    QVERIFY2(lauf.status == 0, qPrintable(lauf.fehlerausgabe));
    // A successful booking prints nothing on standard output.
    QCOMPARE(lauf.ausgabe, QString());
    const QList<QStringList> buchungen = gebuchte();
    QCOMPARE(buchungen.size(), 1);
    // Values are compared one by one before the count, so a mismatch names the field; value()
    // yields an empty string for a missing one.
    for (int i = 0; i < 9; ++i)
        QCOMPARE(buchungen[0].value(i), werte[i]);
    QCOMPARE(buchungen[0].size(), 9);
}

void TstKontenmappe::reihenfolge()
{
    anlegen({ QStringLiteral("Zulu"), QStringLiteral("Alpha"), QStringLiteral("Mitte Konto") });
    // konten prints the names in the order given to anlegen, not sorted, joined by a comma and a
    // space.
    QCOMPARE(kontenmappe({ QStringLiteral("konten") }).ausgabe, QStringLiteral("Zulu, Alpha, Mitte Konto\n"));

    const QStringList betraege { QStringLiteral("300"), QStringLiteral("100"), QStringLiteral("200") };
    for (const QString &betrag : betraege)
        QCOMPARE(kontenmappe(QStringList { QStringLiteral("buchen") }
                     + neunWerte(betrag, QStringLiteral("Mitte Konto"), QStringLiteral("Unbekannt")))
                     .status,
            0);

    QStringList gelesen;
    for (const QStringList &buchung : gebuchte())
        gelesen << buchung.value(2);
    // Bookings come back in the order booked, not sorted by amount.
    QCOMPARE(gelesen, betraege);
}

// Each booking waits for the one before instead of failing on a locked file.
void TstKontenmappe::gleichzeitigGebucht()
{
    anlegen();
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("FINOXA_KONTENMAPPE"), m_pfad);
    std::vector<std::unique_ptr<QProcess>> prozesse;
    // All eight are started before any is awaited, so they compete for the file.
    for (int i = 0; i < 8; ++i) {
        auto prozess = std::make_unique<QProcess>();
        prozess->setProcessEnvironment(umgebung);
        prozess->start(ressourcen + QStringLiteral("/kontenmappe"),
            QStringList { QStringLiteral("buchen") }
                + neunWerte(QString::number(i + 1), QStringLiteral("Giro"), QStringLiteral("Unbekannt")));
        prozesse.push_back(std::move(prozess));
    }
    for (const auto &prozess : prozesse) {
        QVERIFY(prozess->waitForFinished(60000));
        QVERIFY2(prozess->exitCode() == 0, prozess->readAllStandardError().constData());
    }
    // Eight exits with 0 and eight rows, so no booking was lost.
    QCOMPARE(gebuchte().size(), 8);
}

void TstKontenmappe::walModus()
{
    anlegen();
    QFile datei(m_pfad);
    QVERIFY(datei.open(QIODevice::ReadOnly));
    // Bytes 18 and 19 of an SQLite file are 2 when it keeps a write-ahead log.
    QCOMPARE(datei.read(20).mid(18), QByteArray("\2\2", 2));
}

void TstKontenmappe::abgelehnt_data()
{
    QTest::addColumn<QStringList>("werte");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("grund");

    const QString giro = QStringLiteral("Giro");
    const QString unbekannt = QStringLiteral("Unbekannt");
    // Account names must match exactly, case included, also for Unbekannt; such content errors
    // exit with 1.
    QTest::newRow("unbekanntes Von-Konto") << neunWerte(QStringLiteral("100"), QStringLiteral("Bargeld"),
        unbekannt) << 1 << QStringLiteral("Das Von-Konto „Bargeld“ steht nicht");
    QTest::newRow("unbekanntes An-Konto") << neunWerte(QStringLiteral("100"), giro, QStringLiteral("Sparen"))
                                          << 1 << QStringLiteral("Das An-Konto „Sparen“ steht nicht");
    QTest::newRow("andere Schreibweise") << neunWerte(QStringLiteral("100"), QStringLiteral("giro"),
        unbekannt) << 1 << QStringLiteral("„giro“ steht nicht");
    QTest::newRow("Unbekannt klein") << neunWerte(QStringLiteral("100"), giro, QStringLiteral("unbekannt"))
                                     << 1 << QStringLiteral("„unbekannt“ steht nicht");
    QTest::newRow("ein Konto leer") << neunWerte(QStringLiteral("100"), QString(), giro) << 1
                                    << QStringLiteral("Das Von-Konto ist leer");
    // The amount must consist of digits only; a comma, a sign, a trailing blank and digits of
    // another script are all refused.
    QTest::newRow("Betrag mit Komma") << neunWerte(QStringLiteral("12,50"), giro, unbekannt) << 1
                                      << QStringLiteral("Der Betrag „12,50“ besteht nicht nur aus Ziffern");
    QTest::newRow("Betrag mit Vorzeichen")
        << neunWerte(QStringLiteral("-1250"), giro, unbekannt) << 1 << QStringLiteral("„-1250“");
    QTest::newRow("Betrag mit Blank")
        << neunWerte(QStringLiteral("1250 "), giro, unbekannt) << 1 << QStringLiteral("„1250 “");
    QTest::newRow("Betrag in anderen Ziffern")
        << neunWerte(QStringLiteral("١٢"), giro, unbekannt) << 1 << QStringLiteral("„١٢“");
    QTest::newRow("Betrag leer") << neunWerte(QString(), giro, unbekannt) << 1
                                 << QStringLiteral("Der Betrag ist leer");
    // A wrong number of values is a call error with exit code 2.
    QTest::newRow("acht Werte") << neunWerte(QStringLiteral("100"), giro, unbekannt).mid(1) << 2
                                << QStringLiteral("genau neun Werte");
    QTest::newRow("zehn Werte") << neunWerte(QStringLiteral("100"), giro, unbekannt)
            + QStringList { QString() }
                                << 2 << QStringLiteral("genau neun Werte");
    QTest::newRow("keine Werte") << QStringList() << 2 << QStringLiteral("genau neun Werte");
}

void TstKontenmappe::abgelehnt()
{
    QFETCH(QStringList, werte);
    QFETCH(int, status);
    QFETCH(QString, grund);
    anlegen();

    const Lauf lauf = kontenmappe(QStringList { QStringLiteral("buchen") } + werte);

    QCOMPARE(lauf.status, status);
    QVERIFY2(lauf.fehlerausgabe.contains(grund), qPrintable(lauf.fehlerausgabe));
    // A refusal prints nothing on standard output and books nothing.
    QCOMPARE(lauf.ausgabe, QString());
    QCOMPARE(gebuchte(), QList<QStringList>());
}

void TstKontenmappe::leereKontenWerdenNichtGebucht_data()
{
    QTest::addColumn<QString>("betrag");
    QTest::newRow("Zeile ohne Betrag") << QStringLiteral("0000");
    QTest::newRow("Betrag leer") << QString();
    QTest::newRow("Betrag kein Betrag") << QStringLiteral("abc");
}

void TstKontenmappe::leereKontenWerdenNichtGebucht()
{
    QFETCH(QString, betrag);
    anlegen();

    // Both accounts empty is skipped with exit 0 before the amount is judged: an empty amount or
    // abc would otherwise be refused with 1, as in abgelehnt.
    const Lauf lauf
        = kontenmappe(QStringList { QStringLiteral("buchen") } + neunWerte(betrag, QString(), QString()));

    QCOMPARE(lauf.status, 0);
    QCOMPARE(lauf.ausgabe, QStringLiteral("Nicht gebucht: Von-Konto und An-Konto sind leer.\n"));
    QCOMPARE(gebuchte(), QList<QStringList>());
}

void TstKontenmappe::nullbetragWirdNichtGebucht_data()
{
    QTest::addColumn<QString>("betrag");
    QTest::newRow("Zeile ohne Betrag") << QStringLiteral("0000");
    QTest::newRow("leeres Betragsfeld") << QStringLiteral("00");
    QTest::newRow("eine Null") << QStringLiteral("0");
}

// A heading line or a closing balance comes over as an amount of zeros.
void TstKontenmappe::nullbetragWirdNichtGebucht()
{
    QFETCH(QString, betrag);
    anlegen();

    // Zero amounts of any length are skipped with exit 0 although both accounts exist.
    const Lauf lauf = kontenmappe(QStringList { QStringLiteral("buchen") }
        + neunWerte(betrag, QStringLiteral("Unbekannt"), QStringLiteral("Giro")));

    QCOMPARE(lauf.status, 0);
    QCOMPARE(lauf.ausgabe, QStringLiteral("Nicht gebucht: Der Betrag ist 0.\n"));
    QCOMPARE(gebuchte(), QList<QStringList>());
}

void TstKontenmappe::keineKontenmappe()
{
    // konten without an account book succeeds silently.
    const Lauf konten = kontenmappe({ QStringLiteral("konten") });
    QCOMPARE(konten.status, 0);
    QCOMPARE(konten.ausgabe, QString());
    QCOMPARE(konten.fehlerausgabe, QString());

    // buchungen and buchen fail with 1 and name the path, even for the both-empty booking that
    // would otherwise be skipped with 0.
    for (const QStringList &argumente : { QStringList { QStringLiteral("buchungen") },
             QStringList { QStringLiteral("buchen") }
                 + neunWerte(QStringLiteral("100"), QStringLiteral("Giro"), QStringLiteral("Unbekannt")),
             QStringList { QStringLiteral("buchen") }
                 + neunWerte(QStringLiteral("100"), QString(), QString()) }) {
        const Lauf lauf = kontenmappe(argumente);
        QCOMPARE(lauf.status, 1);
        QVERIFY2(lauf.fehlerausgabe.contains(QStringLiteral("„%1“ gibt es keine Kontenmappe").arg(m_pfad)),
            qPrintable(lauf.fehlerausgabe));
    }
    // Looking must not make one.
    QVERIFY(!QFile::exists(m_pfad));
}

void TstKontenmappe::anlegenAbgelehnt_data()
{
    QTest::addColumn<QStringList>("konten");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("grund");
    // No names at all is a call error with 2, a bad name is refused with 1, and in every row no
    // file is left behind.
    QTest::newRow("kein Name") << QStringList() << 2 << QStringLiteral("mindestens einen Kontonamen");
    QTest::newRow("leerer Name") << QStringList { QStringLiteral("Giro"), QString() } << 1
                                 << QStringLiteral("darf nicht leer sein");
    // ", " is the separator konten prints between names, and a name containing it is refused.
    QTest::newRow("Trenner im Namen") << QStringList { QStringLiteral("Giro, privat") } << 1
                                      << QStringLiteral("„Giro, privat“ enthält „, “");
    QTest::newRow("Zeilenumbruch im Namen")
        << QStringList { QStringLiteral("Giro\nprivat") } << 1 << QStringLiteral("Zeilenumbruch");
    QTest::newRow("doppelt") << QStringList { QStringLiteral("Giro"), QStringLiteral("Spar"),
        QStringLiteral("Giro") }
                             << 1 << QStringLiteral("„Giro“ kommt zweimal vor");
}

void TstKontenmappe::anlegenAbgelehnt()
{
    QFETCH(QStringList, konten);
    QFETCH(int, status);
    QFETCH(QString, grund);

    const Lauf lauf = kontenmappe(QStringList { QStringLiteral("anlegen") } + konten);

    QCOMPARE(lauf.status, status);
    QVERIFY2(lauf.fehlerausgabe.contains(grund), qPrintable(lauf.fehlerausgabe));
    QVERIFY(!QFile::exists(m_pfad));
}

void TstKontenmappe::fremdeDateiBleibtUnberuehrt_data()
{
    QTest::addColumn<bool>("kontenmappeVorhanden");
    QTest::addColumn<QByteArray>("inhalt"); // of a file that is not an account book
    QTest::newRow("Kontenmappe") << true << QByteArray();
    QTest::newRow("Textdatei") << false << QByteArray("Girokonto;Sparkonto\n");
    QTest::newRow("leere Datei") << false << QByteArray();
}

// anlegen never overwrites, and a file that is not an account book is
// refused rather than taken over.
void TstKontenmappe::fremdeDateiBleibtUnberuehrt()
{
    QFETCH(bool, kontenmappeVorhanden);
    QFETCH(QByteArray, inhalt);
    if (kontenmappeVorhanden) {
        anlegen({ QStringLiteral("Giro") });
    } else {
        // The folder does not exist after init, so it is made before writing the foreign file.
        QVERIFY(QDir().mkpath(QFileInfo(m_pfad).path()));
        QFile datei(m_pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(inhalt);
    }
    QFile vorher(m_pfad);
    QVERIFY(vorher.open(QIODevice::ReadOnly));
    const QByteArray bytesVorher = vorher.readAll();
    vorher.close();

    // anlegen refuses any existing file, even an empty one, with exit 1.
    const Lauf zweites = kontenmappe({ QStringLiteral("anlegen"), QStringLiteral("Neu") });
    QCOMPARE(zweites.status, 1);
    QVERIFY2(zweites.fehlerausgabe.contains(QStringLiteral("gibt es schon eine Kontenmappe")),
        qPrintable(zweites.fehlerausgabe));

    const Lauf konten = kontenmappe({ QStringLiteral("konten") });
    if (kontenmappeVorhanden) {
        QCOMPARE(konten.status, 0);
        // The original book still lists only Giro, so the refused anlegen changed nothing.
        QCOMPARE(konten.ausgabe, QStringLiteral("Giro\n"));
    } else {
        QCOMPARE(konten.status, 1);
        QVERIFY2(konten.fehlerausgabe.contains(QStringLiteral("ist keine Kontenmappe")),
            qPrintable(konten.fehlerausgabe));
        QCOMPARE(konten.ausgabe, QString());
        // The foreign file keeps its exact bytes after both the refused anlegen and konten.
        QVERIFY(vorher.open(QIODevice::ReadOnly));
        QCOMPARE(vorher.readAll(), bytesVorher);
    }
}

void TstKontenmappe::ort_data()
{
    QTest::addColumn<QString>("xdgDataHome");
    QTest::addColumn<QString>("erwartet"); // below the temporary HOME
    // <tmp> is replaced in ort with the temporary folder, which also serves as HOME there.
    QTest::newRow("XDG_DATA_HOME") << QStringLiteral("<tmp>/daten")
                                   << QStringLiteral("daten/Finoxa/Kontenmappe.sqlite");
    // Without XDG_DATA_HOME, and with a relative one, the book lands under HOME/.local/share.
    QTest::newRow("ohne XDG_DATA_HOME")
        << QString() << QStringLiteral(".local/share/Finoxa/Kontenmappe.sqlite");
    QTest::newRow("relatives XDG_DATA_HOME")
        << QStringLiteral("daten") << QStringLiteral(".local/share/Finoxa/Kontenmappe.sqlite");
}

void TstKontenmappe::ort()
{
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, erwartet);
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    // Both variables are removed first so neither FINOXA_KONTENMAPPE nor an inherited
    // XDG_DATA_HOME decides the location.
    umgebung.remove(QStringLiteral("FINOXA_KONTENMAPPE"));
    umgebung.remove(QStringLiteral("XDG_DATA_HOME"));
    umgebung.insert(QStringLiteral("HOME"), m_ordner->path());
    if (!xdgDataHome.isEmpty())
        umgebung.insert(
            QStringLiteral("XDG_DATA_HOME"), xdgDataHome.replace(QStringLiteral("<tmp>"), m_ordner->path()));

    QCOMPARE(kontenmappe({ QStringLiteral("anlegen"), QStringLiteral("Giro") }, umgebung).status, 0);

    // The location is checked on disk, then konten with the same environment must find the book
    // there.
    QVERIFY(QFile::exists(m_ordner->filePath(erwartet)));
    QCOMPARE(kontenmappe({ QStringLiteral("konten") }, umgebung).ausgabe, QStringLiteral("Giro\n"));
}

void TstKontenmappe::hilfe_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("--hilfe") << QStringList { QStringLiteral("--hilfe") } << 0
                             << QStringLiteral("Aufruf: kontenmappe");
    QTest::newRow("--help") << QStringList { QStringLiteral("--help") } << 0
                            << QStringLiteral("Aufruf: kontenmappe");
    QTest::newRow("--hilfe nennt den Nullbetrag")
        << QStringList { QStringLiteral("--hilfe") } << 0 << QStringLiteral("besteht BETRAG nur aus Nullen");
    // A missing or unknown command and surplus arguments are call errors with exit 2 and text on
    // standard error.
    QTest::newRow("ohne Befehl") << QStringList() << 2 << QStringLiteral("kontenmappe --hilfe");
    QTest::newRow("unbekannter Befehl")
        << QStringList { QStringLiteral("loeschen") } << 2 << QStringLiteral("Unbekannter Befehl „loeschen“");
    QTest::newRow("konten mit Werten") << QStringList { QStringLiteral("konten"), QStringLiteral("x") } << 2
                                       << QStringLiteral("konten erwartet keine weiteren Angaben");
}

void TstKontenmappe::hilfe()
{
    QFETCH(QStringList, argumente);
    QFETCH(int, status);
    QFETCH(QString, text);

    const Lauf lauf = kontenmappe(argumente);

    QCOMPARE(lauf.status, status);
    // Help goes to standard output and errors to standard error; a failure message shows both.
    const QString &kanal = status == 0 ? lauf.ausgabe : lauf.fehlerausgabe;
    QVERIFY2(kanal.contains(text), qPrintable(lauf.ausgabe + lauf.fehlerausgabe));
}

// The whole chain as the program uses it: bridge, bundle script, kontenmappe.
void TstKontenmappe::skripteImBundle()
{
    Prozessausfuehrer ausfuehrer;
    const QString kontennamen = ressourcen + QStringLiteral("/Kontennamen ermitteln.scpt");
    const QString buchung = ressourcen + QStringLiteral("/buchungViaDA3.scpt");

    // Without an account book the account-names script succeeds with empty output.
    Skriptergebnis ergebnis = ausfuehrer.ausfuehren(kontennamen, {});
    QVERIFY2(ergebnis.ok(), qPrintable(ergebnis.meldung()));
    QCOMPARE(ergebnis.ausgabe, QString());

    anlegen({ QStringLiteral("Girokonto"), QStringLiteral("Kreditkarte ✓") });
    ergebnis = ausfuehrer.ausfuehren(kontennamen, {});
    QVERIFY2(ergebnis.ok(), qPrintable(ergebnis.meldung()));
    // Names come back joined by a comma and a space, a non-ASCII one included.
    QCOMPARE(ergebnis.ausgabe, QStringLiteral("Girokonto, Kreditkarte ✓"));

    QStringList werte
        = neunWerte(QStringLiteral("4299"), QStringLiteral("Unbekannt"), QStringLiteral("Kreditkarte ✓"));
    // Quotes, shell characters, mixed line breaks, a tab and an emoji must reach the book
    // unchanged through script and program.
    werte[6] = QStringLiteral("\"Müller & Söhne\"; -rf $(id)");
    werte[7] = QStringLiteral("Zeile 1\rZeile 2\nZeile 3\t😀");
    ergebnis = ausfuehrer.ausfuehren(buchung, werte);
    QVERIFY2(ergebnis.ok(), qPrintable(ergebnis.meldung()));
    QCOMPARE(gebuchte(), QList<QStringList>({ werte }));

    ergebnis
        = ausfuehrer.ausfuehren(buchung, neunWerte(QStringLiteral("1"), QStringLiteral("Bar"), QString()));
    // A refused booking surfaces as Fehlerstatus with the program's error text in meldung, and the
    // book still holds only the earlier booking.
    QCOMPARE(ergebnis.status, Skriptergebnis::Status::Fehlerstatus);
    QVERIFY2(
        ergebnis.meldung().contains(QStringLiteral("Das Von-Konto „Bar“ steht nicht in der Kontenmappe")),
        qPrintable(ergebnis.meldung()));
    QCOMPARE(gebuchte().size(), 1);
}

QTEST_GUILESS_MAIN(TstKontenmappe)
#include "tst_kontenmappe.moc"
