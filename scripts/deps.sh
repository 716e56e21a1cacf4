#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages.
# Does nothing when everything is there already.
set -euo pipefail

pakete=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-translations-l10n libgl-dev
    libsqlite3-dev sqlite3
    clang libclang-rt-14-dev clang-format
    libbenchmark-dev
)

fehlend=()
for p in "${pakete[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
[ ${#fehlend[@]} -eq 0 ] && exit 0

als_root=()
[ "$(id -u)" -eq 0 ] || als_root=(sudo)
echo "Installiere: ${fehlend[*]}"
"${als_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${als_root[@]}" apt-get install -y "${fehlend[@]}"
