#!/usr/bin/env bash
# A long libFuzzer campaign of one target, outside CI: scripts/fuzz.sh TARGET SECONDS [LIBFUZZER OPTION]...
# Builds the target in build-fuzz/ (configuring the fuzz flavour first when there is none), then fuzzes it
# for SECONDS from its seeds (fuzz/corpus/TARGET, read only) and from what earlier runs kept in
# build-fuzz/fuzz/corpus/TARGET, where new inputs go too. Inputs that crash or break a sanitizer's rule are
# written to build-fuzz/fuzz/findings/TARGET/; the run's output is also kept in build-fuzz/fuzz/logs/.
# Exit status: libFuzzer's (0 when the time ran out without a finding).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ] || ! [[ $2 =~ ^[0-9]+$ ]] || [ ! -f "fuzz/$1.cpp" ]; then
    targets=$(cd fuzz && ls -- *Fuzz.cpp | sed 's/\.cpp$//' | xargs)
    echo "usage: $0 TARGET SECONDS [LIBFUZZER OPTION]...; targets: $targets" >&2
    exit 2
fi
target=$1 seconds=$2
shift 2

[ -f build-fuzz/build.ninja ] || scripts/build.sh fuzz >/dev/null
cmake --build build-fuzz --target "$target" >&2

found=build-fuzz/fuzz/corpus/$target findings=build-fuzz/fuzz/findings/$target/ logs=build-fuzz/fuzz/logs
mkdir -p "$found" "$findings" "$logs"
log=$logs/$target-$(date +%Y%m%d-%H%M%S).log
echo "fuzz: $target for $seconds s; output in $log, findings in $findings" >&2

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
# Undefined behaviour ends the run like a crash does, so that its input is kept.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
"build-fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=700 -print_final_stats=1 \
    -artifact_prefix="$findings" "$@" "$found" "fuzz/corpus/$target" 2>&1 | tee "$log" || status=$?
exit "$status"
