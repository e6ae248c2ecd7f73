#!/usr/bin/env bash
# The installed desktop entry starts the installed program by its full path, so a prefix that is not
# on PATH (and one whose name holds a space) still opens documents; the entry stays valid.
set -euo pipefail
if [[ ! -f $1/CMakeCache.txt || ! -x $1/bin/Orvane ]]; then
    echo "FAIL: no release build in $1: build it with scripts/release (scripts/test does it first)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/lab programs"
cmake --install "$1" --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/orvane.desktop"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

desktop-file-validate "$entry" || fail "the installed entry is not valid"
grep -qxF "TryExec=$prefix/bin/Orvane" "$entry" || fail "TryExec: $(grep '^TryExec' "$entry")"
grep -qxF "Exec=\"$prefix/bin/Orvane\" %f" "$entry" || fail "Exec: $(grep '^Exec' "$entry")"
# What the desktop runs: the quoted program of Exec, without the prefix on PATH.
program=$(sed -n 's/^Exec="\(.*\)" %f$/\1/p' "$entry")
out=$(env PATH=/usr/bin:/bin "$program" --version) || fail "the entry's program did not start"
[[ $out == "Orvane 1.0" ]] || fail "the entry's program printed: $out"
exit $((failures > 0))
