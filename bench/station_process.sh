#!/usr/bin/env bash
# Every whole-process figure of the station in one command, each beside the floor of a Qt tray
# program and printed as a ratio to it: start-up to the tray icon's X map event, RSS and PSS
# 5 s after start, idle wake-ups in 30 s with the window hidden, and send-to-popup between two
# namespaces of the LAN bed. Three programs are started in turn, run by run (interleaved, so
# that the machine's moods fall on all of them alike):
#   minimal   bench/minimal-tray: a QSystemTrayIcon with a PNG picture and nothing else, the
#             yardstick of the ratios
#   bare      bench/bare-tray: the same with a painted picture and a tooltip (no image file read)
#   corvidel  a client station on an empty data folder of its own
# All of them share one session bus of their own, as on a desktop (SESSION_BUS=0: none). As root,
# through the test wrapper, so that every station and datagram stays in namespaces made here:
#   tests/isolated bench/station_process.sh [build/bin/corvidel]
# RUNS (11), POPUP_RUNS (21), IDLE_SECONDS (30) and PARTS ("startup idle popup") may be set.
# BEFORE=<another corvidel> runs that build too, in the same turns, for a before/after table.
set -u
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
station=$(realpath "${1:-$top/build/bin/corvidel}")
before=${BEFORE:+$(realpath "$BEFORE")}
runs=${RUNS:-11}
popup_runs=${POPUP_RUNS:-21}
idle_s=${IDLE_SECONDS:-30}
parts=${PARTS:-startup idle popup}
source "$top/tests/lan/lan.sh"
lan_can_run || exit 1
for tool in Xvfb trayer ss g++ gcc pkg-config dbus-daemon; do
  command -v $tool >/dev/null || { echo "$tool missing" >&2; exit 1; }
done
lan_init   # refuses to go on if an interface but lo is up
work=$LAN_DIR/bench
mkdir -p "$work"

# Built here, outside the project build, so that the yardstick carries nothing of ours.
gcc -O2 -o "$work/xmapwatch" "$here/tools/xmapwatch.c" $(pkg-config --cflags --libs xcb) || exit 1
for yardstick in bare-tray minimal-tray; do
  g++ -std=c++17 -O2 -fPIC -o "$work/$yardstick" "$here/$yardstick/main.cpp" \
    $(pkg-config --cflags --libs Qt6Widgets) || exit 1
done
cp "$top/src/app/icons/client.png" "$work/icon.png"

# A session bus of the bench's own, on a socket file (an abstract socket would not reach into
# the hosts' network namespaces).
if [ "${SESSION_BUS:-1}" = 1 ]; then
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" >/dev/null 2>&1 &
  LAN_KIDS+=("$!")
  lan_wait_for 10 test -S "$work/bus" || { echo "the session bus did not start" >&2; exit 1; }
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
else
  unset DBUS_SESSION_BUS_ADDRESS
fi

# A shared Xvfb through its socket file, trayer as the tray host (as tests/lan/scenarios.sh).
dispno=$((100 + RANDOM % 400))
while [ -e /tmp/.X11-unix/X$dispno ] || [ -e /tmp/.X$dispno-lock ]; do dispno=$((dispno + 1)); done
Xvfb :$dispno -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
LAN_KIDS+=("$!")
export DISPLAY=:$dispno QT_QPA_PLATFORM=xcb
lan_wait_for 10 sh -c 'xdpyinfo >/dev/null 2>&1 || xdotool getdisplaygeometry >/dev/null 2>&1' ||
  { echo "Xvfb did not start" >&2; exit 1; }
trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
LAN_KIDS+=("$!")
sleep 1

lan_host alpha 11    # start-up, memory, idle
lan_host bravo 12    # popup receiver
lan_host charlie 13  # popup sender

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
field() { awk -v k="$2" -v n="$3" '$1 == k { print $n; exit }' "$1"; }

# watched HOST HOLD OUT PROGRAM ARGS...: starts PROGRAM under the X watcher in HOST; the
# watcher's pid in WPID, the program's in PID once its "start" line is out.
watched() {
  local host=$1 hold=$2 out=$3; shift 3
  : > "$out"
  lan_bg "$host" as "$work/xmapwatch" "$hold" -- "$@" > "$out" 2>>"$work/stderr.txt"
  WPID=$LAN_LAST
  lan_wait_for 10 grep -q '^start' "$out" || { echo "the watcher did not start" >&2; exit 1; }
  PID=$(field "$out" start 3)
}
stop() { kill "$PID" 2>/dev/null; wait "$WPID" 2>/dev/null; }

# A client station on a data folder of its own for each build. The warm-up run starts on it
# empty and writes the site's defaults (a site's first start, once); the measured runs start on
# it as it then is, as every day. FIRST_START=1: a new empty folder every run instead.
station_args() {
  local d=$LAN_DIR/data-$2
  [ "${FIRST_START:-0}" = 1 ] && d=$(mktemp -d "$LAN_DIR/empty.XXXXXX")
  mkdir -p "$d"
  printf '[DataPath]\r\nPath=%s\r\n' "$d" > "$LAN_DIR/alpha/$2.ini"
  echo "$1 --config $LAN_DIR/alpha/$2.ini --no-dialogs"
}
program_args() {
  case $1 in
  corvidel) station_args "$station" corvidel ;;
  before) station_args "$before" before ;;
  minimal) echo "$work/minimal-tray $work/icon.png" ;;
  *) echo "$work/bare-tray" ;;
  esac
}
programs="minimal bare${before:+ before} corvidel"
stations="${before:+before }corvidel"
binary() { if [ "$1" = before ]; then echo "$before"; else echo "$station"; fi; }

# Voluntary + involuntary context switches of every thread: each wake-up ends in one.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { s += $2 } END { print s + 0 }'
}

declare -A res=()
if [[ " $parts " == *" startup "* ]]; then
  echo "== start-up to the tray icon's map and memory 5 s after start: $runs runs after 1 warm-up"
  for prog in $programs; do : > "$work/$prog.startup"; done
  for i in $(seq 0 "$runs"); do   # run 0 is the warm-up
    for prog in $programs; do
      out=$work/$prog.$i.out
      watched alpha 5 "$out" $(program_args $prog)
      lan_wait_for 30 grep -q '^mem' "$out" || { echo "$prog: no memory line" >&2; cat "$out"; }
      stop
      t0=$(field "$out" start 2)
      tm=$(awk '$1 == "map" && $4 == "tray" { print $2; exit }' "$out")
      [ -n "$tm" ] || { echo "$prog run $i: no tray icon map" >&2; cat "$out"; continue; }
      ms=$(awk -v a="$t0" -v b="$tm" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')
      echo "run $i $prog: tray map $ms ms, RSS $(field "$out" mem 2) KiB, PSS $(field "$out" mem 3) KiB"
      [ "$i" = 0 ] || echo "$ms $(field "$out" mem 2) $(field "$out" mem 3)" >> "$work/$prog.startup"
    done
  done
  for prog in $programs; do
    res[$prog.ms]=$(cut -d' ' -f1 "$work/$prog.startup" | median)
    res[$prog.rss]=$(cut -d' ' -f2 "$work/$prog.startup" | median)
    res[$prog.pss]=$(cut -d' ' -f3 "$work/$prog.startup" | median)
  done
fi

if [[ " $parts " == *" idle "* ]]; then
  echo "== idle wake-ups in $idle_s s, window hidden, 5 s after start"
  for prog in $programs; do
    out=$work/$prog.idle.out
    watched alpha 5 "$out" $(program_args $prog)
    lan_wait_for 30 grep -q '^mem' "$out"
    a=$(switches "$PID")
    perf_out=$(perf stat -x, -e sched:sched_switch -p "$PID" -- sleep "$idle_s" 2>&1 >/dev/null) ||
      perf_out="n/a"
    b=$(switches "$PID")
    threads=$(ls /proc/"$PID"/task | wc -l)
    stop
    perf_n=$(echo "$perf_out" | awk -F, '/sched_switch/ { print $1 }')
    echo "$prog: $((b - a)) context switches (all $threads threads, /proc), perf sched:sched_switch ${perf_n:-n/a}"
    res[$prog.idle]=$((b - a))
  done
fi

if [[ " $parts " == *" popup "* ]]; then
  echo "== send-to-popup, charlie -> bravo: $popup_runs runs after 1 warm-up"
  printf '[Profile]\r\nType=computer\r\n' > "$LAN_DATA/CorvidelSys.ini"
  {
    lan_profile_record 1 c p "x$(printf 'o%.0s' $(seq 31))" bravo
    lan_profile_record 2 c p "x$(printf 'o%.0s' $(seq 31))" charlie
  } > "$LAN_DATA/CorvidelUsr.dat"
  bound() { lan_in bravo ss -Hulnp "sport = :$LAN_PORT" | grep -q "pid=$PID,"; }
  today=$(date +%Y%m%d)
  # Two kinds of waiting station, in turns: "arrival", with no messages kept from before, builds
  # its window when the message comes; "kept" lists the messages it kept, so its window was
  # built (hidden) at start-up, as on a station that has received mail before.
  kinds="arrival kept"
  for prog in $stations; do for kind in $kinds; do : > "$work/$prog.$kind.popup"; done; done
  for i in $(seq 0 "$popup_runs"); do
    for prog in $stations; do for kind in $kinds; do
      out=$work/popup.$prog.$kind.$i.out
      [ "$kind" = arrival ] && rm -f "$LAN_DIR/bravo/home/.local/state/corvidel/received-messages"
      watched bravo 0 "$out" "$(binary $prog)" --config "$LAN_DIR/bravo/Corvidel.ini" --no-dialogs
      lan_wait_for 30 grep -q '^map .* tray' "$out" && lan_wait_for 30 bound ||
        { echo "receiver did not start" >&2; cat "$out"; stop; continue; }
      sleep 1   # settled and idle, as a station waiting for mail
      # A name of its own for every run, build and kind: a name already listed is not news.
      file=${today}1$(printf '%03d' "$i")$([ "$prog" = before ] && echo 1 || echo 2)$([ "$kind" = kept ] && echo 1 || echo 0).rtf
      printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 run %s\\par}' "$i" > "$LAN_DATA/Messages/$file"
      ts=$(lan_in charlie /usr/bin/python3 "$here/tools/popup_send.py" "$LAN_PORT" "usr|bravo|charlie|$file")
      lan_wait_for 10 grep -q '^map .* top' "$out" || { echo "run $i $prog: no window map" >&2; }
      stop
      tm=$(awk -v s="$ts" '$1 == "map" && $4 == "top" && $2 > s { print $2; exit }' "$out")
      [ -n "$tm" ] || continue
      ms=$(awk -v a="$ts" -v b="$tm" 'BEGIN { printf "%.2f", (b - a) / 1e6 }')
      echo "popup run $i $prog $kind: $ms ms"
      [ "$i" = 0 ] || echo "$ms" >> "$work/$prog.$kind.popup"
    done; done
  done
  for prog in $stations; do for kind in $kinds; do
    res[$prog.$kind.popup_median]=$(median < "$work/$prog.$kind.popup")
    res[$prog.$kind.popup_worst]=$(sort -g "$work/$prog.$kind.popup" | tail -1)
    res[$prog.$kind.popup_n]=$(wc -l < "$work/$prog.$kind.popup")
  done; done
fi

# The summary: every figure beside the minimal program, its ratio and the goal.
met() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g) ? "yes" : "NO" }'; }
row() { printf '%-36s %10s %10s %10s %10s %7s %7s %7s %s\n' "$@"; }
echo
echo "== summary (ratios to the minimal Qt tray program; bare shown for reference)"
row figure minimal bare before corvidel ratio-b ratio goal met
if [ -n "${res[minimal.ms]:-}" ]; then
  for f in ms:start-up-to-tray-map-ms rss:RSS-5s-KiB pss:PSS-5s-KiB; do
    k=${f%%:*} name=${f#*:}
    r=$(ratio "${res[corvidel.$k]}" "${res[minimal.$k]}")
    rb=-; [ -n "$before" ] && rb=$(ratio "${res[before.$k]}" "${res[minimal.$k]}")
    goal=1.05; [ "$k" = pss ] && goal=-
    row "$name (median of $runs)" "${res[minimal.$k]}" "${res[bare.$k]}" "${res[before.$k]:--}" \
      "${res[corvidel.$k]}" "$rb" "$r" "$goal" "$([ "$goal" = - ] && echo - || met "$r" "$goal")"
  done
fi
if [ -n "${res[minimal.idle]:-}" ]; then
  row "idle-wake-ups-in-${idle_s}s" "${res[minimal.idle]}" "${res[bare.idle]}" "${res[before.idle]:--}" \
    "${res[corvidel.idle]}" - - same "$(met "${res[corvidel.idle]}" "${res[minimal.idle]}")"
fi
for kind in arrival kept; do
  [ -n "${res[corvidel.$kind.popup_median]:-}" ] || continue
  row "popup-ms $kind median of ${res[corvidel.$kind.popup_n]}" - - "${res[before.$kind.popup_median]:--}" \
    "${res[corvidel.$kind.popup_median]}" - - 10 "$(met "${res[corvidel.$kind.popup_median]}" 10)"
  row "popup-ms $kind worst of ${res[corvidel.$kind.popup_n]}" - - "${res[before.$kind.popup_worst]:--}" \
    "${res[corvidel.$kind.popup_worst]}" - - 20 "$(met "${res[corvidel.$kind.popup_worst]}" 20)"
done
