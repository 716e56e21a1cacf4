#!/usr/bin/env bash
# Builds the libFuzzer targets (Clang, AddressSanitizer, UBSan) and runs them
# on their seed corpus in fuzz/corpus/<target>/.
#
#   scripts/fuzz.sh                       a short, fixed number of runs each (CI)
#   scripts/fuzz.sh --lange SEKUNDEN      each target that many seconds, two at a time
#   scripts/fuzz.sh [...] fuzz_laden ...  only the targets named
#
# New inputs go to fuzz-work/corpus/<target>/, never into the repository's
# corpus; an input that fails is kept as fuzz-work/funde/<target>-crash-…,
# and the output of each target in fuzz-work/logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."

laeufe=4000
sekunden=
if [ "${1:-}" = "--lange" ]; then
    sekunden=${2:?"--lange braucht eine Zahl von Sekunden"}
    shift 2
fi

ziele=("$@")
if [ ${#ziele[@]} -eq 0 ]; then
    for quelle in fuzz/fuzz_*.cpp; do
        ziele+=("$(basename "$quelle" .cpp)")
    done
fi

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCSVIMPORT_FUZZ=ON -DCSVIMPORT_SANITIZE=ON -DCSVIMPORT_TESTS=OFF -DCSVIMPORT_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target "${ziele[@]}"

arbeit=$PWD/fuzz-work
mkdir -p "$arbeit/funde" "$arbeit/logs"
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# One target; its last status line gives the runs and executions per second.
lauf() {
    local ziel=$1
    shift
    local korpus=$arbeit/corpus/$ziel
    local woerter=()
    [ -f "fuzz/dict/$ziel.dict" ] && woerter=(-dict="fuzz/dict/$ziel.dict")
    mkdir -p "$korpus"
    if "$build/fuzz/$ziel" "$@" "${woerter[@]}" -timeout=10 -artifact_prefix="$arbeit/funde/$ziel-" \
        "$korpus" "fuzz/corpus/$ziel" >"$arbeit/logs/$ziel.log" 2>&1; then
        echo "$ziel: $(grep -E '^#[0-9]+' "$arbeit/logs/$ziel.log" | tail -n 1)"
    else
        echo "$ziel: FEHLER, siehe $arbeit/logs/$ziel.log" >&2
        tail -n 40 "$arbeit/logs/$ziel.log" >&2
        return 1
    fi
}

fehler=0
if [ -z "$sekunden" ]; then
    # Fixed seed and a fresh work corpus: the same runs on every machine.
    for ziel in "${ziele[@]}"; do
        rm -rf "${arbeit:?}/corpus/$ziel"
        lauf "$ziel" -runs="$laeufe" -seed=1 || fehler=1
    done
else
    # The machine has two cores: two targets at a time.
    laufend=0
    for ziel in "${ziele[@]}"; do
        if [ "$laufend" -ge 2 ]; then
            wait -n || fehler=1
            laufend=$((laufend - 1))
        fi
        lauf "$ziel" -max_total_time="$sekunden" -print_final_stats=1 &
        laufend=$((laufend + 1))
    done
    while [ "$laufend" -gt 0 ]; do
        wait -n || fehler=1
        laufend=$((laufend - 1))
    done
fi
exit "$fehler"
