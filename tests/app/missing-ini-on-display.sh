#!/usr/bin/env bash
# Under a real X display with no Corvidel.ini anywhere, the station shows the "missing" message
# in its own box and exits with status 2 once the box is answered.
#   missing-ini-on-display.sh <corvidel> [screenshot.png]
set -u
station=$1
shot=${2:-}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing: skipped"; exit 0; }
# xdotool can hang in an X call on a loaded machine: every call gives up after 5 s and the
# loops around it try again.
xdotool() { timeout 5 xdotool "$@"; }

# Xvfb picks a free display itself: tests run side by side and share /tmp/.X11-unix.
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null > "${TMPDIR:-/tmp}/xvfb-display.$$" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s "${TMPDIR:-/tmp}/xvfb-display.$$" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "${TMPDIR:-/tmp}/xvfb-display.$$")
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

QT_QPA_PLATFORM=xcb "$station" 2>"$HOME/stderr.txt" &
pid=$!
win=""
for _ in $(seq 150); do
  win=$(xdotool search --onlyvisible --name '^Corvidel$' 2>/dev/null | head -n 1)
  [ -n "$win" ] && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.2
done
if [ -z "$win" ]; then
  echo "FAIL: no box appeared"; cat "$HOME/stderr.txt"; kill $pid 2>/dev/null; exit 1
fi
[ -n "$shot" ] && command -v import >/dev/null && import -window root "$shot" 2>/dev/null
# Enter presses the button that has the focus, here the box's only one, "&OK".
xdotool windowfocus --sync "$win" 2>/dev/null; xdotool key Return
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "FAIL: still running after Enter on the box"; kill $pid; exit 1; fi
wait $pid
status=$?
grep -q "The local Corvidel.ini file is missing.  The program will exit." "$HOME/stderr.txt" ||
  { echo "FAIL: message not logged"; cat "$HOME/stderr.txt"; exit 1; }
[ $status = 2 ] || { echo "FAIL: exit status $status, expected 2"; exit 1; }
echo "1 passed, 0 failed"
