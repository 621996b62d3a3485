#!/usr/bin/env bash
# Configures and builds one flavour of the tree: plain (build/), asan (build-asan/), tsan (build-tsan/) or
# fuzz (build-fuzz/, clang with libFuzzer). The sanitizer flavours are built at -O1 with line tables only:
# that is what the sanitizers recommend, it keeps their reports readable, and it compiles the Qt-heavy
# windows and tests in about two thirds of the time.
set -euo pipefail
cd "$(dirname "$0")/.."

flavour=${1:-plain}
case "$flavour" in
    plain) dir=build; options=() ;;
    asan)  dir=build-asan; options=(-DVELMOTRA_ASAN=ON -DVELMOTRA_GUI=ON -DVELMOTRA_BENCH=OFF) ;;
    tsan)  dir=build-tsan; options=(-DVELMOTRA_TSAN=ON -DVELMOTRA_GUI=OFF -DVELMOTRA_BENCH=OFF) ;;
    fuzz)  dir=build-fuzz; options=(-DCMAKE_CXX_COMPILER=clang++ -DVELMOTRA_FUZZ=ON -DVELMOTRA_GUI=OFF
                                    -DVELMOTRA_TESTS=OFF -DVELMOTRA_BENCH=OFF) ;;
    *) echo "usage: $0 [plain|asan|tsan|fuzz]" >&2; exit 2 ;;
esac
[ "$flavour" = plain ] || options+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")

# The build's own output goes to standard error; standard output names the build folder.
cmake -S . -B "$dir" -G Ninja "${options[@]}" >&2
cmake --build "$dir" >&2
echo "$dir"
