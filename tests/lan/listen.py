#!/usr/bin/python3
"""Records every datagram on the shared port, one line each: arrival time (monotonic ns),
sender address, length, and the payload as Windows-1252 text with | kept, newlines escaped.
   listen.py PORT OUTFILE
Writes OUTFILE.ready once bound, so the bed knows it may start sending."""
import os
import socket
import sys
import time

port, out = int(sys.argv[1]), sys.argv[2]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
# The stations bind with address sharing; a listener beside them must too.
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
s.bind(("0.0.0.0", port))
with open(out, "a", buffering=1, encoding="utf-8") as f:
    open(out + ".ready", "w").close()
    while True:
        data, (addr, _) = s.recvfrom(70000)
        text = data.decode("cp1252", "replace").replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r")
        f.write(f"{time.monotonic_ns()} {addr} {len(data)} {text}\n")
