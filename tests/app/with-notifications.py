#!/usr/bin/python3
# Runs a command on a private session bus that holds a notification server (python3-dbusmock's
# notification_daemon), which records every call for the command to read back.
import os
import shutil
import subprocess
import sys
import tempfile
import time

import dbus

folder = tempfile.mkdtemp()
socket = os.path.join(folder, 'session_bus_socket')
address = 'unix:path=' + socket
bus = subprocess.Popen(['dbus-daemon', '--session', '--address=' + address, '--nofork', '--nosyslog'],
                       stderr=subprocess.DEVNULL)
env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address)
mock = None
try:
    deadline = time.monotonic() + 10
    while not os.path.exists(socket) and time.monotonic() < deadline:
        time.sleep(0.02)
    mock = subprocess.Popen([sys.executable, '-m', 'dbusmock', '--session', '--template', 'notification_daemon'],
                            env=env, stdout=subprocess.DEVNULL)
    connection = dbus.bus.BusConnection(address)
    while not connection.name_has_owner('org.freedesktop.Notifications'):
        if time.monotonic() > deadline or mock.poll() is not None:
            sys.exit('with-notifications: the notification server did not start')
        time.sleep(0.05)
    sys.exit(subprocess.call(sys.argv[1:], env=env))
finally:
    for p in (mock, bus):
        if p is not None:
            p.terminate()
            p.wait()
    shutil.rmtree(folder, ignore_errors=True)
