#!/usr/bin/env python3
"""Whole-process figures of corvidel-scheduler, run by hand inside the test wrapper so that
every datagram stays in a private namespace:
    tests/isolated bench/scheduler_process.py [build/bin/corvidel-scheduler]
- delivery: real time from the start of the due minute to the datagram's arrival (RUNS, 20);
- idle: wake-ups (context switches) of the service with 999 active schedules over IDLE_SECONDS
  (600), with the service's clock placed between two due minutes;
- memory: resident size of that idle service.
The service's clock is moved with --time-offset so that a due minute comes within seconds."""
import datetime, os, socket, statistics, subprocess, sys, tempfile, time

exe = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", "build", "bin", "corvidel-scheduler"))
runs = int(os.environ.get("RUNS", "20"))
idle_s = int(os.environ.get("IDLE_SECONDS", "600"))
port = 5891
host = socket.gethostname().split(".")[0].lower()


def record(n, kind, time_field, msg, day=""):
    fields = [(f"{n:03d}", 3), (kind, 6), ("", 10), (day, 3), (time_field, 8), ("Usr", 3), ("01", 2),
              ("bench", 24), ("alice", 24), (msg, 128)]
    return b"".join(v.encode().ljust(w) for v, w in fields) + b"\r"


def setup(work, records):
    data = os.path.join(work, "data")
    os.makedirs(os.path.join(data, "Messages"), exist_ok=True)
    open(os.path.join(data, "Messages", "m.rtf"), "w").write("{\\rtf1 m}")
    open(os.path.join(data, "CorvidelSys.ini"), "w").write(
        f"[WinSock]\r\nPort={port}\r\n[Scheduler]\r\nPcName={host}\r\n")
    open(os.path.join(data, "CorvidelSch.dat"), "wb").write(b"".join(records))
    ini = os.path.join(work, "Corvidel.ini")
    open(ini, "w").write(f"[DataPath]\r\nPath={data}\r\n")
    return ini


def start(work, ini, offset):
    env = dict(os.environ, STATE_DIRECTORY=os.path.join(work, "state"))
    return subprocess.Popen([exe, "--config", ini, "--time-offset", str(offset)], env=env,
                            stderr=subprocess.DEVNULL)


def listener():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("", port))
    return s


def delivery():
    lat = []
    sock = listener()
    for i in range(runs):
        with tempfile.TemporaryDirectory() as work:
            # The service's clock 3 s before a whole minute.
            now = time.time()
            due_service = (int(now) // 60 + 2) * 60
            offset = round(due_service - 3 - now)
            due_real = due_service - offset
            t = datetime.datetime.fromtimestamp(due_service)
            ini = setup(work, [record(1, "Daily", t.strftime("%H:%M"), "m.rtf")])
            p = start(work, ini, offset)
            sock.settimeout(15)
            try:
                while True:
                    data = sock.recv(2048)
                    if data.startswith(b"usr|"):
                        lat.append(time.time() - due_real)
                        break
            finally:
                p.terminate()
                p.wait()
    lat.sort()
    print(f"delivery after the due minute's start, {runs} runs: median {statistics.median(lat) * 1000:.1f} ms, "
          f"worst {lat[-1] * 1000:.1f} ms")


def status(pid, key):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith(key + ":"):
            return int(line.split()[1])
    return 0


def idle():
    with tempfile.TemporaryDirectory() as work:
        # 999 daily schedules, one at every minute of the day but one hour around "now".
        now = time.time()
        base = datetime.datetime.fromtimestamp(now).replace(second=0, microsecond=0) + datetime.timedelta(hours=1)
        records = [record(n, "Daily", (base + datetime.timedelta(minutes=n)).strftime("%H:%M"), "m.rtf")
                   for n in range(1, 1000)]
        ini = setup(work, records)
        p = start(work, ini, 0)
        time.sleep(5)
        before = status(p.pid, "voluntary_ctxt_switches") + status(p.pid, "nonvoluntary_ctxt_switches")
        rss = status(p.pid, "VmRSS")
        time.sleep(idle_s)
        after = status(p.pid, "voluntary_ctxt_switches") + status(p.pid, "nonvoluntary_ctxt_switches")
        rss_end = status(p.pid, "VmRSS")
        p.terminate()
        p.wait()
        print(f"idle with 999 schedules, none due: {after - before} wake-ups in {idle_s} s; "
              f"resident {rss / 1024:.1f} MiB after start, {rss_end / 1024:.1f} MiB at the end")
    with tempfile.TemporaryDirectory() as work:
        # 999 schedules due every minute: one wake-up a minute is the floor.
        now = time.time()
        base = datetime.datetime.fromtimestamp(now).replace(second=0, microsecond=0)
        records = [record(n, "Daily", (base + datetime.timedelta(minutes=n % 60 + 1)).strftime("%H:%M"), "m.rtf")
                   for n in range(1, 1000)]
        ini = setup(work, records)
        p = start(work, ini, 0)
        time.sleep(5)
        before = status(p.pid, "voluntary_ctxt_switches") + status(p.pid, "nonvoluntary_ctxt_switches")
        time.sleep(idle_s)
        after = status(p.pid, "voluntary_ctxt_switches") + status(p.pid, "nonvoluntary_ctxt_switches")
        p.terminate()
        p.wait()
        print(f"999 schedules, some due every minute: {after - before} wake-ups in {idle_s} s "
              f"(each due minute sends and logs)")


if __name__ == "__main__":
    parts = os.environ.get("PARTS", "delivery idle").split()
    if "delivery" in parts:
        delivery()
    if "idle" in parts:
        idle()
