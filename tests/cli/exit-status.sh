#!/bin/sh
# The exit status of the real program where the in-process tests cannot
# reach: a standard output on /dev/full or closed, and a data file larger
# than the memory the program may take.
# Usage: exit-status.sh MEROVIL_CLI WORKED_DATA CLEAN_DATA
set -u
program=$1
worked=$2
clean=$3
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
unwritable "merovil-cli: cannot write /dev/stdout: " generate --data "$worked" --seed 1 --output /dev/stdout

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

exit $failed
