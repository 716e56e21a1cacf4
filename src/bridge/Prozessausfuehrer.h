#pragma once

#include "bridge/Skriptbruecke.h"

// On macOS: /usr/bin/osascript FILE ARGS...; elsewhere the file itself is
// started as a program with ARGS. Waits for the end. Holds no state between
// runs, so one runner serves any thread.
class Prozessausfuehrer : public Skriptausfuehrer
{
public:
    explicit Prozessausfuehrer(int zeitlimitMs = 5 * 60 * 1000);
    Skriptergebnis ausfuehren(const QString &datei, const QStringList &argumente) override;

private:
    int m_zeitlimitMs;
};
