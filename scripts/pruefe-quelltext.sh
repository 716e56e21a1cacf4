#!/usr/bin/env bash
# What the compiler does not catch: every C++ file is formatted with the
# repository's .clang-format, and the core library includes no QtGui or
# QtWidgets header. Those headers are on the same system include path as
# QtCore's, so such an include would compile without a word.
set -euo pipefail
cd "$(dirname "$0")/.."

fehler=0

mapfile -d '' -t quellen < <(git ls-files -z -- '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${quellen[@]}"; then
    echo "Nicht nach .clang-format formatiert: clang-format -i auf die genannten Dateien." >&2
    fehler=1
fi

kern=()
for ordner in text statement presets booking bridge settings importform journal layouts; do
    if [ -d "src/$ordner" ]; then
        kern+=("src/$ordner")
    fi
done
mapfile -d '' -t kerndateien < <(find "${kern[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)

qt_kopf=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
verboten=$(mktemp)
trap 'rm -f "$verboten"' EXIT
for modul in QtGui QtWidgets; do
    if [ ! -d "$qt_kopf/$modul" ]; then
        echo "Die Kopfdateien von $modul fehlen in $qt_kopf." >&2
        exit 1
    fi
    echo "$modul"
    find "$qt_kopf/$modul" -maxdepth 1 -type f -printf '%f\n'
done | sort -u >"$verboten"

# Matched by name, with or without the module's folder: <QWidget>,
# <QtWidgets/QMessageBox>, "qimage.h".
treffer=$(awk -v liste="$verboten" '
    BEGIN { while ((getline name < liste) > 0) verboten[name] = 1 }
    /^[ \t]*#[ \t]*include[ \t]*[<"]/ {
        kopf = $0
        sub(/^[ \t]*#[ \t]*include[ \t]*[<"]/, "", kopf)
        sub(/[>"].*$/, "", kopf)
        if (kopf ~ /^Qt(Gui|Widgets)\// || kopf in verboten)
            print FILENAME ":" FNR ": " $0
    }' "${kerndateien[@]}")
if [ -n "$treffer" ]; then
    echo "$treffer" >&2
    echo "Der Kern (${kern[*]}) bindet nur QtCore ein; Fenster gehören nach src/form." >&2
    fehler=1
fi

exit "$fehler"
