#include "Testkontenmappe.h"

#include <QFile>
#include <QProcess>

// Points FINOXA_KONTENMAPPE at the temporary file first, then has the bundle's kontenmappe tool
// create it with these accounts; only exit code 0 counts as angelegt.
Testkontenmappe::Testkontenmappe(const QStringList &konten)
{
    qputenv("FINOXA_KONTENMAPPE", QFile::encodeName(pfad()));
    m_angelegt = QProcess::execute(QStringLiteral(CSVIMPORT_BUNDLE_RESOURCES "/kontenmappe"),
                     QStringList { QStringLiteral("anlegen") } + konten)
        == 0;
}

Testkontenmappe::~Testkontenmappe() { qunsetenv("FINOXA_KONTENMAPPE"); }
