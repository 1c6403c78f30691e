#!/usr/bin/env bash
# Runs the backup tests of a share that fills up or is read-only: a tmpfs of 512 KiB, mounted
# in a mount namespace of its own, as the test's temporary folder (so the data folder lives on
# it). Mounting needs root, as the tests have in CI; elsewhere the test is skipped.
set -euo pipefail

if [ "${CORVIDEL_SMALL_SHARE_STAGE:-}" != inner ]; then
  if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
    echo "SKIP: a private tmpfs share needs root (unshare -m, mount)"
    exit 77
  fi
  exec unshare -m --propagation private -- env CORVIDEL_SMALL_SHARE_STAGE=inner "$0" "$@"
fi
unset CORVIDEL_SMALL_SHARE_STAGE
share=$(mktemp -d)
mount -t tmpfs -o size=512k,mode=0755 corvidel-small-share "$share"
export TMPDIR="$share" CORVIDEL_SMALL_SHARE="$share"
exec "$@" --gtest_filter='SmallShare.*'
