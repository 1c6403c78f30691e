#!/usr/bin/env bash
# The desktop entries and the AppStream metainfo through the checkers distributions use:
# warnings are allowed, errors are not.
#   validate.sh <desktop file>... <metainfo file>...
set -u
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for f in "$@"; do
  [ -f "$f" ] || { fail "$f does not exist"; continue; }
  case "$f" in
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
    *) fail "not a desktop entry or metainfo: $f"; continue ;;
  esac
  [ -n "$out" ] && echo "$out"
  echo "checked $f"
done
exit "$failed"
