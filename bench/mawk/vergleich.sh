#!/usr/bin/env bash
# Times csv-import-batch --dry-run against a mawk script that does the same
# field mapping on the same generated statement of 100,000 bookings. The two
# outputs must be byte for byte the same before either is timed. Prints the
# best of five runs of each, elapsed and processor time, and the ratios.
# Needs a Release or RelWithDebInfo build in build/ and mawk (apt-get install mawk).
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${BUILD:-build}
zeilen=${ZEILEN:-100000}
cmake --build "$build" --target bench_laden csv-import-batch >/dev/null
command -v mawk >/dev/null || { echo "mawk fehlt: apt-get install mawk" >&2; exit 1; }

arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
"$build/bench/bench_laden" --erzeugen "$arbeit/gross.csv"
head -n $((zeilen + 2)) "$arbeit/gross.csv" | iconv -f ISO-8859-1 -t UTF-8 > "$arbeit/kontoauszug.csv"

ich=("$build/csv-import.app/Contents/MacOS/csv-import-batch" --settings bench/mawk/einstellungen.plist
    --account Girokonto --from 01.01.2023 --to 31.12.2023 --dry-run "$arbeit/kontoauszug.csv")
peer=(mawk -v konto=Girokonto -f bench/mawk/probelauf.awk "$arbeit/kontoauszug.csv")

"${ich[@]}" > "$arbeit/ich.txt" 2>/dev/null
"${peer[@]}" > "$arbeit/peer.txt"
if ! cmp -s "$arbeit/ich.txt" "$arbeit/peer.txt"; then
    echo "Die Ausgaben unterscheiden sich:" >&2
    diff "$arbeit/ich.txt" "$arbeit/peer.txt" | head -n 6 >&2
    exit 1
fi

# Best of five: elapsed seconds and processor seconds (user and system).
bestzeit() {
    local wand= cpu=
    for _ in 1 2 3 4 5; do
        local werte w u s
        werte=$( { TIMEFORMAT='%R %U %S'; time "$@" > /dev/null 2>&1; } 2>&1)
        read -r w u s <<< "$werte"
        wand=$(awk -v a="$w" -v b="$wand" 'BEGIN { print (b == "" || a < b) ? a : b }')
        cpu=$(awk -v a="$(awk -v u="$u" -v s="$s" 'BEGIN { print u + s }')" -v b="$cpu" \
            'BEGIN { print (b == "" || a < b) ? a : b }')
    done
    echo "$wand $cpu"
}

read -r ichWand ichCpu <<< "$(bestzeit "${ich[@]}")"
read -r peerWand peerCpu <<< "$(bestzeit "${peer[@]}")"
buchungen=$(wc -l < "$arbeit/ich.txt")

printf 'Gleiche Ausgabe: %s Buchungen, %s Byte\n' "$buchungen" "$(wc -c < "$arbeit/ich.txt")"
printf 'Bestes von 5:                  Zeit      Prozessorzeit\n'
printf '  csv-import-batch --dry-run   %5.3f s   %5.3f s\n' "$ichWand" "$ichCpu"
printf '  mawk -f probelauf.awk        %5.3f s   %5.3f s\n' "$peerWand" "$peerCpu"
awk -v a="$ichWand" -v b="$peerWand" -v c="$ichCpu" -v d="$peerCpu" \
    'BEGIN { printf "  Verhältnis                   %5.2f     %5.2f     (Ziel <= 1,5)\n", a / b, c / d }'
