#!/usr/bin/python3
"""Makes an administrator's signing key and signs datagrams as a station does, through
libsodium, for the relay scenarios.
   sign.py new KEYFILE          writes the key file (0600), prints the trusted-keys line
   sign.py sign KEYFILE TEXT    prints TEXT with its signature field"""
import base64
import ctypes
import os
import sys
import time

sodium = ctypes.CDLL("libsodium.so.23")
assert sodium.sodium_init() >= 0
TAG = "corvidel-ed25519-key"

if sys.argv[1] == "new":
    pk, sk = ctypes.create_string_buffer(32), ctypes.create_string_buffer(64)
    sodium.crypto_sign_keypair(pk, sk)
    fd = os.open(sys.argv[2], os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    os.write(fd, f"{TAG} {base64.b64encode(sk.raw).decode()}\n".encode())
    os.close(fd)
    print(f"ed25519 {base64.b64encode(pk.raw).decode()} admin@relay-test")
else:
    tag, secret = open(sys.argv[2]).read().split()
    assert tag == TAG
    sk = base64.b64decode(secret)
    signed = f"{sys.argv[3]}|{int(time.time())}".encode("cp1252")
    sig = ctypes.create_string_buffer(64)
    sodium.crypto_sign_detached(sig, None, signed, ctypes.c_ulonglong(len(signed)), sk)
    print(signed.decode("cp1252") + " " + base64.b64encode(sig.raw).decode())
