#!/usr/bin/env bash
# How long a user working in a terminal waits for a message to show, on each desktop: from the
# datagram's send to the station's message window viewable, above the terminal, with the new
# message's text painted on the screen. One row per desktop, each with a session of its own set
# up as tests/app/desktops-on-display.sh does (bare: a plain Xvfb with a tray host, as
# tests/app/popup-on-display.sh), the user's terminal focused. Each row has one warm-up arrival,
# then ARRIVALS (11) timed ones, each a new message file "Alert number N"; between two, the
# window is closed as the user would (a close request, which sends it back to where it waits)
# and the next datagram goes once it waits again. weston shows no window above the user's work,
# the notification carries the message: there it is datagram to the Notify call with the text.
#   tests/isolated env QT_QPA_PLATFORM=xcb bash bench/desktop_popup.sh <corvidel> [rows...]
# rows: bare xfwm4 mutter kwin sway (the default) and weston. Screenshots of each row's last
# pop-up go to $CORVIDEL_SHOTS (default /tmp/bench-shots).
set -u
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
arrivals=${ARRIVALS:-11}
shots=${CORVIDEL_SHOTS:-/tmp/bench-shots}

# ---------------------------------------------------------------------------------------------
# One row, in a process of its own so that its session is torn down whatever happens. Appends
# to $DESKTOP_POPUP_OUT one line per arrival (see the measuring side's last lines), "note ..."
# lines, or "broken WHY".
one_row() {
  local station=$1 row=$2 out=$3
  # Not local: the exit trap needs them after the function has returned.
  pids=()
  work=$(mktemp -d)
  cleanup() {
    local p alive
    # Some compositors crash when ended (sway): no job notices for that.
    exec 2>/dev/null
    if [ ${#pids[@]} -gt 0 ]; then
      kill "${pids[@]}" 2>/dev/null
      for _ in $(seq 50); do
        alive=""
        for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
        [ -z "$alive" ] && break
        sleep 0.1
      done
      [ -n "$alive" ] && kill -9 "${pids[@]}" 2>/dev/null
    fi
    rm -rf "$work"
  }
  trap cleanup EXIT
  broken() {
    echo "broken $*" >> "$out"
    [ -s "$work/stderr.txt" ] && { echo "--- the station's standard error (end):"; tail -n 10 "$work/stderr.txt"; } >&2
    exit 1
  }
  xdotool() { timeout 5 xdotool "$@"; }

  local waits how
  case $row in
    bare) waits="in the tray" how=order ;;
    xfwm4 | mutter | kwin) waits="minimised on the task bar" how=stacking ;;
    sway) waits="hidden: the window manager does not minimise windows" how=screen ;;
    weston) waits="hidden: the window manager does not minimise windows" how=notify ;;
    *) broken "unknown row (bare, xfwm4, mutter, kwin, sway or weston)" ;;
  esac

  Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null > "$work/xvfb" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/xvfb" ] && break; sleep 0.1; done
  [ -s "$work/xvfb" ] || broken "Xvfb did not start"
  DISPLAY=:$(head -n 1 "$work/xvfb")
  export DISPLAY
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
  # A session bus with a notification server on it, as the test has.
  dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$work/bus" ] && break; sleep 0.1; done
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
  export DBUS_SESSION_BUS_ADDRESS
  /usr/bin/python3 -m dbusmock --session --template notification_daemon >/dev/null 2>"$work/mock.log" &
  pids+=($!)
  local up=""
  for _ in $(seq 100); do
    /usr/bin/python3 -c 'import dbus, sys; sys.exit(0 if dbus.SessionBus().name_has_owner("org.freedesktop.Notifications") else 1)' \
      2>/dev/null && { up=1; break; }
    sleep 0.1
  done
  [ -n "$up" ] || broken "the notification server did not come up"

  screen=$DISPLAY
  local wm_log="$work/wm.log" wm=() wayland_display=""
  case $row in
    bare) ;;
    xfwm4) wm=(xfwm4) ;;
    mutter) wm=(mutter --x11 --replace --sm-disable) ;;
    kwin) wm=(kwin_x11 --replace) ;;
    sway)
      # sway refuses to run as root: then it runs as an ordinary user of a user namespace.
      local asuser=()
      [ "$(id -u)" = 0 ] && asuser=(unshare --map-user=1000 --map-group=1000)
      printf '%s\n' 'xwayland enable' 'output * resolution 1024x768' \
        "include $top/packaging/sway/corvidel.conf" \
        "exec sh -c 'echo \"\$DISPLAY \$SWAYSOCK \$WAYLAND_DISPLAY\" > $work/inner'" > "$work/sway.conf"
      wm=("${asuser[@]}" env WLR_BACKENDS=x11 WLR_RENDERER=pixman sway -c "$work/sway.conf") ;;
    weston)
      printf '[core]\nidle-time=0\n[shell]\nlocking=false\npanel-position=none\n' > "$work/weston.ini"
      wm=(weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --xwayland
        --socket="corvidel-bench-$$" -c "$work/weston.ini" --log="$wm_log") ;;
  esac
  if [ "$row" = bare ]; then
    # The tray host at the bottom, out of the terminal's way.
    trayer --edge bottom --align right --widthtype request --height 24 >/dev/null 2>&1 &
    pids+=($!)
    "$top/tests/app/wait-tray.py" || broken "the tray host did not come up"
  else
    command -v "${wm[0]}" >/dev/null || broken "${wm[0]} is not installed"
    "${wm[@]}" >>"$wm_log" 2>&1 &
    local wm_pid=$! wm_up="" id
    pids+=("$wm_pid")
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
    [ -n "$wm_up" ] || broken "$row did not start within 20 s: $(tail -n 3 "$wm_log" | tr '\n' ' ')"
    case $row in
      sway) read -r DISPLAY SWAYSOCK wayland_display < "$work/inner"; export SWAYSOCK ;;
      weston) DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$wm_log" | head -n 1)
        wayland_display=corvidel-bench-$$ ;;
    esac
    export DISPLAY
  fi

  # The user's terminal, its background colour telling it apart on the screen.
  local term_bg=204080 term="" geometry=(-maximized)
  [ "$row" = bare ] && geometry=(-geometry 168x54+0+0)   # nothing maximises it there
  xterm "${geometry[@]}" -bg "#$term_bg" -fg white -T terminal -e sh -c 'stty -icanon -echo; exec cat > "$0"' \
    "$work/typed.txt" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    term=$(xdotool search --onlyvisible --name '^terminal$' 2>/dev/null | head -n 1)
    [ -n "$term" ] && [ -e "$work/typed.txt" ] && break
    sleep 0.1
  done
  [ -n "$term" ] || broken "the terminal did not come up"
  # The user clicks into it, away from the screen's middle, and types; the keys must arrive.
  for _ in $(seq 3); do
    DISPLAY=$screen xdotool mousemove 40 300 click 1
    DISPLAY=$screen xdotool type --delay 15 "ready "
    for _ in $(seq 30); do grep -q "ready " "$work/typed.txt" && break 2; sleep 0.1; done
  done
  grep -q "ready " "$work/typed.txt" || broken "the terminal does not get the keys typed"

  local port=47396
  . "$top/tests/app/station-folder.sh"
  station_folder "$work" $port c "Test client" 'Fire drill at {\b three}'
  # The site shows the newest message when one comes (the default keeps the oldest unread on
  # display, so from the second arrival on the text would not change).
  printf '[Messages]\r\nShowRecent=true\r\n' >> "$work/data/CorvidelSys.ini"
  local session=(XDG_SESSION_TYPE=x11)
  [ -n "$wayland_display" ] && session=(WAYLAND_DISPLAY="$wayland_display" XDG_SESSION_TYPE=wayland)
  env -u WAYLAND_DISPLAY "${session[@]}" QT_QPA_PLATFORM=xcb "$station" --config "$work/Corvidel.ini" \
    2>"$work/stderr.txt" &
  local pid=$!
  pids+=("$pid")
  for _ in $(seq 300); do
    grep -q "Waiting for messages" "$work/stderr.txt" && break
    kill -0 $pid 2>/dev/null || broken "the station ended at start-up"
    sleep 0.1
  done
  local waiting
  waiting=$(grep -o "Waiting for messages.*" "$work/stderr.txt")
  [ -n "$waiting" ] || broken "the station did not say it waits for messages within 30 s"
  [ "$waiting" = "Waiting for messages $waits" ] || echo "note: the station says \"$waiting\"" >> "$out"
  # Settled: a minimised window's hint is checked a second after the line.
  sleep 1.5

  mkdir -p "$shots"
  write_measure "$work/measure.py"
  SCREEN=$screen /usr/bin/python3 "$work/measure.py" "$how" $pid "$term" $port "$login" \
    "$work/data/Messages" "$arrivals" "$shots/$row.png" $term_bg >> "$out" 2>"$work/measure.err" ||
    broken "the measurement failed: $(tail -n 3 "$work/measure.err" | tr '\n' ' ')"
  grep -q "^arrival" "$out" || broken "no arrival measured: $(tail -n 3 "$work/measure.err" | tr '\n' ' ')"
}

# The measuring side: sends each datagram and polls the screen every 2 ms through libX11 itself
# (or the notification server's record through D-Bus) until what the user sees has changed.
write_measure() {
cat > "$1" <<'PY'
import array, ctypes as C, datetime, os, socket, struct, sys, time, zlib
how, pid, term, port, login, msgdir, count, shot, term_bg = sys.argv[1:10]
pid, term, port, count, term_bg = int(pid), int(term, 0), int(port), int(count), int(term_bg, 16)
POLL = 0.002
LIMIT = 10.0

def out(line):
    print(line, flush=True)

def message(i):
    # Names of 14 digits, a time stamp: each arrival a new file, later than the last.
    name = (datetime.datetime(2026, 12, 12, 10, 11, 10) + datetime.timedelta(seconds=i)).strftime("%Y%m%d%H%M%S.rtf")
    with open(os.path.join(msgdir, name), "w") as f:
        f.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs48\\b Alert number %d\\b0\\par}" % i)
    return name

def send(name):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    data = ("usr|%s|admin|%s" % (login, name)).encode("cp1252")
    t0 = time.monotonic()
    s.sendto(data, ("255.255.255.255", port))
    s.close()
    return t0

def ms(t):
    return "%.1f" % (1000 * t)

class XImage(C.Structure):
    _fields_ = [(n, C.c_int) for n in ("width", "height", "xoffset", "format")] + [("data", C.c_void_p)] + \
        [(n, C.c_int) for n in ("byte_order", "bitmap_unit", "bitmap_bit_order", "bitmap_pad", "depth",
                                 "bytes_per_line", "bits_per_pixel")]
class Attrs(C.Structure):
    _fields_ = [(n, C.c_int) for n in ("x", "y", "width", "height", "border_width", "depth")] + \
        [("visual", C.c_void_p), ("root", C.c_ulong)] + \
        [(n, C.c_int) for n in ("klass", "bit_gravity", "win_gravity", "backing_store")] + \
        [("backing_planes", C.c_ulong), ("backing_pixel", C.c_ulong), ("save_under", C.c_int),
         ("colormap", C.c_ulong), ("map_installed", C.c_int), ("map_state", C.c_int),
         ("all_event_masks", C.c_long), ("your_event_mask", C.c_long), ("do_not_propagate_mask", C.c_long),
         ("override_redirect", C.c_int), ("screen", C.c_void_p)]
class ClientMessage(C.Structure):
    _fields_ = [("type", C.c_int), ("serial", C.c_ulong), ("send_event", C.c_int), ("display", C.c_void_p),
                ("window", C.c_ulong), ("message_type", C.c_ulong), ("format", C.c_int), ("l", C.c_long * 5),
                ("pad", C.c_long * 12)]
x = C.CDLL("libX11.so.6")
x.XOpenDisplay.restype = C.c_void_p
x.XOpenDisplay.argtypes = [C.c_char_p]
x.XDefaultRootWindow.restype = C.c_ulong
x.XDefaultRootWindow.argtypes = [C.c_void_p]
x.XGetImage.restype = C.POINTER(XImage)
x.XGetImage.argtypes = [C.c_void_p, C.c_ulong, C.c_int, C.c_int, C.c_uint, C.c_uint, C.c_ulong, C.c_int]
x.XQueryTree.argtypes = [C.c_void_p, C.c_ulong, C.POINTER(C.c_ulong), C.POINTER(C.c_ulong),
                         C.POINTER(C.POINTER(C.c_ulong)), C.POINTER(C.c_uint)]
x.XInternAtom.restype = C.c_ulong
x.XInternAtom.argtypes = [C.c_void_p, C.c_char_p, C.c_int]
x.XGetWindowProperty.argtypes = [C.c_void_p, C.c_ulong, C.c_ulong, C.c_long, C.c_long, C.c_int, C.c_ulong,
                                 C.POINTER(C.c_ulong), C.POINTER(C.c_int), C.POINTER(C.c_ulong),
                                 C.POINTER(C.c_ulong), C.POINTER(C.c_void_p)]
x.XGetWindowAttributes.argtypes = [C.c_void_p, C.c_ulong, C.POINTER(Attrs)]
x.XTranslateCoordinates.argtypes = [C.c_void_p, C.c_ulong, C.c_ulong, C.c_int, C.c_int,
                                    C.POINTER(C.c_int), C.POINTER(C.c_int), C.POINTER(C.c_ulong)]
x.XSendEvent.argtypes = [C.c_void_p, C.c_ulong, C.c_int, C.c_long, C.c_void_p]
x.XFree.argtypes = [C.c_void_p]
x.XFlush.argtypes = [C.c_void_p]
x.XSync.argtypes = [C.c_void_p, C.c_int]
# A window that goes while it is looked at is no reason to end.
on_error = C.CFUNCTYPE(C.c_int, C.c_void_p, C.c_void_p)(lambda d, e: 0)
x.XSetErrorHandler(on_error)

d = x.XOpenDisplay(None)  # where the windows are
s = x.XOpenDisplay(os.environ["SCREEN"].encode()) if os.environ["SCREEN"] != os.environ["DISPLAY"] else d
if not d or not s:
    sys.exit("no display")
root, sroot = x.XDefaultRootWindow(d), x.XDefaultRootWindow(s)
atom = lambda n: x.XInternAtom(d, n.encode(), 0)
A_PID, A_STATE, A_NAME, A_STACK = atom("_NET_WM_PID"), atom("WM_STATE"), atom("WM_NAME"), atom("_NET_CLIENT_LIST_STACKING")
A_PROTOCOLS, A_DELETE = atom("WM_PROTOCOLS"), atom("WM_DELETE_WINDOW")

def prop(w, a):
    t, f, n, after, data = C.c_ulong(), C.c_int(), C.c_ulong(), C.c_ulong(), C.c_void_p()
    if x.XGetWindowProperty(d, w, a, 0, 4096, 0, 0, C.byref(t), C.byref(f), C.byref(n), C.byref(after),
                            C.byref(data)) != 0 or not data.value:
        return None
    try:
        if f.value == 32:
            return list(C.cast(data, C.POINTER(C.c_long))[:n.value])
        return C.string_at(data, n.value)
    finally:
        x.XFree(data)

def attrs(w):
    a = Attrs()
    return a if x.XGetWindowAttributes(d, w, C.byref(a)) else None

def children(w):
    r, p, kids, n = C.c_ulong(), C.c_ulong(), C.POINTER(C.c_ulong)(), C.c_uint()
    if not x.XQueryTree(d, w, C.byref(r), C.byref(p), C.byref(kids), C.byref(n)):
        return [], 0
    out = [kids[i] for i in range(n.value)]
    if kids:
        x.XFree(kids)
    return out, p.value

def find_station():
    todo = [root]
    while todo:
        w = todo.pop()
        kids = children(w)[0]
        todo += kids
        if w != root and (prop(w, A_PID) or [0])[0] == pid and (prop(w, A_NAME) or b"").startswith(b"Corvidel"):
            a = attrs(w)
            if a and a.width > 100:
                return w
    return 0

def wm_state(w):
    v = prop(w, A_STATE)
    return v[0] if v else None

def viewable(w):
    a = attrs(w)
    return bool(a) and a.map_state == 2 and wm_state(w) != 3

def place(w):
    a = attrs(w)
    if not a:
        return None
    xx, yy, child = C.c_int(), C.c_int(), C.c_ulong()
    x.XTranslateCoordinates(d, w, root, 0, 0, C.byref(xx), C.byref(yy), C.byref(child))
    return xx.value, yy.value, a.width, a.height

# XDestroyImage is a macro; for an image of XGetImage it frees the data and the structure.
libc = C.CDLL(None)
libc.free.argtypes = [C.c_void_p]
def free_image(p):
    libc.free(p.contents.data)
    libc.free(C.cast(p, C.c_void_p))

def pixels(x0, y0, w, h):  # 0xRRGGBB values, row by row (24-bit TrueColor screens)
    x0, y0 = max(0, x0), max(0, y0)
    w, h = max(1, min(w, 1024 - x0)), max(1, min(h, 768 - y0))
    p = x.XGetImage(s, sroot, x0, y0, w, h, 0xffffff, 2)
    if not p:
        return w, h, array.array("I")
    im = p.contents
    raw = C.string_at(im.data, im.bytes_per_line * h)
    free_image(p)
    px = array.array("I")
    for r in range(h):
        px.frombytes(raw[r * im.bytes_per_line:r * im.bytes_per_line + 4 * w])
    return w, h, px

def top_index(w):
    tops = children(root)[0]
    while True:
        parent = children(w)[1]
        if parent in (root, 0):
            break
        w = parent
    return tops.index(w) if w in tops else -1

def crop(px, pw, x0, y0, w, h):
    out = array.array("I")
    for r in range(y0, y0 + h):
        out.extend(px[r * pw + x0:r * pw + x0 + w])
    return out

def painted(px):  # a window drawn there: hardly any of the terminal's colour, and some colours
    return len(px) > 0 and px.count(term_bg) * 20 < len(px) and len(set(px[::7])) >= 8

def look(w, where):
    """Whether the window is above the terminal, and its text area's pixels on the screen; under
    sway both from one picture of the window's place, so that they are of the same frame."""
    x0, y0, ww, hh = where
    if how == "screen":
        # The screen at the window's place shows a window, not the terminal's colour.
        pw, ph, px = pixels(x0, y0, ww, hh)
        if (pw, ph) != (ww, hh):
            return False, None
        m = min(ww, hh) // 10
        up = painted(crop(px, pw, m, m, ww - 2 * m, hh - 2 * m))
        return up, crop(px, pw, *area) if up and area else None
    if how == "stacking":
        stack = prop(root, A_STACK) or []
        up = w in stack and term in stack and stack.index(w) > stack.index(term)
    else:  # order: the X server's stacking of the top-level windows (no window manager)
        a, b = top_index(w), top_index(term)
        up = a >= 0 and b >= 0 and a > b
    return up, pixels(x0 + area[0], y0 + area[1], area[2], area[3])[2] if up and area else None

def ink(px):  # the pixels that are not the editor's white paper
    return len(px) - px.count(0xffffff)

def text_area(w):
    # The incoming message's editor: the largest run of rows that are mostly white (the text
    # leaves most of each of its rows white), its inner columns those white on its first row.
    x0, y0, ww, hh = place(w)
    _, _, px = pixels(x0, y0, ww, hh)
    white_rows = [r for r in range(hh) if px[r * ww:(r + 1) * ww].count(0xffffff) > ww // 2]
    runs, start, prev = [], None, None
    for r in white_rows + [None]:
        if start is not None and (r is None or r != prev + 1):
            runs.append((prev - start + 1, start, prev))
            start = None
        if r is not None and start is None:
            start = r
        prev = r
    if not runs:
        return None
    height, first, last = max(runs)
    cols = [c for c in range(ww) if px[first * ww + c] == 0xffffff]
    return cols[0] + 2, first + 2, cols[-1] - cols[0] - 4, height - 4

def close(w):
    # The user closes the window: the window manager's close button sends this.
    ev = ClientMessage(type=33, send_event=1, display=d, window=w, message_type=A_PROTOCOLS, format=32)
    ev.l[0], ev.l[1] = A_DELETE, 0
    x.XSendEvent(d, w, 0, 0, C.byref(ev))
    x.XFlush(d)

def png(path):
    w, h, px = pixels(0, 0, 1024, 768)
    rgb = bytearray()
    for r in range(h):
        rgb.append(0)
        rgb += b"".join(struct.pack(">I", p)[1:] for p in px[r * w:(r + 1) * w])
    def chunk(t, b): return struct.pack(">I", len(b)) + t + b + struct.pack(">I", zlib.crc32(t + b))
    open(path, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                           chunk(b"IDAT", zlib.compress(bytes(rgb))) + chunk(b"IEND", b""))

if how == "notify":
    import dbus
    bus = dbus.SessionBus()
    mock = dbus.Interface(bus.get_object("org.freedesktop.Notifications", "/org/freedesktop/Notifications"),
                          "org.freedesktop.DBus.Mock")
    seen = 0
    for i in range(count + 1):
        name = message(i)
        text = "Alert number %d" % i
        t0 = send(name)
        got = None
        while time.monotonic() - t0 < LIMIT:
            calls = mock.GetMethodCalls("Notify")
            if any(text in str(args[4]) for _, args in calls[seen:]):
                got = time.monotonic() - t0
                seen = len(calls)
                break
            time.sleep(POLL)
        if got is None:
            sys.exit("arrival %d: no Notify call with its text within %d s" % (i, LIMIT))
        out("%s %d %s - - - - -" % ("warmup" if i == 0 else "arrival", i, ms(got)))
        time.sleep(0.5)
    w = find_station()
    out("note: after the arrivals the station's window is %s" % (
        "viewable" if w and viewable(w) else "not viewable (as expected: the notification carries the message)"))
    png(shot)
    sys.exit(0)

win = seen_win = renewed = 0
area = None      # the text area, relative to the window
before = None    # its pixels at the end of the previous arrival
before_ink = 0
STILL = 0.3      # the picture is final once it has not changed for this long
for i in range(count + 1):
    name = message(i)
    t0 = send(name)
    t_view = t_above = t_text = t_done = None
    shown = None     # the text area's picture, and since when it is on the screen unchanged
    while time.monotonic() - t0 < LIMIT:
        t = time.monotonic()
        if not win or not attrs(win):
            win = find_station()
        up = False
        where = win and viewable(win) and place(win)
        if where:
            t_view = t_view or t - t0
            up, now = look(win, where)
        if up:
            t_above = t_above or t - t0
            if area is None:
                # The warm-up, before the text area is known: the whole window, once drawn.
                now = pixels(*where)[2]
                fresh = painted(now)
            else:
                # The new text: not the last message's picture, and about as much ink (not a blank
                # or unpainted window).
                fresh = now != before and before_ink <= 2 * ink(now) <= 4 * before_ink
            if shown is None:
                if fresh:
                    t_text = t - t0
                    shown = (now, t)
            elif now != shown[0]:
                # Still changing (a compositor's map animation): the timer stops on the final picture.
                shown = (now, t)
            if shown and t - shown[1] >= STILL:
                t_done = shown[1] - t0
                break
        elif shown:
            shown = None  # gone again: what counts is the picture that stays
        time.sleep(POLL)
    if t_done is None:
        sys.exit("arrival %d: not up, above the terminal with its text within %d s (window 0x%x, viewable %s, above %s, text %s)"
                 % (i, LIMIT, win, t_view, t_above, t_text))
    time.sleep(0.5)
    if not attrs(win):
        win = find_station()
    where = place(win)
    if where is None:
        sys.exit("arrival %d: the station's window went away once shown" % i)
    if seen_win and win != seen_win:
        renewed += 1
    seen_win = win
    check = "-"
    if area is None:
        area = text_area(win)
        if area is None:
            sys.exit("no text area found in the window")
        out("note: text area %s in the window at %s" % (area, where))
    else:
        # Whether the picture the timer stopped on is still the one shown half a second later.
        check = "same" if pixels(where[0] + area[0], where[1] + area[1], area[2], area[3])[2] == shown[0] else "changed"
    before = pixels(where[0] + area[0], where[1] + area[1], area[2], area[3])[2]
    before_ink = ink(before)
    if i == count:
        png(shot)
    # Back to waiting: closed, then iconic or unmapped (and under sway gone from the screen).
    close(win)
    t1 = time.monotonic()
    def gone():
        w = win if attrs(win) else find_station()
        return not (w and viewable(w)) and (how != "screen" or not look(w, where)[0])
    while time.monotonic() - t1 < 3 and not gone():
        time.sleep(0.01)
    back = ms(time.monotonic() - t1) if gone() else "-"
    # kind, number, to the final text, to viewable, to above, to the first new text, closed to
    # waiting, the final picture checked
    out("%s %d %s %s %s %s %s %s" % ("warmup" if i == 0 else "arrival", i, ms(t_done), ms(t_view), ms(t_above),
                                     ms(t_text) if t_text else "-", back, check))
    time.sleep(0.5)
if renewed:
    out("note: the station's window was a new X window (a new id) at %d of %d arrivals" % (renewed, count))
PY
}

# ---------------------------------------------------------------------------------------------
if [ -n "${DESKTOP_POPUP_ROW:-}" ]; then
  one_row "$1" "$DESKTOP_POPUP_ROW" "$DESKTOP_POPUP_OUT"
  exit $?
fi

station=${1:?usage: desktop_popup.sh <corvidel> [bare xfwm4 mutter kwin sway weston]}
station=$(realpath "$station")
shift
rows=("$@")
[ ${#rows[@]} -gt 0 ] || rows=(bare xfwm4 mutter kwin sway)
for tool in Xvfb xdotool xprop xterm trayer dbus-daemon; do
  command -v $tool >/dev/null || { echo "$tool missing" >&2; exit 1; }
done
/usr/bin/python3 -c 'import dbus, dbusmock' 2>/dev/null || { echo "python3-dbusmock missing" >&2; exit 1; }
if ldd "$station" 2>/dev/null | grep -q libasan; then
  build="$station (with AddressSanitizer: slower than a release build)"
else
  build="$station (no sanitizer)"
fi
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
echo "station: $build"
echo "load average at start: $load_start ($(nproc) cores), $(date '+%Y-%m-%d %H:%M')"
for row in "${rows[@]}"; do
  echo "--- $row"
  # Into a file, not a pipe: nothing left behind by a row can hold the output open.
  DESKTOP_POPUP_ROW=$row DESKTOP_POPUP_OUT="$results/$row" timeout 600 bash "$0" "$station" >"$results/$row.log" 2>&1
  sed 's/^/  /' "$results/$row.log"
  grep -v '^arrival\|^warmup' "$results/$row" 2>/dev/null | sed 's/^/  /'
done
load_end=$(cut -d' ' -f1-3 /proc/loadavg)

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) printf "%.1f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# column N of the timed arrivals' lines, "-" left out
column() { awk -v n="$2" '/^arrival/ && $n != "-" { print $n }' "$1"; }
echo
echo "Milliseconds from the datagram's send. Median and worst of the timed arrivals; beside them the"
echo "median time to the window viewable (mapped, not iconic) and the warm-up arrival, the first after"
echo "the start (to the whole window's final picture: no earlier text to compare with)."
echo
printf '| %-6s | %-51s | %7s | %7s | %2s | %8s | %8s |\n' row "until" median worst of viewable "1st arr."
printf '|%s|\n' "--------|-----------------------------------------------------|---------|---------|----|----------|----------"
for row in "${rows[@]}"; do
  f=$results/$row
  what="window viewable, above the terminal, new text final"
  [ "$row" = weston ] && what="Notify call with the text (weston: no window above)"
  if ! grep -q '^arrival' "$f" 2>/dev/null; then
    printf '| %-6s | %-51s | %s |\n' "$row" "$what" "$(grep -h '^broken' "$f" 2>/dev/null | head -n 1 || echo failed)"
    continue
  fi
  printf '| %-6s | %-51s | %7s | %7s | %2s | %8s | %8s |\n' "$row" "$what" "$(column "$f" 3 | median)" \
    "$(column "$f" 3 | sort -g | tail -n 1)" "$(grep -c '^arrival' "$f")" "$(column "$f" 4 | median | grep . || echo -)" \
    "$(awk '/^warmup/ { print $3 }' "$f")"
done
echo
for row in "${rows[@]}"; do
  f=$results/$row
  grep -q '^arrival' "$f" 2>/dev/null || continue
  echo "$row, each arrival: $(column "$f" 3 | tr '\n' ' ')"
  [ "$row" = weston ] && continue
  stayed=$(awk '/^arrival|^warmup/ && $7 == "-"' "$f" | wc -l)
  [ "$stayed" -gt 0 ] && echo "  the window stayed on the screen after $stayed of $(grep -c '^arrival\|^warmup' "$f") close requests: those arrivals came to it shown"
  changed=$(awk '/^arrival/ && $8 == "changed"' "$f" | wc -l)
  [ "$changed" -gt 0 ] && echo "  $changed arrivals: the text area changed again after the timer stopped"
done
echo
echo "load average: $load_start at start, $load_end at end; screenshots in $shots"
