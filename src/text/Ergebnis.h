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
// Where a caller must tell kinds of failure apart, F is a Fehler of its own
// with a `meldung` and the kind.
template <typename T, typename F = Fehler> class [[nodiscard]] Ergebnis
{
public:
    Ergebnis(T wert)
        : m_wert(std::move(wert))
    {
    }
    Ergebnis(F fehler)
        : m_fehler(std::move(fehler))
    {
    }

    bool ok() const { return m_wert.has_value(); }
    // Empty when ok().
    const QString &meldung() const { return m_fehler.meldung; }
    // Only when !ok().
    const F &fehler() const { return m_fehler; }

    // Only when ok().
    const T &wert() const & { return *m_wert; }
    T &wert() & { return *m_wert; }
    T &&wert() && { return std::move(*m_wert); }

private:
    std::optional<T> m_wert;
    F m_fehler;
};

// Success, or a Fehler.
template <typename F> class [[nodiscard]] Ergebnis<void, F>
{
public:
    Ergebnis() = default;
    Ergebnis(F fehler)
        : m_ok(false)
        , m_fehler(std::move(fehler))
    {
    }

    bool ok() const { return m_ok; }
    const QString &meldung() const { return m_fehler.meldung; }
    const F &fehler() const { return m_fehler; }

private:
    bool m_ok = true;
    F m_fehler;
};
