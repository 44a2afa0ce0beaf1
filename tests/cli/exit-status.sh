#!/bin/sh
# The exit status of the real program where the in-process tests cannot
# reach: a standard output on /dev/full or closed, and a data file larger
# than the memory the program may take.
# Usage: exit-status.sh MEROVIL_CLI WORKED_DATA CLEAN_DATA LARGE_DATA
set -u
program=$1
worked=$2
clean=$3
large=$4
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
failed=0

fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# expect_error STATUS MESSAGE_PREFIX DESCRIPTION: checks $status and $tmp/err.
expect_error() {
    [ "$status" -eq "$1" ] || fail "$3: exit status $status, not $1"
    [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "$3: not one line on stderr: $(cat "$tmp/err")"
    case $(cat "$tmp/err") in
        "$2"*) ;;
        *) fail "$3: stderr says '$(cat "$tmp/err")'" ;;
    esac
}

# unwritable MESSAGE ARGUMENTS...
unwritable() {
    message=$1
    shift
    "$program" "$@" >/dev/full 2>"$tmp/err"
    status=$?
    expect_error 1 "$message" "$* >/dev/full"
    "$program" "$@" >&- 2>"$tmp/err"
    status=$?
    expect_error 1 "$message" "$* >&-"
}

stdout="merovil-cli: cannot write the standard output"
unwritable "$stdout" stats --data "$worked"
unwritable "$stdout" check --data "$clean"
unwritable "$stdout" curve 1,10,2
unwritable "$stdout" generate --data "$worked" --seed 1 --count 2
unwritable "$stdout" --help
unwritable "$stdout" --version
# A link to /proc/self/fd/1 is what /dev/stdout is; a link of our own cannot
# harm the system's should the program ever replace it.
ln -s /proc/self/fd/1 "$tmp/stdout"
unwritable "merovil-cli: cannot write $tmp/stdout: " generate --data "$worked" --seed 1 --output "$tmp/stdout"
[ -L "$tmp/stdout" ] || fail "the link to the standard output was replaced"

# A sparse Opis.frd far larger than the memory allowed: reported, not aborted.
mkdir "$tmp/huge"
cp "$worked/Nazw.frd" "$worked/Imiona.frd" "$tmp/huge/"
if truncate -s 64G "$tmp/huge/Opis.frd" 2>/dev/null; then
    for command in stats check; do
        (
            ulimit -v 1048576
            exec "$program" "$command" --data "$tmp/huge"
        ) >/dev/null 2>"$tmp/err"
        status=$?
        expect_error 1 "merovil-cli: " "$command with a 64 GiB Opis.frd"
    done
else
    echo "no sparse files here: the large-file case is skipped"
fi

# A report cut short by the file size limit: status 1 and the reason, as
# for a full disk, not the silent end SIGXFSZ would give; the old file stays
# as it was and no temporary file is left beside it.
mkdir "$tmp/out"
printf 'old\n' >"$tmp/out/report.txt"
(
    ulimit -f 2
    exec "$program" generate --data "$large" --count 400 --output "$tmp/out/report.txt"
) 2>"$tmp/err"
status=$?
expect_error 1 "merovil-cli: cannot write $tmp/out/report.txt: File too large" "generate beyond the file size limit"
[ "$(cat "$tmp/out/report.txt")" = old ] || fail "generate beyond the file size limit changed the old file"
[ "$(ls -A "$tmp/out")" = report.txt ] || fail "generate beyond the file size limit left: $(ls -A "$tmp/out")"

exit $failed
