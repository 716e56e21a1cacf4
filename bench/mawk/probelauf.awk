# The field mapping of bench/mawk/einstellungen.plist for the generated
# statement, written out by hand: the nine texts of csv-import-batch --dry-run.
# Call: mawk -v konto=Girokonto -f probelauf.awk kontoauszug.csv
BEGIN { FS = ";"; OFS = "\t" }
{
    gsub(/"/, "")
    if ($1 !~ /^[0-9][0-9]\.[0-9][0-9]\.2023$/) next
    betrag = $7
    gsub(/[-,.]/, "", betrag)
    if ($7 ~ /^-/) { von = konto; an = "Unbekannt" } else { von = "Unbekannt"; an = konto }
    kategorie = $9 == "" ? "Sonstiges" : $9
    klient = $4
    sub(/\/.*/, "", klient)
    print $1, $2, betrag, von, an, kategorie, klient, $6, "#"
}
