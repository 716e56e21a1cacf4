#!/usr/bin/env bash
# Installs what is missing, checks the sources' form, builds with warnings as
# errors, and runs every test: once in a normal build, then the Debian
# package built and checked as installed, then a short fixed run of every
# fuzz target, then all tests again with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh --tests

# Formatting and the core's freedom from widget headers, before any build.
scripts/pruefe-quelltext.sh

# Explicit, since scripts/start.sh may have configured the same folder
# without tests.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCSVIMPORT_TESTS=ON -DCSVIMPORT_BENCH=ON \
    -DCSVIMPORT_WERROR=ON
cmake --build build -j2
ctest --test-dir build --output-on-failure -j2

scripts/paket.sh build

scripts/fuzz.sh

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCSVIMPORT_SANITIZE=ON -DCSVIMPORT_BENCH=OFF \
    -DCSVIMPORT_WERROR=ON
cmake --build build-asan -j2
ctest --test-dir build-asan --output-on-failure -j2
