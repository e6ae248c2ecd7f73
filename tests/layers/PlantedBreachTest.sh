#!/usr/bin/env bash
# The layer check must fail, naming the file and the include or link, when a copy of the tree gets
# an include from a lower layer up, one between two folders of the same line, or an upward link.
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

copy() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    (cd "$src" && git ls-files -z --cached --others --exclude-standard 2>/dev/null || find . -type f -print0) |
        (cd "$src" && xargs -0 cp --parents -t "$work/tree")
}

expect_breach() { # what, pattern
    if "$src/scripts/layers" "$work/tree" >"$work/out" 2>&1; then
        echo "FAIL: $1 was not reported"; cat "$work/out"; exit 1
    fi
    if ! grep -qF -- "$2" "$work/out"; then
        echo "FAIL: $1 reported without naming it ($2)"; cat "$work/out"; exit 1
    fi
    echo "ok: $1"
}

copy
"$src/scripts/layers" "$work/tree" >/dev/null || { echo "FAIL: the unchanged copy does not pass"; exit 1; }

sed -i '0,/^#include/s//#include "shell\/MainFrame.h"\n#include/' "$work/tree/document/AxisData.cpp"
expect_breach "an upward include" 'document/AxisData.cpp:1: includes "shell/MainFrame.h"'

copy
printf '#include "instruments/Laser1D.h"\n' >>"$work/tree/cmm/CMMCtrl.cpp"
expect_breach "an include beside on the same line" 'cmm/CMMCtrl.cpp'

copy
printf 'target_link_libraries(orvane_document PUBLIC orvane_shell_frame)\n' >>"$work/tree/document/CMakeLists.txt"
expect_breach "an upward link" 'orvane_document links orvane_shell_frame'
