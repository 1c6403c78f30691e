#!/usr/bin/env bash
# An administrator reaches the console and adds a profile with the keyboard alone, under a real
# X display: Ctrl+Alt+S, the (empty) password and Enter, Tab to the login box, the login, Tab
# to the name, Alt+A, Alt+Y on the question; the record is written, the station concerned is
# told, and Escape closes the console.
#   console-keyboard-on-display.sh <corvidel>
set -u
station=$1
for tool in Xvfb xdotool python3; do
  command -v $tool >/dev/null || { echo "$tool missing: skipped"; exit 0; }
done
work=$(mktemp -d)
# A call to the X server that does not come back (seen once on a loaded machine) is tried again
# by the loops below instead of holding the test until its time-out.
xdo() { timeout 5 xdotool "$@"; }
# Xvfb picks a free display itself: tests run side by side and share /tmp/.X11-unix.
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null > "${TMPDIR:-/tmp}/xvfb-display.$$" &
pids=($!)
cleanup() { kill "${pids[@]}" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 100); do [ -s "${TMPDIR:-/tmp}/xvfb-display.$$" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "${TMPDIR:-/tmp}/xvfb-display.$$")
for _ in $(seq 50); do xdo getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

port=47395
. "$(dirname "$0")/../app/station-folder.sh"
station_folder "$work" $port a "Test admin" 'Hello'

# What the station broadcasts, heard in this namespace.
python3 - $port "$work/heard.txt" <<'PY' &
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("", int(sys.argv[1])))
with open(sys.argv[2], "ab", buffering=0) as out:
    while True:
        data = s.recv(65535)
        if data:
            out.write(data + b"\n")
PY
pids+=($!)

# An administrator with a signing key: the update it broadcasts is signed.
"$station" --new-signing-key >/dev/null 2>&1 || { echo "FAIL: no signing key"; echo "0 passed, 1 failed"; exit 1; }
QT_QPA_PLATFORM=xcb "$station" --config "$work/Corvidel.ini" 2>"$work/stderr.txt" &
pid=$!
pids+=($pid)
fail() { echo "FAIL: $*"; cat "$work/stderr.txt"; echo "0 passed, 1 failed"; exit 1; }
visible() { xdo search --onlyvisible --pid $pid --name "$1" 2>/dev/null | head -n 1; }
waitfor() { local w; for _ in $(seq 100); do w=$(visible "$1"); [ -n "$w" ] && { echo "$w"; return; }; sleep 0.1; done; }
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

xdo key ctrl+alt+s
prompt=$(waitfor '^System Password$')
[ -n "$prompt" ] || fail "Ctrl+Alt+S showed no password prompt"
xdo key Return
console=$(waitfor '^System Configuration$')
[ -n "$console" ] || fail "Enter with no password stored did not open the console"
sleep 0.5
# The focus is in the find box: Tab to the list, Tab to the login box.
xdo key Tab Tab
xdo type --delay 20 kbuser
xdo key Tab Tab
xdo type --delay 20 "Keyboard User"
xdo key alt+a
[ -n "$(waitfor '^Corvidel$')" ] || fail "Alt+A asked no question"
sleep 0.3
xdo key alt+y
for _ in $(seq 50); do grep -q kbuser "$work/data/CorvidelUsr.dat" && break; sleep 0.1; done
record=$(tail -c 147 "$work/data/CorvidelUsr.dat" | tr '\r' '|')
expected=$(printf '002cpxooooooooooooooons%-24s%-40s%-1s%-16s%-12s%16s%-14s|' kbuser "Keyboard User" "" "" "" \
  "oooooooooooooooo" "")
[ "$record" = "$expected" ] || fail "record written: [$record], expected [$expected]"
for _ in $(seq 50); do grep -q 'ctu|kbuser|updusr|' "$work/heard.txt" 2>/dev/null && break; sleep 0.1; done
grep -q 'ctu|kbuser|updusr|' "$work/heard.txt" 2>/dev/null || fail "no update notice was broadcast"
xdo key Escape
# Closed: no mapped window of the station carries the console's caption any more.
console_up() {
  local w
  for w in $(xdo search --onlyvisible --pid $pid --name . 2>/dev/null); do
    case "$(xdo getwindowname "$w")" in "System Configuration"*) return 0 ;; esac
  done
  return 1
}
for _ in $(seq 50); do console_up || break; sleep 0.1; done
console_up && fail "Escape did not close the console"
echo "1 passed, 0 failed"
