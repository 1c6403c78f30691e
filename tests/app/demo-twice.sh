#!/usr/bin/env bash
# The demo folder made and its station started twice in a fresh home folder: the groups and
# the example profiles are there, and the welcome message is announced and listed at the
# first start only.
#   demo-twice.sh <scripts folder> <corvidel>
set -u
scripts=$1
station=$2
demo="$HOME/corvidel-demo"
work=$(mktemp -d)
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$work"/stderr.* 2>/dev/null; echo "0 passed, 1 failed"; exit 1; }

listening() {
  awk -v p=":$(printf '%04X' "$1")" 'NR > 1 && substr($2, length($2) - 4) == p { f = 1 } END { exit !f }' /proc/net/udp
}

# start ROUND: makes (or keeps) the folder, starts the station and announces what is pending.
start() {
  "$scripts/demo-folder" "$demo" > "$work/folder.$1" || fail "demo-folder failed"
  port=$("$scripts/demo-folder" --port "$demo")
  QT_QPA_PLATFORM=offscreen "$station" --config "$demo/Corvidel.ini" 2> "$work/stderr.$1" &
  pid=$!
  "$scripts/demo-welcome" "$demo" "$port" || fail "round $1: no station listened on $port"
  for _ in $(seq 100); do listening "$port" && break; sleep 0.1; done
  listening "$port" || fail "round $1: the station does not listen"
}

stop() {
  kill "$pid"
  wait "$pid" 2>/dev/null
  pid=
}

start 1
welcome=$(cat "$demo/welcome-announced" 2>/dev/null) || fail "the welcome was not announced"
for _ in $(seq 100); do grep -q "new message $welcome" "$work/stderr.1" && break; sleep 0.1; done
grep -q "new message $welcome" "$work/stderr.1" || fail "the station did not list the welcome"
stop

start 2
# Time for a datagram that should not come.
sleep 1
stop
grep -q "new message" "$work/stderr.2" && fail "the welcome was announced again"
[ -s "$work/folder.2" ] && fail "the second start made something anew: $(cat "$work/folder.2")"

# The welcome and the message the demo's scheduler delivers.
[ "$(ls "$demo/data/Messages" | LC_ALL=C sort | tr '\n' '|')" = "$welcome|Scheduled message.rtf|" ] ||
  fail "the Messages folder: $(ls "$demo/data/Messages")"
grep -q "Welcome to Corvidel" "$demo/data/Messages/$welcome" || fail "the welcome has no text"
[ -e "$demo/welcome-pending" ] && fail "the welcome is still pending"
# This computer is the demo's scheduler PC, named once, whatever the station wrote around it.
host=$(hostname | cut -d. -f1 | tr '[:upper:]' '[:lower:]')
[ "$(tr -d '\r' < "$demo/data/CorvidelSys.ini" | grep -c "^PcName=$host\$")" = 1 ] ||
  fail "the scheduler PC is not this computer: $(cat "$demo/data/CorvidelSys.ini")"

groups=$(tr '\r' '\n' < "$demo/data/CorvidelGrp.dat")
[ "$(wc -c < "$demo/data/CorvidelGrp.dat")" = $((32 * 23)) ] || fail "the group file is not 32 records"
for g in "01All Users" "02Sales" "03Support"; do
  grep -q "^$g *\$" <<< "$groups" || fail "no group $g"
done
[ "$(wc -c < "$demo/data/CorvidelUsr.dat")" = $((6 * 147)) ] || fail "the profile file is not six records"
login=$(id -un | tr '[:upper:]' '[:lower:]' | cut -c1-24)
for u in "$login" alice bruno chen dora emil; do
  grep -aq "yn$u " "$demo/data/CorvidelUsr.dat" || fail "no profile for $u"
done
echo "1 passed, 0 failed"
