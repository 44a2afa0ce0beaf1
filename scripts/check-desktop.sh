#!/usr/bin/env bash
# Checks the desktop integration of a finished build in build/ (or
# $MEROVIL_BUILD_DIR): installs it into a temporary prefix, validates the
# desktop entry, the AppStream metainfo, the manual pages and the bash
# completion there, and runs both installed programs from an unrelated folder
# with an empty home, where only the installed contact base can be found.
# Every step runs; the ones that failed are listed at the end (exit 1).
#
# Debian packages it needs: desktop-file-utils appstream groff-base man-db
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MEROVIL_BUILD_DIR:-build}

for tool in desktop-file-validate appstreamcli groff man; do
  if ! command -v "$tool" >/dev/null; then
    echo "check-desktop: '$tool' is missing (apt-get install desktop-file-utils appstream groff-base man-db)" >&2
    exit 1
  fi
done
if [ ! -f "$build/cmake_install.cmake" ]; then
  echo "check-desktop: no build in '$build'; build first (scripts/setup.sh)" >&2
  exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix   # the install
elsewhere=$scratch/cwd   # an unrelated working directory
home=$scratch/home       # an empty home
mkdir -p "$prefix" "$elsewhere" "$home"

failed=()
# step NAME COMMAND...: runs the command with its output in a log; prints the
# log only when it fails.
step() {
  local name=$1
  shift
  local log=$scratch/step.log
  if "$@" >"$log" 2>&1; then
    echo "ok      $name"
  else
    echo "FAILED  $name"
    sed 's/^/        | /' "$log"
    failed+=("$name")
  fi
}

# A command that must succeed and print nothing at all: the validators and
# groff exit 0 after warnings and hints.
silent() {
  local said=$scratch/silent.out
  "$@" >"$said" 2>&1 || { cat "$said"; return 1; }
  if [ -s "$said" ]; then
    cat "$said"
    return 1
  fi
}

# man's warnings alone (the page itself goes away).
man_warnings() {
  { LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" >/dev/null; } 2>&1
}

# The installed programs, started the way a user would: from a folder with no
# Dane/ in it, an empty home and the default XDG data folders.
run_elsewhere() {
  (cd "$elsewhere" &&
    env -u XDG_DATA_HOME -u XDG_DATA_DIRS HOME="$home" QT_QPA_PLATFORM=offscreen timeout 30 "$@")
}

# A command that must succeed and print something on its standard output.
prints() {
  local out=$scratch/prints.out rc=0
  "$@" >"$out" || rc=$?
  cat "$out"
  if ((rc == 124)); then
    echo "(still running after 30 s: killed)"
  elif ((rc != 0)); then
    echo "(exit status $rc)"
  elif [ ! -s "$out" ]; then
    echo "(no output)"
    rc=1
  fi
  return $rc
}

app_id=org.example.merovil
desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml

step "install into a temporary prefix" cmake --install "$build" --prefix "$prefix"

step "desktop entry: desktop-file-validate" silent desktop-file-validate "$desktop"
exec_is_installed() {
  local exec
  exec=$(sed -n 's/^Exec=//p' "$desktop")
  echo "Exec=$exec"
  [ "$exec" = "$prefix/bin/merovil" ] && [ -x "$exec" ]
}
step "desktop entry: Exec= names the installed program" exec_is_installed

step "metainfo: appstreamcli validate --no-net" appstreamcli validate --no-net "$metainfo"
step "metainfo: appstreamcli validate-tree --no-net" appstreamcli validate-tree --no-net "$prefix"

icons_installed() {
  local size missing=0
  for size in 16 32 48 64 128 256; do
    [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/merovil.png" ] || { echo "no ${size}x${size} icon"; missing=1; }
  done
  [ -f "$prefix/share/icons/hicolor/scalable/apps/merovil.svg" ] || { echo "no scalable icon"; missing=1; }
  return $missing
}
step "icons in the hicolor theme" icons_installed

for page in merovil.1 merovil-cli.1; do
  manpage=$prefix/share/man/man1/$page
  step "man page $page: groff -ww (utf8)" silent groff -ww -man -Tutf8 -z "$manpage"
  step "man page $page: groff -ww (ascii)" silent groff -ww -man -Tascii -z "$manpage"
  step "man page $page: man --warnings -l" silent man_warnings "$manpage"
done

completes() {
  # shellcheck disable=SC2016 # expanded by the inner bash
  bash -c 'source "$1" && COMP_WORDS=(merovil-cli gen) COMP_CWORD=1 && _merovil_cli merovil-cli gen merovil-cli &&
           [ "${COMPREPLY[*]}" = generate ] && COMP_WORDS=(merovil-cli generate --format "") COMP_CWORD=3 &&
           _merovil_cli merovil-cli "" --format &&
           [ "${COMPREPLY[*]}" = "text markdown json csv foundry html obsidian" ] &&
           COMP_WORDS=(merovil-cli base --format "") COMP_CWORD=3 && _merovil_cli merovil-cli "" --format &&
           [ "${COMPREPLY[*]}" = foundry ]' \
    _ "$prefix/share/bash-completion/completions/merovil-cli"
}
step "bash completion for merovil-cli" completes

# These need the data search through the executable's prefix, the window's
# --version and the data command.
step "merovil-cli stats from an unrelated folder" prints run_elsewhere "$prefix/bin/merovil-cli" stats
step "merovil --version from an unrelated folder" prints run_elsewhere "$prefix/bin/merovil" --version
# With Merovil also installed system-wide, stats could pass on that copy: the
# folder in use must be the one in the temporary prefix.
finds_prefix() {
  local out
  out=$(run_elsewhere "$prefix/bin/merovil-cli" data) || { printf '%s' "$out"; return 1; }
  printf '%s\n' "$out"
  grep -qF "$(realpath "$prefix")/share/merovil/Dane" <<<"$out"
}
step "merovil-cli data names the installed contact base" finds_prefix

echo
if ((${#failed[@]})); then
  echo "check-desktop: ${#failed[@]} step(s) failed:"
  printf '  %s\n' "${failed[@]}"
  exit 1
fi
echo "check-desktop: all steps passed"
