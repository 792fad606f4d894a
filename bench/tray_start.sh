#!/usr/bin/env bash
# Tray start benchmark: nimbeck with a list of N "lk" entries against tray_min, a bare
# Win32 program that adds as many icons from one window, both timed from the process's
# start to the last icon shown in Wine's notification area. Run by hand (not a test); see
# bench/README.md.
#
#   bash bench/tray_start.sh [BUILD_DIR]     (default build/mingw)
#     ROUNDS=6           rounds per size (the programs take turns going first)
#     SIZES="1 20 100"   icons (entries) per run
#     BEFORE=path        a second nimbeck.exe (another build) timed in the same rounds
#     RAW=file           also keep the raw figures (one line per run) in file
#
# On a busy machine run it as `nice -n -10 bash bench/tray_start.sh` (as root).
# Needs the mingw build (nimbeck, tray_min, popup_min), Wine, Xvfb, and for the X event watcher
# bench/traywatch.c a C compiler with libx11-dev (compiled into BUILD_DIR/bench/traywatch
# on first use). Uses the warm test bed of bench/warmbed.sh on a screen wide enough for
# 100 icons of 20 pixels (Wine's area is never wider than the screen); everything is
# stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/mingw}
ROUNDS=${ROUNDS:-6}
SIZES=${SIZES:-1 20 100}
BEFORE=${BEFORE:-}

nimbeck="$build/tray/nimbeck.exe"
traymin="$build/bench/tray_min.exe"
for exe in "$nimbeck" "$traymin" "$build/bench/popup_min.exe" "$build/menu/larkspin.exe" ${BEFORE:+"$BEFORE"}; do
  [ -f "$exe" ] || { echo "tray_start: $exe missing: cmake --build $build" >&2; exit 2; }
done
watch="$build/bench/traywatch"
if [ ! -x "$watch" ] || [ bench/traywatch.c -nt "$watch" ] || [ bench/xwatch.h -nt "$watch" ]; then
  cc -O2 -o "$watch" bench/traywatch.c -lX11 ||
    { echo "tray_start: building traywatch needs libx11-dev" >&2; exit 2; }
fi

export TESTBED_SCREEN=2560x1024x24
source bench/warmbed.sh
warmbed_start "$build" tray_start

winpath() { echo "Z:$(cd "$(dirname "$1")" && pwd)/$(basename "$1")" | tr / '\\'; }
python3 tests/tray/make_icons.py "$run" red=E00000
icon=$(winpath "$run/red.ico")

# A folder per program and size: the program beside its list of n entries, each a folder
# menu of that folder with the red icon, and this build's larkspin, so that a nimbeck that
# keeps a standby larkspin starts it as on a user's machine (about a second after its
# icons are shown, so after the measured start).
make_app() {  # folder exe count
  mkdir -p "$1"
  cp "$2" "$1/nimbeck.exe"
  cp "$build/menu/larkspin.exe" "$1/larkspin.exe"
  local folder k
  folder=$(winpath "$1")
  for k in $(seq 1 "$3"); do
    printf '[Entry %d]\r\nParameter=%s\r\nIconFile=%s\r\nHint=Entry %d\r\n\r\n' "$k" "$folder" "$icon" "$k"
  done >"$1/nimbeck.lst"
}

raw=$(mktemp)
# One timed run: label, size, program and arguments. Appends "label size seconds peak_kb".
timed() {
  local label=$1 size=$2 image
  shift 2
  image=$(basename "$1")
  # The area shows at least 8 icons' width; it is full once it is as wide as all icons.
  local width=$((20 * (size > 8 ? size : 8)))
  local out
  # Ended as a user's session would end it: WM_CLOSE to its windows (taskkill without /f).
  out=$("$watch" -t 600 -w "$width" -q "'$WINE' taskkill /im $image >/dev/null 2>&1" -- "$WINE" "$@" \
    </dev/null 2>/dev/null) || true
  local shown peak unmapped
  shown=$(echo "$out" | awk '$1 == "shown" { print $2 }')
  peak=$(echo "$out" | awk '$1 == "peak_kb" { print $2 }')
  unmapped=$(echo "$out" | awk '$1 == "unmapped" { print $2 }')
  [ "$unmapped" != none ] || echo "tray_start: $label left icons behind" >&2
  echo "$label $size $shown $peak" >>"$raw"
}

nimbeck_run() { timed "${2:-nimbeck}" "$1" "$run/after_$1/nimbeck.exe"; }
before_run() { timed "${2:-before}" "$1" "$run/before_$1/nimbeck.exe"; }
min_run() { timed "${2:-tray_min}" "$1" "$traymin" "$1" "$icon"; }
programs=(nimbeck_run min_run)
if [ -n "$BEFORE" ]; then programs+=(before_run); fi

for n in $SIZES; do
  make_app "$run/after_$n" "$nimbeck" "$n"
  [ -z "$BEFORE" ] || make_app "$run/before_$n" "$BEFORE" "$n"
  # One unmeasured start of each warms the file cache and the server.
  for p in "${programs[@]}"; do "$p" "$n" warm-up; done
  for r in $(seq 1 "$ROUNDS"); do
    # Round r starts with program (r-1) mod count and takes the others in turn.
    count=${#programs[@]}
    for k in $(seq 0 $((count - 1))); do
      "${programs[$(((r - 1 + k) % count))]}" "$n"
    done
    echo "tray_start: $n icons, round $r of $ROUNDS" >&2
  done
done

[ -n "${RAW:-}" ] && cp "$raw" "$RAW"
python3 - "$raw" <<'EOF'
import statistics, sys

runs = {}
for line in open(sys.argv[1]):
    f = line.split()
    if len(f) < 4:
        continue
    try:
        runs.setdefault((f[0], int(f[1])), []).append((float(f[2]), float(f[3])))
    except ValueError:
        pass  # "none": the icons never all showed

def column(key, k):
    return [v[k] for v in runs.get(key, [])]

def med(xs):
    return statistics.median(xs) if xs else float("nan")

def spread(xs):
    return "%.3f-%.3f" % (min(xs), max(xs)) if xs else "-"

sizes = sorted({n for (label, n) in runs if label == "nimbeck"})
before = any(label == "before" for (label, n) in runs)
print("Start to all icons shown (medians of %s; min-max in brackets)" %
      ", ".join(str(len(runs.get(("nimbeck", n), []))) for n in sizes))
head = "| N | nimbeck | tray_min | ratio |"
rule = "|---|---|---|---|"
if before:
    head += " nimbeck before | ratio before |"
    rule += "---|---|"
head += " peak memory nimbeck / tray_min%s |" % (" / before" if before else "")
rule += "---|"
print(head)
print(rule)
for n in sizes:
    nt, mt = column(("nimbeck", n), 0), column(("tray_min", n), 0)
    line = "| {:,} | {:.3f} s ({}) | {:.3f} s ({}) | {:.2f} |".format(
        n, med(nt), spread(nt), med(mt), spread(mt), med(nt) / med(mt))
    memory = [med(column(("nimbeck", n), 1)), med(column(("tray_min", n), 1))]
    if before:
        bt = column(("before", n), 0)
        line += " {:.3f} s ({}) | {:.2f} |".format(med(bt), spread(bt), med(bt) / med(mt))
        memory.append(med(column(("before", n), 1)))
    line += " {} MB |".format(" / ".join("%.1f" % (m / 1024) for m in memory))
    print(line)
EOF
rm -f "$raw"
