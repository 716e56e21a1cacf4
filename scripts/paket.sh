#!/usr/bin/env bash
# Builds the Debian package from a build folder (default: build) and checks it
# as a user gets it: its dependencies name the packages of the libraries the
# programs link, its desktop entry and metainfo are valid, and the installed
# csv-import-batch, unpacked into a temporary root and run through its link in
# bin/, reads the sample statement and a zip of camt files with the installed
# scripts and kontenmappe.
set -euo pipefail
cd "$(dirname "$0")/.."
quelle=$PWD
build=$(realpath "${1:-build}")

# CPack packs what is built and does not build it itself.
cmake --build "$build" -j2 --target csv-import csv-import-batch kontenmappe bundle_scripts
rm -f "$build"/paket/*.deb
(cd "$build" && cpack -G DEB)
paket=$(echo "$build"/paket/csv-import_*.deb)
echo "Paket: $paket"

wurzel=$(mktemp -d)
trap 'rm -rf "$wurzel"' EXIT
dpkg-deb -x "$paket" "$wurzel/root"
usr=$wurzel/root/usr
bundle=$usr/lib/csv-import/csv-import.app/Contents

# The package that holds the libzip the program is linked with, whatever its
# soname on this release, must be among the dependencies.
abhaengig=$(dpkg-deb -f "$paket" Depends)
echo "Depends: $abhaengig"
libzip=$(ldd "$bundle/MacOS/csv-import-batch" | awk '/libzip\.so/ { print $3 }')
[ -n "$libzip" ] || { echo "csv-import-batch ist nicht gegen libzip gebunden" >&2; exit 1; }
zippaket=$(dpkg -S "$(realpath "$libzip")" | cut -d: -f1)
if ! grep -Eq "(^|, )$zippaket( |,|$)" <<<"$abhaengig"; then
    echo "Die Abhängigkeiten nennen $zippaket nicht (für $libzip)" >&2
    exit 1
fi

# Nothing but the two programs ships in the bundle's program folder.
programme=$(ls "$bundle/MacOS" | tr '\n' ' ')
if [ "$programme" != "csv-import csv-import-batch " ]; then
    echo "Im Bundle liegt mehr oder weniger als die beiden Programme: $programme" >&2
    exit 1
fi

desktop=$usr/share/applications/de.finoxa.csvimport.desktop
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$usr/share/metainfo/de.finoxa.csvimport.metainfo.xml"
symbol=$(sed -n 's/^Icon=//p' "$desktop")
programm=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
for datei in "icons/hicolor/scalable/apps/$symbol.svg" "icons/hicolor/256x256/apps/$symbol.png"; do
    [ -s "$usr/share/$datei" ] || { echo "Im Paket fehlt /usr/share/$datei" >&2; exit 1; }
done
[ -x "$usr/bin/$programm" ] || { echo "Die Verknüpfung /usr/bin/$programm führt ins Leere" >&2; exit 1; }

# No --account: the dry run asks the installed account-names script, which
# is only found if the link leads to the bundle.
export HOME=$wurzel/home XDG_CONFIG_HOME=$wurzel/home/config FINOXA_KONTENMAPPE=$wurzel/Kontenmappe.sqlite
"$bundle/Resources/kontenmappe" anlegen "Girokonto" "Sparkonto"
"$usr/bin/csv-import-batch" --settings "$quelle/tests/fixtures/paket/einstellungen.plist" --dry-run \
    "$quelle/docs/beispiel/kontoauszug-beispiel.csv" >"$wurzel/ausgabe"
diff -u "$quelle/tests/fixtures/paket/kontoauszug-beispiel.erwartet" "$wurzel/ausgabe"
# A zip of two days' camt files, read with the linked libzip.
"$usr/bin/csv-import-batch" --settings "$quelle/tests/fixtures/paket/einstellungen.plist" --dry-run \
    --layout "camt (ISO 20022)" --from 01.03.2024 --to 31.03.2024 --iban CH9300762011623852957 \
    "$quelle/tests/fixtures/paket/camtPacket.zip" >"$wurzel/ausgabe"
diff -u "$quelle/tests/fixtures/paket/camtPacket.erwartet" "$wurzel/ausgabe"
echo "Paket geprüft: $(basename "$paket")"
