#!/usr/bin/env bash
# The program's modes as --help lists them are the modes README and the man page describe: no
# mode left out of one of them, none promised that the program does not have.
set -euo pipefail
exe=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*"; exit 1; }

# The options that start a mode: the first word after "velocitrone" on each usage line.
from_help=$("$exe" --help | sed -n 's/^\(Usage:\)\{0,1\} *velocitrone \(--[a-z-]*\).*/\2/p' | sort -u)
# README's command-line table names each mode in backquotes at the start of a row.
from_readme=$(sed -n '/^Command line/,/^## /p' "$root/README.md" | grep '^| `' | grep -o '^| `[a-z ]*--[a-z-]*' |
    grep -o -- '--[a-z-]*' | sort -u)
# The man page's synopsis: ".B velocitrone \-\-mode".
from_man=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH DESCRIPTION/p' "$root/data/velocitrone.1" |
    sed -n 's/^\.B velocitrone \(\\-\\-[a-z\\-]*\).*/\1/p' | sed 's/\\-/-/g' | sort -u)
# --help and --version share one synopsis line: ".BR \-\-help " | " \-\-version".
from_man=$(printf '%s\n%s\n' "$from_man" \
    "$(sed -n 's/^\.BR \\-\\-help.*\\-\\-version$/--help\n--version/p' "$root/data/velocitrone.1")" | sort -u | grep .)
# Modes that the usage gives a line of their own; --help and --version share the last one.
from_help=$(printf '%s\n--version\n' "$from_help" | sort -u)

[ -n "$from_help" ] || fail "--help lists no modes"
[ "$from_readme" = "$from_help" ] || fail "README names $(echo $from_readme), --help $(echo $from_help)"
[ "$from_man" = "$from_help" ] || fail "the man page names $(echo $from_man), --help $(echo $from_help)"
echo "modes in --help, README and the man page: $(echo $from_help)"
echo "1 passed, 0 failed"
