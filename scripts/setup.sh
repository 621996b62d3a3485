#!/usr/bin/env bash
# Installs what Velmotra needs to build, test and run, from Debian's packages; installs nothing that is there.
# What the program cannot build without is required; the rest (pictures of the windows, fuzzing, benchmarks,
# the display font, the Windows cross build and Wine to test it) is installed where the distribution has it.
set -euo pipefail

required=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libgl-dev libqcustomplot-dev
    libgtest-dev libgmock-dev
)
optional=(
    libbenchmark-dev
    xvfb xauth imagemagick fonts-dseg qt6-translations-l10n
    clang libclang-rt-dev
    g++-mingw-w64-x86-64-posix wine64
)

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
