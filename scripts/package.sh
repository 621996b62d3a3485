#!/usr/bin/env bash
# Makes the Debian package velmotra_VERSION_ARCH.deb in the repository's folder from the plain build
# (build/), and checks it with lintian, which must report no error. Prints the package's path.
# Install it with: sudo apt-get install ./velmotra_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh package >&2
scripts/build.sh program >/dev/null
# What the install rules take besides the programs; CPack builds nothing itself.
cmake --build build --target velmotra_manuals velmotra_changelog >&2
rm -f build/velmotra_*.deb
(cd build && cpack -G DEB) >&2
deb=$(cd build && ls velmotra_*.deb)
mv -f "build/$deb" .

if command -v lintian >/dev/null; then
    # Warnings and notes are shown; an error fails. (CI runs it as root, which it allows.)
    lintian --fail-on error --allow-root "$deb" >&2
else
    echo "package: lintian is not installed; the package is not checked" >&2
fi
echo "$deb"
