/*
 * Loads Qt's German base translation from Qt's translation folder and installs it on the
 * application.
 */
#include "form/DeutscheQtTexte.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool ladeDeutscheQtTexte(QCoreApplication &app)
{
    // Parented to the application so it lives as long as the application; on any failure it is
    // deleted at once and nothing stays installed.
    auto *uebersetzer = new QTranslator(&app);
    if (!uebersetzer->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(uebersetzer)) {
        delete uebersetzer;
        return false;
    }
    return true;
}
