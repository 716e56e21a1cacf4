#!/usr/bin/env bash
# Times csv-import-batch --dry-run against hledger printing the same
# generated statement of 100,000 bookings, best of three runs each.
# Needs a Release or RelWithDebInfo build in build/ and hledger (apt-get install hledger).
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${BUILD:-build}
cmake --build "$build" --target bench_laden csv-import-batch >/dev/null
command -v hledger >/dev/null || { echo "hledger fehlt: apt-get install hledger" >&2; exit 1; }

arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
"$build/bench/bench_laden" --erzeugen "$arbeit/gross.csv"
# hledger reads UTF-8 only, so both get the same UTF-8 file.
head -n 100002 "$arbeit/gross.csv" | iconv -f ISO-8859-1 -t UTF-8 > "$arbeit/kontoauszug.csv"

bestzeit() {
    local beste=
    for _ in 1 2 3; do
        local start ende
        start=$(date +%s.%N)
        "$@" > /dev/null 2>&1
        ende=$(date +%s.%N)
        beste=$(awk -v s="$start" -v e="$ende" -v b="$beste" 'BEGIN { d = e - s; print (b == "" || d < b) ? d : b }')
    done
    echo "$beste"
}

ich=$(bestzeit "$build/csv-import.app/Contents/MacOS/csv-import-batch" \
    --settings bench/hledger/einstellungen.plist --account Girokonto \
    --from 01.01.2023 --to 31.12.2023 --dry-run "$arbeit/kontoauszug.csv")
zeilen=$("$build/csv-import.app/Contents/MacOS/csv-import-batch" \
    --settings bench/hledger/einstellungen.plist --account Girokonto \
    --from 01.01.2023 --to 31.12.2023 --dry-run "$arbeit/kontoauszug.csv" 2>/dev/null | wc -l)
peer=$(bestzeit hledger print -f "$arbeit/kontoauszug.csv" --rules-file bench/hledger/kontoauszug.rules)
buchungen=$(hledger print -f "$arbeit/kontoauszug.csv" --rules-file bench/hledger/kontoauszug.rules | grep -c '^[0-9]')

printf 'csv-import-batch --dry-run: %6.2f s (%s Buchungen)\n' "$ich" "$zeilen"
printf 'hledger print:               %6.2f s (%s Buchungen)\n' "$peer" "$buchungen"
awk -v p="$peer" -v i="$ich" 'BEGIN { printf "hledger braucht das %.1f-fache (Ziel: mindestens 10)\n", p / i }'
