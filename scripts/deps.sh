#!/usr/bin/env bash
# Installs from Debian's packages what building and running the program needs;
# with --tests also what only the tests need. Does nothing when everything is
# there already.
set -euo pipefail

# dpkg-dev and file: the package's dependencies are read from the built
# programs by dpkg-shlibdeps, which CPack finds its files for with `file`.
pakete=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-translations-l10n libgl-dev
    libsqlite3-dev libzip-dev
    dpkg-dev file
)
# The fuzz targets and sanitizer runs (Clang), the benchmarks (xmllint for the
# camt one, mawk for the MT940 one), the package's validators, and sqlite3 to look into an account
# book by hand.
testpakete=(
    clang libclang-rt-14-dev clang-format
    libbenchmark-dev libxml2-utils mawk time
    appstream desktop-file-utils
    sqlite3
)

case "${1:-}" in
    --tests) pakete+=("${testpakete[@]}") ;;
    "") ;;
    *)
        echo "Aufruf: scripts/deps.sh [--tests]" >&2
        exit 2
        ;;
esac

# One query for all of them, so that a second start stays quick.
installiert=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${pakete[@]}" 2>/dev/null || true)
fehlend=()
for p in "${pakete[@]}"; do
    grep -qx "$p installed" <<<"$installiert" || fehlend+=("$p")
done
[ ${#fehlend[@]} -eq 0 ] && exit 0

als_root=()
[ "$(id -u)" -eq 0 ] || als_root=(sudo)
echo "Installiere: ${fehlend[*]}"
"${als_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${als_root[@]}" apt-get install -y "${fehlend[@]}"
