# The Wine settings of every run here, in one place. Sourced by testbed.sh and
# wine-run.sh; tests/e2e/winebed.py takes the same values from the environment these
# scripts export, or reads them from this file when run on its own. A value already set
# in the environment is kept (WINEDEBUG=+seh bash scripts/test.sh shows exceptions).
#   WINE              the 64-bit loader, called directly: /usr/bin/wine looks for the absent
#                     32-bit one and prints a notice
#   WINESERVER        the server of that loader
#   WINEDEBUG         Wine's own messages: none
#   WINEDLLOVERRIDES  no prompts for Mono or Gecko, no desktop menu entries
WINE=${WINE:-/usr/lib/wine/wine64}
if [ -z "${WINESERVER:-}" ]; then
  WINESERVER=/usr/lib/wine/wineserver64
  [ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)
fi
WINEDEBUG=${WINEDEBUG:--all}
WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winemenubuilder.exe=d"}
export WINE WINESERVER WINEDEBUG WINEDLLOVERRIDES
