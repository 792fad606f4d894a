#!/usr/bin/env bash
# The whole system running: installs what is missing, builds both programs, lays out a
# ready folder (out/system: larkspin.exe, nimbeck.exe, a sample nimbeck.lst and an
# "sflinks" shortcut) and starts nimbeck under Wine.
#
# With a display (DISPLAY set) nimbeck's icons appear in the notification area and the
# script waits until "Schließen" ends it. Without one it runs a short demonstration on a
# private Xvfb: it double-clicks the first icon, photographs the menu that larkspin pops
# up, prints where the picture is, and ends everything it started.
#   BUILD_DIR=dir  build folder (default: build/mingw)
#   OUT_DIR=dir    where the ready folder and the screenshot go (default: out)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BUILD_DIR:-$root/build/mingw}
out=${OUT_DIR:-$root/out}

bash scripts/install-deps.sh

echo "== build: mingw (x86_64)"
source scripts/configure.sh
lark_configure mingw "$build"
cmake --build "$build" -j"$(nproc)" --target larkspin nimbeck makeshortcut

winpath() { printf 'Z:%s' "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")" | tr / '\\'; }

echo "== ready folder: $out/system"
system=$out/system
rm -rf "$system"
mkdir -p "$system/sflinks"
cp "$build/menu/larkspin.exe" "$build/tray/nimbeck.exe" "$system/"
# One entry of each kind: a folder path, the My Computer identifier list, a shortcut
# in "sflinks" to a virtual folder, and a program found through the search path.
printf '%s\r\n' \
  '[Windows]' 'Parameter=C:\windows' 'Hint=Windows folder' '' \
  '[Computer]' 'Type=lk' 'Parameter=pidl:1F50E04FD020EA3A6910A2D808002B30309D' 'Hint=Computer|all drives' '' \
  '[Control]' 'Type=lk' 'Parameter=sf:Control Panel.lnk' 'Hint=Control Panel' '' \
  '[Editor]' 'Type=app' 'Filename=notepad.exe' 'Hint=Notepad' > "$system/nimbeck.lst"

source scripts/testbed.sh
headless=0
[ -n "${DISPLAY:-}" ] || headless=1

nimbeck_pid=""
cleanup() {
  set +e
  [ -n "$nimbeck_pid" ] && kill "$nimbeck_pid" 2>/dev/null
  "$WINESERVER" -k >/dev/null 2>&1
  "$WINESERVER" -w >/dev/null 2>&1
  [ "$headless" = 1 ] && testbed_stop
}
trap cleanup EXIT

if [ "$headless" = 1 ]; then
  echo "== no display: private Xvfb and Wine prefix"
  testbed_start "$build"
  export WINEPREFIX=$TESTBED_DIR/runs/system/prefix
  rm -rf "$TESTBED_DIR/runs/system"
  mkdir -p "$TESTBED_DIR/runs/system"
  cp -a "$WINE_TEMPLATE" "$WINEPREFIX"
else
  export WINEPREFIX=$out/prefix
  if [ ! -f "$WINEPREFIX/.ready" ]; then
    echo "== Wine prefix: $WINEPREFIX"
    "$WINE" wineboot -i </dev/null >/dev/null 2>&1
    "$WINESERVER" -w
    touch "$WINEPREFIX/.ready"
  fi
fi

"$WINE" "$build/tools/makeshortcut.exe" "$(winpath "$system/sflinks")\\Control Panel.lnk" \
  '::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\::{21EC2020-3AEA-1069-A2DD-08002B30309D}' </dev/null >/dev/null
ls "$system/sflinks"

if [ "$headless" = 0 ]; then
  echo "== nimbeck runs: its icons are in the notification area; \"Schließen\" in an icon's menu ends it"
  "$WINE" "$system/nimbeck.exe" </dev/null >"$out/nimbeck.log" 2>&1
  exit 0
fi

# Where a window lies: "X Y WIDTH HEIGHT", empty when it is not found.
geometry() {
  local id
  id=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n1) || true
  [ -n "$id" ] || return 0
  xdotool getwindowgeometry --shell "$id" | awk -F= '/^(X|Y|WIDTH|HEIGHT)=/{printf "%s ", $2}'
}

# A screenshot once the screen has settled: taken again until two in a row hold the same
# pixels (what a program was drawing is then on the screen).
settled_shot() {
  local file=$1 before=$1.before
  import -window root "$before"
  for _ in $(seq 1 50); do
    import -window root "$file"
    if cmp -s <(convert "$before" rgb:-) <(convert "$file" rgb:-); then
      rm -f "$before"
      return 0
    fi
    mv "$file" "$before"
  done
  mv "$before" "$file"
}

echo "== demonstration on $DISPLAY"
xdotool mousemove --sync 640 600
(cd "$system" && exec "$WINE" "$system/nimbeck.exe" </dev/null >"$out/nimbeck.log" 2>&1) &
nimbeck_pid=$!

tray=""
for _ in $(seq 1 150); do
  tray=$(geometry --name '^Wine System Tray$')
  [ -n "$tray" ] && break
  sleep 0.2
done
if [ -z "$tray" ]; then
  echo "run: no notification area appeared" >&2
  exit 1
fi
read -r tx ty _ _ <<<"$tray"
settled_shot "$out/nimbeck-icons.png"

# The first icon is centred 10 pixels into the area; a double click starts larkspin.
xdotool mousemove --sync $((tx + 10)) $((ty + 10)) click --repeat 2 --delay 80 1
menu=""
for _ in $(seq 1 100); do
  # larkspin's menu: a window of the program that lies on the screen.
  while read -r id; do
    [ -n "$id" ] || continue
    eval "$(xdotool getwindowgeometry --shell "$id")"
    if [ "$X" -ge 0 ] && [ "$X" -lt 1280 ] && [ "$HEIGHT" -gt 20 ]; then menu="$X $Y $WIDTH $HEIGHT"; fi
  done < <(xdotool search --onlyvisible --classname 'larkspin' 2>/dev/null || true)
  [ -n "$menu" ] && break
  sleep 0.2
done
shot=$out/larkspin-menu.png
settled_shot "$shot"
if [ -n "$menu" ]; then
  echo "larkspin's menu is up at $menu (x y width height)"
else
  echo "run: no menu of larkspin appeared; the screenshot shows the screen as it is" >&2
fi
echo "Screenshot of the running system: $shot"
echo "(the notification area before the double click: $out/nimbeck-icons.png)"
