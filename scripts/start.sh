#!/usr/bin/env bash
# Installs what building and running need, builds the program and its scripts
# (no tests, no benchmarks), and starts it. Where no account book exists yet,
# a local one with sample accounts is made first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
# Configured once; after that the build itself notices changed build files.
# A build folder the tests configured is used as it is.
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCSVIMPORT_TESTS=OFF -DCSVIMPORT_BENCH=OFF
fi
cmake --build build -j2 --target csv-import csv-import-batch kontenmappe bundle_scripts

ressourcen=build/csv-import.app/Contents/Resources
if [ -z "$("$ressourcen/kontenmappe" konten)" ]; then
    "$ressourcen/kontenmappe" anlegen "Girokonto" "Sparkonto" "Kreditkarte"
fi

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Kein Bildschirm gefunden: CSV-Import in einer grafischen Sitzung starten oder ohne Bildschirm mit „xvfb-run -a scripts/start.sh“ (Paket xvfb)." >&2
    exit 1
fi
exec build/csv-import.app/Contents/MacOS/csv-import "$@"
