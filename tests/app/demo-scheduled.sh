#!/usr/bin/env bash
# The demo's scheduled message: scripts/demo-folder writes a schedule record and its message
# file, and the real corvidel-scheduler on that folder broadcasts it to the demo's
# administrator in the record's minute, once. The record's time is the running minute
# (CORVIDEL_DEMO_SCHEDULED_IN=0), or two minutes ahead by default, which a scheduler whose
# clock runs two minutes ahead delivers now.
#   demo-scheduled.sh <scripts folder> <corvidel-scheduler>
set -u
scripts=$1
scheduler=$2
work=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
login=$(id -un | tr '[:upper:]' '[:lower:]' | cut -c1-24)
file="Scheduled message.rtf"
expected="usr|$login|$login|$file"

# What is broadcast on the demo's port, one datagram a line.
python3 - 5891 "$work/heard.txt" <<'PY' &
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
# Bound before any scheduler starts: a UDP socket shows in /proc/net/udp with its port in hex.
listening() { awk -v p=":$(printf '%04X' "$1")" 'NR > 1 && substr($2, length($2) - 4) == p { f = 1 } END { exit !f }' /proc/net/udp; }
for _ in $(seq 100); do listening 5891 && break; sleep 0.1; done
listening 5891 || { echo "FAIL: nothing listens on 5891"; echo "0 passed, 1 failed"; exit 1; }

heard() { cat "$work/heard.txt" 2>/dev/null | grep -c -F "$expected"; }

# run ROUND FOLDER [scheduler options]: a scheduler on the folder until it has said it listens.
run() {
  local round=$1 demo=$2
  shift 2
  "$scheduler" --config "$demo/Corvidel.ini" "$@" 2> "$work/scheduler.$round" &
  pids+=($!)
  for _ in $(seq 100); do grep -q "Listening on UDP port" "$work/scheduler.$round" && break; sleep 0.1; done
  grep -q "Listening on UDP port" "$work/scheduler.$round" || fail "$round: the scheduler did not start"
}
stop() { kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null; unset 'pids[-1]'; }

# The record's minute must still be running when the scheduler starts.
while [ "$(date +%-S)" -ge 45 ]; do sleep 1; done

for row in now default; do
  demo="$work/$row/corvidel-demo"
  before=$(heard)
  if [ $row = now ]; then
    CORVIDEL_DEMO_SCHEDULED_IN=0 "$scripts/demo-folder" "$demo" > "$work/folder.$row" || fail "$row: demo-folder"
    offset=0
  else
    "$scripts/demo-folder" "$demo" > "$work/folder.$row" || fail "$row: demo-folder"
    offset=120
  fi
  grep -q "This message comes from the scheduler" "$demo/data/Messages/$file" ||
    fail "$row: the scheduled message does not say where it came from"
  grep -q "schedule editor" "$demo/data/Messages/$file" || fail "$row: the message does not say how to schedule"
  [ "$(wc -c < "$demo/data/CorvidelSch.dat")" = 212 ] || fail "$row: the schedule file is not one record"
  if [ $row = default ]; then
    # Still to come, within the next hour, once.
    listed=$("$scheduler" --config "$demo/Corvidel.ini" --list 1 2>&1)
    [ "$(grep -c -F "$file" <<< "$listed")" = 1 ] || fail "$row: --list 1 says: $listed"
  fi

  run "$row" "$demo" --time-offset "$offset"
  for _ in $(seq 100); do [ "$(heard)" -gt "$before" ] && break; sleep 0.1; done
  [ "$(heard)" = $((before + 1)) ] || fail "$row: heard $(($(heard) - before)) deliveries: $(cat "$work/heard.txt" "$work/scheduler.$row")"
  for _ in $(seq 50); do grep -q "Delivered" "$work/scheduler.$row" && break; sleep 0.1; done
  grep -q "Delivered" "$work/scheduler.$row" || fail "$row: the scheduler logged no delivery: $(cat "$work/scheduler.$row")"
  stop

  # Started again in the same minute: nothing comes a second time.
  run "$row-again" "$demo" --time-offset "$offset"
  sleep 1
  stop
  [ "$(heard)" = $((before + 1)) ] || fail "$row: delivered again on the second start"
  grep -q "Delivered" "$work/scheduler.$row-again" && fail "$row: the second start delivered"
done

# A folder that is already there keeps its schedule as it is.
cp "$work/now/corvidel-demo/data/CorvidelSch.dat" "$work/sch.before"
CORVIDEL_DEMO_SCHEDULED_IN=5 "$scripts/demo-folder" "$work/now/corvidel-demo" > "$work/folder.again"
cmp -s "$work/sch.before" "$work/now/corvidel-demo/data/CorvidelSch.dat" || fail "the schedule was written anew"
[ -s "$work/folder.again" ] && fail "the second run made something anew: $(cat "$work/folder.again")"
CORVIDEL_DEMO_SCHEDULED_IN=soon "$scripts/demo-folder" "$work/bad" 2> "$work/bad.err" && fail "a bad delay was taken"
grep -q "not a number" "$work/bad.err" || fail "a bad delay: $(cat "$work/bad.err")"

[ $failures = 0 ] || { echo "0 passed, 1 failed"; exit 1; }
echo "1 passed, 0 failed"
