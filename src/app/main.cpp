#include "app/App.h"
#include "form/DeutscheQtTexte.h"
#include "form/Fenster1.h"
#include "form/Menue.h"
#include "form/Plattform.h"

#include <QTimer>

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
    Fenster1 &fenster = Fenster1::instanz(plattform);
    fenster.show();
    // Once the event loop runs, so that a quit requested while opening takes effect.
    QTimer::singleShot(0, &fenster, &Fenster1::Event_Open);
    return app.exec();
}
