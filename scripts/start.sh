#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. Where no account
# book exists yet, a local one with sample accounts is made first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2 --target csv-import csv-import-batch kontenmappe bundle_scripts

ressourcen=build/csv-import.app/Contents/Resources
if [ -z "$("$ressourcen/kontenmappe" konten)" ]; then
    "$ressourcen/kontenmappe" anlegen "Girokonto" "Sparkonto" "Kreditkarte"
fi
exec build/csv-import.app/Contents/MacOS/csv-import "$@"
