#!/usr/bin/env bash
# The user is typing in a terminal while the station starts and when a message arrives, under a
# real window manager or compositor (one row each), with a notification server on the session
# bus. The station, trayless, waits unseen (minimised, or hidden where nothing is minimised)
# without taking the keyboard; the message reaches the user above the terminal, or through the
# notification where the compositor keeps the focused window on top; every key typed goes on
# reaching the terminal; the read receipt goes out only on the user's act. Also prints the time
# from the datagram to the window above.
#   desktops-on-display.sh <corvidel> <xfwm4|mutter|kwin|sway|weston>
# Screenshots are kept in $CORVIDEL_SHOTS when it is set.
# sway and weston run nested in an Xvfb screen (their X11 back end), the station on their
# XWayland: their headless back ends have no keyboard or pointer, so no key would pass through
# the compositor, and nothing could be photographed from outside.
set -u
station=$1
row=$2
# What each row expects. waits: the station's line once it waits. pops: the message window comes
# up above the terminal and the user clicks it; otherwise the user opens it from the
# notification. marks: it is marked as needing attention. wayland: the station runs in a Wayland
# session (on XWayland).
case $row in
  xfwm4 | mutter | kwin) waits="minimised on the task bar" pops=1 marks=1 wayland="" ;;
  sway) waits="hidden: the window manager does not minimise windows" pops=1 marks="" wayland=1 ;;
  weston) waits="hidden: the window manager does not minimise windows" pops="" marks="" wayland=1 ;;
  *) echo "unknown row $row: xfwm4, mutter, kwin, sway or weston" >&2; exit 2 ;;
esac
for tool in Xvfb xdotool xprop xwininfo python3 dbus-daemon; do
  command -v $tool >/dev/null || { echo "$tool missing: skipped"; exit 0; }
done
/usr/bin/python3 -c 'import dbus, dbusmock' 2>/dev/null || { echo "python3-dbusmock missing: skipped"; exit 0; }
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
pids=()
cleanup() { [ ${#pids[@]} -gt 0 ] && kill "${pids[@]}" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failed=()
fail() { failed+=("$*"); echo "FAIL: $*"; }
finish() {
  if [ ${#failed[@]} -eq 0 ]; then echo "1 passed, 0 failed"; exit 0; fi
  [ -s "$work/stderr.txt" ] && { echo "--- the station's standard error (end):"; tail -n 20 "$work/stderr.txt"; }
  echo "0 passed, 1 failed"
  exit 1
}
# A part of the desktop that does not come up ends the row as failed.
broken() { fail "$*"; finish; }
# xdotool can hang in an X call on a loaded machine: each call gives up after 5 s.
xdotool() { timeout 5 xdotool "$@"; }
# Times in milliseconds.
now() { local t=${EPOCHREALTIME//[.,]/}; echo $((t / 1000)); }
since() { local d=$(($2 - $1)) sign=""; [ $d -lt 0 ] && sign=- d=$((-d)); printf '%s%d.%02d\n' "$sign" $((d / 1000)) $((d % 1000 / 10)); }
shoot() {
  DISPLAY=$screen python3 "$work/screen.py" png "$work/$1.png"
  shot="$work/$1.png"
  if [ -n "${CORVIDEL_SHOTS:-}" ]; then
    mkdir -p "$CORVIDEL_SHOTS" && cp "$shot" "$CORVIDEL_SHOTS/desktop-$1.png" && shot="$CORVIDEL_SHOTS/desktop-$1.png"
  fi
}

# The screen as pixels, through libX11 itself: a PNG of the root window, a region's share of one
# colour and its number of colours, and the X server's own stacking of top-level windows.
cat > "$work/screen.py" <<'PY'
import array, ctypes as C, struct, sys, zlib
class XImage(C.Structure):
    _fields_ = [(n, C.c_int) for n in ("width", "height", "xoffset", "format")] + [("data", C.c_void_p)] + \
        [(n, C.c_int) for n in ("byte_order", "bitmap_unit", "bitmap_bit_order", "bitmap_pad", "depth",
                                 "bytes_per_line", "bits_per_pixel")]
x = C.CDLL("libX11.so.6")
x.XOpenDisplay.restype = C.c_void_p
x.XOpenDisplay.argtypes = [C.c_char_p]
x.XDefaultRootWindow.restype = C.c_ulong
x.XDefaultRootWindow.argtypes = [C.c_void_p]
x.XGetImage.restype = C.POINTER(XImage)
x.XGetImage.argtypes = [C.c_void_p, C.c_ulong, C.c_int, C.c_int, C.c_uint, C.c_uint, C.c_ulong, C.c_int]
x.XQueryTree.argtypes = [C.c_void_p, C.c_ulong, C.POINTER(C.c_ulong), C.POINTER(C.c_ulong),
                         C.POINTER(C.POINTER(C.c_ulong)), C.POINTER(C.c_uint)]
d = x.XOpenDisplay(None)
if not d:
    sys.exit("no display")
root = x.XDefaultRootWindow(d)
W, H = 1024, 768

def pixels(x0, y0, w, h):  # 0xRRGGBB values, row by row (the screens here are 24-bit TrueColor)
    x0, y0 = max(0, x0), max(0, y0)
    w, h = min(w, W - x0), min(h, H - y0)
    im = x.XGetImage(d, root, x0, y0, w, h, 0xffffffff, 2).contents
    raw = C.string_at(im.data, im.bytes_per_line * h)
    out = array.array("I")
    for r in range(h):
        out.frombytes(raw[r * im.bytes_per_line:r * im.bytes_per_line + 4 * w])
    return w, h, [p & 0xffffff for p in out]

def children(w):
    r, p, kids, n = C.c_ulong(), C.c_ulong(), C.POINTER(C.c_ulong)(), C.c_uint()
    x.XQueryTree(d, w, C.byref(r), C.byref(p), C.byref(kids), C.byref(n))
    return [kids[i] for i in range(n.value)], p.value

cmd = sys.argv[1]
if cmd == "png":
    w, h, px = pixels(0, 0, W, H)
    rgb = bytearray()
    for r in range(h):
        rgb.append(0)
        rgb += b"".join(struct.pack(">I", p)[1:] for p in px[r * w:(r + 1) * w])
    def chunk(t, b): return struct.pack(">I", len(b)) + t + b + struct.pack(">I", zlib.crc32(t + b))
    open(sys.argv[2], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                                  chunk(b"IDAT", zlib.compress(bytes(rgb))) + chunk(b"IEND", b""))
elif cmd == "region":  # X Y W H RRGGBB, a margin kept off the window's edges
    x0, y0, w, h = (int(v) for v in sys.argv[2:6])
    m = min(w, h) // 10
    w, h, px = pixels(x0 + m, y0 + m, w - 2 * m, h - 2 * m)
    print("%d%% terminal colour, %d colours" % (100 * px.count(int(sys.argv[6], 16)) // max(1, len(px)), len(set(px))))
elif cmd == "order":  # each window's top-level ancestor's place among the root's children, bottom first
    tops = children(root)[0]
    for w in sys.argv[2:]:
        w = int(w, 0)
        while True:
            parent = children(w)[1]
            if parent in (root, 0):
                break
            w = parent
        print(tops.index(w) if w in tops else -1)
PY

# The notification server's record, read and acted on through the session bus (python3-dbus).
cat > "$work/notices.py" <<'PY'
import sys, dbus
bus = dbus.SessionBus()
name = "org.freedesktop.Notifications"
if sys.argv[1] == "up":
    sys.exit(0 if bus.name_has_owner(name) else 1)
mock = dbus.Interface(bus.get_object(name, "/org/freedesktop/Notifications"), "org.freedesktop.DBus.Mock")
calls = [list(args) for _, args in mock.GetMethodCalls("Notify")]
if sys.argv[1] == "count":
    print(len(calls))
elif sys.argv[1] == "check":  # SUMMARY TEXT URGENCY: one notification, carrying the message
    summary, text, urgency = sys.argv[2], sys.argv[3], int(sys.argv[4])
    if len(calls) != 1:
        print("%d Notify calls: %s" % (len(calls), calls))
        sys.exit(1)
    app, _, _, got_summary, body, actions, hints, timeout = calls[0]
    got_urgency = int(hints["urgency"]) if "urgency" in hints else None
    print('app "%s", summary "%s", body "%s", actions %s, urgency %s, expire timeout %d' % (
        app, got_summary, body.replace("\n", "\\n"), [str(a) for a in actions], got_urgency, timeout))
    sys.exit(0 if app == "Corvidel" and got_summary == summary and text in body and ".rtf" not in body
             and [str(a) for a in actions] == ["default", "Open", "open", "Open", "dismiss", "Dismiss"]
             and got_urgency == urgency and timeout == 0 else 1)
elif sys.argv[1] == "act":  # ACTION: the user picks it on the last notification
    # The id the server handed back: the replaced one, else the next of its count.
    nid = issued = 0
    for args in calls:
        if args[1]:
            nid = int(args[1])
        else:
            issued += 1
            nid = issued
    mock.EmitSignal(name, "ActionInvoked", "us", [dbus.UInt32(nid), sys.argv[2]])
    print(nid)
PY
notices() { /usr/bin/python3 "$work/notices.py" "$@"; }

# The screen the user looks at: an Xvfb of its own (Xvfb picks a free display itself).
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null > "$work/xvfb" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/xvfb" ] && break; sleep 0.1; done
[ -s "$work/xvfb" ] || broken "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$work/xvfb")
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
# A session bus for this test alone, the window managers' and the station's, with a notification
# server on it before anything else can claim the name.
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/bus" ] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
/usr/bin/python3 -m dbusmock --session --template notification_daemon >/dev/null 2>"$work/mock.log" &
pids+=($!)
for _ in $(seq 100); do notices up && break; sleep 0.1; done
notices up || broken "the notification server did not come up: $(tail -n 3 "$work/mock.log" | tr '\n' ' ')"

# screen: where the user sees and types (xdotool, screenshots); DISPLAY: where the windows are.
screen=$DISPLAY
wm_log="$work/wm.log"
case $row in
  xfwm4) wm=(xfwm4) ;;
  mutter) wm=(mutter --x11 --replace --sm-disable) ;;
  kwin) wm=(kwin_x11 --replace) ;;
  sway)
    # sway refuses to run as root: then it runs as an ordinary user of a user namespace of its own.
    asuser=()
    [ "$(id -u)" = 0 ] && asuser=(unshare --map-user=1000 --map-group=1000)
    # The site's sway configuration takes the station's rules as packaged.
    printf '%s\n' 'xwayland enable' 'output * resolution 1024x768' \
      "include $here/../../packaging/sway/corvidel.conf" \
      "exec sh -c 'echo \"\$DISPLAY \$SWAYSOCK \$WAYLAND_DISPLAY\" > $work/inner'" > "$work/sway.conf"
    wm=("${asuser[@]}" env WLR_BACKENDS=x11 WLR_RENDERER=pixman sway -c "$work/sway.conf") ;;
  weston)
    printf '[core]\nidle-time=0\n[shell]\nlocking=false\npanel-position=none\n' > "$work/weston.ini"
    wm=(weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --xwayland
      --socket="corvidel-$$" -c "$work/weston.ini" --log="$wm_log") ;;
esac
command -v "${wm[0]}" >/dev/null || broken "$row cannot start: ${wm[0]} is not installed"
command -v xterm >/dev/null || broken "xterm is not installed (the user's window)"
"${wm[@]}" >>"$wm_log" 2>&1 &
wm_pid=$!
pids+=($wm_pid)
wm_up=""
for _ in $(seq 200); do
  kill -0 $wm_pid 2>/dev/null || break
  case $row in
    sway) [ -s "$work/inner" ] && wm_up=1 ;;
    weston) grep -q "xserver listening on display" "$wm_log" 2>/dev/null && wm_up=1 ;;
    *) id=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*# //p')
      [ -n "$id" ] && xprop -id "$id" >/dev/null 2>&1 && wm_up=1 ;;
  esac
  [ -n "$wm_up" ] && break
  sleep 0.1
done
[ -n "$wm_up" ] || broken "$row did not start within 20 s: $(tail -n 5 "$wm_log" | tr '\n' ' ')"
wayland_display=""
case $row in
  sway) read -r DISPLAY SWAYSOCK wayland_display < "$work/inner"; export SWAYSOCK ;;
  weston) DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$wm_log" | head -n 1)
    wayland_display=corvidel-$$ ;;
esac
export DISPLAY
echo "$row is up; the windows are on $DISPLAY, the screen is $screen${wayland_display:+, the Wayland display $wayland_display}"

# The user's window: a terminal that writes every key it gets to a file. Its background colour
# tells it apart on the screen.
term_bg=204080
xterm -maximized -bg "#$term_bg" -fg white -T terminal -e sh -c 'stty -icanon -echo; exec cat > "$0"' \
  "$work/typed.txt" >/dev/null 2>&1 &
pids+=($!)
term=""
for _ in $(seq 100); do
  term=$(xdotool search --onlyvisible --name '^terminal$' 2>/dev/null | head -n 1)
  [ -n "$term" ] && [ -e "$work/typed.txt" ] && break
  sleep 0.1
done
[ -n "$term" ] || broken "the terminal did not come up under $row"
# Its place on the screen: x y width height.
rect() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
  /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'; }
xtype() { DISPLAY=$screen xdotool type --delay 15 "$1"; }
# The user clicks into the terminal (on the screen, so through the compositor where there is
# one), away from the screen's middle where a pop-up may come, and types a word; it must arrive.
had=""
for _ in $(seq 3); do
  had=$(cat "$work/typed.txt")
  DISPLAY=$screen xdotool mousemove 40 300 click 1
  xtype "ready "
  for _ in $(seq 30); do [ "$(cat "$work/typed.txt")" = "${had}ready " ] && break 2; sleep 0.1; done
done
[ "$(cat "$work/typed.txt")" = "${had}ready " ] ||
  broken "the terminal does not get the keys typed under $row (it has \"$(cat "$work/typed.txt")\")"
term_rect=$(rect "$term")

# The user types on, word after word, without touching the mouse: the words $3... (over and over
# until the file $1 appears, or once when $1 is "once"), each logged to $2 when typed.
typing() {
  local stop=$1 log=$2 i=0
  shift 2
  : > "$log"
  while :; do
    xtype "${@:i % $# + 1:1}"
    printf %s "${@:i % $# + 1:1}" >> "$log"
    i=$((i + 1))
    if [ "$stop" = once ]; then [ $i -ge $# ] && break; else [ -e "$stop" ] && break; fi
    sleep 0.15
  done
  : > "$log.done"
}
# Whether every key typed since the terminal had $2 reached it (the log $1): "ok" or what it has.
keys_reached() {
  local expected typed
  for _ in $(seq 150); do [ -e "$1.done" ] && break; sleep 0.1; done
  expected="$2$(cat "$1")"
  for _ in $(seq 30); do [ "$(cat "$work/typed.txt")" = "$expected" ] && break; sleep 0.1; done
  typed=$(cat "$work/typed.txt")
  if [ "$typed" = "$expected" ]; then echo "ok: all $((${#typed} - ${#2})) keys typed, the terminal ends with \"${typed: -40}\""; else echo "it has \"$typed\", expected \"$expected\""; fi
}
active() { xprop -root -notype _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# //p'; }

port=47395
. "$here/station-folder.sh"
station_folder "$work" $port c "Test client" 'Fire drill at {\b three}'
text="Fire drill at three"

# Receipts heard on the port, each with the time it came.
python3 - $port "$work/receipts.txt" "$work/listening" <<'PY' &
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("", int(sys.argv[1])))
open(sys.argv[3], "w").close()
with open(sys.argv[2], "a", buffering=1) as out:
    while True:
        data = s.recv(65536)
        if data.startswith(b"rcp|"):
            out.write("%d %s\n" % (time.time() * 1000, data.decode("cp1252", "replace")))
PY
pids+=($!)
for _ in $(seq 50); do [ -e "$work/listening" ] && break; sleep 0.1; done
: >> "$work/receipts.txt"

# The binary may be being rebuilt: wait for it to be there.
for _ in $(seq 120); do [ -x "$station" ] && break; sleep 0.5; done
# The session the station sees: a Wayland one names its display, as the login manager would.
if [ -n "$wayland" ]; then
  session=(WAYLAND_DISPLAY="$wayland_display" XDG_SESSION_TYPE=wayland)
else
  session=(XDG_SESSION_TYPE=x11)
fi
# The user goes on typing while the station starts.
typed_before=$(cat "$work/typed.txt")
typing "$work/login-over" "$work/keys-login" at- login, &
pids+=($!)
env -u WAYLAND_DISPLAY "${session[@]}" QT_QPA_PLATFORM=xcb "$station" --config "$work/Corvidel.ini" \
  2>"$work/stderr.txt" &
pid=$!
pids+=($pid)
for _ in $(seq 300); do
  grep -q "Waiting for messages" "$work/stderr.txt" && break
  kill -0 $pid 2>/dev/null || broken "the station ended at start-up"
  sleep 0.1
done
waiting=$(grep -o "Waiting for messages.*" "$work/stderr.txt")
[ -n "$waiting" ] || broken "the station did not say it waits for messages within 30 s"
if [ "$waiting" = "Waiting for messages $waits" ]; then
  echo "ok: the station says \"$waiting\""
else
  fail "the station says \"$waiting\", expected \"Waiting for messages $waits\" under $row"
fi

# The station's windows that are viewable, larger than an icon and not iconic (mutter keeps an
# iconic window mapped, and does not draw it).
viewable() {
  local w
  for w in $(xdotool search --onlyvisible --pid $pid 2>/dev/null); do
    [ "$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')" -gt 100 ] 2>/dev/null &&
      ! xprop -id "$w" WM_STATE 2>/dev/null | grep -q "state: Iconic" && echo "$w"
  done
}
# The main window among them, in the Normal state.
shown() {
  local w
  for w in $(viewable); do
    xprop -id "$w" WM_NAME 2>/dev/null | grep -q '"Corvidel' && xprop -id "$w" WM_STATE 2>/dev/null |
      grep -q "state: Normal" && { echo "$w"; return; }
  done
}
# Each of the station's windows with its WM_STATE, map state and _NET_WM_STATE.
states() {
  local w
  for w in $(xdotool search --pid $pid 2>/dev/null); do
    printf '%s %s/%s [%s]; ' "$(printf 0x%x "$w")" "$(xprop -id "$w" WM_STATE 2>/dev/null | sed -n 's/.*state: //p')" \
      "$(xwininfo -id "$w" 2>/dev/null | sed -n 's/.*Map State: //p')" \
      "$(xprop -id "$w" -notype _NET_WM_STATE 2>/dev/null | sed -n 's/.*= //p')"
  done
}

# No message yet: no station window viewable for 2 s after the line (iconic or withdrawn).
login_window=""
for _ in $(seq 20); do login_window=$(viewable | head -n 1); [ -n "$login_window" ] && break; sleep 0.1; done
shoot "$row-login"
if [ -n "$login_window" ]; then
  fail "at login, with no message, the station's window $(printf 0x%x "$login_window") is viewable: $(xprop -id "$login_window" WM_NAME WM_STATE _NET_WM_STATE | tr '\n' ' ') ($shot)"
else
  echo "ok: no station window viewable at login ($(states)$shot)"
fi
: > "$work/login-over"
keys=$(keys_reached "$work/keys-login" "$typed_before")
if [ "${keys%%:*}" = ok ]; then
  echo "ok: the terminal kept the keyboard while the station started: ${keys#ok: }"
else
  fail "keys typed while the station started did not all reach the terminal: $keys; the active window is $(active); the station's windows: $(states)"
fi
calls=$(notices count)
[ "$calls" = 0 ] || fail "a notification was posted before any message: $calls Notify calls"

# Whether a region of the screen shows a window rather than the terminal or nothing: under 5% of
# the terminal's colour, and at least 8 colours.
on_screen() {
  local colours=${1%% colours}
  colours=${colours##* }
  [ "${1%%%*}" -lt 5 ] 2>/dev/null && [ "$colours" -ge 8 ] 2>/dev/null
}
# Whether window $1 is above the terminal. X window managers keep _NET_CLIENT_LIST_STACKING
# (bottom first), else the X server's order of their frames tells. Under sway and weston the X
# order is XWayland's, not what the compositor draws: there the screen itself must show the
# window where it is, with none of the terminal's colour.
above() {
  local w=$1 list s t i id
  if [ -n "$wayland" ]; then
    seen=$(DISPLAY=$screen python3 "$work/screen.py" region $(rect "$w") $term_bg)
    above_how="the screen at the window's place: $seen"
    on_screen "$seen"
    return
  fi
  list=$(xprop -root -notype _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*# //p' | tr -d ,)
  if [ -n "$list" ]; then
    s=-1 t=-1 i=0
    for id in $list; do
      [ $((id)) = "$w" ] && s=$i
      [ $((id)) = "$term" ] && t=$i
      i=$((i + 1))
    done
    above_how="_NET_CLIENT_LIST_STACKING (bottom first): $list; station $(printf 0x%x "$w") at $s, terminal $(printf 0x%x "$term") at $t"
  else
    read -r s t < <(python3 "$work/screen.py" order "$w" "$term" | tr '\n' ' ')
    above_how="no _NET_CLIENT_LIST_STACKING; frames in the X server's order: station at $s, terminal at $t"
  fi
  [ "$s" -ge 0 ] && [ "$t" -ge 0 ] && [ "$s" -gt "$t" ]
}
# sway: the window floats (the packaged rule) and the terminal keeps its tile whole.
sway_layout() {
  local how
  how=$(swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(n, floating=False):
    yield n, floating
    for c in n.get("nodes", []): yield from walk(c, floating)
    for c in n.get("floating_nodes", []): yield from walk(c, True)
for n, floating in walk(json.load(sys.stdin)):
    p = n.get("window_properties") or {}
    if p.get("class") == "corvidel" and p.get("title") == "Corvidel":
        print("floating" if floating else "tiled", n.get("type"), n.get("focused"))')
  echo "the station window in sway's tree: ${how:-not found}"
  [ "${how%% *}" = floating ]
}
terminal_kept() {
  local now_rect
  now_rect=$(rect "$term")
  if [ "$now_rect" = "$term_rect" ]; then
    echo "ok: the terminal keeps its place and size $1 ($now_rect)"
  else
    fail "the terminal was moved or resized $1: $now_rect, before $term_rect (x y width height)"
  fi
}

# The message arrives while the user types; the typing goes on for about 2 s.
typed_before=$(cat "$work/typed.txt")
sent=$(now)
python3 - "usr|$login|admin|20261212101010.rtf" $port <<'PY'
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
s.sendto(sys.argv[1].encode("cp1252"), ("255.255.255.255", int(sys.argv[2])))
PY
typing once "$work/keys-arrival" while- you- type, the- message- comes- up- and- keys- stay. &
pids+=($!)

# (a) Where it pops: viewable and above the terminal within 10 s.
win="" up=""
if [ -n "$pops" ]; then
  while [ $(($(now) - sent)) -lt 10000 ]; do
    win=$(shown)
    if [ -n "$win" ] && above "$win"; then up=$(now); break; fi
    sleep 0.1
  done
  if [ -n "$up" ]; then
    echo "ok: the message window is above the terminal ($above_how)"
    echo "time from the datagram to the window above the terminal: $(since "$sent" "$up") s"
  elif [ -z "$win" ]; then
    fail "the station's window did not come up (viewable, WM_STATE Normal) within 10 s of the message: $(states)"
  else
    fail "the message window is not above the terminal 10 s after the message: $above_how; the active window is $(active)"
  fi
  [ -n "$win" ] && echo "station window $(printf 0x%x "$win") at $(rect "$win") (x y width height)"
  if [ "$row" = sway ] && [ -n "$win" ]; then
    if how=$(sway_layout); then echo "ok: $how"; else fail "the message window does not float: $how"; fi
  fi
fi

# (n) The notification: one, from the sender, carrying the message's text, kept until acted on.
for _ in $(seq 100); do [ "$(notices count)" -ge 1 ] && break; sleep 0.1; done
if notice=$(notices check "New message from admin" "$text" 2); then
  echo "ok: one notification: $notice"
else
  fail "the notification is not the one expected (summary \"New message from admin\", the text in the body, the actions, urgency 2, no expiry): $notice"
fi
if [ -z "$pops" ]; then
  w=$(shown)
  s="no station window viewable"
  [ -n "$w" ] && s="station window $(printf 0x%x "$w") viewable at $(rect "$w"); the screen there: $(DISPLAY=$screen python3 "$work/screen.py" region $(rect "$w") $term_bg)"
  echo "at the arrival under $row (not asserted): $s; the active window is $(active)"
fi

# (b) Every key typed after the arrival reached the terminal.
keys=$(keys_reached "$work/keys-arrival" "$typed_before")
if [ "${keys%%:*}" = ok ]; then
  echo "ok: the terminal got every key typed after the arrival: ${keys#ok: }"
else
  fail "keys typed after the message did not all reach the terminal: $keys; the active window is $(active)"
fi
[ "$row" = sway ] && terminal_kept "after the arrival"

# (c) Marked as needing attention: _NET_WM_STATE_DEMANDS_ATTENTION or the urgency bit (256) of WM_HINTS.
if [ -z "$marks" ]; then
  w=${win:-$(shown)}
  [ -n "$w" ] && echo "attention marks under $row (not asserted): $(xprop -id "$w" -notype _NET_WM_STATE 2>/dev/null); WM_HINTS flags $(xprop -id "$w" -f WM_HINTS 32i ' $0' WM_HINTS 2>/dev/null | awk '{print $2}')"
else
  if [ -n "$win" ]; then
    attention=""
    for _ in $(seq 50); do
      state=$(xprop -id "$win" -notype _NET_WM_STATE 2>/dev/null)
      hints=$(xprop -id "$win" -f WM_HINTS 32i ' $0' WM_HINTS 2>/dev/null | awk '{print $2}')
      if [[ $state == *_NET_WM_STATE_DEMANDS_ATTENTION* ]] || (((${hints:-0} & 256) != 0)); then attention=1; break; fi
      sleep 0.1
    done
    if [ -n "$attention" ]; then
      echo "ok: marked as needing attention: $state; WM_HINTS flags ${hints:-none}"
    else
      supported=no
      xprop -root -notype _NET_SUPPORTED 2>/dev/null | grep -q _NET_WM_STATE_DEMANDS_ATTENTION && supported=yes
      fail "not marked as needing attention: $state; WM_HINTS flags ${hints:-none} (no urgency bit); $row lists _NET_WM_STATE_DEMANDS_ATTENTION in _NET_SUPPORTED: $supported"
    fi
  else
    fail "no window to mark as needing attention"
  fi
fi

# (d) The message on the screen: the window's place shows the window, not blank, not the terminal.
shoot "$row"
if [ -n "$pops" ]; then
  if [ -n "$win" ]; then
    seen=$(DISPLAY=$screen python3 "$work/screen.py" region $(rect "$win") $term_bg)
    if on_screen "$seen"; then
      echo "ok: the message window is on the screen ($seen; $shot)"
    else
      fail "the message window's place on the screen shows $seen ($shot)"
    fi
  else
    fail "no message window on the screen ($shot)"
  fi
else
  echo "screenshot at the arrival: $shot"
fi

# (e) No receipt before the user acts, for at least 3 s after the arrival; one within 10 s of the
# user's act: a click on the message window, or "Open" on the notification.
while [ $(($(now) - sent)) -lt 3000 ]; do sleep 0.1; done
early=""
if [ -s "$work/receipts.txt" ]; then
  early=1
  fail "a read receipt went out before the user acted, $(since "$sent" "$(head -n 1 "$work/receipts.txt" | cut -d' ' -f1)") s after the message: $(head -n 1 "$work/receipts.txt" | cut -d' ' -f2-); the active window is $(active)"
else
  echo "ok: no read receipt in the 3 s after the arrival while the user typed"
fi
acted=""
if [ -n "$pops" ]; then
  if [ -n "$up" ]; then
    read -r wx wy ww wh < <(rect "$win")
    # The user clicks inside the message window, below the middle, away from its buttons.
    acted=$(now) act="the user's click on the message window"
    DISPLAY=$screen xdotool mousemove $((wx + ww / 2)) $((wy + wh * 2 / 3)) click 1
  else
    fail "no message window on the screen for the user to click for a read receipt"
  fi
else
  acted=$(now)
  nid=$(notices act open) || fail "the notification server could not emit the action"
  act="\"Open\" on notification $nid"
  # The window comes up, above the terminal, and takes the keyboard: the user asked for it.
  win="" up=""
  while [ $(($(now) - acted)) -lt 10000 ]; do
    win=$(shown)
    [ -n "$win" ] && above "$win" && [ $(($(active))) = "$win" ] && { up=$(now); break; }
    sleep 0.1
  done
  [ -z "$up" ] && win=$(shown)
  if [ -n "$up" ]; then
    echo "ok: $(since "$acted" "$up") s after $act the message window $(printf 0x%x "$win") is viewable at $(rect "$win"), above the terminal ($above_how) and active"
  elif [ -z "$win" ]; then
    fail "no station window viewable within 10 s of $act ($(states))"
  elif ! above "$win"; then
    fail "the message window is viewable but not above the terminal 10 s after $act: $above_how; the active window is $(active)"
  else
    fail "the message window is above the terminal but not active 10 s after $act: _NET_ACTIVE_WINDOW is $(active), the window $(printf 0x%x "$win") ($(states))"
  fi
fi
if [ -n "$acted" ]; then
  if [ -n "$early" ]; then
    echo "(the receipt had gone before $act)"
  else
    for _ in $(seq 100); do [ -s "$work/receipts.txt" ] && break; sleep 0.1; done
    if [ -s "$work/receipts.txt" ]; then
      sleep 1
      echo "ok: a read receipt $(since "$acted" "$(head -n 1 "$work/receipts.txt" | cut -d' ' -f1)") s after $act: $(head -n 1 "$work/receipts.txt" | cut -d' ' -f2-)"
      [ "$(wc -l < "$work/receipts.txt")" = 1 ] ||
        fail "more than one read receipt: $(cut -d' ' -f2- "$work/receipts.txt" | tr '\n' ' ')"
    else
      fail "no read receipt within 10 s of $act"
    fi
  fi
  shoot "$row-read"
  echo "screenshot after $act: $shot"
fi
[ "$row" = sway ] && terminal_kept "after the user's click"
n=$(grep -c "Waiting for messages" "$work/stderr.txt")
[ "$n" = 1 ] || fail "the station said it waits for messages $n times: $(grep -o "Waiting for messages.*" "$work/stderr.txt" | tr '\n' ';')"
finish
