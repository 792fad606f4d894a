#!/usr/bin/env bash
# Runs one Windows program under Wine for CTest (CMAKE_CROSSCOMPILING_EMULATOR).
#
# Each call gets a private copy of the template prefix (WINE_TEMPLATE) so that tests
# changing the registry or files cannot see each other, and its own wineserver, which
# is ended before we return. Program output goes to files first: Wine's background
# services inherit the program's descriptors and would keep CTest's pipe open.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

work=$(mktemp -d "${WINE_RUNS:-${TMPDIR:-/tmp}}/run.XXXXXX")
if [ -n "${WINE_TEMPLATE:-}" ] && [ -d "$WINE_TEMPLATE" ]; then
  cp -a "$WINE_TEMPLATE" "$work/prefix"
  export WINEPREFIX="$work/prefix"
elif [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX="$work/prefix"
fi

"$WINE" "$@" </dev/null >"$work/out" 2>"$work/err"
rc=$?
"$WINESERVER" -k >/dev/null 2>&1
"$WINESERVER" -w >/dev/null 2>&1
cat "$work/out"
cat "$work/err" >&2
rm -rf "$work"
exit $rc
