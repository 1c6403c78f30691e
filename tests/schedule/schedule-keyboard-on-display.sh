#!/usr/bin/env bash
# The schedule editor closed by keyboard, the real program under a real X display: with
# nothing typed Escape closes it at once; with a date typed Escape asks, No keeps the editor
# and the entry (Escape asks again), Yes closes it; Alt+F4 asks the same.
#   schedule-keyboard-on-display.sh <corvidel>
set -u
station=$1
for tool in Xvfb xdotool python3; do
  command -v $tool >/dev/null || { echo "$tool missing: skipped"; exit 0; }
done
work=$(mktemp -d)
# A call to the X server that does not come back is tried again by the loops below.
xdo() { timeout 5 xdotool "$@"; }
# Xvfb picks a free display itself: tests run side by side and share /tmp/.X11-unix.
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null > "${TMPDIR:-/tmp}/xvfb-display.$$" &
pids=($!)
cleanup() { kill "${pids[@]}" 2>/dev/null; rm -rf "$work" "${TMPDIR:-/tmp}/xvfb-display.$$"; }
trap cleanup EXIT
for _ in $(seq 100); do [ -s "${TMPDIR:-/tmp}/xvfb-display.$$" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "${TMPDIR:-/tmp}/xvfb-display.$$")
for _ in $(seq 50); do xdo getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

port=47397
. "$(dirname "$0")/../app/station-folder.sh"
station_folder "$work" $port a "Test admin" 'Hello'

QT_QPA_PLATFORM=xcb "$station" --config "$work/Corvidel.ini" 2>"$work/stderr.txt" &
pid=$!
pids+=($pid)
fail() { echo "FAIL: $*"; cat "$work/stderr.txt"; echo "0 passed, 1 failed"; exit 1; }
# A mapped window of the station whose caption matches: each caption is read, since a search by
# name can answer with a window of another caption.
# The main window is left out: the question box carries its caption too.
main=
visible() {
  local w
  for w in $(xdo search --onlyvisible --pid $pid --name . 2>/dev/null); do
    [ "$w" = "$main" ] && continue
    grep -Eq "$1" <<< "$(xdo getwindowname "$w")" && { echo "$w"; return; }
  done
}
waitfor() { local w; for _ in $(seq 100); do w=$(visible "$1"); [ -n "$w" ] && { echo "$w"; return; }; sleep 0.1; done; }
waitgone() { for _ in $(seq 50); do [ -z "$(visible "$1")" ] && return 0; sleep 0.1; done; return 1; }
for _ in $(seq 300); do [ -n "$(xdo search --pid $pid 2>/dev/null)" ] && break; sleep 0.1; done
kill -0 $pid 2>/dev/null || fail "the station did not start"
for _ in $(seq 300); do grep -q "Waiting for messages" "$work/stderr.txt" && break; sleep 0.1; done

# A message of its own brings the window up; from here on only keys are used.
python3 - "usr|$login|admin|20261212101010.rtf" $port <<'PY'
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
s.sendto(sys.argv[1].encode("cp1252"), ("255.255.255.255", int(sys.argv[2])))
PY
main=$(waitfor '^Corvidel')
[ -n "$main" ] || fail "the window did not come up"
# It came up without the keyboard; the user comes to it.
xdo windowfocus "$main"
sleep 0.5

editor='^Schedule Message Delivery'
question='^Corvidel$'
open_editor() {
  # With no window manager nobody hands the focus back to the main window once the editor is gone.
  xdo windowfocus "$main"
  sleep 0.3
  xdo key alt+f
  sleep 0.3
  xdo key h
  [ -n "$(waitfor "$editor")" ] || fail "File, Scheduler opened no schedule editor ($1)"
  sleep 0.5
}
# Types a date for a message sent once: Alt+O chooses Once and puts the focus in the date box.
type_entry() {
  xdo key alt+o
  sleep 0.3
  xdo type --delay 20 "12/24/2030"
  sleep 0.3
}

open_editor "nothing typed"
xdo key Escape
waitgone "$editor" || fail "Escape with nothing typed did not close the editor"
[ -n "$(visible "$question")" ] && fail "Escape with nothing typed asked a question"

open_editor "a date typed"
type_entry
xdo key Escape
[ -n "$(waitfor "$question")" ] || fail "Escape with a date typed asked nothing"
sleep 0.3
xdo key alt+n
waitgone "$question" || fail "No did not close the question"
sleep 0.5
[ -n "$(visible "$editor")" ] || fail "No closed the editor"
# Still waiting: the typed entry is kept, so Escape asks again.
xdo key Escape
[ -n "$(waitfor "$question")" ] || fail "after No, Escape asked nothing: the entry was lost"
sleep 0.3
xdo key alt+y
waitgone "$editor" || fail "Yes did not close the editor"

open_editor "Alt+F4"
type_entry
xdo key alt+F4
[ -n "$(waitfor "$question")" ] || fail "Alt+F4 with a date typed asked nothing"
sleep 0.3
xdo key alt+y
waitgone "$editor" || fail "Yes after Alt+F4 did not close the editor"
kill -0 $pid 2>/dev/null || fail "the station ended"
echo "1 passed, 0 failed"
