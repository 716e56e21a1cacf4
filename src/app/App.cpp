/*
 * Registers the About item of the shared menu bar with the application, which shows the About
 * window.
 */
#include "app/App.h"

#include "form/About.h"
#include "form/Menue.h"

App::App(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

void App::aboutVerbinden()
{
    Menü::instanz().handlerEintragen(QStringLiteral("AboutMenue"), [this] { return _AboutMenue_Action(); });
}

bool App::_AboutMenue_Action()
{
    About::zeigen();
    return true;
}
