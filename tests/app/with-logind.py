#!/usr/bin/python3
# Runs a command with a private system bus that holds a mock logind (python3-dbusmock): one
# graphical session "c7" of this user, and the Halt method that the station's shutdown calls.
# The command reads the mock's record of calls back over the same bus.
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

import dbus

folder = tempfile.mkdtemp()
socket = os.path.join(folder, 'system_bus_socket')
config = os.path.join(folder, 'bus.conf')
with open(config, 'w') as f:
    f.write(f'''<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
''')

address = 'unix:path=' + socket
env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=address)
bus = subprocess.Popen(['dbus-daemon', '--config-file=' + config, '--nofork', '--nosyslog'],
                       stderr=subprocess.DEVNULL)
mock = None
try:
    deadline = time.monotonic() + 10
    while not os.path.exists(socket) and time.monotonic() < deadline:
        time.sleep(0.02)
    mock = subprocess.Popen([sys.executable, '-m', 'dbusmock', '--system', '--template', 'logind'], env=env,
                            stdout=subprocess.DEVNULL)
    connection = dbus.bus.BusConnection(address)
    while not connection.name_has_owner('org.freedesktop.login1'):
        if time.monotonic() > deadline or mock.poll() is not None:
            sys.exit('with-logind: the mock logind did not start')
        time.sleep(0.05)
    manager = connection.get_object('org.freedesktop.login1', '/org/freedesktop/login1')
    control = dbus.Interface(manager, 'org.freedesktop.DBus.Mock')
    control.AddMethod('org.freedesktop.login1.Manager', 'Halt', 'b', '', '')
    # The template's GetUser cannot build its path from a number.
    control.AddMethod('org.freedesktop.login1.Manager', 'GetUser', 'u', 'o',
                      'ret = dbus.ObjectPath("/org/freedesktop/login1/user/%d" % args[0])')
    uid = os.getuid()
    session = control.AddSession('c7', 'seat0', dbus.UInt32(uid), pwd.getpwuid(uid).pw_name, True)
    user = connection.get_object('org.freedesktop.login1', f'/org/freedesktop/login1/user/{uid}')
    dbus.Interface(user, 'org.freedesktop.DBus.Properties').Set(
        'org.freedesktop.login1.User', 'Display',
        dbus.Struct(('c7', dbus.ObjectPath(session)), signature='so', variant_level=1))
    # Only what the command makes logind do is of interest.
    control.ClearCalls()
    dbus.Interface(connection.get_object('org.freedesktop.login1', session), 'org.freedesktop.DBus.Mock').ClearCalls()
    sys.exit(subprocess.call(sys.argv[1:], env=env))
finally:
    for p in (mock, bus):
        if p is not None:
            p.terminate()
            p.wait()
    shutil.rmtree(folder, ignore_errors=True)
