#!/usr/bin/env bash
# Times csv-import-batch --dry-run against a mawk script that does the same
# field mapping on the same generated statement of 100,000 bookings. The two
# outputs must be byte for byte the same before either is timed. Prints the
# best of five runs of each, elapsed and processor time, minor page faults,
# system time and peak memory, and the ratios.
# Needs a Release or RelWithDebInfo build in build/, mawk and GNU time
# (apt-get install mawk time).
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${BUILD:-build}
zeilen=${ZEILEN:-100000}
cmake --build "$build" --target bench_laden csv-import-batch >/dev/null
command -v mawk >/dev/null || { echo "mawk fehlt: apt-get install mawk" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time fehlt: apt-get install time" >&2; exit 1; }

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

# One run: elapsed seconds, processor seconds (user and system), system
# seconds, minor page faults, peak resident KiB. The times come from bash to
# the millisecond (GNU time gives hundredths, too coarse beside mawk's few
# hundredths), faults and peak from GNU time.
messe() {
    local w u s f m
    { TIMEFORMAT='%3R %3U %3S'; time "$@" > /dev/null 2>&1; } 2> "$arbeit/zeit"
    read -r w u s < "$arbeit/zeit"
    /usr/bin/time -f '%R %M' -o "$arbeit/kern" "$@" > /dev/null 2>&1
    read -r f m < "$arbeit/kern"
    awk -v w="$w" -v u="$u" -v s="$s" -v f="$f" -v m="$m" 'BEGIN { print w, u + s, s, f, m }'
}

# Each figure the smaller of the two.
kleiner() {
    awk -v a="$1" -v b="$2" 'BEGIN {
        n = split(a, x); split(b, y)
        for (i = 1; i <= n; ++i) printf "%s%s", (b == "" || x[i] + 0 < y[i] + 0) ? x[i] : y[i], i < n ? " " : "\n"
    }'
}

# The program's base: the same run on the heading and one booking.
head -n 3 "$arbeit/kontoauszug.csv" > "$arbeit/klein.csv"
klein=("${ich[@]}")
klein[${#klein[@]}-1]="$arbeit/klein.csv"

# Best of five, each figure on its own; the two take turns, so that other
# work on the machine weighs on both alike.
ichBest= peerBest= grundBest=
for _ in 1 2 3 4 5; do
    ichBest=$(kleiner "$(messe "${ich[@]}")" "$ichBest")
    peerBest=$(kleiner "$(messe "${peer[@]}")" "$peerBest")
    grundBest=$(kleiner "$(messe "${klein[@]}")" "$grundBest")
done
read -r ichWand ichCpu ichSys ichFehler ichSpitze <<< "$ichBest"
read -r peerWand peerCpu peerSys peerFehler peerSpitze <<< "$peerBest"
read -r _ _ _ _ grundSpitze <<< "$grundBest"
buchungen=$(wc -l < "$arbeit/ich.txt")
dateiKb=$(( $(wc -c < "$arbeit/kontoauszug.csv") / 1024 ))

printf 'Gleiche Ausgabe: %s Buchungen, %s Byte\n' "$buchungen" "$(wc -c < "$arbeit/ich.txt")"
printf 'Bestes von 5:                  Zeit      Prozessorzeit  Systemzeit  Seitenfehler  Spitze\n'
printf '  csv-import-batch --dry-run   %5.3f s   %5.3f s        %5.3f s     %7d       %6.1f MB\n' \
    "$ichWand" "$ichCpu" "$ichSys" "$ichFehler" "$(awk -v m="$ichSpitze" 'BEGIN { print m / 1024 }')"
printf '  mawk -f probelauf.awk        %5.3f s   %5.3f s        %5.3f s     %7d       %6.1f MB\n' \
    "$peerWand" "$peerCpu" "$peerSys" "$peerFehler" "$(awk -v m="$peerSpitze" 'BEGIN { print m / 1024 }')"
awk -v a="$ichWand" -v b="$peerWand" -v c="$ichCpu" -v d="$peerCpu" \
    'BEGIN { printf "  Verhältnis                   %5.2f     %5.2f          (Ziel <= 1,2)\n", a / b, c / d }'
awk -v s="$ichSpitze" -v g="$grundSpitze" -v d="$dateiKb" \
    'BEGIN { printf "Spitze über der Grundlast (%.1f MB bei einer Buchung): %.1f MB = %.2f x Datei (Ziel <= 1,5)\n", g / 1024, (s - g) / 1024, (s - g) / d }'
