// Loading through the real window: from Return in the file dialog to the
// statement table drawn, against iconv on the same file, best of three.
//
//   bench_fenster_laden [FILE]   without FILE, bench_laden beside it writes
//                                its 500,000-line statement (ISO 8859-1, ";")
//
// Runs on any Qt platform; QT_QPA_PLATFORM=offscreen draws into memory.

#include "Kernanteil.h"
#include "bridge/Prozessausfuehrer.h"
#include "form/Fenster1.h"
#include "form/Plattform.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <limits>

namespace {

constexpr int durchgaenge = 3;

// The file dialog as the user sees it, Qt's own, answered with Return once
// it shows the file; the clock starts with that key.
class Dialogplattform : public Plattform
{
public:
    Dialogplattform(QString pfad, QElapsedTimer &uhr)
        : m_pfad(std::move(pfad))
        , m_uhr(uhr)
    {
    }
    void meldung(QWidget *, const QString &text) override { qWarning("Meldung: %s", qPrintable(text)); }
    QString dateiWaehlen(QWidget *eltern) override
    {
        QFileDialog dialog(eltern, QString(), QFileInfo(m_pfad).absolutePath(), FileTypes);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.selectFile(QFileInfo(m_pfad).fileName());
        QTimer::singleShot(0, &dialog, [&] {
            if (!QTest::qWaitForWindowExposed(&dialog))
                qFatal("Der Dateidialog erscheint nicht");
            m_uhr.start();
            QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Return);
        });
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }
    // The statement is written in the encoding the form is set to: no
    // question comes; one that did would be answered as closing its box does.
    int frage(QWidget *, const QString &, const QStringList &knoepfe, int) override
    {
        return int(knoepfe.size()) - 1;
    }
    QString textEingabe(QWidget *, const QString &, const QString &) override { return {}; }
    void modalZeigen(QWidget *) override { }
    void beenden() override { }
    void fortschrittZeigen(QWidget *fenster) override { fenster->show(); }

private:
    QString m_pfad;
    QElapsedTimer &m_uhr;
};

// Notes the first paint of the table after the load.
class Malmelder : public QObject
{
public:
    bool gemalt = false;
    bool eventFilter(QObject *, QEvent *ereignis) override
    {
        if (ereignis->type() == QEvent::Paint)
            gemalt = true;
        return false;
    }
};

struct Lauf
{
    double ms = std::numeric_limits<double>::max();
    Kernanteil kern;
};

Lauf besser(const Lauf &best, const Lauf &neu)
{
    return { qMin(best.ms, neu.ms),
        best.ms == std::numeric_limits<double>::max() ? neu.kern : best.kern.kleinster(neu.kern) };
}

Lauf fensterLaden(const QString &pfad)
{
    QElapsedTimer uhr;
    Dialogplattform plattform(pfad, uhr);
    Prozessausfuehrer ausfuehrer;
    Fenster1 fenster(plattform, Skriptbruecke(ausfuehrer, skriptOrdner()));
    fenster.ed_separator()->setText(QStringLiteral(";"));
    fenster.pop_Encoding()->setCurrentIndex(0);
    fenster.show();
    if (!QTest::qWaitForWindowExposed(&fenster))
        qFatal("Das Fenster erscheint nicht");
    Malmelder melder;
    fenster.Listbox1()->viewport()->installEventFilter(&melder);

    // From the click: the dialog's own faults are few beside the load's.
    const Kernanteil vorher = Kernanteil::bisher();
    QTest::mouseClick(fenster.btn_datei(), Qt::LeftButton);
    melder.gemalt = false;
    fenster.Listbox1()->viewport()->update();
    while (!melder.gemalt)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = uhr.nsecsElapsed() / 1e6;
    const Kernanteil kern = Kernanteil::bisher() - vorher;
    if (fenster.auszug.anz_zeilen < 2 || fenster.Listbox1()->model()->rowCount() != fenster.auszug.anz_zeilen)
        qFatal("Die Tabelle zeigt den Auszug nicht");
    return { ms, kern };
}

Lauf iconvLauf(const QString &pfad)
{
    const Kernanteil vorher = Kernanteil::bisher(RUSAGE_CHILDREN);
    QElapsedTimer uhr;
    uhr.start();
    QProcess prozess;
    prozess.setStandardOutputFile(QProcess::nullDevice());
    prozess.start(QStringLiteral("iconv"),
        { QStringLiteral("-f"), QStringLiteral("ISO-8859-1"), QStringLiteral("-t"), QStringLiteral("UTF-8"),
            pfad });
    if (!prozess.waitForFinished(-1) || prozess.exitCode() != 0)
        qFatal("iconv lief nicht");
    return { uhr.nsecsElapsed() / 1e6, Kernanteil::bisher(RUSAGE_CHILDREN) - vorher };
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream aus(stdout);
    QTemporaryDir ordner;
    QString pfad = app.arguments().value(1);
    if (pfad.isEmpty()) {
        pfad = ordner.filePath(QStringLiteral("auszug.csv"));
        const QString erzeuger = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_laden");
        if (QProcess::execute(erzeuger, { QStringLiteral("--erzeugen"), pfad }) != 0)
            qFatal("bench_laden --erzeugen lief nicht");
    }

    Lauf fenster;
    Lauf iconv;
    for (int i = 0; i < durchgaenge; ++i) {
        fenster = besser(fenster, fensterLaden(pfad));
        iconv = besser(iconv, iconvLauf(pfad));
    }
    aus << "Datei: " << QString::number(QFileInfo(pfad).size() / 1e6, 'f', 1) << " MB\n"
        << "Bestes von " << durchgaenge << ":\n"
        << "  Return im Dateidialog bis Tabelle gezeichnet  " << QString::number(fenster.ms, 'f', 1)
        << " ms    " << fenster.kern.text() << '\n'
        << "  iconv -f ISO-8859-1 -t UTF-8                  " << QString::number(iconv.ms, 'f', 1)
        << " ms    " << iconv.kern.text() << '\n'
        << "  Verhältnis                                    "
        << QString::number(fenster.ms / iconv.ms, 'f', 2) << "   (Ziel <= 1,3)\n";
    return 0;
}
