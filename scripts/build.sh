#!/usr/bin/env bash
# Configures and builds one flavour of the tree: plain (build/), program (velmotra and velmotra-cli alone, in
# build/), release (the programs and the benchmarks, in build/), asan (build-asan/), tsan (build-tsan/), fuzz
# (build-fuzz/, clang with libFuzzer) or windows (build-windows/: velmotra-cli.exe and the Windows test
# program, cross-built with MinGW-w64, static, no GUI).
# Every Linux flavour is optimised and carries line tables only: reports and stack traces keep file and line,
# and the Qt-heavy windows and tests compile in two thirds of the time full debug information takes. (-O1 is
# hardly quicker, and GCC 12 then warns falsely of a memset overflow under ThreadSanitizer.) For a debugger,
# configure a build of your own with -g.
set -euo pipefail
cd "$(dirname "$0")/.."

flavour=${1:-plain}
targets=()
case "$flavour" in
    plain) dir=build; options=(-DVELMOTRA_TESTS=ON -DVELMOTRA_BENCH=ON) ;;
    # The program alone, in the plain build's folder: velmotra and velmotra-cli. A new folder gets no tests
    # and no benchmarks, so their tools need not be there; a folder the tests were built in keeps them.
    program) dir=build; options=(); targets=(--target velmotra velmotra-cli)
             [ -f build/CMakeCache.txt ] || options=(-DVELMOTRA_TESTS=OFF -DVELMOTRA_BENCH=OFF) ;;
    # The programs and the benchmarks, in the plain build's folder, without the tests: what CI builds plain
    # for its warnings, the package and the Windows comparison, as every test runs under the sanitizers.
    release) dir=build; options=(-DVELMOTRA_TESTS=OFF -DVELMOTRA_BENCH=ON) ;;
    asan)  dir=build-asan; options=(-DVELMOTRA_ASAN=ON -DVELMOTRA_GUI=ON -DVELMOTRA_BENCH=OFF) ;;
    tsan)  dir=build-tsan; options=(-DVELMOTRA_TSAN=ON -DVELMOTRA_GUI=OFF -DVELMOTRA_BENCH=OFF) ;;
    fuzz)  dir=build-fuzz; options=(-DCMAKE_CXX_COMPILER=clang++ -DVELMOTRA_FUZZ=ON -DVELMOTRA_GUI=OFF
                                    -DVELMOTRA_TESTS=OFF -DVELMOTRA_BENCH=OFF) ;;
    windows) dir=build-windows; options=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release
                                         -DVELMOTRA_GUI=OFF -DVELMOTRA_BENCH=OFF) ;;
    *) echo "usage: $0 [plain|program|release|asan|tsan|fuzz|windows]" >&2; exit 2 ;;
esac
[ "$flavour" = windows ] || options+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
if [ "$flavour" = windows ]; then
    command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
        { echo "build: no MinGW-w64 (Debian's g++-mingw-w64-x86-64-posix)" >&2; exit 1; }
    # Only what runs under Wine; two jobs, as CI has two cores.
    targets=(--target velmotra-cli win32_tests -j 2)
fi

# The build's own output goes to standard error; standard output names the build folder.
cmake -S . -B "$dir" -G Ninja "${options[@]}" >&2
cmake --build "$dir" "${targets[@]}" >&2
echo "$dir"
