#pragma once

#include "text/Ergebnis.h"

#include <QString>

#include <memory>

class QLockFile;

struct Sperrfehler
{
    QString meldung;
    // Another send into the account is under way; otherwise the lock could
    // not be taken at all.
    bool besetzt = false;
};

// Keeps two sends into one account apart, also across processes: from the
// matching to the end of its run a send holds a lock file beside the
// journal. A lock left by a process that is gone is taken over.
class Sendesperre
{
public:
    Sendesperre();
    ~Sendesperre();
    Sendesperre(const Sendesperre &) = delete;
    Sendesperre &operator=(const Sendesperre &) = delete;

    Ergebnis<void, Sperrfehler> nehmen(const QString &journalpfad, const QString &konto);
    void freigeben();

private:
    std::unique_ptr<QLockFile> m_datei;
};
