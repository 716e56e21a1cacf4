#pragma once

#include "bridge/Skriptbruecke.h"

#include <QFileInfo>

// The window looks for the scripts beside its own executable, which for a
// test is not in the bundle: this starts the same script of the built bundle.
class Bundleskripte : public Skriptausfuehrer
{
public:
    Skriptergebnis ausfuehren(const QString &datei, const QStringList &argumente) override
    {
        return m_echt.ausfuehren(
            QStringLiteral(CSVIMPORT_BUNDLE_RESOURCES "/") + QFileInfo(datei).fileName(), argumente);
    }

private:
    Prozessausfuehrer m_echt;
};
