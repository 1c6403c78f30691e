#!/usr/bin/env python3
"""corvidel-send from start to datagram sent, beside notify-send on the same machine. Run by
hand inside the test wrapper, so that every datagram stays in a private namespace:
    tests/isolated bench/send_process.py [build/bin/corvidel-send]
- corvidel-send: real time from the process's start until its "grp" datagram arrives on the
  site's port, and until the process has ended (RUNS, 20; medians);
- notify-send (libnotify-bin): real time from its start until it has ended, which is when the
  notification server took the notification, against a python3-dbusmock notification daemon on
  a private session bus.
corvidel-send writes its message file into a data folder in a temporary folder, and sends
unsigned (no signing key in the wrapper's home)."""
import os, shutil, socket, statistics, subprocess, sys, tempfile, time

exe = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", "build", "bin", "corvidel-send"))
runs = int(os.environ.get("RUNS", "20"))
port = 5891
# python3-dbusmock is a Debian package: the system's interpreter has it.
system_python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable


def median_ms(values):
    return statistics.median(values) * 1000.0


def bench_send(work):
    data = os.path.join(work, "data")
    os.makedirs(os.path.join(data, "Messages"), exist_ok=True)
    open(os.path.join(data, "CorvidelSys.ini"), "w").write(f"[WinSock]\r\nPort={port}\r\n")
    ini = os.path.join(work, "Corvidel.ini")
    open(ini, "w").write("[DataPath]\r\nPath=data\r\n")
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEPORT, 1)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    sock.bind(("", port))
    sock.settimeout(30)
    to_datagram, to_exit = [], []
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    for i in range(runs + 1):
        start = time.perf_counter()
        p = subprocess.Popen([exe, "--config", ini, "--to", "@All Users", "--text", f"Backup {i} finished"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        while True:
            d, _ = sock.recvfrom(65535)
            if d.startswith(b"grp|"):
                arrived = time.perf_counter()
                break
        p.wait()
        ended = time.perf_counter()
        if p.returncode != 0:
            sys.exit(f"corvidel-send ended with {p.returncode}")
        if i > 0:  # the first run warms the page cache
            to_datagram.append(arrived - start)
            to_exit.append(ended - start)
    return to_datagram, to_exit


def bench_notify(work):
    if not shutil.which("notify-send"):
        return None
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, text=True)
    address = bus.stdout.readline().strip()
    env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address)
    daemon = subprocess.Popen([system_python, "-m", "dbusmock", "--session", "--template", "notification_daemon"],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):
            if subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.Notifications",
                               "/org/freedesktop/Notifications", "org.freedesktop.Notifications.GetServerInformation"],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
                break
            time.sleep(0.1)
        times = []
        for i in range(runs + 1):
            start = time.perf_counter()
            r = subprocess.run(["notify-send", "Backup", f"Backup {i} finished"], env=env)
            ended = time.perf_counter()
            if r.returncode != 0:
                sys.exit(f"notify-send ended with {r.returncode}")
            if i > 0:
                times.append(ended - start)
        return times
    finally:
        daemon.terminate()
        daemon.wait()
        bus.terminate()
        bus.wait()


with tempfile.TemporaryDirectory() as work:
    to_datagram, to_exit = bench_send(work)
    notify = bench_notify(work)
print(f"corvidel-send, start to datagram: median {median_ms(to_datagram):.1f} ms "
      f"(min {min(to_datagram) * 1000:.1f}, max {max(to_datagram) * 1000:.1f}) over {runs} runs")
print(f"corvidel-send, start to end:      median {median_ms(to_exit):.1f} ms")
if notify:
    print(f"notify-send, start to end:        median {median_ms(notify):.1f} ms "
          f"(min {min(notify) * 1000:.1f}, max {max(notify) * 1000:.1f})")
    print(f"ratio (datagram / notify-send):   {statistics.median(to_datagram) / statistics.median(notify):.2f}")
else:
    print("notify-send not installed (libnotify-bin): no comparison")
