#!/bin/sh
# The account-names script: the accounts of the local account book, joined by ", ".
exec "$(dirname "$0")/kontenmappe" konten
