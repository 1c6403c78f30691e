#!/usr/bin/env bash
# The station read through the accessibility bus, as a screen reader reads it: an administrator
# station on a private Xvfb screen, a private session bus with the AT-SPI bus and registry, and
# atspi-read.py, which reads the main window's controls, sends a message and reads its text.
#   atspi-on-display.sh <corvidel>
set -u
station=$1
reader=$(dirname "$0")/atspi-read.py
launcher=/usr/libexec/at-spi-bus-launcher
registry=/usr/libexec/at-spi2-registryd
for tool in Xvfb dbus-run-session $launcher $registry; do
  command -v $tool >/dev/null || { echo "$tool missing: skipped"; exit 0; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "python3-pyatspi missing: skipped"; exit 0; }

if [ "${ATSPI_STAGE:-}" != inner ]; then
  work=$(mktemp -d)
  # Xvfb picks a free display itself: tests run side by side and share /tmp/.X11-unix.
  Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null > "$work/display" &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
  DISPLAY=:$(head -n 1 "$work/display") ATSPI_STAGE=inner WORK=$work dbus-run-session -- "$0" "$@"
  exit $?
fi

# Inside the private session bus.
pids=()
trap 'kill "${pids[@]}" 2>/dev/null' EXIT
$launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  gdbus call --session -d org.a11y.Bus -o /org/a11y/bus -m org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.1
done
$registry >/dev/null 2>&1 &
pids+=($!)

port=47397
. "$(dirname "$0")/station-folder.sh"
station_folder "$WORK" $port a "Test admin" 'Fire drill at {\b three}'

QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  "$station" --config "$WORK/Corvidel.ini" 2>"$WORK/stderr.txt" &
pids+=($!)
timeout 120 /usr/bin/python3 "$reader" "$login" $port 20261212101010.rtf "Fire drill at three"
status=$?
[ $status = 0 ] || cat "$WORK/stderr.txt"
exit $status
