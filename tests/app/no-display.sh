#!/bin/sh
# The window without any display: one line and status 1 instead of Qt's
# abort, while --help and --version still answer.
# Usage: no-display.sh MEROVIL
set -u
program=$1
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
failed=0

fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# Run from an empty folder, so that a window that did start would find no base.
run() {
    (cd "$tmp" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$tmp/out" 2>"$tmp/err")
    status=$?
}

run
[ "$status" -eq 1 ] || fail "no display: exit status $status, not 1"
expected="merovil: cannot open a display (DISPLAY is not set); use merovil-cli for the command line"
[ "$(cat "$tmp/err")" = "$expected" ] || fail "no display: stderr says '$(cat "$tmp/err")'"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "no display: not one line on stderr"
[ -s "$tmp/out" ] && fail "no display: stdout says '$(cat "$tmp/out")'"
ls "$tmp" | grep -q '^core' && fail "no display: a core file was left"

run -platform xcb --seed 3
[ "$status" -eq 1 ] || fail "-platform xcb: exit status $status, not 1"

run --help
[ "$status" -eq 0 ] || fail "--help: exit status $status"
head -n 1 "$tmp/out" | grep -q '^Usage: merovil ' || fail "--help: stdout says '$(cat "$tmp/out")'"
[ -s "$tmp/err" ] && fail "--help: stderr says '$(cat "$tmp/err")'"

run --version
[ "$status" -eq 0 ] || fail "--version: exit status $status"
grep -qx 'merovil [0-9]*\.[0-9]*\.[0-9]*' "$tmp/out" || fail "--version: stdout says '$(cat "$tmp/out")'"

exit $failed
