#pragma once

class QCoreApplication;

// Installs Qt's German translations, whatever the system's language, so that
// Qt's own texts (message box and file dialog buttons, the context menu of
// text fields) speak German like the rest of the program. False when the
// translation file is not there; Qt then keeps its English texts.
bool ladeDeutscheQtTexte(QCoreApplication &app);
