#pragma once

#include <filesystem>

// Where the account book lives: $FINOXA_KONTENMAPPE when set, else
// $XDG_DATA_HOME/Finoxa/Kontenmappe.sqlite (default ~/.local/share/...).
std::filesystem::path kontenmappenPfad();
