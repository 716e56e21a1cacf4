#!/bin/sh
# The booking script: hands its nine texts to the local account book.
exec "$(dirname "$0")/kontenmappe" buchen "$@"
