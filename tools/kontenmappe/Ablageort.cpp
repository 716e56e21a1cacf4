/*
 * Works out where the account book lives from the environment: an explicit file path wins,
 * otherwise a data directory taken from XDG_DATA_HOME or HOME gets Finoxa/Kontenmappe.sqlite
 * appended.
 */
#include "Ablageort.h"

#include "Fehler.h"

#include <cstdlib>

namespace {

const char *umgebung(const char *name)
{
    const char *wert = std::getenv(name);
    // A variable set to the empty string counts as unset, so lookup falls through to the next
    // source.
    return wert && *wert ? wert : nullptr;
}

} // namespace

std::filesystem::path kontenmappenPfad()
{
    if (const char *pfad = umgebung("FINOXA_KONTENMAPPE"))
        return pfad;

    std::filesystem::path daten;
    // A relative XDG_DATA_HOME is to be ignored, as the XDG rules say.
    if (const char *xdg = umgebung("XDG_DATA_HOME"); xdg && *xdg == '/')
        daten = xdg;
    else if (const char *home = umgebung("HOME"))
        daten = std::filesystem::path(home) / ".local" / "share";
    else
        throw Fehler("Weder FINOXA_KONTENMAPPE noch HOME ist gesetzt; die Kontenmappe hat keinen Ort.");
    return daten / "Finoxa" / "Kontenmappe.sqlite";
}
