#!/usr/bin/env bash
# The Windows build under Wine. The console's commands print byte for byte what the Linux build prints; a
# COM port that Wine maps to the pty of `velmotra-cli sim --pty` carries the port tests, a request with its
# wake-up and a whole detection; the Windows test program runs. Needs build/ (Linux) and build-windows/
# (cross); one Wine prefix for the run.
# Prints one closing line "windows: N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."

linux_cli=build/src/cli/velmotra-cli
windows_cli=build-windows/src/cli/velmotra-cli.exe
win32_tests=build-windows/tests/win32/win32_tests.exe
wine=
for candidate in /usr/lib/wine/wine64 wine64 wine; do
    command -v "$candidate" >/dev/null && { wine=$(command -v "$candidate"); break; }
done
[ -n "$wine" ] || { echo "wine-tests: no Wine (wine64)" >&2; exit 1; }
com=COM5

work=$(mktemp -d)
pty_pid=
cleanup() {
    [ -n "$pty_pid" ] && kill "$pty_pid" 2>/dev/null && wait "$pty_pid" 2>/dev/null
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A fresh prefix, no Mono or Gecko to install, no Wine chatter on standard error; numbers as in the C locale,
# and UTF-8 file names, which Wine needs for the Cyrillic ones.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
passed=0
failed=0
pass() { passed=$((passed + 1)); echo "[  PASS  ] $1"; }
fail() { failed=$((failed + 1)); echo "[  FAIL  ] $1"; }

# Runs one side of a case in a program folder of its own: stdout, stderr and the exit status into files.
run_side() { # side dir args...
    local side=$1 dir=$2
    shift 2
    mkdir -p "$dir"
    local status=0
    if [ "$side" = linux ]; then
        "$linux_cli" --dir "$dir" "$@" >"$dir.out" 2>"$dir.err" || status=$?
    else
        "$wine" "$windows_cli" --dir "$dir" "$@" >"$dir.out" 2>"$dir.err" || status=$?
    fi
    echo "$status" >"$dir.status"
}

same() { # name linux-dir windows-dir
    local name=$1 a=$2 b=$3 what
    for what in out err status; do
        if ! cmp -s "$a.$what" "$b.$what"; then
            fail "$name (standard ${what/status/exit status} differs)"
            diff <(od -c "$a.$what") <(od -c "$b.$what") | head -n 20 || true
            return
        fi
    done
    pass "$name"
}

# The console's table: what each command prints on Linux it prints on Windows. Pages whose values move
# with the virtual engine's clock are left out: a slower run would show other values, rightly.
cases=(
    "--port sim detect"
    "--port sim --json --set ConnectAttempts=1 raw 10 1a80 --init --loop 2"
    "--port sim --set ConnectAttempts=1 scan FE"
    "--port sim:j72e2 --json engine 9 --page 2"
    "--port sim:mp70e3 engine 4 --page 3"
    "--set Rts=1 --set P3Interval=100 settings"
    "--set P3Interval=10 settings"
    "sim --list"
    "--port sim:Нет-такой-машины detect"
)

# The Linux side runs beside Wine; the Windows test program first, as it also creates the prefix.
(
    for i in "${!cases[@]}"; do
        # shellcheck disable=SC2086
        run_side linux "$work/linux$i" ${cases[$i]}
    done
) &
linux_pid=$!

# In $work, where it writes its files: a new prefix has no temporary folder yet.
if (cd "$work" && VELMOTRA_TEST_COM= "$wine" "$OLDPWD/$win32_tests" --gtest_brief=1) >"$work/gtest.out" 2>&1; then
    pass "win32_tests (COM port, error table, files)"
else
    cat "$work/gtest.out"
    fail "win32_tests"
fi

for i in "${!cases[@]}"; do
    # shellcheck disable=SC2086
    run_side windows "$work/windows$i" ${cases[$i]}
done
wait "$linux_pid"
for i in "${!cases[@]}"; do
    same "velmotra-cli ${cases[$i]}" "$work/linux$i" "$work/windows$i"
done

# A program folder with Cyrillic letters and a blank, which the ANSI code page would turn into question marks:
# the unit's log is written inside it.
run_side windows "$work/Папка программы" --port sim unit airbag --cycles 1
if [ -s "$work/Папка программы/LOG/pb.log" ] && [ "$(cat "$work/Папка программы.status")" = 0 ]; then
    pass "velmotra-cli --dir with Cyrillic letters"
else
    ls -R "$work" | head -n 40
    fail "velmotra-cli --dir with Cyrillic letters"
fi

# The virtual car on a pty, mapped as a COM port. Wine 8 reads 38400 back for 10400 on it, and a pty has no
# speed on the wire, so the port is told to accept any, and so is the server (which otherwise garbles what
# a client writes at another speed than the line's, as the units on a real wire would hear it).
VELMOTRA_ACCEPT_ANY_SPEED=1 "$linux_cli" sim --pty >"$work/pty" 2>&1 &
pty_pid=$!
for _ in $(seq 100); do
    [ -s "$work/pty" ] && break
    sleep 0.1
done
device=$(head -n 1 "$work/pty")
if [ ! -c "$device" ]; then
    fail "sim --pty did not serve a pty: $(cat "$work/pty")"
else
    # Wine 8's GetCommState fails on a tty whose speed is off its list, as the server's is (set through
    # termios2); a listed speed before each client lets it read the DCB.
    ln -sfn "$device" "$WINEPREFIX/dosdevices/${com,,}"
    stty -F "$device" 38400
    if VELMOTRA_TEST_COM=$com "$wine" "$win32_tests" --gtest_brief=1 --gtest_filter='MappedPort*' \
        >"$work/mapped.out" 2>&1 && grep -q PASSED "$work/mapped.out" && ! grep -q SKIPPED "$work/mapped.out"; then
        pass "win32_tests on $com"
    else
        cat "$work/mapped.out"
        fail "win32_tests on $com"
    fi
    # The road through the link's worker: wake-up, StartCommunication, a live-data request and its answer;
    # then a whole detection, which prints what the Linux build prints for the built-in car.
    stty -F "$device" 38400
    VELMOTRA_ACCEPT_ANY_SPEED=1 run_side windows "$work/com" --port "$com" --set ConnectAttempts=1 raw 10 2101 --init
    if grep -q $'^Ответ   : 80 f1 10 4a 61 01 ' "$work/com.out" && grep -q 'Процесс закончен' "$work/com.out" &&
        [ "$(cat "$work/com.status")" = 0 ]; then
        pass "velmotra-cli --port $com raw 10 2101 --init (the virtual car behind a pty)"
    else
        cat "$work/com.out" "$work/com.err" "$work/com.status"
        fail "velmotra-cli --port $com raw 10 2101 --init"
    fi
    stty -F "$device" 38400
    VELMOTRA_ACCEPT_ANY_SPEED=1 run_side windows "$work/comdetect" --port "$com" detect
    same "velmotra-cli --port $com detect (the virtual car behind a pty)" "$work/linux0" "$work/comdetect"
fi

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
