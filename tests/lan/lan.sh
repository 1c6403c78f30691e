# The LAN test bed, sourced by the scenarios and the benchmarks that need several hosts.
# Every host is a process holding a network and a UTS namespace of its own (no names under
# /run/netns, so nothing outlives the bed); the bridge lives in a namespace of its own, and each
# host hangs on it by a veth pair, with its own address on 10.213.0.0/24 and a default route
# through the bridge's side. Only namespaces made here ever carry a datagram.
#   source lan.sh; lan_init; lan_host alpha 11; lan_station alpha ...; lan_cleanup (trapped)

LAN_SUBNET=10.213.0
LAN_PORT=${LAN_PORT:-5891}
LAN_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
declare -A LAN_PID=()   # host name -> pid holding its namespaces
LAN_KIDS=()             # every process started into the bed, ended at clean-up

# Exit 0 with a SKIP line where the bed cannot be built: it needs root for namespaces.
lan_can_run() {
  if [ "$(id -u)" != 0 ]; then echo "SKIP: the LAN bed needs root to create namespaces"; return 1; fi
  if ! unshare --net --uts true 2>/dev/null; then echo "SKIP: cannot create namespaces here"; return 1; fi
  command -v nsenter >/dev/null && command -v ip >/dev/null || { echo "SKIP: iproute2 or nsenter missing"; return 1; }
}

# Refuses to go on in a namespace with a real interface up: the bed must be built inside
# one that is private (tests/isolated gives every test one).
lan_refuse_shared_namespace() {
  local up
  up=$(ip -o link show up | awk -F': ' '{print $2}' | grep -v '^lo$' || true)
  if [ -n "$up" ]; then echo "lan: refusing to run, interfaces other than lo are up: $up" >&2; exit 1; fi
}

lan_init() {
  lan_refuse_shared_namespace
  LAN_DIR=$(mktemp -d "${TMPDIR:-/tmp}/corvidel-lan.XXXXXX")
  chmod 0755 "$LAN_DIR"
  trap lan_cleanup EXIT
  trap 'exit 130' INT TERM
  mkdir -p "$LAN_DIR/data/Messages"
  LAN_DATA=$LAN_DIR/data
  lan_hold bridge
  lan_in bridge ip link set lo up
  lan_in bridge ip link add br0 type bridge
  lan_in bridge ip addr add $LAN_SUBNET.1/24 dev br0
  lan_in bridge ip link set br0 up
}

lan_cleanup() {
  local p
  for p in "${LAN_KIDS[@]}" "${LAN_PID[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${LAN_KIDS[@]}" "${LAN_PID[@]}"; do wait "$p" 2>/dev/null; done
  [ -n "${LAN_KEEP:-}" ] || rm -rf "$LAN_DIR"
}

# A process that holds a fresh network and UTS namespace until clean-up.
lan_hold() {
  unshare --net --uts sleep infinity &
  local pid=$! own
  own=$(readlink /proc/self/ns/net)
  for _ in $(seq 100); do
    [ "$(readlink /proc/$pid/ns/net 2>/dev/null)" != "$own" ] && break
    sleep 0.02
  done
  LAN_PID[$1]=$pid
}

# Runs a command in a host's namespaces (network and host name). nsenter execs the command,
# so a background lan_in's pid is the command's own when started through lan_bg.
lan_in() {
  local host=$1; shift
  nsenter -t "${LAN_PID[$host]}" -n -u -- "$@"
}

# lan_bg HOST in|as COMMAND...: lan_in or lan_as in the background, as one process whose pid,
# in LAN_LAST, is the program's own (so that it can be ended), ended at clean-up.
lan_bg() {
  local host=$1 how=$2; shift 2
  local -a prefix=(nsenter -t "${LAN_PID[$host]}" -n -u --)
  [ "$how" = as ] && prefix+=($(lan_env "$host"))
  ( exec "${prefix[@]}" "$@" ) &
  LAN_LAST=$!
  LAN_KIDS+=("$LAN_LAST")
}

# lan_host NAME LAST_OCTET [SUBNET BRIDGE DATA]: a host named NAME at 10.213.0.LAST_OCTET
# (or SUBNET.LAST_OCTET on BRIDGE, made by lan_subnet), with its own home and runtime folder
# under $LAN_DIR/NAME, and a Corvidel.ini naming the shared folder (or DATA).
lan_host() {
  local name=$1 octet=$2 subnet=${3:-$LAN_SUBNET} bridge=${4:-br0} data=${5:-$LAN_DATA}
  lan_hold "$name"
  lan_in bridge ip link add "v$name" type veth peer name eth0 netns "${LAN_PID[$name]}"
  lan_in bridge ip link set "v$name" master "$bridge" up
  lan_in "$name" hostname "$name"
  lan_in "$name" ip link set lo up
  lan_in "$name" ip addr add "$subnet.$octet/24" dev eth0
  lan_in "$name" ip link set eth0 up
  lan_in "$name" ip route add default via "$subnet.1"
  mkdir -p "$LAN_DIR/$name/home/.config" "$LAN_DIR/$name/tmp"
  mkdir -m 0700 -p "$LAN_DIR/$name/runtime"
  printf '[DataPath]\r\nPath=%s\r\n' "$data" > "$LAN_DIR/$name/Corvidel.ini"
}

# lan_subnet BRIDGE SUBNET: a second broadcast domain, SUBNET.0/24 on its own bridge in the
# bridge's namespace, which holds SUBNET.1 and routes nothing: broadcasts of one bridge never
# reach the other, and a server there (a broker) is reachable from both.
lan_subnet() {
  lan_in bridge ip link add "$1" type bridge
  lan_in bridge ip addr add "$2.1/24" dev "$1"
  lan_in bridge ip link set "$1" up
}

# Runs a command as the host's user would: its own HOME, XDG folders and runtime folder.
lan_as() {
  local host=$1; shift
  nsenter -t "${LAN_PID[$host]}" -n -u -- $(lan_env "$host") "$@"
}

# The env command of a host's user (the bed's paths have no blanks).
lan_env() {
  local h=$LAN_DIR/$1
  echo env HOME="$h/home" XDG_CONFIG_HOME="$h/home/.config" XDG_DATA_HOME="$h/home/.local/share" \
    XDG_CACHE_HOME="$h/home/.cache" XDG_STATE_HOME="$h/home/.local/state" XDG_CONFIG_DIRS="$h/etc-xdg" \
    XDG_RUNTIME_DIR="$h/runtime" TMPDIR="$h/tmp"
}

# lan_station HOST CORVIDEL [options...]: starts the station in the background; its pid goes
# to LAN_LAST, its standard error to $LAN_DIR/HOST/stderr.txt.
lan_station() {
  local host=$1 exe=$2; shift 2
  lan_bg "$host" as "$exe" --config "$LAN_DIR/$host/Corvidel.ini" --no-dialogs "$@" \
    >>"$LAN_DIR/$host/stdout.txt" 2>>"$LAN_DIR/$host/stderr.txt"
}

# lan_listen HOST: records every datagram on the port in that host to $LAN_DIR/HOST/heard.txt.
lan_listen() {
  local host=$1 out=$LAN_DIR/$1/heard.txt
  : > "$out"
  lan_bg "$host" in /usr/bin/python3 "$LAN_HERE/listen.py" "$LAN_PORT" "$out" </dev/null >/dev/null
  for _ in $(seq 100); do [ -e "$out.ready" ] && return 0; sleep 0.05; done
  echo "lan: the listener in $host did not start" >&2; return 1
}

# lan_send HOST [--bare] TEXT...: broadcasts from HOST as a station does.
lan_send() {
  local host=$1; shift
  lan_in "$host" /usr/bin/python3 "$LAN_HERE/send.py" "$LAN_PORT" "$@"
}

# A profile record of CorvidelUsr.dat (147 bytes): record number, mode a/c, notify p/f/n,
# 32 group flags, login (the host name where [Profile] Type is computer).
lan_profile_record() {
  local n=$1 mode=$2 notify=$3 groups=$4 login=$5
  printf '%03d%s%s%snn%-24s%-40s%-29s%16s%-14s\r' "$n" "$mode" "$notify" "${groups:0:16}" "$login" \
    "Station $login" "" "${groups:16:16}" ""
}

# lan_wait_for SECONDS COMMAND...: polls until the command succeeds; 1 when it never does.
lan_wait_for() {
  local tries=$(( $1 * 10 )); shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
