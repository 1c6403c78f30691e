#!/usr/bin/env python3
"""Writes the German table (german.py) into corvidel_de.ts.

Run after lupdate (cmake --build <build> --target corvidel_lupdate) has added new source
texts; prints the texts the table lacks and exits 1 while any is left."""
import html
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from german import OVERRIDES, TABLE  # noqa: E402


def unescape(xml):
    return html.unescape(re.sub(r'<byte value="x([0-9a-fA-F]+)"/>', lambda m: chr(int(m.group(1), 16)), xml))


def escape(text):
    out = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    out = out.replace('"', "&quot;").replace("'", "&apos;")
    return re.sub(r"[\x00-\x08\x0b\x0c\x0d\x0e-\x1f]", lambda m: '<byte value="x%x"/>' % ord(m.group(0)), out)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corvidel_de.ts")
    ts = open(path, encoding="utf-8").read()
    missing = []

    def fill_context(cm):
        block = cm.group(0)
        context = unescape(re.search(r"<name>(.*?)</name>", block, re.S).group(1))

        def fill_message(mm):
            message = mm.group(0)
            source = unescape(re.search(r"<source>(.*?)</source>", message, re.S).group(1))
            german = OVERRIDES.get((context, source), TABLE.get(source))
            if german is None:
                missing.append((context, source))
                return message
            return re.sub(r"<translation[^>]*>.*?</translation>|<translation[^>]*/>",
                          lambda _: "<translation>%s</translation>" % escape(german), message, flags=re.S)

        return re.sub(r"<message\b.*?</message>", fill_message, block, flags=re.S)

    ts = re.sub(r"<context>.*?</context>", fill_context, ts, flags=re.S)
    open(path, "w", encoding="utf-8").write(ts)
    for context, source in missing:
        print("no German text for %s: %r" % (context, source))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
