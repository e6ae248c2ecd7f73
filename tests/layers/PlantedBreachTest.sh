#!/usr/bin/env bash
# The layer check must fail, naming the file and the include or link, when a copy of the tree gets
# an include from a lower layer up (in every form the compiler accepts), one between two folders of
# the same line, a folder layers.txt does not list, or an upward link (however CMake is told of it).
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

copy() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    (cd "$src" && git ls-files -z --cached --others --exclude-standard 2>/dev/null || find . -type f -print0) |
        (cd "$src" && xargs -0 cp --parents -t "$work/tree" --)
}

check() {
    if "$src/scripts/layers" "$work/tree" >"$work/out" 2>&1; then
        echo "FAIL: the planted breaches were not reported"; cat "$work/out"; exit 1
    fi
}

expect() { # what, pattern
    if ! grep -qF -- "$2" "$work/out"; then
        echo "FAIL: $1 was not named ($2)"; cat "$work/out"; exit 1
    fi
    echo "ok: $1"
}

copy
"$src/scripts/layers" "$work/tree" >/dev/null || { echo "FAIL: the unchanged copy does not pass"; exit 1; }

# Includes: each form on a line of its own at the top of a document file.
sed -i '1i #include "shell/MainFrame.h"\n#include <shell/MainFrame.h>\n#include "../shell/MainFrame.h"\n#include "./shell/MainFrame.h"\n#include "newpart/Planted.h"' \
    "$work/tree/document/AxisData.cpp"
printf '#include "instruments/Laser1D.h"\n' >>"$work/tree/cmm/CMMCtrl.cpp"
mkdir -p "$work/tree/newpart"
printf '#pragma once\n' >"$work/tree/newpart/Planted.h"
check
expect "an upward include" 'document/AxisData.cpp:1: includes "shell/MainFrame.h"'
expect "an upward include in angle brackets" 'document/AxisData.cpp:2: includes <shell/MainFrame.h>'
expect "an upward include up from the file's folder" 'document/AxisData.cpp:3: includes "../shell/MainFrame.h"'
expect "an upward include from the file's folder" 'document/AxisData.cpp:4: includes "./shell/MainFrame.h"'
expect "an include into an unlisted folder" 'document/AxisData.cpp:5: includes "newpart/Planted.h"'
expect "a folder layers.txt does not list" 'newpart/: a product folder that layers.txt does not list'
expect "an include beside on the same line" 'cmm/CMMCtrl.cpp'

# Links: each form from a target of its own.
copy
printf 'target_link_libraries(orvane_document PUBLIC orvane_shell_frame)\n' >>"$work/tree/document/CMakeLists.txt"
printf 'set(planted orvane_shell_frame)\ntarget_link_libraries(orvane_devicelog PUBLIC ${planted})\n' \
    >>"$work/tree/devices/CMakeLists.txt"
printf 'target_link_libraries(orvane_errormap PUBLIC $<LINK_ONLY:orvane_views>)\n' >>"$work/tree/errormap/CMakeLists.txt"
printf 'target_link_libraries(orvane_appdata PUBLIC "orvane_shell_frame")\n' >>"$work/tree/app/CMakeLists.txt"
sed -i 's/LIBS orvane_a55292api/LIBS orvane_a55292api orvane_shell_frame/' "$work/tree/laserlibs/kestrelink/CMakeLists.txt"
printf 'target_link_libraries(orvane_bridge_ui PUBLIC orvane_orvport_ui)\n' >>"$work/tree/bridge/ui/CMakeLists.txt"
check
expect "an upward link" 'orvane_document links orvane_shell_frame'
expect "a link through a variable" 'orvane_devicelog links orvane_shell_frame'
expect "a link-only link" 'orvane_errormap links orvane_views'
expect "a quoted link" 'orvane_appdata links orvane_shell_frame'
expect "a component's link" 'laserlibs/kestrelink/CMakeLists.txt:2: Kestrelink links orvane_shell_frame'
expect "a link to a target counted in its sources' folder" \
    'orvane_bridge_ui links orvane_orvport_ui (exporter/ui is not below bridge/ui)'

# The design page: its layer table must follow layers.txt line by line.
copy
sed -i 's/^| 19 | `views` |/| 19 | `viewz` |/; /^| 21 | `screens` |/d' "$work/tree/ARCHITECTURE.md"
check
expect "a layer row that names another folder" 'layer row 19 names viewz, layers.txt'"'"'s line 19 holds views'
expect "a line of layers.txt without its row" 'no layer row 21 for the line "screens" of layers.txt'
copy
printf 'newline\n' >>"$work/tree/layers.txt"
mkdir -p "$work/tree/newline"
check
expect "a new line of layers.txt the page does not name" 'no layer row 22 for the line "newline" of layers.txt'
