#!/bin/sh
# Runs PROGRAM... as an ordinary user, as a lab runs Orvane, so that a permission the program
# lacks fails the test rather than a lab. An ordinary user runs it as itself. Root runs it as the
# system user orvane-test (made here when missing), with a home and a runtime folder of its own
# (mode 0700) and the folders named by --give handed to it; PROGRAM and what it reads of the
# source and build trees must be readable by every user.
# With --tree, the source tree whose tests/ and build/release the command runs from: when the user
# cannot reach it (a clone in a folder closed to others), those two are copied into the user's
# home and the command runs from the copy.
#   Usage: as_ordinary_user.sh [--give FOLDER]... [--tree SOURCE_TREE] PROGRAM...
set -eu
user=orvane-test
give=
tree=
while [ "${1:-}" = --give ] || [ "${1:-}" = --tree ]; do
    if [ "$1" = --give ]; then
        give="$give
$2"
    else
        tree=$2
    fi
    shift 2
done
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi

# Tests that start side by side each come here: the first makes the user, the others wait for it.
flock /run/lock/orvane-test-user sh -c "id -u $user >/dev/null 2>&1 ||
    useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin $user"

# /tmp rather than TMPDIR: root's own temporary folder may be closed to others.
home=$(mktemp -d /tmp/orvane-user.XXXXXX)
trap 'rm -rf "$home"' EXIT
trap 'exit 1' INT TERM HUP
mkdir -m 700 "$home/run" "$home/tmp"
chown -R "$user:$user" "$home"
printf '%s\n' "$give" | while IFS= read -r folder; do
    [ -z "$folder" ] || chown -R "$user:$user" "$folder"
done

as_user() {
    setpriv --reuid="$user" --regid="$user" --init-groups \
        env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CONFIG_DIRS \
        -u XDG_DATA_DIRS -u XAUTHORITY -u DBUS_SESSION_BUS_ADDRESS -u MAIL \
        HOME="$home" USER="$user" LOGNAME="$user" XDG_RUNTIME_DIR="$home/run" TMPDIR="$home/tmp" "$@"
}
if [ -n "$tree" ] && ! as_user test -r "$tree/tests/common/as_ordinary_user.sh" -a -x "$tree/build/release/bin"; then
    # The build tree's programs find their libraries through the tree's own path, which stays
    # closed: the copy's libraries come first.
    copy="$home/tree"
    echo "NOTE: $user cannot reach $tree: the tests run from a copy of its tests and release build in $copy" >&2
    mkdir -p "$copy/build"
    cp -a "$tree/tests" "$copy/tests"
    cp -a "$tree/build/release" "$copy/build/release"
    chown -R "$user:$user" "$copy"
    export LD_LIBRARY_PATH="$copy/build/release/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
    count=$#
    for arg in "$@"; do
        case $arg in
        "$tree"/*) arg="$copy/${arg#"$tree"/}" ;;
        esac
        set -- "$@" "$arg"
    done
    shift "$count"
fi
# The program, and every file or folder named on its command line, must be there for the user.
program=$1
for path in "$@"; do
    if [ "$path" = "$program" ]; then
        as_user test -x "$path" || unreachable=$path
    elif [ -e "$path" ]; then
        as_user test -r "$path" || unreachable=$path
    fi
    if [ -n "${unreachable:-}" ]; then
        echo "FAIL: $user cannot reach $unreachable: the source and build trees must be readable by every user" >&2
        exit 1
    fi
done
as_user "$@"
