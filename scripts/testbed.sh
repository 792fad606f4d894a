# Sourced by test.sh and run.sh: a private Xvfb display and a ready Wine prefix template.
#   testbed_start BUILD_DIR   starts Xvfb, makes the template prefix, exports DISPLAY,
#                             WINE_TEMPLATE, WINE_RUNS; the screen is 1280x1024, or
#                             TESTBED_SCREEN (WIDTHxHEIGHTxDEPTH) where a benchmark needs
#                             a wider one
#   testbed_stop              ends every wineserver of the run and the Xvfb
# The Wine settings (WINE, WINESERVER, WINEDEBUG, WINEDLLOVERRIDES) come from
# wine-env.sh and are exported for everything the run starts.
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

TESTBED_XVFB_PID=""
TESTBED_DIR=""

testbed_start() {
  local build=$1
  TESTBED_DIR=$(cd "$build" && pwd)/wine
  mkdir -p "$TESTBED_DIR/runs"
  export WINE_RUNS="$TESTBED_DIR/runs"

  # Xvfb picks a free display and tells us its number on fd 3. -noreset keeps the
  # pointer where a test put it when the last client leaves.
  local dispfile="$TESTBED_DIR/display"
  rm -f "$dispfile"
  Xvfb -displayfd 3 -screen 0 "${TESTBED_SCREEN:-1280x1024x24}" -noreset -nolisten tcp 3>"$dispfile" >/dev/null 2>&1 &
  TESTBED_XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    [ -s "$dispfile" ] && break
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$dispfile")"

  # The template prefix is made once per build folder; tests run on copies of it.
  export WINE_TEMPLATE="$TESTBED_DIR/template"
  if [ ! -f "$WINE_TEMPLATE/.ready" ]; then
    rm -rf "$WINE_TEMPLATE"
    WINEPREFIX="$WINE_TEMPLATE" "$WINE" wineboot -i </dev/null >/dev/null 2>&1
    WINEPREFIX="$WINE_TEMPLATE" "$WINESERVER" -w
    touch "$WINE_TEMPLATE/.ready"
  fi
}

testbed_stop() {
  set +e
  local p
  # Every prefix of this run: the template and the copies that tests left behind.
  for p in "$TESTBED_DIR"/template "$TESTBED_DIR"/runs/*/prefix "$TESTBED_DIR"/runs/*/*/prefix; do
    [ -d "$p" ] && { WINEPREFIX="$p" "$WINESERVER" -k >/dev/null 2>&1 || true; }
  done
  if [ -n "$TESTBED_XVFB_PID" ]; then
    kill "$TESTBED_XVFB_PID" 2>/dev/null
    wait "$TESTBED_XVFB_PID" 2>/dev/null
  fi
  rm -rf "$TESTBED_DIR"/runs/*
}
