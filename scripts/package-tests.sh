#!/usr/bin/env bash
# The Debian package as a user meets it: installed with apt-get, its menu entry started and a detection of
# the built-in car run by a new non-root user, whose files land in the user's data folder; then removed,
# which leaves that folder alone. Needs root (it installs a package and adds a user) and build/ for the
# detection to compare with.
#   scripts/package-tests.sh velmotra_VERSION_ARCH.deb
# Prints one closing line "package: N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$1
[ "$(id -u)" -eq 0 ] || { echo "package-tests: needs root" >&2; exit 1; }

user=velmotra-check-$$
home=/home/$user
folder=$home/.local/share/velmotra
work=$(mktemp -d)
gui_pid=
stop_gui() {
    [ -n "$gui_pid" ] || return 0
    kill "$gui_pid" 2>/dev/null || true
    wait "$gui_pid" 2>/dev/null || true
    gui_pid=
}
cleanup() {
    stop_gui
    if dpkg-query -W velmotra >/dev/null 2>&1; then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq velmotra >/dev/null || true
    fi
    if id "$user" >/dev/null 2>&1; then userdel -r "$user" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
check() { # name command...
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1)); echo "[  PASS  ] $name"
    else
        failed=$((failed + 1)); echo "[  FAIL  ] $name"
    fi
}
# A command as the user, with the user's own environment; each step execs the next, so the process started
# is the program itself, which can be stopped.
as_user=(setpriv --reuid="$user" --regid="$user" --init-groups
         env -i HOME="$home" USER="$user" LOGNAME="$user" PATH=/usr/local/bin:/usr/bin:/bin)

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; echo "package: 0 passed, 1 failed"; exit 1; }
useradd -m -s /bin/sh "$user"

check "installed in /usr/bin" test -x /usr/bin/velmotra -a -x /usr/bin/velmotra-cli
check "manual pages" test -s /usr/share/man/man1/velmotra-cli.1.gz -a -s /usr/share/man/man1/velmotra.1.gz
desktop=/usr/share/applications/org.velmotra.Velmotra.desktop
check "menu entry and its icon" test -s "$desktop" -a -s /usr/share/icons/hicolor/scalable/apps/velmotra.svg

# The menu entry's command, as the menu runs it for the user (offscreen here): its first start makes the
# user's folder, and the main window's first show makes INI/ and LOG/ in it.
command=$(sed -n 's/^Exec=//p' "$desktop")
# shellcheck disable=SC2086
"${as_user[@]}" QT_QPA_PLATFORM=offscreen $command >"$work/gui.log" 2>&1 &
gui_pid=$!
for _ in $(seq 300); do
    [ -d "$folder/INI" ] && [ -d "$folder/LOG" ] && break
    kill -0 "$gui_pid" 2>/dev/null || break
    sleep 0.1
done
check "the menu entry starts the program, which makes $folder/INI and LOG" test -d "$folder/INI" -a -d "$folder/LOG"
stop_gui

# The installed console detects the built-in car as the build does, writing its log in the user's folder.
build/src/cli/velmotra-cli --dir "$work/build" --port sim detect >"$work/expected" 2>&1
"${as_user[@]}" velmotra-cli --port sim detect >"$work/detect" 2>&1 || true
cat "$work/detect"
check "velmotra-cli --port sim detect as $user prints what the build prints" cmp -s "$work/expected" "$work/detect"
check "LOG/define.log in $folder" test -s "$folder/LOG/define.log"
"${as_user[@]}" velmotra-cli --help >"$work/help" 2>&1
check "velmotra-cli --help names $folder" grep -qx "Папка программы: $folder" "$work/help"

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq velmotra >/dev/null
check "removed" test ! -e /usr/bin/velmotra-cli
check "the removal leaves $folder alone" test -s "$folder/LOG/define.log"

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
