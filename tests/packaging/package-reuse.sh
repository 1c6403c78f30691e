#!/usr/bin/env bash
# scripts/package configures build-package/ only when it is new or its configuration changed,
# and otherwise says that it reuses it; Ninja then builds what changed. Run on a copy of the
# script in a temporary tree, with cmake, cpack and lintian replaced by programs that write
# down how they were called (the real build is the package test's).
#   package-reuse.sh <scripts folder>
set -u
scripts=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

tree="$work/tree"
mkdir -p "$tree/scripts" "$work/bin"
cp "$scripts/package" "$tree/scripts/package"
printf '#!/bin/sh\nexit 0\n' > "$tree/scripts/setup"
cat > "$work/bin/cmake" <<'EOF'
#!/bin/sh
echo "cmake $*" >> "$CALLS"
if [ "$1" = "-S" ]; then mkdir -p build-package && : > build-package/build.ninja; fi
EOF
cat > "$work/bin/cpack" <<'EOF'
#!/bin/sh
echo "cpack $*" >> "$CALLS"
: > build-package/corvidel_0_amd64.deb
EOF
printf '#!/bin/sh\nexit 0\n' > "$work/bin/lintian"
chmod +x "$tree/scripts/"* "$work/bin/"*
export CALLS="$work/calls" PATH="$work/bin:$PATH"

# run ROUND [extra CXXFLAGS]: how many times cmake configured, and what the script said.
run() {
  : > "$CALLS"
  (cd "$tree" && DEB_CXXFLAGS_APPEND="${2:-}" scripts/package) > "$work/out.$1" 2>&1 || fail "$1: scripts/package failed"
  configured=$(grep -c '^cmake -S' "$CALLS")
  built=$(grep -c '^cmake --build build-package' "$CALLS")
}

run first
[ "$configured" = 1 ] || fail "first: configured $configured times"
[ "$built" = 1 ] || fail "first: built $built times"
grep -q "Configuring the release build" "$work/out.first" || fail "first: $(cat "$work/out.first")"

run again
[ "$configured" = 0 ] || fail "again: configured $configured times"
[ "$built" = 1 ] || fail "again: built $built times"
grep -q "Reusing the release build in build-package/" "$work/out.again" || fail "again: $(cat "$work/out.again")"

# Other compiler flags are another configuration.
run changed -O1
[ "$configured" = 1 ] || fail "changed flags: configured $configured times"
grep -q "Configuring the release build" "$work/out.changed" || fail "changed flags: $(cat "$work/out.changed")"

# A folder whose configuration went missing is configured again.
rm "$tree/build-package/build.ninja"
run lost -O1
[ "$configured" = 1 ] || fail "no build.ninja: configured $configured times"

[ $failures = 0 ] || { echo "0 passed, 1 failed"; exit 1; }
echo "1 passed, 0 failed"
