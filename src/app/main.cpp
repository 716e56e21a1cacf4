#include "app/App.h"
#include "bridge/Prozessausfuehrer.h"
#include "form/DeutscheQtTexte.h"
#include "form/Fenster1.h"
#include "form/Menue.h"
#include "form/Plattform.h"

int main(int argc, char *argv[])
{
    // FileTypes (any file) needs no registering with Qt: the open dialog is
    // given it each time it opens.
    App app(argc, argv);

    Menü::instanz();
    app.aboutVerbinden();
    ladeDeutscheQtTexte(app);
#ifdef Q_OS_MACOS
    // With the main window closed the program goes on with its menu bar.
    app.setQuitOnLastWindowClosed(false);
#endif

    QtPlattform plattform;
    Prozessausfuehrer ausfuehrer;
    const Skriptbruecke skripte(ausfuehrer, skriptOrdner());
    // Opens from within the event loop, so that a quit requested while
    // opening takes effect.
    Fenster1::instanz(plattform, skripte).oeffnen();
    return app.exec();
}
