# Sourced by the benchmark scripts: the test bed of scripts/testbed.sh with one copy of
# the template prefix whose wineserver and desktop stay up (warm) for the whole run, as on
# a user's machine.
#   warmbed_start BUILD_DIR NAME   starts the test bed, makes the folder $run
#                                  ($WINE_RUNS/NAME) with the prefix copy in it, exports
#                                  WINEPREFIX; everything is stopped when the script ends
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/testbed.sh"

WARMBED_IDLE_PID=""

warmbed_start() {
  local build=$1
  trap testbed_stop EXIT
  testbed_start "$build"
  run="$WINE_RUNS/$2"
  rm -rf "$run"
  mkdir -p "$run"
  cp -a "$WINE_TEMPLATE" "$run/prefix"
  export WINEPREFIX="$run/prefix"
  # A warm server: it stays up between runs, with Wine's background services started.
  "$WINESERVER" -p
  "$WINE" cmd /c exit </dev/null >/dev/null 2>&1
  # A warm desktop: Wine's desktop process (which also holds the notification area) ends
  # about a second after its last program, and a start that has to bring it up again pays
  # 0.5-1 s more. An idle program keeps it up, as a user's desktop always is.
  "$WINE" "$build/bench/popup_min.exe" 0 idle </dev/null >/dev/null 2>&1 &
  WARMBED_IDLE_PID=$!
  trap 'kill $WARMBED_IDLE_PID 2>/dev/null; testbed_stop' EXIT
  sleep 1
}
