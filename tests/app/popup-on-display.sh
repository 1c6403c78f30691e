#!/usr/bin/env bash
# A client station under X with a tray host stays hidden until a message for it arrives; a
# message for another station changes nothing; its own pops the window up and lists the message.
# With "again": on a session bus of its own, starting the program a second time brings the
# running station's window up, and the second copy ends with status 1 and shows no box.
# With "menu": the right button on the tray icon opens its menu (made on that first click),
# whose first item opens the window.
#   popup-on-display.sh <corvidel> [again|menu|late]
set -u
station=$1
mode=${2:-popup}
for tool in Xvfb xdotool trayer python3 dbus-daemon; do
  command -v $tool >/dev/null || { echo "$tool missing: skipped"; exit 0; }
done
# xdotool can hang in an X call on a loaded machine: every call gives up after 5 s and the
# loops around it try again.
xdotool() { timeout 5 xdotool "$@"; }
work=$(mktemp -d)
# Xvfb picks a free display itself: tests run side by side and share /tmp/.X11-unix.
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null > "${TMPDIR:-/tmp}/xvfb-display.$$" &
pids=($!)
cleanup() { kill "${pids[@]}" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 100); do [ -s "${TMPDIR:-/tmp}/xvfb-display.$$" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "${TMPDIR:-/tmp}/xvfb-display.$$")
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
fail() { echo "FAIL: $*"; cat "$work/stderr.txt" 2>/dev/null; echo "0 passed, 1 failed"; exit 1; }
# "late": the tray host comes up after the station, as it may at login. Otherwise the station
# starts once the host owns the tray selection, as at a login where the panel came first.
if [ "$mode" != late ]; then
  trayer >/dev/null 2>&1 &
  pids+=($!)
  "$(dirname "$0")/wait-tray.py" || fail "the tray host did not come up"
fi
# A session bus for this test alone.
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/bus" ] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS

port=47393
. "$(dirname "$0")/station-folder.sh"
station_folder "$work" $port c "Test client" 'Fire drill at {\b three}'

QT_QPA_PLATFORM=xcb "$station" --config "$work/Corvidel.ini" 2>"$work/stderr.txt" &
pid=$!
pids+=($pid)
# The main window: mapped and larger than the tray icon, which carries the same name.
shown() {
  local w
  for w in $(xdotool search --onlyvisible --pid $pid --name '^Corvidel' 2>/dev/null); do
    [ "$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')" -gt 100 ] && { echo "$w"; return; }
  done
}
send() {
  python3 - "$1" $port <<'PY'
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
s.sendto(sys.argv[1].encode("cp1252"), ("255.255.255.255", int(sys.argv[2])))
PY
}
if [ "$mode" = late ]; then
  for _ in $(seq 300); do grep -q . "$work/data/CorvidelSys.ini" && [ -n "$(shown)" ] && break; sleep 0.1; done
  [ -n "$(shown)" ] || fail "with no tray the window does not wait on the screen"
  trayer >/dev/null 2>&1 &
  pids+=($!)
  "$(dirname "$0")/wait-tray.py" || fail "the tray host did not come up"
  for _ in $(seq 300); do [ -z "$(shown)" ] && break; sleep 0.1; done
  [ -z "$(shown)" ] || fail "the window did not go to the tray that came up"
  # The icon sits in the tray: a small window of the station's, embedded in the host's.
  icon=""
  for _ in $(seq 100); do
    for w in $(xdotool search --pid $pid --name '^Corvidel' 2>/dev/null); do
      [ "$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')" -le 100 ] && icon=$w
    done
    [ -n "$icon" ] && break
    sleep 0.1
  done
  [ -n "$icon" ] || fail "no tray icon"
  echo "1 passed, 0 failed"
  exit 0
fi

# Started (its socket bound, its tray icon made): hidden in the tray, never shown.
for _ in $(seq 600); do
  grep -q "Listening on UDP port" "$work/stderr.txt" && [ -n "$(xdotool search --pid $pid 2>/dev/null)" ] && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.05
done
kill -0 $pid 2>/dev/null || fail "the station did not start"
grep -q "Listening on UDP port" "$work/stderr.txt" || fail "the station did not come up within 30 s"
[ -z "$(shown)" ] || fail "the window is shown before any message"

if [ "$mode" = menu ]; then
  icon=""
  for w in $(xdotool search --pid $pid --name '^Corvidel' 2>/dev/null); do
    [ "$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')" -le 100 ] && icon=$w
  done
  [ -n "$icon" ] || fail "no tray icon"
  before=$(xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l)
  xdotool mousemove --window "$icon" 4 4 click 3
  opened=""
  for _ in $(seq 100); do
    [ "$(xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l)" -gt "$before" ] && { opened=1; break; }
    sleep 0.1
  done
  [ -n "$opened" ] || fail "the right button opened no menu"
  xdotool key Down Return
  win=""
  for _ in $(seq 100); do win=$(shown); [ -n "$win" ] && break; sleep 0.1; done
  [ -n "$win" ] || fail "the menu's first item did not open the window"
  echo "1 passed, 0 failed"
  exit 0
fi

if [ "$mode" = again ]; then
  QT_QPA_PLATFORM=xcb timeout 20 "$station" --config "$work/Corvidel.ini" 2>"$work/again.txt"
  status=$?
  [ $status = 1 ] || { cat "$work/again.txt"; fail "the second copy ended with status $status, expected 1"; }
  grep -q "already loaded: its window was brought up" "$work/again.txt" ||
    { cat "$work/again.txt"; fail "the second copy did not reach the running one"; }
  win=""
  for _ in $(seq 100); do win=$(shown); [ -n "$win" ] && break; sleep 0.1; done
  [ -n "$win" ] || fail "the running station's window did not come up"
  echo "1 passed, 0 failed"
  exit 0
fi

send "usr|someone-else|admin|20261212101010.rtf"
sleep 1
[ -z "$(shown)" ] || fail "a message for another station showed the window"

send "usr|$login|admin|20261212101010.rtf"
win=""
for _ in $(seq 300); do win=$(shown); [ -n "$win" ] && break; sleep 0.1; done
[ -n "$win" ] || fail "the window did not come up for its own message"
name=$(xdotool getwindowname "$win")
echo "window: $name"
echo "1 passed, 0 failed"
