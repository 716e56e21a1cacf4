// A statement whose one cell holds 20 MB, and a settings file whose
// "Startpos:" holds 50 MB, beside the same with 1,000 characters: the time
// to show and to repaint the table, and to open the form. Runs offscreen.
#include "bridge/Prozessausfuehrer.h"
#include "form/Auszugstabelle.h"
#include "form/Fenster1.h"
#include "form/Plattform.h"
#include "settings/Einstellungsdatei.h"
#include "statement/AuszugsModell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// Both figures are milliseconds from QElapsedTimer::elapsed().
struct Zeiten
{
    qint64 zeigen = 0;
    qint64 neuZeichnen = 0; // best of 5
};

Zeiten tabelle(qsizetype zellenLaenge)
{
    Kontoauszug auszug;
    for (int i = 0; i < 40; ++i) {
        if (i == 3)
            auszug.zeilen << QStringLiteral("02.03.2024;") + QString(zellenLaenge, u'z')
                    + QStringLiteral(";1,00");
        else
            auszug.zeilen << QStringLiteral("01.03.2024;Miete;-850,00");
    }
    auszug.anz_zeilen = auszug.zeilen.size();
    auszug.anz_spalten = 3;
    auszug.trennzeichen = QStringLiteral(";");

    AuszugsModell modell;
    Auszugstabelle sicht;
    sicht.resize(800, 500);
    sicht.setModel(&modell);
    sicht.show();

    Zeiten z;
    QElapsedTimer uhr;
    uhr.start();
    // The time to show covers handing the statement to the model plus one grab(), which renders
    // the widget into a pixmap, so the first layout and paint are counted.
    modell.setzeAuszug(&auszug);
    sicht.grab();
    z.zeigen = uhr.elapsed();
    // -1 marks that nothing is measured yet: the first of the five repaints is taken as it is and
    // later ones can only lower it.
    z.neuZeichnen = -1;
    for (int i = 0; i < 5; ++i) {
        uhr.restart();
        sicht.viewport()->update();
        sicht.grab();
        const qint64 t = uhr.elapsed();
        z.neuZeichnen = z.neuZeichnen < 0 ? t : std::min(z.neuZeichnen, t);
    }
    return z;
}

// Writes a settings file whose Startpos: line holds wertLaenge 's' characters, then times reading
// it into the form, setting the form on the window and rendering the window. Returns -1 if the
// file can't be written or the field does not come back at full length, so a cut value is never
// reported as a fast time.
qint64 formularOeffnen(qsizetype wertLaenge)
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("csv-import.plist"));
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return -1;
    datei.write("Datum:1\nStartpos:" + QByteArray(wertLaenge, 's') + "\nSeparator:;\n");
    datei.close();

    QtPlattform plattform;
    Prozessausfuehrer ausfuehrer;
    Fenster1 fenster(plattform, Skriptbruecke(ausfuehrer, skriptOrdner()));
    fenster.show();
    QElapsedTimer uhr;
    uhr.start();
    Importformular formular = fenster.formular();
    QString kontoname;
    liesEinstellungen(pfad, formular, kontoname);
    fenster.setzeFormular(formular);
    fenster.grab();
    const qint64 zeit = uhr.elapsed();
    return fenster.formular().text(Textfeld::ed_startpos).size() == wertLaenge ? zeit : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream aus(stdout);

    const Zeiten kurz = tabelle(1000);
    const Zeiten lang = tabelle(20'000'000);
    aus << "Tabelle, Zelle von 1.000 Zeichen: zeigen " << kurz.zeigen << " ms, neu zeichnen "
        << kurz.neuZeichnen << " ms\n";
    // std::max with 1 keeps each ratio from dividing by zero when the short case takes less than a
    // millisecond.
    aus << "Tabelle, Zelle von 20 MB:        zeigen " << lang.zeigen << " ms, neu zeichnen "
        << lang.neuZeichnen << " ms (Verhältnis " << double(lang.zeigen) / std::max<qint64>(kurz.zeigen, 1)
        << " / " << double(lang.neuZeichnen) / std::max<qint64>(kurz.neuZeichnen, 1) << ")\n";

    const qint64 formKurz = formularOeffnen(1000);
    const qint64 formLang = formularOeffnen(50'000'000);
    aus << "Formular, Startpos 1.000 Zeichen: " << formKurz << " ms; 50 MB: " << formLang
        << " ms (Verhältnis " << double(formLang) / std::max<qint64>(formKurz, 1) << ")\n";
    return 0;
}
