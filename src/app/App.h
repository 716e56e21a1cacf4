#pragma once

#include <QApplication>

// The application object. It holds nothing of the program's own; its one
// command is the About item, which no window handles.
class App : public QApplication
{
    Q_OBJECT

public:
    App(int &argc, char **argv);

    // Registers _AboutMenue_Action as the application's handler of the
    // About item of the shared menu bar.
    void aboutVerbinden();

    bool _AboutMenue_Action();
};
