# The floor under reading an MT940 file: every :61: line's date, mark and
# amount, summed. Prints the number of entries and the signed sum.
{ sub(/\r$/, "") }
substr($0, 1, 4) == ":61:" {
    datum = substr($0, 5, 6)
    rest = substr($0, 11)
    if (rest ~ /^[0-9][0-9][0-9][0-9]/)
        rest = substr(rest, 5)
    if (rest ~ /^R[CD]/) {
        zeichen = substr(rest, 2, 1) == "C" ? -1 : 1
        rest = substr(rest, 3)
    } else {
        zeichen = substr(rest, 1, 1) == "C" ? 1 : -1
        rest = substr(rest, 2)
    }
    if (rest ~ /^[A-Za-z]/)
        rest = substr(rest, 2)
    match(rest, /^[0-9]*(,[0-9]*)?/)
    betrag = substr(rest, 1, RLENGTH)
    sub(/,/, ".", betrag)
    summe += zeichen * betrag
    anzahl++
    if (datum > letztes)
        letztes = datum
}
END { printf "%d %.2f %s\n", anzahl, summe, letztes }
