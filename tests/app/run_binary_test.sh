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

# An export run without a display: only its file is written, whatever platform is asked for.
examples="$(dirname "$0")/../../src/core/collection/examples/beispiele.txt"
rc=$(run --export "$tmp/bild.svg" --massstab 1cm --legende "$examples" --eintrag "Ellipse als Kurve")
[ "$rc" = 0 ] || fail "--export exits with $rc: $(cat "$err")"
grep -q '<polyline' "$tmp/bild.svg" 2>/dev/null || fail "--export wrote no SVG with the curve"
grep -q 'b\*sin(t)' "$tmp/bild.svg" 2>/dev/null || fail "the legend names the entry's curve"
rc=$(run --export "$tmp/bild.png" --dpi 150)
[ "$rc" = 0 ] || fail "--export of the working copy exits with $rc: $(cat "$err")"
[ "$(head -c 4 "$tmp/bild.png" | tail -c 3)" = PNG ] || fail "--export wrote no PNG"
rc=$(run --export "$tmp/fehlt.pdf" "$examples" --eintrag "Gibt es nicht")
[ "$rc" = 2 ] || fail "a missing entry exits with $rc, not 2"
grep -q 'hat keinen Eintrag „Gibt es nicht“' "$err" || fail "missing entry: stderr says '$(cat "$err")'"
[ ! -e "$tmp/fehlt.pdf" ] || fail "a failed export left a file"
rc=$(run --export "$tmp/keine/bild.pdf")
[ "$rc" = 2 ] || fail "an unwritable file exits with $rc, not 2"

left=$(find "$home" -mindepth 1)
[ -z "$left" ] || fail "files written: $left"

[ "$failures" = 0 ] && echo "command line of $exe: all checks passed"
exit $((failures > 0))
