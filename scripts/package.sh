#!/usr/bin/env bash
# Makes the Debian package velmotra_VERSION_ARCH.deb in the repository's folder from the plain build
# (build/), and checks it with lintian, which must report no error. Prints the package's path.
# Install it with: sudo apt-get install ./velmotra_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh package >&2
scripts/build.sh program >/dev/null
# CPack builds what the install rules want (the manual pages, the changelog) and strips the binaries.
rm -f build/velmotra_*.deb
(cd build && cpack -G DEB) >&2
deb=$(cd build && ls velmotra_*.deb)
mv -f "build/$deb" .

if command -v lintian >/dev/null; then
    # Run as root (as in CI), lintian says so; that is no finding about the package.
    lintian --fail-on error --suppress-tags running-with-root-privileges "$deb" >&2
else
    echo "package: lintian is not installed; the package is not checked" >&2
fi
echo "$deb"
