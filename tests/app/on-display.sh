#!/usr/bin/env bash
# Runs a test program on a private Xvfb screen of 1024x768 with the xcb platform.
#   on-display.sh <program> [arguments...]
set -u
command -v Xvfb >/dev/null || { echo "Xvfb missing: skipped"; exit 0; }
# Xvfb picks a free display itself: tests run side by side and share /tmp/.X11-unix.
fd_file="${TMPDIR:-/tmp}/xvfb-display.$$"
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null > "$fd_file" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$fd_file"' EXIT
for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
[ -s "$fd_file" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n 1 "$fd_file") QT_QPA_PLATFORM=xcb
"$@"
