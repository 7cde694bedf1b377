#!/usr/bin/env bash
# The built program on the offscreen platform, started as a file manager starts it: the
# collection given on the command line opens and reaches the working copy; the process is
# killed with SIGKILL, and the next start finds the plot and the collection's file again.
#   abrupt_end_test.sh LORIMUND
set -u
exe="$1"
tmp=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
home="$tmp/home"
data="$home/data/Lorimund"
mkdir -p "$home"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

start() { HOME="$home" XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=offscreen "$exe" "$@" >"$tmp/out" 2>&1 & pid=$!; }
# Waits up to 60 s until the working copy contains the text.
waitFor() {
  for _ in $(seq 1 300); do
    grep -qF "$1" "$data/lorimund.tmp" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

printf '[Funktionenplotter]\r\n{short:__tmp__\r\nlong:\\end\\\r\nf(x)=x^3-7,25*x+0,5\r\n}\r\n{short:Kubik\r\nlong:\\end\\}\r\n' \
  >"$tmp/stunde.txt"
start "$tmp/stunde.txt"
waitFor 'f(x)=x^3-7,25*x+0,5' || fail "the file given on the command line did not open: $(cat "$tmp/out")"
waitFor 'short:Kubik' || fail "its entry did not reach the working copy"
# The opening ends with the settings file naming the collection; the kill comes after it.
for _ in $(seq 1 300); do grep -qF "stunde.txt" "$data/Lorimund.ini" 2>/dev/null && break; sleep 0.2; done
kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=

# The next start draws the plot again: the working copy still holds it, and start-up
# writes nothing over it.
start
sleep 3
kill -0 "$pid" 2>/dev/null || fail "the second start ended: $(cat "$tmp/out")"
grep -qF 'f(x)=x^3-7,25*x+0,5' "$data/lorimund.tmp" || fail "the plot was lost by the abrupt end"
grep -qF 'Sammlungsdatei=' "$data/Lorimund.ini" || fail "the settings file keeps no collection file"
grep -qF "stunde.txt" "$data/Lorimund.ini" || fail "the collection file was forgotten"
kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=

[ "$failures" = 0 ] && echo "abrupt end of $exe: all checks passed"
exit $((failures > 0))
