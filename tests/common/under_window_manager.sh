#!/bin/sh
# Runs a test program on an X server of its own, under the openbox window manager, so that
# stacking, focus and minimising are those of a desktop.
#   Usage: under_window_manager.sh WIDTHxHEIGHT PROGRAM...
# The server picks a free display itself and tells its number (-displayfd): tests started side by
# side never meet on one display, as they can when each guesses a free number from the lock files.
set -u
screen=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/orvane-x.XXXXXX") || exit 1
server=
wm=
finish() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$dir"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

# The server accepts every cookie of its authority file, whatever display the entry names; the
# program gets the same cookie for the display the server took.
cookie=$(mcookie)
touch "$dir/server" "$dir/client" || exit 1
# Through standard input: a cookie on a command line shows in the process list.
xauth -q -f "$dir/server" source - <<EOF || exit 1
add :0 MIT-MAGIC-COOKIE-1 $cookie
EOF
mkfifo "$dir/display" || exit 1
# -noreset: a server that resets when a client leaves drops the connections being set up at that
# moment; with many servers starting side by side, openbox's first connection was now and then reset.
Xvfb -displayfd 3 -noreset -screen 0 "${screen}x24" -nolisten tcp -auth "$dir/server" \
    3>"$dir/display" >"$dir/server.log" 2>&1 &
server=$!
# Written once the server accepts clients; nothing (end of file) when it could not start.
read -r display <"$dir/display"
if [ -z "${display:-}" ]; then
    echo "The X server did not start:" >&2
    cat "$dir/server.log" >&2
    exit 1
fi
export DISPLAY=":$display" XAUTHORITY="$dir/client"
xauth -q -f "$XAUTHORITY" source - <<EOF || exit 1
add $DISPLAY MIT-MAGIC-COOKIE-1 $cookie
EOF

openbox --sm-disable >"$dir/openbox.log" 2>&1 &
wm=$!
# The window manager announces itself on the root window once it manages windows; only a window
# manager that ended, or one silent for five minutes, ends the test.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 3000 ] || ! kill -0 "$wm" 2>/dev/null; then
        echo "openbox did not start on $DISPLAY:" >&2
        cat "$dir/openbox.log" >&2
        exit 1
    fi
    sleep 0.1
done
"$@"
status=$?
finish
trap - EXIT
exit $status
