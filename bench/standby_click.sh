#!/usr/bin/env bash
# Tray double click to menu: nimbeck handing the folder to its standby larkspin, against
# a nimbeck that starts larkspin for the click (cold start), against a bare resident
# program that pops the same N items on its tray icon's double click (the resident
# bound). Each is timed from the second press of the double click to the menu's window
# mapped on the X display. Run by hand (not a test); see bench/README.md.
#
#   BEFORE=path/to/nimbeck.exe bash bench/standby_click.sh [BUILD_DIR]   (default build/mingw)
#     BEFORE=path        a nimbeck.exe without a standby (another build): the cold arm
#     ROUNDS=8           rounds per size (the arms take turns going first)
#     SIZES="20 1000"    files in the folder
#     RAW=file           also keep the raw figures (one line per run) in file
#
# The same larkspin.exe (this build's) stands beside both nimbecks. Needs the mingw
# build (nimbeck, larkspin, popup_min, grabfocus), Wine, Xvfb, and for the X event
# watcher bench/clickwatch.c a C compiler with libx11-dev and the XTest library that
# xdotool brings (compiled into BUILD_DIR/bench/clickwatch on first use). Uses the warm test bed of bench/warmbed.sh;
# everything is stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/mingw}
export ROUNDS=${ROUNDS:-8}
export SIZES=${SIZES:-20 1000}
BEFORE=${BEFORE:-}
[ -n "$BEFORE" ] || { echo "standby_click: BEFORE=<a nimbeck.exe without standby> is needed" >&2; exit 2; }
for exe in "$build/tray/nimbeck.exe" "$build/menu/larkspin.exe" "$build/bench/popup_min.exe" \
  "$build/tests/e2e/grabfocus.exe" "$BEFORE"; do
  [ -f "$exe" ] || { echo "standby_click: $exe missing: cmake --build $build" >&2; exit 2; }
done
watch="$build/bench/clickwatch"
if [ ! -x "$watch" ] || [ bench/clickwatch.c -nt "$watch" ] || [ bench/xwatch.h -nt "$watch" ]; then
  cc -O2 -o "$watch" bench/clickwatch.c -l:libXtst.so.6 -lX11 ||
    { echo "standby_click: building clickwatch needs libx11-dev and libXtst.so.6 (xdotool's)" >&2; exit 2; }
fi

source bench/warmbed.sh
warmbed_start "$build" standby_click

winpath() { echo "Z:$(cd "$1" && pwd)" | tr / '\\'; }
python3 tests/tray/make_icons.py "$run" red=E00000 blue=0000E0

# Per size a folder of n plain files and two nimbeck folders, each with this build's
# larkspin and a list of one entry for that folder.
make_app() {  # folder nimbeck icon folder-to-show
  mkdir -p "$1"
  cp "$2" "$1/nimbeck.exe"
  cp "$build/menu/larkspin.exe" "$1/larkspin.exe"
  printf '[Folder]\r\nParameter=%s\r\nIconFile=%s\r\n' "$(winpath "$4")" "$(winpath "$run")\\$3.ico" \
    >"$1/nimbeck.lst"
}

export WATCH=$watch WINE BUILD=$build RUN=$run GRAB="$build/tests/e2e/grabfocus.exe"
raw=$(mktemp)
for n in $SIZES; do
  mkdir -p "$run/folder_$n"
  (cd "$run/folder_$n" && seq -f 'file%05g.txt' 0 $((n - 1)) | xargs touch)
  make_app "$run/standby_$n" "$build/tray/nimbeck.exe" red "$run/folder_$n"
  make_app "$run/cold_$n" "$BEFORE" blue "$run/folder_$n"
  N=$n python3 bench/standby_click.py >>"$raw"
done

[ -n "${RAW:-}" ] && cp "$raw" "$RAW"
python3 - "$raw" <<'PY'
import statistics, sys

runs = {}
for line in open(sys.argv[1]):
    f = line.split()
    if len(f) < 3:
        continue
    try:
        runs.setdefault((f[0], int(f[1])), []).append(float(f[2]))
    except ValueError:
        pass  # "none": no menu came


def med(xs):
    return statistics.median(xs) if xs else float("nan")


def spread(xs):
    return "%.3f-%.3f" % (min(xs), max(xs)) if xs else "-"


sizes = sorted({n for (label, n) in runs if label == "standby"})
print("Tray double click to menu mapped (medians; min-max in brackets)")
print("| N | standby | cold start | resident bound | standby / bound | cold / bound | standby resident memory |")
print("|---|---|---|---|---|---|---|")
for n in sizes:
    s, c, r, m = (runs.get((k, n), []) for k in ("standby", "cold", "resident", "standby_kb"))
    print("| {:,} | {:.3f} s ({}) | {:.3f} s ({}) | {:.3f} s ({}) | {:.2f} | {:.2f} | {:.1f} MB |".format(
        n, med(s), spread(s), med(c), spread(c), med(r), spread(r), med(s) / med(r), med(c) / med(r),
        med(m) / 1024))
PY
rm -f "$raw"
