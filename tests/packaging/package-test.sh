#!/usr/bin/env bash
# The Debian package made from this build tree: built with cpack, unpacked into a temporary
# root (nothing is installed on the machine), its files listed, checked by lintian, and its
# station started from there on a demo data folder, where it must take its sounds and
# characters from the unpacked share/corvidel/.
#   package-test.sh <cpack> <CPackConfig.cmake> <scripts folder>
set -u
cpack=$1
config=$2
scripts=$3
work=$(mktemp -d)
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
give_up() { fail "$*"; echo "0 passed, $failures failed"; exit 1; }

"$cpack" --config "$config" -B "$work/out" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; give_up "cpack"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || give_up "cpack made no single package: ${debs[*]}"
deb=${debs[0]}
root="$work/root"
dpkg-deb -x "$deb" "$root" || give_up "dpkg-deb -x"

# What a site's workstation needs from the package.
for f in usr/bin/corvidel usr/bin/corvidel-scheduler usr/bin/corvidel-send usr/bin/corvidel-relay \
         usr/libexec/corvidel/corvidel-send-document \
         usr/share/corvidel/Corvidel.wav \
         usr/share/corvidel/agents/corvid/character.json usr/share/corvidel/agents/magpie/character.json \
         usr/share/applications/corvidel.desktop etc/xdg/autostart/corvidel.desktop \
         usr/share/icons/hicolor/scalable/apps/corvidel.svg \
         usr/share/icons/hicolor/16x16/apps/corvidel.png usr/share/icons/hicolor/48x48/apps/corvidel.png \
         usr/share/icons/hicolor/256x256/apps/corvidel.png \
         usr/share/man/man1/corvidel.1.gz usr/share/man/man8/corvidel-scheduler.8.gz \
         usr/share/man/man1/corvidel-send.1.gz usr/share/man/man8/corvidel-relay.8.gz \
         usr/share/doc/corvidel/examples/corvidel-notify-hook \
         usr/share/metainfo/org.corvidel.Corvidel.metainfo.xml \
         usr/lib/systemd/system/corvidel-scheduler.service usr/lib/systemd/system/corvidel-relay.service \
         usr/share/polkit-1/rules.d/50-corvidel.rules \
         usr/share/doc/corvidel/examples/Corvidel.ini \
         usr/share/doc/corvidel/corvidel.html usr/share/doc/corvidel/corvidel.de.html \
         usr/share/doc/corvidel/copyright usr/share/doc/corvidel/changelog.gz; do
  [ -f "$root/$f" ] && [ -s "$root/$f" ] || fail "the package has no $f"
done
for p in bin/corvidel bin/corvidel-scheduler bin/corvidel-send bin/corvidel-relay libexec/corvidel/corvidel-send-document; do
  [ -x "$root/usr/$p" ] || fail "usr/$p is not executable"
done
# Both entries start the packaged station, on XWayland under a Wayland session.
for entry in usr/share/applications/corvidel.desktop etc/xdg/autostart/corvidel.desktop; do
  grep -qx 'Exec=corvidel -platform xcb' "$root/$entry" || fail "$entry: $(grep '^Exec=' "$root/$entry")"
done
grep -qx 'X-GNOME-Autostart-enabled=true' "$root/etc/xdg/autostart/corvidel.desktop" ||
  fail "the autostart entry is not enabled"
# The metainfo together with the desktop entry and icon it names.
if ! appstreamcli validate-tree --no-net "$root" > "$work/appstream.log" 2>&1; then
  # Status 3 also means warnings only.
  if grep -q '^E: ' "$work/appstream.log" || ! grep -q '^W: ' "$work/appstream.log"; then
    cat "$work/appstream.log"
    fail "appstreamcli validate-tree"
  fi
fi
# The printing module, in the program's library folder, where the station looks for it.
[ -n "$(find "$root/usr/lib" -path '*/corvidel/corvidel-print.so' -type f)" ] ||
  fail "the package has no corvidel-print.so in usr/lib"
# What the station opens at run time, which dpkg-shlibdeps cannot see.
depends=$(dpkg-deb -f "$deb" Depends)
for p in libcanberra0 libespeak-ng1 espeak-ng-data sound-theme-freedesktop libqt6svg6 'libsodium[0-9]+'; do
  grep -Eq "(^|, )$p( |,|$)" <<< "$depends" || fail "Depends lacks $p: $depends"
done
# The file in /etc is the admin's to change: a conffile.
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles 2>/dev/null | grep -qx /etc/xdg/autostart/corvidel.desktop ||
  fail "/etc/xdg/autostart/corvidel.desktop is not a conffile"
# The maintainer scripts never enable or start the service.
for s in postinst postrm prerm preinst; do
  dpkg-deb --ctrl-tarfile "$deb" | tar -xO "./$s" 2>/dev/null |
    grep -Eq 'systemctl[^#]*(enable|start|restart)|deb-systemd-invoke' && fail "$s enables or starts a service"
done

# lintian: no errors. (Run as root in CI, it says so on standard error.)
lintian --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1
lintian_status=$?
cat "$work/lintian.log"
grep -q '^E: ' "$work/lintian.log" && fail "lintian reports errors"
# 1 is its status for errors, anything else above 0 a failure to check.
[ "$lintian_status" -le 1 ] || fail "lintian failed with status $lintian_status"

# The unpacked station on a demo data folder, offscreen. No other characters folder is looked at.
demo="$HOME/corvidel-demo"
"$scripts/demo-folder" "$demo" > /dev/null || give_up "demo-folder failed"
XDG_DATA_DIRS="$work/no-data-dirs" QT_QPA_PLATFORM=offscreen \
  "$root/usr/bin/corvidel" --config "$demo/Corvidel.ini" 2> "$work/stderr" &
pid=$!
for _ in $(seq 200); do
  grep -q 'Program folder' "$work/stderr" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
line=$(grep 'Program folder' "$work/stderr")
expected="corvidel: Program folder $root/usr/share/corvidel/ - sounds: Corvidel.wav - characters: Corvid, Magpie"
[ "$line" = "$expected" ] || { cat "$work/stderr"; fail "the unpacked station said: '$line', not '$expected'"; }
kill -0 "$pid" 2>/dev/null || { cat "$work/stderr"; fail "the unpacked station ended"; }
kill "$pid"; wait "$pid" 2>/dev/null; pid=

"$root/usr/bin/corvidel-scheduler" --version > "$work/version" 2>&1 || fail "corvidel-scheduler --version"
grep -q '^corvidel-scheduler [0-9]' "$work/version" || fail "corvidel-scheduler --version: $(cat "$work/version")"

env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/corvidel-relay" --version > "$work/version" 2>&1 || fail "corvidel-relay --version"
grep -q '^corvidel-relay [0-9]' "$work/version" || fail "corvidel-relay --version: $(cat "$work/version")"

# The sender starts without a display.
env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/corvidel-send" --version > "$work/version" 2>&1 || fail "corvidel-send --version"
grep -q '^corvidel-send [0-9]' "$work/version" || fail "corvidel-send --version: $(cat "$work/version")"
# Markdown goes to the helper in libexec/corvidel/, which reads the settings as the sender does:
# here it finds no Corvidel.ini (4); without the helper the sender would end with 1.
code=0
env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/corvidel-send" --config "$work/none/Corvidel.ini" --to ann \
  --markdown - < /dev/null > "$work/markdown" 2>&1 || code=$?
[ "$code" = 4 ] || fail "corvidel-send --markdown through its helper: $code $(cat "$work/markdown")"

[ "$failures" = 0 ] || { echo "0 passed, $failures failed"; exit 1; }
echo "1 passed"
