#!/usr/bin/env bash
# Runs the built program with --help, --version and an unknown option, as a user would
# in a terminal without a screen: each answers, exits with its code and leaves the
# home folder as it was.
#   run_binary_test.sh LORIMUND VERSION
set -u
exe="$1"; version="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
home="$tmp/home" out="$tmp/out" err="$tmp/err"
mkdir "$home"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# xcb without DISPLAY aborts the moment a QApplication is made: these must not make one.
run() { env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=xcb \
        "$exe" "$@" >"$out" 2>"$err"; echo $?; }

rc=$(run --version)
[ "$rc" = 0 ] || fail "--version exits with $rc: $(cat "$err")"
[ "$(cat "$out")" = "Lorimund $version" ] || fail "--version prints '$(cat "$out")'"

rc=$(run -h)
[ "$rc" = 0 ] || fail "-h exits with $rc: $(cat "$err")"
grep -q '^Aufruf: lorimund \[Optionen\]' "$out" || fail "-h prints no German usage line: $(cat "$out")"
grep -q -- '-v, --version' "$out" || fail "-h does not list --version"

rc=$(run --farbe rot)
[ "$rc" = 2 ] || fail "an unknown option exits with $rc, not 2"
[ ! -s "$out" ] || fail "an unknown option prints on stdout: $(cat "$out")"
grep -q '^lorimund: Unbekannte Option: --farbe$' "$err" || fail "unknown option: stderr says '$(cat "$err")'"

left=$(find "$home" -mindepth 1)
[ -z "$left" ] || fail "files written: $left"

[ "$failures" = 0 ] && echo "command line of $exe: all checks passed"
exit $((failures > 0))
