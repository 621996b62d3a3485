#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest: the plain build (the programs and the
# benchmarks, built only: it is the program users run, built for its warnings, the benchmarks and the Windows
# comparisons; the tests are built under the sanitizers), the Debian package made from it (checked by lintian,
# and as root installed, used by a new user and removed), the Windows build under Wine, then the whole suite
# under AddressSanitizer with UndefinedBehaviorSanitizer, the suite without its window tests under
# ThreadSanitizer, and short libFuzzer runs. One flavour alone, its tests included:
# scripts/test.sh plain|package|windows|asan|tsan|fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
scripts/setup.sh
echo "== set-up took $((SECONDS - started)) s"

case "${1:-all}" in
    all) flavours=(plain-build package windows asan tsan fuzz) ;;
    plain|package|windows|asan|tsan|fuzz) flavours=("$1") ;;
    *) echo "usage: $0 [all|plain|package|windows|asan|tsan|fuzz]" >&2; exit 2 ;;
esac

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
for flavour in "${flavours[@]}"; do
    if [ "$flavour" = plain-build ]; then
        started=$SECONDS
        scripts/build.sh release >/dev/null
        echo "== plain build, programs and benchmarks (built in $((SECONDS - started)) s; its tests: scripts/test.sh plain)"
        continue
    fi
    if [ "$flavour" = package ]; then
        started=$SECONDS
        deb=$(scripts/package.sh)
        echo "== package: $deb (made and checked in $((SECONDS - started)) s)"
        if [ "$(id -u)" -ne 0 ]; then
            echo "== tests: package skipped (installing it and adding a user need root)"
        else
            started=$SECONDS
            scripts/package-tests.sh "$deb"
            echo "== tests: package passed in $((SECONDS - started)) s"
        fi
        continue
    fi
    if [ "$flavour" = fuzz ] && ! command -v clang++ >/dev/null; then
        echo "== tests: fuzz skipped (no clang++)"
        continue
    fi
    if [ "$flavour" = windows ]; then
        if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
            echo "== tests: windows skipped (no MinGW-w64: g++-mingw-w64-x86-64-posix is not installed)"
        elif [ ! -x /usr/lib/wine/wine64 ] && ! command -v wine64 >/dev/null; then
            echo "== tests: windows skipped (no Wine: wine64 is not installed)"
        else
            # The Linux console is what the Windows one is compared with.
            started=$SECONDS
            scripts/build.sh program >/dev/null
            scripts/build.sh windows >/dev/null
            echo "== tests: windows (built in $((SECONDS - started)) s; run under Wine)"
            started=$SECONDS
            scripts/wine-tests.sh
            echo "== tests: windows passed in $((SECONDS - started)) s"
        fi
        continue
    fi
    started=$SECONDS
    dir=$(scripts/build.sh "$flavour")
    echo "== tests: $flavour (built in $((SECONDS - started)) s)"
    started=$SECONDS
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
    echo "== tests: $flavour passed in $((SECONDS - started)) s"
done
