#!/usr/bin/env bash
# Builds the libFuzzer targets (Clang, AddressSanitizer, UBSan) and runs them
# on their seed corpus in fuzz/corpus/<target>/.
#
#   scripts/fuzz.sh                       a short, fixed number of runs each (CI)
#   scripts/fuzz.sh --lange SEKUNDEN      each target that many seconds, two at a time
#   scripts/fuzz.sh [...] fuzz_laden ...  only the targets named
#
# New inputs go to fuzz-work/corpus/<target>/ and the output to
# fuzz-work/logs/<target>.log (the short mode starts afresh in
# fuzz-work/kurz/), never into the repository's corpus. An input that fails
# is kept as fuzz-work/funde/<target>-crash-….
set -euo pipefail
cd "$(dirname "$0")/.."

# Runs per target in the short mode: together about a minute and a half on
# two busy cores.
declare -A laeufe=(
    [fuzz_betrag_datum]=1000000
    [fuzz_camt]=20000
    [fuzz_buchungslauf]=50000
    [fuzz_einstellungen]=80000
    [fuzz_laden]=40000
    [fuzz_mt940]=8000
    [fuzz_ofx]=20000
)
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
    -DCSVIMPORT_FUZZ=ON -DCSVIMPORT_SANITIZE=ON -DCSVIMPORT_TESTS=OFF -DCSVIMPORT_BENCH=OFF -DCSVIMPORT_WERROR=ON >/dev/null
cmake --build "$build" -j2 --target "${ziele[@]}"

arbeit=$PWD/fuzz-work
mkdir -p "$arbeit/funde" "$arbeit/logs" "$arbeit/kurz"
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# One target, new inputs into a work folder; its last status line gives the
# runs and executions per second.
lauf() {
    local ziel=$1 korpus=$2 log=$3
    shift 3
    local woerter=()
    [ -f "fuzz/dict/$ziel.dict" ] && woerter=(-dict="fuzz/dict/$ziel.dict")
    mkdir -p "$korpus"
    if "$build/fuzz/$ziel" "$@" "${woerter[@]}" -timeout=10 -artifact_prefix="$arbeit/funde/$ziel-" \
        "$korpus" "fuzz/corpus/$ziel" >"$log" 2>&1; then
        echo "$ziel: $(grep -E '^#[0-9]+' "$log" | tail -n 1)"
    else
        echo "$ziel: FEHLER, siehe $log" >&2
        tail -n 20 "$log" >&2
        return 1
    fi
}

fehler=0
if [ -z "$sekunden" ]; then
    # Fixed seed and a fresh work corpus: the same runs on every machine.
    for ziel in "${ziele[@]}"; do
        rm -rf "${arbeit:?}/kurz/$ziel"
        lauf "$ziel" "$arbeit/kurz/$ziel" "$arbeit/kurz/$ziel.log" -runs="${laeufe[$ziel]:-20000}" -seed=1 || fehler=1
    done
else
    # The machine has two cores: two targets at a time. Freed memory that
    # AddressSanitizer holds back lets a long run's resident size creep past
    # libFuzzer's 2 GB limit without any leak, so only single allocations keep it.
    lang=(-max_total_time="$sekunden" -print_final_stats=1 -rss_limit_mb=4096 -malloc_limit_mb=2048)
    laufend=0
    for ziel in "${ziele[@]}"; do
        if [ "$laufend" -ge 2 ]; then
            wait -n || fehler=1
            laufend=$((laufend - 1))
        fi
        lauf "$ziel" "$arbeit/corpus/$ziel" "$arbeit/logs/$ziel.log" "${lang[@]}" &
        laufend=$((laufend + 1))
    done
    while [ "$laufend" -gt 0 ]; do
        wait -n || fehler=1
        laufend=$((laufend - 1))
    done
fi
exit "$fehler"
