#!/usr/bin/env bash
# The desktop entries, the AppStream metainfo and the systemd unit through the checkers
# distributions use: warnings are allowed, errors are not.
#   validate.sh <desktop file>... <metainfo file>... [<unit> <the program it starts>]
set -u
failed=0
fail() { echo "FAIL: $*"; failed=1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
while [ $# -gt 0 ]; do
  f=$1
  shift
  [ -f "$f" ] || { fail "$f does not exist"; continue; }
  case "$f" in
    *.service)
      # The unit names the installed program: checked against the one this tree built.
      program=$1
      shift
      unit="$work/$(basename "$f")"
      sed "s|^ExecStart=[^ ]*|ExecStart=$program|" "$f" > "$unit"
      out=$(systemd-analyze verify --man=no "$unit" 2>&1) || fail "systemd-analyze verify $f"
      # A setting systemd cannot read is only "ignored" there, and the unit would run without it.
      grep -Eq 'Failed to parse|Unknown (key|section)|[Ii]nvalid' <<< "$out" && fail "systemd-analyze verify $f"
      ;;
    *.desktop)
      out=$(desktop-file-validate "$f" 2>&1) || fail "desktop-file-validate $f"
      ;;
    *.metainfo.xml)
      # Its status is 3 for warnings as well as errors: only error lines, or a failure that
      # says nothing, count.
      out=$(appstreamcli validate --no-net "$f" 2>&1)
      rc=$?
      if [ "$rc" != 0 ]; then
        grep -q '^E: ' <<< "$out" && fail "appstreamcli validate $f"
        grep -q '^W: ' <<< "$out" || fail "appstreamcli validate $f: status $rc"
      fi
      ;;
    *) fail "not a desktop entry, metainfo or unit: $f"; continue ;;
  esac
  [ -n "$out" ] && echo "$out"
  echo "checked $f"
done
exit "$failed"
