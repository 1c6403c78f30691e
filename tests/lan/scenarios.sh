#!/usr/bin/env bash
# Several real stations on one LAN of namespaces, each checked from outside: datagrams heard on
# the wire, files in the shared folder, windows mapped on a shared Xvfb display, exit status.
#   scenarios.sh <corvidel>
set -u
station=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lan.sh"
lan_can_run || exit 0
for tool in Xvfb xdotool trayer ss; do
  command -v $tool >/dev/null || { echo "SKIP: $tool missing"; exit 0; }
done
# xdotool can hang in an X call on a loaded machine: every call gives up after 5 s and the
# loops around it try again.
xdotool() { timeout 5 xdotool "$@"; }

failed=0 passed=0
pass() { echo "PASS: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL: $1"; failed=$((failed + 1)); }
check() { local what=$1; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }

lan_init

# One display for every host, reached through its socket file: abstract sockets stay in the
# namespace that made them. trayer is the tray host, so a station starts hidden in the tray.
dispno=$((100 + RANDOM % 400))
while [ -e /tmp/.X11-unix/X$dispno ] || [ -e /tmp/.X$dispno-lock ]; do dispno=$((dispno + 1)); done
Xvfb :$dispno -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
LAN_KIDS+=("$!")
export DISPLAY=:$dispno
lan_wait_for 10 xdotool getdisplaygeometry >/dev/null 2>&1 || { fail "Xvfb did not start"; exit 1; }
trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
LAN_KIDS+=("$!")
lan_wait_for 10 sh -c 'timeout 5 xdotool search --onlyvisible --class trayer >/dev/null 2>&1' || { fail "no tray host"; exit 1; }

hosts=(alpha bravo charlie delta echo oscar)
octet=11
for h in "${hosts[@]}"; do lan_host "$h" $octet; octet=$((octet + 1)); done

# Identities are host names. alpha: administrator in group 1; bravo: groups 1 and 2; charlie:
# groups 1 and 3; echo: group 3 alone; delta has no profile; oscar only listens and sends.
printf '[Profile]\r\nType=computer\r\n' > "$LAN_DATA/CorvidelSys.ini"
{
  lan_profile_record 1 a p "x$(printf 'o%.0s' $(seq 31))" alpha
  lan_profile_record 2 c p "xx$(printf 'o%.0s' $(seq 30))" bravo
  lan_profile_record 3 c p "xox$(printf 'o%.0s' $(seq 29))" charlie
  lan_profile_record 4 c p "oox$(printf 'o%.0s' $(seq 29))" echo
} > "$LAN_DATA/CorvidelUsr.dat"
[ "$(stat -c %s "$LAN_DATA/CorvidelUsr.dat")" = $((4 * 147)) ] || { fail "profile records are not 147 bytes"; exit 1; }

message() { printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 %s\\par}' "$2" > "$LAN_DATA/Messages/$1"; }
today=$(date +%Y%m%d)
expired=20000101080000.rtf
recent=${today}080000.rtf
message "$expired" "old news"
message "$recent" "fresh news"

for h in "${hosts[@]}"; do lan_listen "$h"; done
heard() { cat "$LAN_DIR/$1/heard.txt"; }
# Lines of what a host heard whose text (field 4 on) is exactly $2.
heard_text() { awk -v t="$2" '{ s = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ ?/, "", s); if (s == t) print }' "$LAN_DIR/$1/heard.txt"; }

export QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="corvidel.info=true"
declare -A spid=()
bound() { lan_in "$1" ss -Hulnp "sport = :$LAN_PORT" | grep -q "pid=${spid[$1]},"; }
start() {
  lan_station "$1" "$station"
  spid[$1]=$LAN_LAST
  lan_wait_for 60 bound "$1" || { fail "$1 did not bind the port"; cat "$LAN_DIR/$1/stderr.txt"; exit 1; }
}
# The station's main window: of its windows captioned "Corvidel", the widest (the other is
# its 22-pixel tray icon, embedded in trayer).
main_window() {
  local w best="" bw=0 width
  for w in $(xdotool search --all --pid "${spid[$1]}" --name '^Corvidel$' 2>/dev/null); do
    width=$(xwininfo -id "$w" 2>/dev/null | awk '/Width:/ {print $2}')
    [ "${width:-0}" -gt "$bw" ] && { best=$w; bw=$width; }
  done
  echo "$best"
}
shown() {
  local w; w=$(main_window "$1")
  [ -n "$w" ] && xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable'
}
hidden() { ! shown "$1"; }
alive() { kill -0 "${spid[$1]}" 2>/dev/null; }

# Every station logs a "usr" with too few fields for another station, in arrival order: once
# each has, it has also handled everything sent before it.
barrier_count=0
barrier() {
  barrier_count=$((barrier_count + 1))
  lan_send oscar --bare "usr|barrier$barrier_count"
  local h
  for h in "${!spid[@]}"; do
    lan_wait_for 30 sh -c "[ \$(grep -c 'DataArrival Error' '$LAN_DIR/$h/stderr.txt') -ge $barrier_count ]" ||
      fail "$h did not handle barrier $barrier_count"
  done
}

echo "--- an administrator purges an expired message file at start-up"
start alpha
lan_wait_for 30 sh -c "grep -q ' pur|$expired\$' '$LAN_DIR/oscar/heard.txt'" || true
check "the expired file is deleted" test ! -e "$LAN_DATA/Messages/$expired"
check "the recent file is kept" test -e "$LAN_DATA/Messages/$recent"
check "one pur for it reaches every host" sh -c "for h in ${hosts[*]}; do [ \$(grep -c ' pur|' $LAN_DIR/\$h/heard.txt) = 1 ] || exit 1; done"
check "the pur names the expired file" sh -c "grep -q ' 10.213.0.11 [0-9]* pur|$expired\$' $LAN_DIR/oscar/heard.txt"
# alpha's wire: the set-up of its endpoint, then the set-up before the pur, then the pur.
check "the pur comes after its own zero-length set-up" test "$(awk '$2 == "10.213.0.11" {printf "%s ", $3}' "$LAN_DIR/oscar/heard.txt")" = "0 0 $((4 + ${#expired})) "

echo "--- stations on four more hosts"
for h in bravo charlie delta echo; do start "$h"; done
for h in alpha bravo charlie delta echo; do check "$h's window starts hidden, its icon in the tray" hidden "$h"; done

echo "--- the zero-length datagram reaches all and changes nothing"
before_files=$(ls -A "$LAN_DATA" "$LAN_DATA/Messages" | md5sum)
before_usr=$(md5sum < "$LAN_DATA/CorvidelUsr.dat")
lan_send oscar
barrier
check "every host heard oscar's zero-length datagram" sh -c "for h in ${hosts[*]}; do grep -q '^[0-9]* 10.213.0.16 0 \$' $LAN_DIR/\$h/heard.txt || exit 1; done"
check "every host heard alpha's set-up datagram" sh -c "for h in ${hosts[*]}; do grep -q '^[0-9]* 10.213.0.11 0 \$' $LAN_DIR/\$h/heard.txt || exit 1; done"
for h in alpha bravo charlie delta echo; do
  check "$h still runs" alive "$h"
  check "$h's window stays hidden" hidden "$h"
  # Start-up says where its files are, which keys it trusts and where it listens; after that
  # only the barriers.
  check "$h reported nothing but the barrier" test -z "$(grep -v -e 'DataArrival Error' -e '^Subscript out of range' \
    -e 'No trusted keys in ' -e 'Program folder ' -e 'Listening on UDP port ' -e 'Waiting for messages ' "$LAN_DIR/$h/stderr.txt")"
done
check "the shared folder is unchanged" test "$(ls -A "$LAN_DATA" "$LAN_DATA/Messages" | md5sum)" = "$before_files"
check "the profiles are unchanged" test "$(md5sum < "$LAN_DATA/CorvidelUsr.dat")" = "$before_usr"

echo "--- a usr datagram for bravo raises bravo's window and no other"
file=${today}090000.rtf
message "$file" "for bravo"
lan_send alpha "usr|bravo|alpha|$file"
lan_wait_for 30 shown bravo
check "bravo's window is shown" shown bravo
barrier
for h in alpha charlie delta echo; do check "$h's window stays hidden" hidden $h; done

echo "--- a grp datagram reaches exactly the members of group 3"
file=${today}091000.rtf
message "$file" "for group 3"
lan_send alpha "grp|oox|alpha|$file"
both_shown() { shown charlie && shown echo; }
lan_wait_for 30 both_shown
check "charlie (groups 1, 3) is shown" shown charlie
check "echo (group 3) is shown" shown echo
barrier
check "alpha (group 1) stays hidden" hidden alpha
check "delta (no profile) stays hidden" hidden delta

echo "--- a station with no profile is a client in All Users"
file=${today}092000.rtf
message "$file" "for all users"
lan_send alpha "grp|x|alpha|$file"
lan_wait_for 30 shown delta
check "delta is shown by a message for group 1" shown delta
height() { xwininfo -id "$(main_window "$1")" | awk '/Height:/ {print $2}'; }
lan_wait_for 30 shown alpha
hd=$(height delta) hb=$(height bravo) ha=$(height alpha)
echo "window heights: delta $hd, bravo (client) $hb, alpha (administrator) $ha"
check "delta's window has a client's layout" test "$hd" = "$hb" -a "$hd" != "$ha"

echo "--- a second copy on the same host is refused"
lan_as bravo "$station" --config "$LAN_DIR/bravo/Corvidel.ini" --no-dialogs >/dev/null 2>"$LAN_DIR/bravo/second.txt"
status=$?
check "the second copy exits with status 1" test "$status" = 1
check "it says it is already loaded" grep -q "Corvidel is already loaded" "$LAN_DIR/bravo/second.txt"
check "the first copy still runs" alive bravo

for h in alpha bravo charlie delta echo; do
  alive "$h" || { fail "$h ended on its own"; cat "$LAN_DIR/$h/stderr.txt"; }
done
if [ $failed != 0 ]; then
  for h in alpha bravo charlie delta echo oscar; do echo "== $h stderr"; cat "$LAN_DIR/$h/stderr.txt" 2>/dev/null; echo "== $h heard"; heard $h; done
fi
echo "$passed passed, $failed failed"
[ $failed = 0 ]
