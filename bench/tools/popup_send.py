#!/usr/bin/python3
"""Sends one message datagram as a station does (the zero-length set-up datagram, then the
text) and prints CLOCK_MONOTONIC in ns taken just before the first sendto.
   popup_send.py PORT TEXT"""
import socket
import sys
import time

port, text = int(sys.argv[1]), sys.argv[2]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
data = text.encode("cp1252")
t = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
s.sendto(b"", ("255.255.255.255", port))
s.sendto(data, ("255.255.255.255", port))
print(t)
