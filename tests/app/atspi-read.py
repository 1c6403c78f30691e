#!/usr/bin/python3
# Reads the station's main window through the accessibility bus as a screen reader would:
# the toolbar buttons and the message list by role and name; then sends the station a
# message and reads the incoming text that has the focus once the user comes to the window.
#   atspi-read.py <login> <port> <message file> <expected text>
import socket
import subprocess
import sys
import time

import pyatspi

login, port, msg_file, expected = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
TOOLBAR = ["Create New Message", "Open Message", "Save Message", "Print Current Message",
           "Set/Cancel Text Bold", "Align Text Left", "Clear Message", "Send Current Message", "Exit"]


def fail(what):
    print("FAIL: " + what)
    try:
        print("on the bus: %s" % seen())
    except Exception as e:
        print("bus unreadable: %s" % e)
    print("0 passed, 1 failed")
    sys.exit(1)


def wait_for(find, seconds, what):
    # The bus answers from the live program each time: no events are followed, so nothing cached.
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # the program's tree changes under the walk
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail(what)


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def station():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "corvidel":
            app.clear_cache()
            return app
    return None


def main_window():
    app = station()
    if app is None:
        return None
    for i in range(app.childCount):
        frame = app.getChildAtIndex(i)
        # Told apart by its message list: its title is set only once it is shown.
        if frame.getRole() == pyatspi.ROLE_FRAME and any(n.name == "Messages" for n in walk(frame)):
            return frame
    return None


def controls(frame):
    return [(c.getRoleName(), c.name) for c in walk(frame)]


def seen():
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    return [(a.name, [(c.getRoleName(), c.name) for c in a]) for a in apps if a is not None]


frame = wait_for(main_window, 20, "the station's main window did not appear on the accessibility bus")
print("window: %s" % frame.name)
BUTTONS = ("push button", "toggle button", "check box")  # the style toggles are checkable
found = wait_for(lambda: (lambda c: c if all(any((r, n) in c for r in BUTTONS)
                                              for n in TOOLBAR) else None)(controls(main_window())),
                 30, "the toolbar buttons are not all named: %s" % controls(main_window()))
for role, name in found:
    if name:
        print("  %s: %s" % (role, name))
lists = [r for r, n in found if n == "Messages"]
if not lists or lists[0] not in ("tree table", "table", "tree", "list"):
    fail("no message list named Messages: %s" % lists)

s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
s.sendto(("usr|%s|admin|%s" % (login, msg_file)).encode("cp1252"), ("255.255.255.255", port))


def incoming_message(focused):
    for node in walk(main_window()):
        if node.getRole() != pyatspi.ROLE_TEXT:
            continue
        if focused and not node.getState().contains(pyatspi.STATE_FOCUSED):
            continue
        text = node.queryText()
        content = text.getText(0, text.characterCount)
        if node.name.startswith("Incoming Message from admin") and expected in content:
            return node.name, content
    return None


# The message comes up without taking the keyboard from what the user is doing...
name, content = wait_for(lambda: incoming_message(False), 30, "the incoming message did not come with its text")
# ...and is what the reader reads once the user comes to the window.
subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Corvidel$", "windowfocus"], timeout=10)
name, content = wait_for(lambda: incoming_message(True), 30,
                         "the incoming message did not have the focus with its text when the user came")
print("focused: %s: %s" % (name, content.strip()))
print("1 passed, 0 failed")
