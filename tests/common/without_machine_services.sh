#!/bin/sh
# Runs PROGRAM... away from the machine's printers, mail and desktop notices, as the test main
# keeps the test programs: the print system is asked at a server that is not there (a CUPS server
# name starting with "/" is a local socket), network printers are not looked for (avahi answers on
# the system bus), and the mail program and the desktop's notifier first on PATH are our own, which
# take what they are given and end with success.
#   Usage: without_machine_services.sh PROGRAM...
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/orvane-services.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
trap 'exit 1' INT TERM HUP
mkdir "$dir/bin" || exit 1
printf '#!/bin/sh\ncat >/dev/null\n' >"$dir/bin/sendmail"
printf '#!/bin/sh\nexit 0\n' >"$dir/bin/notify-send"
chmod 755 "$dir/bin/sendmail" "$dir/bin/notify-send"
unset PRINTER LPDEST
CUPS_SERVER=$dir/no-print-server DBUS_SYSTEM_BUS_ADDRESS=unix:path=$dir/no-system-bus PATH=$dir/bin:$PATH \
    "$@"
