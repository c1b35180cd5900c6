#!/usr/bin/env bash
# The Debian package as a user gets it: built with CPack from the existing build, its contents and
# metadata checked, unpacked into an empty folder and started there on a private X server with the
# build folder out of sight (hidden under an empty mount in a private mount namespace), so nothing
# can be found through it. Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tocko-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/cpack/*.deb)
[ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libsdl2 libsndfile1 libzip4 fonts-manrope; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

root=$work/root
mkdir "$root"
dpkg-deb -x "$deb" "$root"
app_id=app.tockotap.TockoTap
for path in usr/bin/tocko_tap usr/lib/tocko-tap/libapp.so usr/share/tocko-tap/assets/mouse_down.wav \
    usr/share/tocko-tap/udev/70-tockotap-input.rules usr/share/applications/$app_id.desktop \
    usr/share/metainfo/$app_id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$app_id.svg \
    usr/share/icons/hicolor/48x48/apps/$app_id.png usr/share/icons/hicolor/128x128/apps/$app_id.png \
    usr/share/icons/hicolor/256x256/apps/$app_id.png usr/share/doc/tocko-tap/copyright \
    usr/share/doc/tocko-tap/changelog.gz; do
  [ -s "$root/$path" ] || fail "the package lacks $path"
done
# A rendered icon really has the size its folder names.
file "$root/usr/share/icons/hicolor/128x128/apps/$app_id.png" | grep -q "128 x 128" || fail "128 px icon size"
readelf -d "$root/usr/bin/tocko_tap" | grep -q 'RUNPATH.*\[\$ORIGIN/\.\./lib/tocko-tap\]' \
  || fail "RUNPATH: $(readelf -d "$root/usr/bin/tocko_tap" | grep -i path)"

# desktop-file-validate reports some errors ("will be fatal in the future") and still succeeds.
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" >"$work/desktop.log" 2>&1 || true
[ ! -s "$work/desktop.log" ] || { cat "$work/desktop.log"; fail "desktop-file-validate"; }
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$app_id.metainfo.xml" >"$work/appstream.log" 2>&1 \
  || { cat "$work/appstream.log"; fail "appstreamcli validate"; }

# The run, inside its own session bus with an unlocked keyring (no prompt can wait for a person).
run=(env -u TOCKO_DATA_DIR -u LD_LIBRARY_PATH HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
     dbus-run-session -- bash -c 'echo -n pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
                                 exec python3 "$0" "$1"' "$here/unpacked_program.py" "$root")
mkdir -p "$work/home"
cd "$work"  # the test's own folder lies inside the build folder, which is about to disappear
hide='mount -t tmpfs -o size=1m,mode=0555 tocko-hidden "$0" && exec "$@"'
if unshare --mount --propagation private true 2>/dev/null; then
  unshare --mount --propagation private sh -c "$hide" "$build" "${run[@]}"
elif unshare --user --map-root-user --mount true 2>/dev/null; then
  unshare --user --map-root-user --mount sh -c "$hide" "$build" "${run[@]}"
else
  fail "no private mount namespace here to hide the build folder in"
fi
echo "package: $(du -k "$deb" | cut -f1) KiB, Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB"
