#!/usr/bin/env bash
# The program as a user gets it: the release build of scripts/run, and the same installed into a
# prefix. Each runs from a fresh home under a real X server with a window manager; the operator's
# keys export the document through the export program (".cmp") and through the map converter
# (".dat"), while the USB laser, the 6-D laser and the Ventrix CMM reconnect at start on their
# stand-ins; on the controller stand-in's Kavor controller the compensation file goes to the
# controller. With links planted at both private folders the exports are refused and write nothing
# where the links lead, a document under a 255-byte name is saved in place, and the export program
# without its hand-over files ends with a failure status. Without a display the program says so;
# --help and --version need none. The sessions run as an ordinary user (for root, a system user of
# the tests), away from the machine's printers, mail and notices.
#   Usage: ReleaseProgramTest.sh RELEASE-TREE
set -euo pipefail
if [[ ! -f $1/CMakeCache.txt || ! -x $1/bin/Orvane ]]; then
    echo "FAIL: no release build in $1: build it with scripts/release (scripts/test does it first)" >&2
    exit 1
fi
release=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
if [[ $# -eq 1 ]]; then
    # The installation writes its manifest into the build tree, which the user running the sessions
    # may not write: it comes first, into the work folder that is then handed to that user.
    tmp=${TMPDIR:-/tmp}
    [[ $EUID -ne 0 ]] || tmp=/tmp # root's own temporary folder may be closed to others
    work=$(mktemp -d "$tmp/orvane-release.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    cmake --install "$release" --prefix "$work/prefix" >/dev/null
    status=0
    "$here/../common/as_ordinary_user.sh" --give "$work" --tree "$(cd "$here/../.." && pwd)" "$here/../common/without_machine_services.sh" \
        "$here/$(basename "$0")" "$release" "$work" || status=$?
    exit $status
fi
work=$2
[[ -r $release/bin/Orvane && -w $work ]] || { echo "FAIL: $(id -un) cannot read $release or write $work" >&2; exit 1; }
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The numbered copies' base of the 251-letter document name: cut to leave room for "#", ten digits and
# ".ovd", and ended by "~" and the FNV-1a digest of the whole name.
copy_base() {
    local fnv=2166136261
    for _ in $(seq 251); do fnv=$(((fnv ^ 76) * 16777619 & 0xFFFFFFFF)); done
    printf 'L%.0s' $(seq 231)
    printf '~%08x' "$fnv"
}
# A stand-in's line, there once the stand-in is ready; five minutes only end a hang.
until_there() { # path
    local end=$((SECONDS + 300))
    until [[ -e $1 ]]; do
        ((SECONDS < end)) || { fail "no $1 from the stand-in"; return 0; }
        sleep 0.05
    done
}

# ---- without a display ----
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$release/bin/Orvane" --help) || fail "--help did not exit 0"
[[ $out == Usage:\ Orvane* ]] || fail "--help printed: $out"
out=$(env -u DISPLAY "$release/bin/Orvane" --version) || fail "--version did not exit 0"
[[ $out == "Orvane 1.0" ]] || fail "--version printed: $out"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$release/bin/Orvport" --help) || fail "Orvport --help did not exit 0"
[[ $out == Usage:\ Orvport* ]] || fail "Orvport --help printed: $out"
set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$release/bin/Orvport" target.cmp 2>/dev/null
status=$?
[[ $status -eq 2 ]] || fail "Orvport with an argument ended with $status, not the refused-argument status 2"
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$release/bin/Orvane" 2>&1 >/dev/null)
status=$?
set -e
[[ $status -eq 1 ]] || fail "with no display the program ended with $status"
[[ $(printf '%s\n' "$err" | wc -l) -eq 1 && $err == *"no display"* ]] || fail "with no display it said: $err"

# ---- installed into a prefix (before the sessions' user took over) ----
# One session of a program: its own home, the devices to reconnect, the two exports, then Exit.
session() { # name program
    local name=$1 program=$2 home="$work/$1"
    mkdir -p "$home/.config/Trelmark/Windows" "$home/run"
    chmod 700 "$home/run"
    # The Ventrix measuring software counts as running while its window class is there.
    touch "$home/.config/Trelmark/Windows/DunmorefieldIncVentrixWndClass"
    "$release/bin/orvane_demo_document" "$home/Demo.ovd"
    # A serial line for the 6-D laser's port check (the stand-in's laser sits behind it).
    "$release/bin/CmmControllerStandin" kavor --link "$home/line" >/dev/null &
    until_there "$home/line"
    cat >"$home/.config/Trelmark/Orvane.conf" <<CONF
[Defaults]
CommPortEquipType6=1
CommPortEquipType2=3
CommPortEquipType12=1

[Ports]
COM3=$home/line

[VentrixToOrvane]
Settings\\XPlus=500
Settings\\YPlus=400
Settings\\ZPlus=300
Settings\\XMinus=-500
Settings\\YMinus=-400
Settings\\ZMinus=-300
CONF
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share \
        XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb \
        "$here/../common/under_window_manager.sh" 1280x1024 "$work/drive.sh" "$program" "$home" >"$home/drive.log" 2>&1 ||
        fail "$name: the session ended with $?"; cat "$home/drive.log"

    [[ -s $home/out.cmp && $(head -1 "$home/out.cmp") == 129* ]] || fail "$name: no VolComp file from the export program"
    [[ $(head -1 "$home/out.dat" 2>/dev/null) == QMXCOMP* ]] || fail "$name: no .dat file from the map converter"
    local conf="$home/.config/Trelmark/Orvane.conf"
    for device in CommPortEquipType6=1 CommPortEquipType2=3 CommPortEquipType12=1; do
        grep -qx "$device" "$conf" || fail "$name: $device did not stay connected"
    done
    grep -q "=$(cd "$(dirname "$program")/../lib" && pwd -P)/VentrixToOrvane.so" "$home/.config/Trelmark/Components.conf" ||
        fail "$name: the program did not register its own components"
    [[ -s $home/.config/Trelmark/Standins/WinnerLMS/SIM6D-0001.cnf ]] || fail "$name: the 6-D laser found no configuration"
}

cat >"$work/drive_lib.sh" <<'DRIVE'
# What every session does under the X server and its window manager: the program with its
# document, and the operator's keys. Each key waits for what it goes to (the window with the focus,
# the menu the key before opened) and each step for its effect; only a hang makes a wait end, after
# five minutes.
program=$1 home=$2 document=${3:-$2/Demo.ovd}
# The main window's title names the document, the middle of a long name cut out.
title=${4:-^$(basename "$document" .ovd) - Trelmark Metrology - Orvane$}
"$program" "$document" >"$home/orvane.log" 2>&1 &
pid=$!

# The visible windows whose title matches (the main window, boxes and dialogs of any program), or
# the program's own of a kind: "menu", the menus' popups, which bypass the window manager (their
# window type changes once a menu has been open), and "splash", which has no title the search sees.
# Boxes, menus and the splash are all called "Orvane".
windows() { # pattern | --kind menu|splash
    local w kind=window found info type popup splash
    if [[ $1 == --kind ]]; then
        kind=$2
        found=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)
    else
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null)
    fi
    for w in $found; do
        # A window gone since the search is none of them.
        info=$(xwininfo -id "$w" 2>/dev/null) && type=$(xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null) || continue
        [[ $info == *"Map State: IsViewable"* ]] || continue
        popup=0 splash=0
        [[ $info != *"Override Redirect State: yes"* ]] || popup=1
        [[ $type != *_SPLASH* ]] || splash=1
        case $kind:$popup:$splash in
        menu:1:* | splash:0:1 | window:0:0) echo "$w" ;;
        esac
    done
}
first() { windows "$@" | head -1; }
shown() { [[ -n $(first "$@") ]]; }
gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }
menus() { (($(windows --kind menu | wc -l) >= $1)); } # open: at least count
# Gives the window the focus, then presses the keys (as typed: a key chained to the focus would be
# sent to the window, which Qt ignores).
keys() { # window keys...
    local w=$1
    shift
    xdotool windowfocus --sync "$w" 2>/dev/null && xdotool key --delay 30 "$@"
}
# Polls until the command succeeds; one that has not after five minutes means the session hangs.
await() { # what command...
    local what=$1 end=$((SECONDS + 300))
    shift
    until "$@"; do
        if ((SECONDS >= end)); then
            echo "no $what within five minutes; the windows:"
            xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | sort -u
            return 1
        fi
        sleep 0.05
    done
}

# Before the main window the Ventrix driver's notice and the bridge's parameter form come up at its
# connect: the operator's Ok to both, the form keeping the last known values. Once the main window
# is painted the splash comes, which takes the next key for itself: the operator's Escape takes it
# away before any other key. It goes by itself after five seconds, so one not seen within two
# minutes of the main window came and went unseen.
window= splash_seen= since=
started() {
    local box form splash
    [[ -n $window ]] || { window=$(first "$title") && [[ -n $window ]] && since=$SECONDS; }
    if splash=$(first --kind splash) && [[ -n $splash ]]; then
        splash_seen=1
        if [[ -n $window ]]; then keys "$window" Escape; else xdotool key Escape; fi
        await "end of the splash" gone "$splash" || exit 2
    elif [[ -z $window ]] && box=$(first "^Orvane$") && [[ -n $box ]]; then
        keys "$box" Return || true
        await "end of the box" gone "$box" || exit 2
    elif [[ -z $window ]] && form=$(first "^Cmm Parameters$") && [[ -n $form ]]; then
        # Through its fields to OK.
        keys "$form" Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space || true
        await "end of the parameter form" gone "$form" || exit 2
    fi
    [[ -n $window && (-n $splash_seen || $((SECONDS - since)) -gt 120) ]]
}
await "main window" started || exit 2

choose() { # title file: a file dialog answered with the file
    local dialog
    await "file dialog \"$1\"" shown "$1" || exit 3
    dialog=$(first "$1")
    keys "$dialog" ctrl+a
    xdotool type --delay 10 "$2"
    xdotool key Return
    await "end of the file dialog \"$1\"" gone "$dialog" || exit 3
}
# The main window's menu, each key once the menu it goes to is open.
menu() { # mnemonic keys: alt+mnemonic, then the keys of the entry
    keys "$window" "alt+$1"
    await "menu $1" menus 1 || exit 7
    shift
    xdotool key "$@"
}
export_menu() { # keys: File > Export, then the keys of the entry
    menu f e
    await "menu File > Export" menus 2 || exit 7
    xdotool key "$@"
}
# File > Export > VolComp File...: the export program asks to go on.
export_volcomp() { # file
    local box
    export_menu v
    choose "^Export" "$1"
    await "window \"^Orvport$\"" shown "^Orvport$" || exit 4
    box=$(first "^Orvport$")
    keys "$box" Return
    await "VolComp file from the export program" test -s "$1" || exit 4
    await "end of the export program" gone "$box" || exit 4
}
# File > Exit, and the program ends.
quit() {
    menu f x
    if ! await "end of the program" eval '! kill -0 $pid 2>/dev/null'; then
        kill $pid
        echo "the program did not end"
        exit 5
    fi
    wait $pid
}
DRIVE

cat >"$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
# The two exports, then Exit.
source "$(dirname "$0")/drive_lib.sh"
export_volcomp "$home/out.cmp"
# File > Export > VolComp File (.dat): through the map converter component.
export_menu Down Down Down Return
choose "^Export" "$home/out.dat"
await ".dat file from the map converter" test -s "$home/out.dat" || exit 6
quit
DRIVE
chmod +x "$work/drive.sh"

# ---- links at both private folders, the longest file name, the export program's status ----
# The session's runtime folder and the cache folder hold links named like the program's own folders,
# to a folder someone else chose; the document's name is as long as a file name can be.
files_session() { # program
    local program=$1 home="$work/files"
    local long
    long=$(printf 'L%.0s' $(seq 251))
    mkdir -p "$home/.config/Trelmark" "$home/run" "$home/.cache" "$home/chosen" "$home/clean-run"
    chmod 700 "$home/run" "$home/clean-run"
    ln -s "$home/chosen" "$home/run/Orvane"
    ln -s "$home/chosen" "$home/.cache/Orvane"
    "$release/bin/orvane_demo_document" "$home/$long.ovd"
    local before
    before=$(stat -c %Y.%i "$home/$long.ovd")
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share \
        XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb \
        "$here/../common/under_window_manager.sh" 1280x1024 "$work/drive_files.sh" "$program" "$home" "$home/$long.ovd" \
        "^L+\.\.\.L+ - Trelmark Metrology - Orvane$" \
        >"$home/drive.log" 2>&1 || fail "files: the session ended with $?"; cat "$home/drive.log"

    [[ -z $(ls -A "$home/chosen") ]] || fail "files: the program wrote where the planted links lead: $(ls -A "$home/chosen")"
    [[ ! -e $home/out.cmp && ! -e $home/out.dat ]] || fail "files: an export went on past the planted links"
    grep -qx "boxes after the save: 0" "$home/drive.log" || fail "files: the save of the document under a 255-byte name said something"
    grep -qx "refused: 1 2" "$home/drive.log" || fail "files: the exports did not say that they were refused"
    ! grep -q "the export program was started" "$home/drive.log" || fail "files: the export program was started"
    [[ $(stat -c %Y.%i "$home/$long.ovd") != "$before" ]] || fail "files: the document under a 255-byte name was not saved"
    [[ -s $home/$(copy_base)#1.ovd ]] || fail "files: the saved document got no numbered copy"
    grep -qx "orvport: 1" "$home/drive.log" || fail "files: Orvport without its hand-over files did not end with status 1"
}

cat >"$work/drive_files.sh" <<'DRIVE'
#!/usr/bin/env bash
# The save, the two refused exports, Exit, then the export program on its own.
source "$(dirname "$0")/drive_lib.sh"
answer() { # title count: answers that many boxes so titled, one by one; how many came
    local title=$1 answered=0 box
    while ((answered < $2)) && await "box \"$title\"" shown "^$title$"; do
        box=$(first "^$title$")
        keys "$box" Return || true
        await "end of the box \"$title\"" gone "$box" || break
        answered=$((answered + 1))
    done
    echo "$answered"
}
# The copies' base of the 251-letter name: cut to leave room for "#", ten digits and ".ovd", and
# ended by "~" and the FNV-1a digest of the whole name.
fnv=2166136261
for _ in $(seq 251); do fnv=$(((fnv ^ 76) * 16777619 & 0xFFFFFFFF)); done
numbered="$(dirname "$document")/$(printf 'L%.0s' $(seq 231))~$(printf '%08x' "$fnv")#1.ovd"
keys "$window" ctrl+s
await "numbered copy of the save" test -e "$numbered" || exit 6
echo "boxes after the save: $(windows "^Orvane$" | wc -l)"
# File > Export > VolComp File...: refused before the export program starts, in one box.
export_menu v
choose "^Export" "$home/out.cmp"
cmp=$(answer Orvane 1)
xdotool search --name "^Orvport$" >/dev/null 2>&1 && echo "the export program was started"
# File > Export > VolComp File (.dat): the converter's refusal, then the export's failure.
export_menu Down Down Down Return
choose "^Export" "$home/out.dat"
echo "refused: $cmp $(answer Orvane 2)"
quit
# The export program without hand-over files: its question, then the box that names the missing
# file, until it ends.
XDG_RUNTIME_DIR=$home/clean-run "$(dirname "$program")/Orvport" >"$home/orvport.log" 2>&1 &
orvport=$!
until ! kill -0 $orvport 2>/dev/null; do
    if box=$(first "^Orvport$") && [[ -n $box ]]; then
        keys "$box" Return || true
        await "end of the box \"Orvport\"" gone "$box" || break
    fi
    sleep 0.05
done
kill $orvport 2>/dev/null
wait $orvport
echo "orvport: $?"
DRIVE
chmod +x "$work/drive_files.sh"

# What the controller stand-in logged, checked as a sound session: no speed or acceleration of zero
# or without a value, and every command answered once (the control bytes the controller never
# answers, and commands a fault struck, aside).
check_traffic() { # name log
    awk -v name="$1" '
        function finish() {
            if (command != "" && !fault && !(command in silent) && answers != 1)
                { printf "FAIL: %s: %d answers to %s\n", name, answers, command; bad = 1 }
        }
        BEGIN { silent["\\x03"]; silent["\\x05"]; silent["\\x0E"]; silent["\\x19"] }
        # each line begins with its time since the stand-in started
        { sub(/^ *[0-9]+ ms /, "") }
        /^<< / {
            finish(); command = substr($0, 4); answers = 0; fault = 0
            if (command ~ /^(MOVPAR|ACCEL) /) {
                n = split(substr(command, index(command, " ") + 1), f, ",")
                for (i = 1; i <= (command ~ /^MOVPAR/ ? 4 : 3); i++)
                    if (f[i] == "" || f[i] + 0 <= 0) { printf "FAIL: %s: no speed in %s\n", name, command; bad = 1 }
            }
            next
        }
        /^>> / { answers++ }
        /^!! / && !/unasked/ { fault = 1 }
        END { exit bad }' "$2" || failures=$((failures + 1))
}

# ---- the Kavor controller on the controller stand-in ----
# A session with the serial Kavor controller on COM5 played by the stand-in: the program connects it
# at start, the operator exports the document's compensation file and downloads it to the
# controller through File > Export > Download Comp File, which lends the line to the map component
# and takes it back.
controller_session() { # name program
    local name=$1 program=$2 home="$work/$1-kavor"
    mkdir -p "$home/.config/Trelmark" "$home/run"
    chmod 700 "$home/run"
    "$release/bin/orvane_demo_document" "$home/Demo.ovd"
    # The controller of the machine the demonstration document names.
    mkdir -p "$home/.config/Trelmark/Standins/COM5"
    echo "serial = DEMO-0815" >"$home/.config/Trelmark/Standins/COM5/machine.cfg"
    "$release/bin/CmmControllerStandin" kavor --link "$home/controller" --log "$home/controller.log" \
        --folder "$home/.config/Trelmark/Standins" --time-scale 20 >"$home/standin.out" &
    local standin=$!
    until_there "$home/controller"
    cat >"$home/.config/Trelmark/Orvane.conf" <<CONF
[Defaults]
CommPortEquipType1=5
CommPortEquipType9=1

[Ports]
COM5=$home/controller
CONF
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share \
        XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb \
        "$here/../common/under_window_manager.sh" 1280x1024 "$work/drive_controller.sh" "$program" "$home" >"$home/drive.log" 2>&1 ||
        fail "$name kavor: the session ended with $?"; cat "$home/drive.log"
    kill "$standin" 2>/dev/null; wait "$standin" 2>/dev/null || true

    local downloaded="$home/.config/Trelmark/Standins/COM5/VOLCOMP.CMP"
    [[ -s $home/out.cmp && $(head -1 "$home/out.cmp") == 129* ]] || fail "$name kavor: no VolComp file from the export program"
    cmp -s "$home/out.cmp" "$downloaded" || fail "$name kavor: the controller does not hold the downloaded map"
    grep -qx "CommPortEquipType1=5" "$home/.config/Trelmark/Orvane.conf" || fail "$name kavor: the controller did not stay connected"
    # Connected at start, the line lent to the map component and taken back.
    local traffic
    traffic=$(sed -E 's/^ *[0-9]+ ms //' "$home/controller.log")
    [[ $(grep -c '^<< \\x0E$' <<<"$traffic") -ge 2 && $(grep -c '^<< \\x05$' <<<"$traffic") -ge 1 ]] ||
        fail "$name kavor: the driver did not lend its line and take it back"
    check_traffic "$name kavor" "$home/controller.log"
}

cat >"$work/drive_controller.sh" <<'DRIVE'
#!/usr/bin/env bash
# The export, its download to the controller, then Exit.
source "$(dirname "$0")/drive_lib.sh"
export_volcomp "$home/out.cmp"
# File > Export > Download Comp File, the sixth entry: the map goes to the controller.
export_menu Down Down Down Down Down Return
choose "^Browse for Volumetric Compensation File" "$home/out.cmp"
await "map on the controller" test -s "$home/.config/Trelmark/Standins/COM5/VOLCOMP.CMP" || exit 6
# The program says that the map was sent: the operator's Ok to it.
await "word that the map was sent" shown "^Orvane$" || exit 6
box=$(first "^Orvane$")
keys "$box" Return
await "end of the box" gone "$box" || exit 6
quit
DRIVE
chmod +x "$work/drive_controller.sh"

session release "$release/bin/Orvane"
session installed "$work/prefix/bin/Orvane"
controller_session release "$release/bin/Orvane"
files_session "$release/bin/Orvane"
if [[ $failures -gt 0 ]]; then
    echo "release program: $failures failure(s)"
    exit 1
fi
echo "release program: the built and the installed program export, connect their stand-ins and download a map to the controller stand-in; planted links are refused, the longest name saves and Orvport's status tells a failure"
