#!/usr/bin/env bash
# The demonstration document's writer says how it is used for --help and refuses an option it does
# not know, writing nothing for either; a name after "--" is a file like any other.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

out=$("$program" --help) || fail "--help ended with $?"
[[ $out == Usage:* ]] || fail "--help printed: $out"
for option in --bogus -x; do
    set +e
    err=$("$program" "$option" 2>&1 >/dev/null)
    status=$?
    set -e
    [[ $status -eq 2 ]] || fail "$option ended with $status, not 2"
    [[ $err == Usage:* ]] || fail "$option said: $err"
done
[[ -z $(ls -A) ]] || fail "the options wrote files: $(ls -A)"
"$program" -- --named.ovd || fail "a name after -- was refused"
[[ -s ./--named.ovd ]] || fail "no document after --"
exit $((failures > 0))
