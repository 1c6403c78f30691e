#!/usr/bin/env bash
# Runs each desktop entry's Exec line as a desktop does (the program found on PATH, field codes
# dropped, the arguments split by the entry's quoting rules) under X with a tray host, and finds
# the station running with its tray icon.
#   desktop-entries-start.sh <bin-dir> <entry.desktop>...
set -u
bindir=$1
shift
for tool in Xvfb xdotool trayer python3 dbus-daemon; do
  command -v $tool >/dev/null || { echo "FAIL: $tool missing"; echo "0 passed, 1 failed"; exit 1; }
done
xdotool() { timeout 5 xdotool "$@"; }
work=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$work/display")
trayer >/dev/null 2>&1 &
pids+=($!)
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/bus" ] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
# A desktop sets no platform of its own; the entry must choose it.
unset QT_QPA_PLATFORM
export PATH="$bindir:$PATH"

# The station of this user: its Corvidel.ini where a desktop user's would be.
. "$(dirname "$0")/../app/station-folder.sh"
mkdir -p "$XDG_CONFIG_HOME/corvidel"
station_folder "$XDG_CONFIG_HOME/corvidel" 47395 c "Test client" 'Hello'

passed=0 failed=0
for entry in "$@"; do
  name=$(basename "$entry")
  # The Exec key of the [Desktop Entry] group, unquoted and with its field codes dropped.
  mapfile -t argv < <(python3 - "$entry" <<'PY'
import shlex, sys
group = None
for line in open(sys.argv[1], encoding="utf-8"):
    line = line.rstrip("\n")
    if line.startswith("["):
        group = line
    elif group == "[Desktop Entry]" and line.startswith("Exec="):
        value = line[5:].replace("\\\\", "\\")
        for arg in shlex.split(value):
            if len(arg) == 2 and arg[0] == "%":
                continue
            print(arg.replace("%%", "%"))
        break
PY
)
  tryexec=$(sed -n 's/^TryExec=//p' "$entry" | head -n 1)
  if [ -n "$tryexec" ] && ! command -v "$tryexec" >/dev/null; then
    echo "FAIL: $name: TryExec $tryexec is not on PATH"; failed=$((failed + 1)); continue
  fi
  echo "$name: ${argv[*]}"
  "${argv[@]}" 2>"$work/stderr.txt" &
  pid=$!
  icon=""
  for _ in $(seq 300); do
    kill -0 $pid 2>/dev/null || break
    for w in $(xdotool search --onlyvisible --pid $pid --name '^Corvidel' 2>/dev/null); do
      [ "$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')" -le 100 ] && icon=$w
    done
    [ -n "$icon" ] && break
    sleep 0.1
  done
  if [ -z "$icon" ]; then
    kill -0 $pid 2>/dev/null && state="running without a tray icon" || state="ended"
    echo "FAIL: $name: the station $state"; cat "$work/stderr.txt"
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
done
echo "$passed passed, $failed failed"
[ $failed = 0 ]
