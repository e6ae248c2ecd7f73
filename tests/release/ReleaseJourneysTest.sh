#!/usr/bin/env bash
# The journeys through the whole program on the stand-ins, as the release tree builds them: the
# calibrations, measurements, transfers and line faults on the controller stand-in and the 6-D
# journey with the Ventrix CMM, driven through the program's own windows on a real X server under
# a window manager; each checks the files written and what the stand-ins logged. They run as an
# ordinary user, as a lab runs the program.
set -euo pipefail
journeys=$1/bin/test_runs_ui_journeys
if [[ ! -f $1/CMakeCache.txt ]]; then
    echo "FAIL: no release build in $1: build it with scripts/release (scripts/test does it first)" >&2
    exit 1
fi
if [[ ! -x $journeys ]]; then
    echo "FAIL: no journeys in $1: the release tree builds them unless configured with -DORVANE_JOURNEYS=OFF" >&2
    exit 1
fi
here=$(cd "$(dirname "$0")" && pwd)
# As an ordinary user (for root, a system user of the tests), on an X server of that user's own.
DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1 QT_ACCESSIBILITY=0 QT_QPA_PLATFORM=xcb \
    exec "$here/../common/as_ordinary_user.sh" --tree "$(cd "$here/../.." && pwd)" "$here/../common/under_window_manager.sh" 1600x1000 "$journeys"
