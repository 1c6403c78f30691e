#!/usr/bin/env bash
# corvidel-relay between two subnets of the LAN bed (two bridges in namespaces, a mosquitto
# broker reachable from both): send-to-popup from the other subnet through the broker beside
# send-to-popup within the receiver's own subnet (median and worst of RUNS, after one warm-up),
# and how many datagrams a second one relay carries, with the CPU time the relays and the
# broker spent on them. As root, through the test wrapper, so that everything stays in
# namespaces made here:
#   tests/isolated bench/relay_process.sh build/bin/corvidel-relay build/bin/corvidel
# RUNS (21), FLOOD (20000) and PARTS ("popup flood") may be set in the environment.
set -u
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
relay_exe=$(realpath "$1")
station=$(realpath "$2")
runs=${RUNS:-21}
flood=${FLOOD:-20000}
parts=${PARTS:-popup flood}
source "$top/tests/lan/lan.sh"
lan_can_run || exit 1
for tool in Xvfb trayer ss gcc pkg-config mosquitto; do
  command -v $tool >/dev/null || { echo "$tool missing" >&2; exit 1; }
done
lan_init
work=$LAN_DIR/bench
mkdir -p "$work"
gcc -O2 -o "$work/xmapwatch" "$here/tools/xmapwatch.c" $(pkg-config --cflags --libs xcb) || exit 1

B=10.214.0
lan_subnet br1 $B
lan_host alpha 11             # subnet A: the far sender
lan_host relaya 20
lan_host bravo 11 $B br1      # subnet B: the receiver, a near sender, its relay
lan_host charlie 12 $B br1
lan_host relayb 20 $B br1
printf '[Profile]\r\nType=computer\r\n[Relay]\r\nBroker=mqtt://10.213.0.1:1883\r\nSite=bench\r\nAllowPlainText=true\r\n' \
  > "$LAN_DATA/CorvidelSys.ini"
{
  lan_profile_record 1 c p "x$(printf 'o%.0s' $(seq 31))" bravo
} > "$LAN_DATA/CorvidelUsr.dat"

cat > "$work/mosquitto.conf" <<CONF
user root
listener 1883 0.0.0.0
allow_anonymous true
max_queued_messages 100000
CONF
lan_bg bridge in mosquitto -c "$work/mosquitto.conf" 2>>"$work/broker.txt"
BROKER_PID=$LAN_LAST
lan_wait_for 20 sh -c "nsenter -t ${LAN_PID[bridge]} -n ss -Hltn 'sport = :1883' | grep -q LISTEN" ||
  { echo "the broker did not start" >&2; exit 1; }
declare -A rpid=()
for h in relaya relayb; do
  # A line per datagram, so that a loss can be placed (before relay A, between, after relay B).
  QT_LOGGING_RULES="corvidel.relay.debug=true" lan_bg "$h" as "$relay_exe" --config "$LAN_DIR/$h/Corvidel.ini" \
    </dev/null >>"$work/$h.txt" 2>&1
  rpid[$h]=$LAN_LAST
done
lan_wait_for 20 sh -c "grep -q 'Connected to the broker' '$work/relaya.txt' && grep -q 'Connected to the broker' '$work/relayb.txt'" ||
  { echo "the relays did not connect" >&2; cat "$work"/relay*.txt; exit 1; }

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
worst() { sort -g | tail -1; }
field() { awk -v k="$2" -v n="$3" '$1 == k { print $n; exit }' "$1"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

if [[ " $parts " == *" popup "* ]]; then
  dispno=$((100 + RANDOM % 400))
  while [ -e /tmp/.X11-unix/X$dispno ] || [ -e /tmp/.X$dispno-lock ]; do dispno=$((dispno + 1)); done
  Xvfb :$dispno -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  LAN_KIDS+=("$!")
  export DISPLAY=:$dispno QT_QPA_PLATFORM=xcb
  lan_wait_for 10 sh -c 'xdotool getdisplaygeometry >/dev/null 2>&1' || { echo "Xvfb did not start" >&2; exit 1; }
  trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
  LAN_KIDS+=("$!")
  sleep 1
  today=$(date +%Y%m%d)
  n=0
  for from in charlie alpha; do
    : > "$work/popup.$from"
    for i in $(seq 0 "$runs"); do
      n=$((n + 1))
      out=$work/popup.$from.$i.out
      : > "$out"
      lan_bg bravo as "$work/xmapwatch" 0 -- "$station" --config "$LAN_DIR/bravo/Corvidel.ini" --no-dialogs \
        > "$out" 2>>"$work/station.txt"
      WPID=$LAN_LAST
      lan_wait_for 10 grep -q '^start' "$out" || { echo "the watcher did not start" >&2; exit 1; }
      PID=$(field "$out" start 3)
      bound() { lan_in bravo ss -Hulnp "sport = :$LAN_PORT" | grep -q "pid=$PID,"; }
      lan_wait_for 30 grep -q '^map .* tray' "$out" && lan_wait_for 30 bound ||
        { echo "receiver did not start" >&2; kill "$PID"; wait "$WPID"; continue; }
      sleep 1
      file=${today}$(printf '%02d%02d' $((n / 60 + 10)) $((n % 60)))00.rtf
      printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 run %s\\par}' "$n" > "$LAN_DATA/Messages/$file"
      ts=$(lan_in "$from" /usr/bin/python3 "$here/tools/popup_send.py" "$LAN_PORT" "usr|bravo|$from|$file")
      lan_wait_for 10 grep -q '^map .* top' "$out" || echo "$from run $i: no window map" >&2
      kill "$PID" 2>/dev/null; wait "$WPID" 2>/dev/null
      tm=$(awk -v s="$ts" '$1 == "map" && $4 == "top" && $2 > s { print $2; exit }' "$out")
      [ -n "$tm" ] || continue
      ms=$(awk -v a="$ts" -v b="$tm" 'BEGIN { printf "%.2f", (b - a) / 1e6 }')
      [ "$i" = 0 ] || echo "$ms" >> "$work/popup.$from"
    done
  done
  for from in charlie alpha; do
    what=$([ $from = charlie ] && echo "same subnet" || echo "other subnet, through the broker")
    echo "send-to-popup, $what: median $(median < "$work/popup.$from") ms, worst $(worst < "$work/popup.$from") ms over $(wc -l < "$work/popup.$from") runs"
  done
fi

if [[ " $parts " == *" flood "* ]]; then
  lan_listen bravo
  before_a=$(cpu_ticks "${rpid[relaya]}") before_b=$(cpu_ticks "${rpid[relayb]}") before_m=$(cpu_ticks "$BROKER_PID")
  start=$(date +%s%N)
  # Paced just below what the relay's socket buffer takes in one burst; each datagram unique.
  lan_in alpha /usr/bin/python3 - "$LAN_PORT" "$flood" <<'PY'
import socket, sys, time
port, n = int(sys.argv[1]), int(sys.argv[2])
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
for i in range(n):
    s.sendto(b"usr|nobody|alpha|flood%06d.rtf" % i, ("255.255.255.255", port))
    if i % 200 == 199:
        time.sleep(0.002)
PY
  sent=$(date +%s%N)
  count() { grep -c ' usr|nobody|alpha|flood' "$LAN_DIR/bravo/heard.txt"; }
  last=0 still=0
  while [ "$still" -lt 30 ]; do
    c=$(count)
    if [ "$c" = "$last" ]; then still=$((still + 1)); else still=0; last=$c; fi
    [ "$c" -ge "$flood" ] && break
    sleep 0.1
  done
  first_ns=$(awk '/ usr\|nobody\|alpha\|flood/ { print $1; exit }' "$LAN_DIR/bravo/heard.txt")
  last_ns=$(awk '/ usr\|nobody\|alpha\|flood/ { t = $1 } END { print t }' "$LAN_DIR/bravo/heard.txt")
  hz=$(getconf CLK_TCK)
  echo "flood: $flood sent in $(( (sent - start) / 1000000 )) ms; relay A published $(grep -c 'publishing usr|nobody|alpha|flood' "$work/relaya.txt"), relay B broadcast $(grep -c 'broadcasting usr|nobody|alpha|flood' "$work/relayb.txt"), a listener in B heard $(count)"
  awk -v n="$(count)" -v a="$first_ns" -v b="$last_ns" 'BEGIN { printf "carried: %.0f datagrams/s (first to last arrival)\n", n / ((b - a) / 1e9) }'
  echo "CPU seconds: relay A $(awk -v a="$before_a" -v b="$(cpu_ticks "${rpid[relaya]}")" -v h="$hz" 'BEGIN { printf "%.2f", (b - a) / h }'), relay B $(awk -v a="$before_b" -v b="$(cpu_ticks "${rpid[relayb]}")" -v h="$hz" 'BEGIN { printf "%.2f", (b - a) / h }'), broker $(awk -v a="$before_m" -v b="$(cpu_ticks "$BROKER_PID")" -v h="$hz" 'BEGIN { printf "%.2f", (b - a) / h }')"
  dropped=$(grep -c "Queue full" "$work/relaya.txt")
  echo "relay A queue overflows: $dropped"
fi
