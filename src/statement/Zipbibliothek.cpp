/*
 * Provides the table of libzip functions that reading a zip needs. On macOS it holds the linked
 * functions; elsewhere libzip is loaded at run time and each function is looked up by name. The
 * first call does the work, and every later call gets the same result, whether a table or a
 * failure.
 */
#include "statement/Zipbibliothek.h"

#ifdef Q_OS_MACOS

const Zipbibliothek *Zipbibliothek::laden(QString &)
{
    // A local static is built once, on the first call; the error text stays untouched because
    // linking cannot fail here.
    static const Zipbibliothek gebunden { &zip_error_init, &zip_error_fini, &zip_error_strerror,
        &zip_source_buffer_create, &zip_source_free, &zip_open_from_source, &zip_discard,
        &zip_get_num_entries, &zip_stat_index, &zip_fopen_index, &zip_fread, &zip_fclose, &zip_strerror,
        &zip_file_strerror };
    return &gebunden;
}

#else

#include <QLibrary>

#include <mutex>

namespace {

// The soname Debian's libzip4 installs; the package depends on it.
constexpr int zipVersion = 4;

struct Geladen
{
    Zipbibliothek funktionen {};
    bool ok = false;
    QString fehler;
};

// False when the library has no symbol of that name; the pointer is then null.
template <typename F> bool aufloesen(QLibrary &bibliothek, F &funktion, const char *name)
{
    funktion = reinterpret_cast<F>(bibliothek.resolve(name));
    return funktion != nullptr;
}

Geladen ladeZip()
{
    Geladen g;
    // Stays loaded to the program's end, as a linked library would.
    QLibrary bibliothek(QStringLiteral("zip"), zipVersion);
    bibliothek.setLoadHints(QLibrary::PreventUnloadHint);
    if (!bibliothek.load()) {
        g.fehler = bibliothek.errorString();
        return g;
    }
    Zipbibliothek &f = g.funktionen;
    // `&&` stops at the first missing symbol, and errorString() then describes that lookup.
    g.ok = aufloesen(bibliothek, f.error_init, "zip_error_init")
        && aufloesen(bibliothek, f.error_fini, "zip_error_fini")
        && aufloesen(bibliothek, f.error_strerror, "zip_error_strerror")
        && aufloesen(bibliothek, f.source_buffer_create, "zip_source_buffer_create")
        && aufloesen(bibliothek, f.source_free, "zip_source_free")
        && aufloesen(bibliothek, f.open_from_source, "zip_open_from_source")
        && aufloesen(bibliothek, f.discard, "zip_discard")
        && aufloesen(bibliothek, f.get_num_entries, "zip_get_num_entries")
        && aufloesen(bibliothek, f.stat_index, "zip_stat_index")
        && aufloesen(bibliothek, f.fopen_index, "zip_fopen_index")
        && aufloesen(bibliothek, f.fread, "zip_fread") && aufloesen(bibliothek, f.fclose, "zip_fclose")
        && aufloesen(bibliothek, f.strerror, "zip_strerror")
        && aufloesen(bibliothek, f.file_strerror, "zip_file_strerror");
    if (!g.ok)
        g.fehler = bibliothek.errorString();
    return g;
}

} // namespace

const Zipbibliothek *Zipbibliothek::laden(QString &fehler)
{
    static std::once_flag einmal;
    static Geladen geladen;
    // call_once lets one caller load while others wait; a failure is kept, so a later call neither
    // retries nor loads twice.
    std::call_once(einmal, [] { geladen = ladeZip(); });
    if (!geladen.ok) {
        // Names the loader's reason and the package, libzip followed by zipVersion, that provides
        // the library.
        fehler = QStringLiteral("ZIP-Dateien lassen sich nicht lesen: die Bibliothek libzip fehlt oder passt "
                                "nicht (%1). Sie gehört zum Paket libzip%2.")
                     .arg(geladen.fehler)
                     .arg(zipVersion);
        return nullptr;
    }
    return &geladen.funktionen;
}

#endif
