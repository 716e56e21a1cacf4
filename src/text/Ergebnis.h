#pragma once

#include <QString>

#include <optional>
#include <utility>

// Why a step of the core failed: a German sentence, shown as it stands.
struct Fehler
{
    QString meldung;
};

// What a fallible function of the core returns: its value, or a Fehler.
// `return wert;` and `return Fehler { text };` both convert. Skriptergebnis,
// which carries more than this, answers ok() and meldung() the same way.
template <typename T> class [[nodiscard]] Ergebnis
{
public:
    Ergebnis(T wert)
        : m_wert(std::move(wert))
    {
    }
    Ergebnis(Fehler fehler)
        : m_meldung(std::move(fehler.meldung))
    {
    }

    bool ok() const { return m_wert.has_value(); }
    // Empty when ok().
    const QString &meldung() const { return m_meldung; }

    // Only when ok().
    const T &wert() const & { return *m_wert; }
    T &wert() & { return *m_wert; }
    T &&wert() && { return std::move(*m_wert); }

private:
    std::optional<T> m_wert;
    QString m_meldung;
};

// Success, or a Fehler.
template <> class [[nodiscard]] Ergebnis<void>
{
public:
    Ergebnis() = default;
    Ergebnis(Fehler fehler)
        : m_ok(false)
        , m_meldung(std::move(fehler.meldung))
    {
    }

    bool ok() const { return m_ok; }
    const QString &meldung() const { return m_meldung; }

private:
    bool m_ok = true;
    QString m_meldung;
};
