#!/usr/bin/env bash
# Builds the Debian binary package from this tree into build-deb/ (for example
# build-deb/merovil_2.1.0-1_amd64.deb) and checks it with lintian: any error or
# warning fails. Installs the Debian packages that are missing first, as
# scripts/setup.sh does. DEB_BUILD_OPTIONS=nocheck skips the tests (they are
# not even built); without parallel=N the build uses two jobs.
#
# dpkg-buildpackage writes its results beside the source folder, so the
# package is built from a copy of the tree in build-deb/: the repository
# itself gets no debian/.debhelper, debian/files or objects, and nothing is
# written above it. The copy sits at the same path every time, so that
# ccache (used when installed) finds its earlier results.
set -euo pipefail
cd "$(dirname "$0")/.."

MEROVIL_EXTRA_PACKAGES="debhelper dpkg-dev fakeroot lintian bash-completion pkgconf ccache ${MEROVIL_EXTRA_PACKAGES:-}" \
  scripts/setup.sh --packages-only

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
arch=$(dpkg --print-architecture)
out=build-deb
src=$out/merovil-${version%-*}
deb=$out/merovil_${version}_${arch}.deb

rm -rf "$src"
rm -f "$out"/merovil_"$version"_* "$out"/merovil-dbgsym_"$version"_*
mkdir -p "$src"
# The files git knows, and new ones it does not ignore (so uncommitted work is
# packaged too); a tree without git as it stands, minus its builds.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do
      if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi
    done |
    tar --null --no-recursion -T - -cf - | tar -xf - -C "$src"
else
  tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$src"
fi

case " ${DEB_BUILD_OPTIONS:-} " in
  *" parallel="*) ;;
  *) export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} parallel=2" ;;
esac
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
  # debhelper gives the build a home of its own: keep the usual cache.
  CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)}
  export CCACHE_DIR
fi

echo "Building $deb (DEB_BUILD_OPTIONS=$DEB_BUILD_OPTIONS)"
(cd "$src" && dpkg-buildpackage -b -us -uc)
rm -rf "$src"

echo "== lintian $deb"
# lintian warns when it runs as root, which CI does; that line is not about
# the package.
lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges is not recommended' >&2)
echo "Built $deb ($(du -k "$deb" | cut -f1) KiB)"
