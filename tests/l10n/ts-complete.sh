#!/usr/bin/env bash
# ts-complete.sh LUPDATE SOURCES_LIST TS...
# Updates a copy of each translation from the sources and fails on any message left
# unfinished or with an empty translation.
set -euo pipefail
lupdate=$1 sources=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$@"; do
  copy="$work/$(basename "$ts")"
  cp "$ts" "$copy"
  "$lupdate" -silent -no-obsolete -locations none "@$sources" -ts "$copy" >"$work/lupdate.log" 2>&1 ||
    { cat "$work/lupdate.log"; exit 1; }
  untranslated=$(python3 - "$copy" <<'PY'
import sys, xml.etree.ElementTree as ET
for ctx in ET.parse(sys.argv[1]).getroot().iter('context'):
    name = ctx.findtext('name')
    for m in ctx.iter('message'):
        t = m.find('translation')
        if t is None or t.get('type') in ('unfinished', 'vanished', 'obsolete') or not (t.text or '').strip():
            print(f"{name}: {m.findtext('source')!r}")
PY
)
  if [ -n "$untranslated" ]; then
    echo "$(basename "$ts"): not translated:"
    echo "$untranslated"
    status=1
  fi
  # The file in the tree is what lupdate makes of it: nothing stale, nothing missing.
  if ! diff -u "$ts" "$copy" >"$work/diff"; then
    echo "$(basename "$ts") is not up to date with the sources; refresh it (cmake --build <build> --target corvidel_lupdate):"
    head -40 "$work/diff"
    status=1
  fi
done
[ $status = 0 ] && echo "translations complete: $*"
exit $status
