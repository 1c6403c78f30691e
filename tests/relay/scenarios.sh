#!/usr/bin/env bash
# Two subnets, each a bridge of network namespaces whose broadcasts never reach the other, a
# real mosquitto broker reachable from both, a corvidel-relay in each, real stations and plain
# listeners: what one subnet sends, the other hears once; nothing comes back; the broker or a
# relay going away loses and doubles nothing.
#   scenarios.sh <corvidel-relay> <corvidel> [subnets|files|bridge|check]
set -u
relay_exe=$1
station=$2
part=${3:-subnets}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lan/lan.sh"
lan_can_run || exit 0
command -v mosquitto >/dev/null || { echo "SKIP: mosquitto missing"; exit 0; }

failed=0 passed=0
pass() { echo "PASS: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL: $1"; failed=$((failed + 1)); }
check() { local what=$1; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }

lan_init
A=$LAN_SUBNET B=10.214.0
lan_subnet br1 $B
BROKER=$LAN_DIR/broker
mkdir -p "$BROKER"

# The broker in the bridge's namespace: 10.213.0.1 for subnet A, 10.214.0.1 for B. Persistent,
# so a restart keeps the relays' sessions and what is queued for them.
broker_start() {
  cat > "$BROKER/mosquitto.conf" <<CONF
user root
per_listener_settings true
listener 1883 0.0.0.0
allow_anonymous true
CONF
  # With the site's CA: a TLS listener that wants a login.
  [ -f "$BROKER/broker.pem" ] && cat >> "$BROKER/mosquitto.conf" <<CONF
listener 8883 0.0.0.0
cafile $BROKER/ca.pem
certfile $BROKER/broker.pem
keyfile $BROKER/broker.key
allow_anonymous false
password_file $BROKER/passwd
CONF
  cat >> "$BROKER/mosquitto.conf" <<CONF
persistence true
persistence_location $BROKER/
autosave_interval 1
max_queued_messages 1000
log_dest file $BROKER/log.txt
CONF
  lan_bg bridge in mosquitto -c "$BROKER/mosquitto.conf" 2>>"$BROKER/stderr.txt"
  BROKER_PID=$LAN_LAST
  lan_wait_for 20 sh -c "nsenter -t ${LAN_PID[bridge]} -n ss -Hltn 'sport = :1883' | grep -q LISTEN" ||
    { fail "the broker did not start"; cat "$BROKER/log.txt"; exit 1; }
}
broker_stop() { kill "$BROKER_PID"; wait "$BROKER_PID" 2>/dev/null; }

# relay_start HOST: the relay of that host's subnet, its log in $LAN_DIR/HOST/relay.txt.
declare -A rpid=()
relay_start() {
  local host=$1; shift
  QT_LOGGING_RULES="corvidel.relay.debug=true" lan_bg "$host" as "$relay_exe" --config "$LAN_DIR/$host/Corvidel.ini" \
    --retry-ms 100 "$@" </dev/null >>"$LAN_DIR/$host/relay.txt" 2>&1
  rpid[$host]=$LAN_LAST
}
connected_count() { grep -c -e 'Connected to the broker' -e 'The broker is back' "$LAN_DIR/$1/relay.txt" 2>/dev/null; }
wait_connected() { # HOST COUNT
  lan_wait_for 30 sh -c "[ \$(grep -c -e 'Connected to the broker' -e 'The broker is back' '$LAN_DIR/$1/relay.txt') -ge $2 ]" ||
    { fail "relay on $1 did not connect"; cat "$LAN_DIR/$1/relay.txt"; }
}

# How many times a host heard exactly TEXT.
heard_count() { awk -v t="$2" '{ s = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ ?/, "", s); if (s == t) n++ } END { print n + 0 }' "$LAN_DIR/$1/heard.txt"; }
heard_once() { [ "$(heard_count "$1" "$2")" = 1 ]; }
heard_count_is() { [ "$(heard_count "$1" "$2")" = "$3" ]; }
heard_never() { [ "$(heard_count "$1" "$2")" = 0 ]; }
# Both ways at once: a marker from each subnet heard in the other. Each relay publishes in
# order, so once they are heard, everything relayed before them has arrived too.
marker_n=0
barrier() {
  marker_n=$((marker_n + 1))
  lan_send alpha --bare "mark|a$marker_n"
  lan_send bravo --bare "mark|b$marker_n"
  lan_wait_for 30 heard_once bravo "mark|a$marker_n" || fail "marker a$marker_n did not cross to B"
  lan_wait_for 30 heard_once alpha "mark|b$marker_n" || fail "marker b$marker_n did not cross to A"
}

if [ "$part" = bridge ]; then
  # Two offices, each with a broker of its own (A's on 10.213.0.1, B's on 10.214.0.1), B's
  # bridged to A's with mosquitto's bridge; the relays know only their own office's broker.
  DA=$LAN_DIR/office-a DB=$LAN_DIR/office-b
  mkdir -p "$DA/Messages" "$DB/Messages"
  printf '[Relay]\r\nBroker=mqtt://10.213.0.1:1883\r\nSite=test\r\nAllowPlainText=true\r\n' > "$DA/CorvidelSys.ini"
  printf '[Relay]\r\nBroker=mqtt://10.214.0.1:1883\r\nSite=test\r\nAllowPlainText=true\r\n' > "$DB/CorvidelSys.ini"
  lan_host alpha 11 $A br0 "$DA"
  lan_host relaya 20 $A br0 "$DA"
  lan_host bravo 11 $B br1 "$DB"
  lan_host relayb 20 $B br1 "$DB"
  mkdir -p "$BROKER/a" "$BROKER/b"
  cat > "$BROKER/a/mosquitto.conf" <<CONF
user root
listener 1883 10.213.0.1
allow_anonymous true
persistence true
persistence_location $BROKER/a/
log_dest file $BROKER/a/log.txt
CONF
  cat > "$BROKER/b/mosquitto.conf" <<CONF
user root
listener 1883 10.214.0.1
allow_anonymous true
persistence true
persistence_location $BROKER/b/
log_dest file $BROKER/b/log.txt
connection office-a
address 10.213.0.1:1883
remote_clientid office-b-bridge
bridge_protocol_version mqttv50
cleansession false
topic corvidel/test/# both 1
CONF
  lan_bg bridge in mosquitto -c "$BROKER/a/mosquitto.conf" 2>>"$BROKER/stderr.txt"
  lan_bg bridge in mosquitto -c "$BROKER/b/mosquitto.conf" 2>>"$BROKER/stderr.txt"
  lan_wait_for 20 grep -q "as office-b-bridge" "$BROKER/a/log.txt" ||
    fail "the bridge did not connect"
  for h in alpha bravo relaya relayb; do lan_listen "$h"; done
  relay_start relaya
  relay_start relayb
  wait_connected relaya 1
  wait_connected relayb 1
  sleep 1
  echo "--- through two bridged brokers, each way once, nothing back"
  lan_send alpha "usr|nobody|alpha|20260101080000.rtf"
  lan_send bravo "grp|xo|bravo|20260101090000.rtf"
  lan_wait_for 30 heard_once bravo "usr|nobody|alpha|20260101080000.rtf"
  barrier
  check "B heard A's datagram once" heard_once bravo "usr|nobody|alpha|20260101080000.rtf"
  check "A heard B's datagram once" heard_once alpha "grp|xo|bravo|20260101090000.rtf"
  check "A heard its own once" heard_once alpha "usr|nobody|alpha|20260101080000.rtf"
  check "B heard its own once" heard_once bravo "grp|xo|bravo|20260101090000.rtf"
  for i in 1 2 3 4 5; do lan_send alpha --bare "usr|nobody|alpha|burst$i.rtf"; done
  barrier
  for i in 1 2 3 4 5; do check "burst$i crossed once" heard_once bravo "usr|nobody|alpha|burst$i.rtf"; done
  if [ $failed != 0 ]; then
    for h in alpha bravo relaya relayb; do echo "== $h heard"; cat "$LAN_DIR/$h/heard.txt"; echo "== $h relay"; cat "$LAN_DIR/$h/relay.txt" 2>/dev/null; done
    cat "$BROKER/a/log.txt" "$BROKER/b/log.txt" "$BROKER/stderr.txt"
  fi
  echo "$passed passed, $failed failed"
  [ $failed = 0 ]
  exit
fi

if [ "$part" = files ]; then
  # Two offices, each with a data folder of its own: the relays carry the message files.
  DA=$LAN_DIR/office-a DB=$LAN_DIR/office-b
  mkdir -p "$DA/Messages" "$DB/Messages"
  printf '[Relay]\r\nBroker=mqtt://10.213.0.1:1883\r\nSite=office\r\nCarryFiles=true\r\nAllowPlainText=true\r\n' > "$DA/CorvidelSys.ini"
  printf '[Relay]\r\nBroker=mqtt://10.214.0.1\r\nSite=office\r\nCarryFiles=true\r\nAllowPlainText=true\r\n' > "$DB/CorvidelSys.ini"
  lan_host alpha 11 $A br0 "$DA"
  lan_host relaya 20 $A br0 "$DA"
  lan_host bravo 11 $B br1 "$DB"
  lan_host relayb 20 $B br1 "$DB"
else
  lan_host alpha 11            # subnet A: a sender and listener
  lan_host relaya 20
  lan_host bravo 11 $B br1     # subnet B: a station and listener
  lan_host relayb 20 $B br1
  printf '[Profile]\r\nType=computer\r\n[Relay]\r\nBroker=mqtt://10.213.0.1:1883\r\nSite=test\r\n' > "$LAN_DATA/CorvidelSys.ini"
fi
[ "$part" = bridge ] || broker_start

if [ "$part" = check ]; then
  echo "--- a plain-text broker outside loopback is refused unless allowed"
  lan_as relaya "$relay_exe" --config "$LAN_DIR/relaya/Corvidel.ini" >"$LAN_DIR/relaya/refused.txt" 2>&1 </dev/null
  check "the relay ends with status 1" test $? = 1
  check "it says why" grep -q "plain-text connection to a broker outside this machine" "$LAN_DIR/relaya/refused.txt"
  echo "--- --check says what works"
  lan_as relaya "$relay_exe" --config "$LAN_DIR/relaya/Corvidel.ini" --allow-plaintext --check >"$LAN_DIR/relaya/check.txt" 2>&1
  check "--check ends with status 0" test $? = 0
  cat "$LAN_DIR/relaya/check.txt"
  check "the probe came back" grep -q "Probe published and received" "$LAN_DIR/relaya/check.txt"
  check "it names the broker" grep -q "Connected to 10.213.0.1:1883" "$LAN_DIR/relaya/check.txt"
  broker_stop

  echo "--- TLS with the site's CA and a login from the secrets file"
  if ! command -v openssl >/dev/null || ! command -v mosquitto_passwd >/dev/null; then
    fail "openssl or mosquitto_passwd missing"
  else
    (
      cd "$BROKER" || exit 1
      openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout ca.key -out ca.pem -days 2 \
        -subj "/CN=Corvidel test CA" 2>/dev/null &&
        openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout broker.key -out broker.csr \
          -subj "/CN=broker" 2>/dev/null &&
        printf 'subjectAltName=IP:10.213.0.1,IP:10.214.0.1\n' > san.ext &&
        openssl x509 -req -in broker.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out broker.pem -days 2 \
          -extfile san.ext 2>/dev/null &&
        mosquitto_passwd -b -c passwd relay-north 'right horse' 2>/dev/null
    ) || fail "cannot make the test CA"
    broker_start
    tls_ini=$LAN_DIR/tls
    mkdir -p "$tls_ini/data/Messages"
    printf '[Relay]\r\nBroker=mqtts://10.213.0.1\r\nSite=test\r\n' > "$tls_ini/data/CorvidelSys.ini"
    printf '[DataPath]\r\nPath=%s\r\n' "$tls_ini/data" > "$tls_ini/Corvidel.ini"
    secrets() { printf 'username = relay-north\npassword = %s\nca = %s\n' "$1" "$BROKER/ca.pem" > "$tls_ini/relay.conf"; chmod "$2" "$tls_ini/relay.conf"; }
    tls_check() { lan_as relaya "$relay_exe" --config "$tls_ini/Corvidel.ini" --secrets "$tls_ini/relay.conf" --check >"$LAN_DIR/relaya/tls.txt" 2>&1; }
    secrets 'right horse' 0600
    tls_check
    check "--check over TLS with the right login ends with status 0" test $? = 0
    cat "$LAN_DIR/relaya/tls.txt"
    check "it says TLS" grep -q "(TLS)" "$LAN_DIR/relaya/tls.txt"
    secrets 'wrong horse' 0600
    tls_check
    check "a wrong password: status 1" test $? = 1
    check "and the broker's refusal" grep -q "the broker refused" "$LAN_DIR/relaya/tls.txt"
    cat "$LAN_DIR/relaya/tls.txt"
    secrets 'right horse' 0644
    tls_check
    check "a secrets file others may read: status 1" test $? = 1
    check "and why" grep -q "may be read by others" "$LAN_DIR/relaya/tls.txt"
    # Another CA's certificate is not the broker's.
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout "$BROKER/other.key" \
      -out "$BROKER/other.pem" -days 2 -subj "/CN=Other CA" 2>/dev/null
    printf 'username = relay-north\npassword = right horse\nca = %s\n' "$BROKER/other.pem" > "$tls_ini/relay.conf"
    chmod 0600 "$tls_ini/relay.conf"
    tls_check
    check "a broker certificate of another CA: status 1" test $? = 1
    check "and no connection" grep -q "^Connecting: " "$LAN_DIR/relaya/tls.txt"
    cat "$LAN_DIR/relaya/tls.txt"
    broker_stop
  fi

  lan_as relaya "$relay_exe" --config "$LAN_DIR/relaya/Corvidel.ini" --allow-plaintext --check >"$LAN_DIR/relaya/check2.txt" 2>&1
  check "without a broker --check ends with status 1" test $? = 1
  check "and says it cannot connect" grep -q "Connecting: 10.213.0.1:1883" "$LAN_DIR/relaya/check2.txt"
  cat "$LAN_DIR/relaya/check2.txt"
  echo "$passed passed, $failed failed"
  [ $failed = 0 ]
  exit
fi

for h in alpha bravo relaya relayb; do lan_listen "$h"; done
relay_start relaya --allow-plaintext
relay_start relayb --allow-plaintext
wait_connected relaya 1
wait_connected relayb 1

if [ "$part" = files ]; then
  rtf() { printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 %s\\par}' "$1"; }
  echo "--- the message file goes with the datagram, and is in place before it"
  f1=20260101100000.rtf
  rtf "for the other office" > "$DA/Messages/$f1"
  lan_send alpha "usr|bob|alpha|$f1"
  lan_wait_for 30 heard_once bravo "usr|bob|alpha|$f1"
  barrier
  check "B heard the datagram once" heard_once bravo "usr|bob|alpha|$f1"
  check "B's data folder holds the same file" cmp -s "$DA/Messages/$f1" "$DB/Messages/$f1"
  wrote=$(grep -n "wrote message file $f1" "$LAN_DIR/relayb/relay.txt" | cut -d: -f1)
  sent=$(grep -n "broadcasting usr|bob|alpha|$f1" "$LAN_DIR/relayb/relay.txt" | cut -d: -f1)
  check "the file was written before the datagram went out" test -n "$wrote" -a -n "$sent" -a "${wrote:-0}" -lt "${sent:-0}"
  check "nothing came back to A" heard_once alpha "usr|bob|alpha|$f1"
  echo "--- the same message again: the file there is the same, the datagram goes out"
  lan_send alpha "grp|x|alpha|$f1"
  lan_wait_for 30 heard_once bravo "grp|x|alpha|$f1"
  check "B heard the second announcement" heard_once bravo "grp|x|alpha|$f1"

  echo "--- a link planted under the name is never written through"
  f2=20260101100100.rtf
  rtf "through a link" > "$DA/Messages/$f2"
  echo "keep me" > "$LAN_DIR/victim"
  ln -s "$LAN_DIR/victim" "$DB/Messages/$f2"
  f3=20260101100200.rtf
  rtf "the real one" > "$DA/Messages/$f3"
  rtf "someone else's" > "$DB/Messages/$f3"
  lan_send alpha "usr|bob|alpha|$f2" "usr|bob|alpha|$f3"
  barrier
  check "the link's target is unchanged" test "$(cat "$LAN_DIR/victim")" = "keep me"
  check "the link is still a link" test -L "$DB/Messages/$f2"
  check "the datagram naming it was dropped" heard_never bravo "usr|bob|alpha|$f2"
  check "another file of the same name is left alone" grep -q "someone else's" "$DB/Messages/$f3"
  check "and its datagram dropped" heard_never bravo "usr|bob|alpha|$f3"
  check "relay B says why" grep -q "refused: another file of that name" "$LAN_DIR/relayb/relay.txt"

  echo "--- a file larger than a message is not carried"
  f4=20260101100300.rtf
  head -c 600000 /dev/zero | tr '\0' 'x' > "$DA/Messages/$f4"
  lan_send alpha "usr|bob|alpha|$f4"
  barrier
  check "relay A says it is not carried" grep -q "Message file $f4 not carried" "$LAN_DIR/relaya/relay.txt"
  check "B has no such file" test ! -e "$DB/Messages/$f4"
  check "B did not hear a datagram for a file it lacks" heard_never bravo "usr|bob|alpha|$f4"

  for h in relaya relayb; do kill -0 "${rpid[$h]}" 2>/dev/null || fail "relay on $h ended on its own"; done
  if [ $failed != 0 ]; then
    for h in alpha bravo relaya relayb; do echo "== $h heard"; cat "$LAN_DIR/$h/heard.txt"; echo "== $h relay"; cat "$LAN_DIR/$h/relay.txt" 2>/dev/null; done
  fi
  echo "$passed passed, $failed failed"
  [ $failed = 0 ]
  exit
fi

echo "--- a datagram of subnet A is heard once in subnet B, and not again in A"
lan_send alpha "usr|nobody|alpha|20260101080000.rtf"
lan_wait_for 30 heard_once bravo "usr|nobody|alpha|20260101080000.rtf"
barrier
check "B heard it once" heard_once bravo "usr|nobody|alpha|20260101080000.rtf"
check "A heard it once, its own" heard_once alpha "usr|nobody|alpha|20260101080000.rtf"
check "the zero-length set-up does not cross" sh -c "! grep -q '^[0-9]* 10.214.0.20 0 \$' '$LAN_DIR/bravo/heard.txt'"
echo "--- and one of B in A"
lan_send bravo "grp|xo|bravo|20260101090000.rtf"
lan_wait_for 30 heard_once alpha "grp|xo|bravo|20260101090000.rtf"
barrier
check "A heard it once" heard_once alpha "grp|xo|bravo|20260101090000.rtf"
check "B heard it once" heard_once bravo "grp|xo|bravo|20260101090000.rtf"

echo "--- a real station in subnet B pops up a message sent in A"
if ! command -v Xvfb >/dev/null || ! command -v trayer >/dev/null || ! command -v xdotool >/dev/null; then
  fail "Xvfb, trayer or xdotool missing"
else
  xdotool() { timeout 5 "$(type -P xdotool)" "$@"; }
  dispno=$((100 + RANDOM % 400))
  while [ -e /tmp/.X11-unix/X$dispno ] || [ -e /tmp/.X$dispno-lock ]; do dispno=$((dispno + 1)); done
  Xvfb :$dispno -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  LAN_KIDS+=("$!")
  export DISPLAY=:$dispno
  lan_wait_for 10 xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start"
  trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
  LAN_KIDS+=("$!")
  lan_wait_for 10 sh -c 'timeout 5 xdotool search --onlyvisible --class trayer >/dev/null 2>&1' || fail "no tray host"
  # bravo: a client in group 1 that trusts the administrator's key.
  lan_profile_record 1 c p "x$(printf 'o%.0s' $(seq 31))" bravo > "$LAN_DATA/CorvidelUsr.dat"
  /usr/bin/python3 "$here/sign.py" new "$LAN_DIR/admin.key" > "$LAN_DIR/bravo/trusted-keys"
  chmod 0644 "$LAN_DIR/bravo/trusted-keys"
  QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="corvidel.info=true;corvidel.protocol.info=true" lan_station bravo "$station"
  spid=$LAN_LAST
  bound() { lan_in bravo ss -Hulnp "sport = :$LAN_PORT" | grep -q "pid=$spid,"; }
  lan_wait_for 60 bound || { fail "the station did not bind the port"; cat "$LAN_DIR/bravo/stderr.txt"; }
  shown() {
    local w
    for w in $(xdotool search --all --pid "$spid" --name '^Corvidel$' 2>/dev/null); do
      xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' &&
        [ "$(xwininfo -id "$w" | awk '/Width:/ {print $2}')" -gt 100 ] && return 0
    done
    return 1
  }
  file=$(date +%Y%m%d)101500.rtf
  printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 %s\\par}' "across the router" > "$LAN_DATA/Messages/$file"
  lan_send alpha "usr|bravo|alpha|$file"
  lan_wait_for 30 shown
  check "the station in B pops up" shown
  barrier
  check "it lists the message once" test "$(grep -c "new message $file from alpha" "$LAN_DIR/bravo/stderr.txt")" = 1

  echo "--- a signed control command from A is obeyed in B, and its replay refused"
  command=$(/usr/bin/python3 "$here/sign.py" sign "$LAN_DIR/admin.key" "ctu|bravo|msgbox|1Relayed command")
  lan_send alpha --bare "$command"
  lan_wait_for 30 grep -q "Relayed command" "$LAN_DIR/bravo/stderr.txt"
  check "B carried it out" grep -q 'control action "msgbox" from a trusted key' "$LAN_DIR/bravo/stderr.txt"
  lan_send alpha --bare "$command"
  lan_wait_for 30 heard_count_is bravo "$command" 2 || true
  barrier
  check "the replay crossed too" test "$(heard_count bravo "$command")" = 2
  check "B refused the replay" grep -q 'control action "msgbox" refused: .*seen before\|control action "msgbox" refused' "$LAN_DIR/bravo/stderr.txt"
  check "the box came once" test "$(grep -c "Relayed command" "$LAN_DIR/bravo/stderr.txt")" = 1
  kill -0 "$spid" 2>/dev/null || fail "the station ended on its own"
fi

echo "--- the broker stopped and started while messages are sent"
broker_stop
for i in 1 2 3; do lan_send alpha --bare "usr|nobody|alpha|outage$i.rtf"; sleep 0.3; done
broker_start
for i in 4 5; do lan_send alpha --bare "usr|nobody|alpha|outage$i.rtf"; done
wait_connected relaya 2
wait_connected relayb 2
barrier
for i in 1 2 3 4 5; do check "outage$i crossed once" heard_once bravo "usr|nobody|alpha|outage$i.rtf"; done
check "relay A logged the outage once" test "$(grep -c 'cannot be reached' "$LAN_DIR/relaya/relay.txt")" = 1

echo "--- a relay restarted: what it missed arrives once, nothing twice"
kill "${rpid[relayb]}"; wait "${rpid[relayb]}" 2>/dev/null
for i in 1 2 3; do lan_send alpha --bare "usr|nobody|alpha|away$i.rtf"; done
sleep 1
relay_start relayb --allow-plaintext
wait_connected relayb 3
check "the broker kept relay B's session" grep -q "session resumed" "$LAN_DIR/relayb/relay.txt"
barrier
for i in 1 2 3; do check "away$i arrived once" heard_once bravo "usr|nobody|alpha|away$i.rtf"; done
check "nothing from before the restart came again" heard_once bravo "usr|nobody|alpha|20260101080000.rtf"
for i in 1 2 3 4 5; do check "outage$i still once" heard_once bravo "usr|nobody|alpha|outage$i.rtf"; done

for h in relaya relayb; do kill -0 "${rpid[$h]}" 2>/dev/null || fail "relay on $h ended on its own"; done
if [ $failed != 0 ]; then
  for h in alpha bravo relaya relayb; do echo "== $h heard"; cat "$LAN_DIR/$h/heard.txt"; echo "== $h relay"; cat "$LAN_DIR/$h/relay.txt" 2>/dev/null; done
  echo "== bravo station"; cat "$LAN_DIR/bravo/stderr.txt"
  echo "== broker"; cat "$BROKER/log.txt"
fi
echo "$passed passed, $failed failed"
[ $failed = 0 ]
