#!/usr/bin/python3
"""Sends datagrams to 255.255.255.255 on the shared port, the way a station does: each one
after the zero-length set-up datagram unless --bare.
   send.py PORT [--bare] [TEXT...]   (no TEXT: only the zero-length datagram)"""
import socket
import sys

port = int(sys.argv[1])
args = sys.argv[2:]
bare = "--bare" in args
texts = [a for a in args if a != "--bare"]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
if not texts:
    s.sendto(b"", ("255.255.255.255", port))
for t in texts:
    if not bare:
        s.sendto(b"", ("255.255.255.255", port))
    s.sendto(t.encode("cp1252"), ("255.255.255.255", port))
