#pragma once

#include "bridge/Prozessausfuehrer.h"
#include "bridge/Skriptbruecke.h"

#include <QStringList>
#include <QTemporaryDir>

// A fresh local account book, made by the built bundle's own kontenmappe,
// for a test that sends through the real scripts: FINOXA_KONTENMAPPE points
// at it while the object lives, and skripte() runs the bundle's scripts
// (the test's executable is not in the bundle).
class Testkontenmappe
{
public:
    explicit Testkontenmappe(const QStringList &konten);
    ~Testkontenmappe();
    Testkontenmappe(const Testkontenmappe &) = delete;
    Testkontenmappe &operator=(const Testkontenmappe &) = delete;

    bool angelegt() const { return m_angelegt; }
    QString pfad() const { return m_ordner.filePath(QStringLiteral("Kontenmappe.sqlite")); }
    const Skriptbruecke &skripte() const { return m_skripte; }

private:
    QTemporaryDir m_ordner;
    bool m_angelegt = false;
    Prozessausfuehrer m_ausfuehrer;
    Skriptbruecke m_skripte { m_ausfuehrer, QStringLiteral(CSVIMPORT_BUNDLE_RESOURCES) };
};
