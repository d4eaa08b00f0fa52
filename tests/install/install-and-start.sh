#!/usr/bin/env bash
# Installs the built program into a temporary prefix, starts it the way its menu entry does, and builds the
# Debian package: the files land where the desktop looks for them, an installed program keeps its profile in
# the user's config folder, and the package carries the same set with its dependencies.
# Usage: install-and-start.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/tarnel share/applications/tarnel.desktop share/icons/hicolor/scalable/apps/tarnel.svg \
         share/tarnel/Resource/Tarnel.ini.default share/tarnel/Resource/skin/default/Go.bmp; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
[ ! -e "$prefix/bin/Resource" ] || fail "shipped files beside the installed binary"
entry="$prefix/share/applications/tarnel.desktop"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop entry does not validate"
fi
grep -q '^MimeType=.*x-scheme-handler/http;' "$entry" || fail "not offered for http addresses"
grep -q '^MimeType=.*x-scheme-handler/https;' "$entry" || fail "not offered for https addresses"

# Start it from the menu entry: its Exec line with %U expanded to one address, the program found on PATH.
# The screenshot switch only makes it end by itself once the page has loaded.
cat > "$work/page.html" <<'PAGE'
<html><head><title>installed</title></head><body>installed</body></html>
PAGE
exec_line=$(sed -n 's/^Exec=//p' "$entry")
read -r -a argv <<<"${exec_line//%U/file://$work/page.html}"
home="$work/home"
mkdir -p "$home"
# The program itself turns the sandbox off when it runs as root (CI); everyone else keeps it.
(
  unset QTWEBENGINE_DISABLE_SANDBOX
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" PATH="$prefix/bin:$PATH"
  cd "$work"
  "${argv[0]}" --screenshot "$work/shot.png" "${argv[@]:1}"
) || fail "the installed program did not start and load the page"
[ -s "$work/shot.png" ] || fail "no screenshot"
[ -f "$home/.config/tarnel/User/Tarnel.ini" ] || fail "profile not in the user's config folder"
[ ! -e "$prefix/bin/User" ] || fail "profile written beside the installed binary"

# The Debian package of the same install.
(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null) || fail "cpack failed"
deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package made"
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/tarnel ./usr/share/applications/tarnel.desktop ./usr/share/icons/hicolor/scalable/apps/tarnel.svg \
         ./usr/share/tarnel/Resource/Tarnel.ini.default; do
  grep -qF " $f" <<<"$contents" || fail "package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt6webenginecore6' <<<"$depends" || fail "package does not depend on the engine: $depends"
echo "installed, started from the menu entry, packaged: $(basename "$deb")"
