#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest: the plain build, then the same suite
# under AddressSanitizer with UndefinedBehaviorSanitizer and under ThreadSanitizer, then short libFuzzer runs.
# One flavour alone: scripts/test.sh plain|asan|tsan|fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

case "${1:-all}" in
    all) flavours=(plain asan tsan fuzz) ;;
    plain|asan|tsan|fuzz) flavours=("$1") ;;
    *) echo "usage: $0 [all|plain|asan|tsan|fuzz]" >&2; exit 2 ;;
esac

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
for flavour in "${flavours[@]}"; do
    if [ "$flavour" = fuzz ] && ! command -v clang++ >/dev/null; then
        echo "== tests: fuzz skipped (no clang++)"
        continue
    fi
    dir=$(scripts/build.sh "$flavour")
    echo "== tests: $flavour"
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
done
