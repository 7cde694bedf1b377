# Runs inside xvfb-run: starts the program, waits for its main window, saves a
# screenshot of the whole screen and ends the program.
exe="$1"; out="$2"
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
"$exe" &
pid=$!
title="Lorimund 2 - Funktionsgraphen und Kurven mit dynamischen Parametern"
for _ in $(seq 1 100); do
  if xwininfo -root -tree 2>/dev/null | grep -qF "$title"; then break; fi
  if ! kill -0 "$pid" 2>/dev/null; then echo "Lorimund ended before its window appeared." >&2; exit 1; fi
  sleep 0.2
done
sleep "${SCREENSHOT_DELAY:-1.5}"
import -window root "$out"
status=$?
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ $status -eq 0 ] && echo "Screenshot: $out"
exit $status
