#!/usr/bin/env bash
# Installs what Velmotra needs from Debian's packages; installs nothing that is there.
#   scripts/setup.sh run       building the program and running it (scripts/run.sh)
#   scripts/setup.sh package   that, and making its Debian package (scripts/package.sh)
#   scripts/setup.sh [all]     everything, the tests' tools included (scripts/test.sh)
# What a build cannot do without is required; the rest (pictures of the windows, fuzzing, benchmarks, the
# display font, the Windows cross build and Wine to test it, the package checker) is installed where the
# distribution has it.
set -euo pipefail

# Building the program and running it.
required=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libgl-dev libqcustomplot-dev
)
optional=(
    fonts-dseg qt6-translations-l10n
)
# The tests, the sanitizer and fuzz builds, the benchmarks, the Windows build under Wine.
test_required=(
    libgtest-dev libgmock-dev
    # The Russian locale our users run in, made by the tests that need it (a decimal comma).
    locales
)
test_optional=(
    libbenchmark-dev
    xvfb xauth imagemagick
    clang libclang-rt-dev
    g++-mingw-w64-x86-64-posix wine64
)
# The Debian package: dpkg-shlibdeps finds its dependencies, with file telling it the binaries.
package_required=(
    dpkg-dev file
)
package_optional=(
    lintian
)

case "${1:-all}" in
    run) ;;
    package) required+=("${package_required[@]}"); optional+=("${package_optional[@]}") ;;
    all) required+=("${test_required[@]}" "${package_required[@]}")
         optional+=("${test_optional[@]}" "${package_optional[@]}") ;;
    *) echo "usage: $0 [run|package|all]" >&2; exit 2 ;;
esac

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for p in "${required[@]}" "${optional[@]}"; do
    installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq

# Only what this distribution offers; a required package it lacks makes apt-get say so and stop.
available=()
for p in "${missing[@]}"; do
    if [[ " ${required[*]} " == *" $p "* ]] || apt-cache show "$p" >/dev/null 2>&1; then
        available+=("$p")
    else
        echo "setup: $p is not offered here; going on without it" >&2
    fi
done
[ ${#available[@]} -eq 0 ] && exit 0
echo "Installing: ${available[*]}"
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${available[@]}"
