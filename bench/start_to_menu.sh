#!/usr/bin/env bash
# Start-to-menu benchmark: larkspin on generated folders of plain files against
# popup_min, a bare Win32 popup of as many text items, and popup_shell, the same folder
# shown through the shell as a popup with the system's icons (the shell's floor), all
# timed from the process's start to its menu's window mapped on the X display; then the
# first and the second opening of a large submenu. Run by hand (not a test); see
# bench/README.md.
#
#   bash bench/start_to_menu.sh [BUILD_DIR]        (default build/mingw)
#     ROUNDS=6                 rounds per size (the programs take turns going first)
#     SIZES="10 100 1000 10000" folder sizes
#     SUB=10000                files in the submenu case's sub-folder (0: skip the case)
#     FLOOR=0                  leave popup_shell out (default 1)
#     RAW=file                 also keep the raw figures (one line per run) in file
#
# On a busy machine run it as `nice -n -10 bash bench/start_to_menu.sh` (as root): Xvfb,
# the wineserver and the programs then inherit the priority.
# Needs the mingw build (larkspin, popup_min, popup_shell), Wine, Xvfb, and for the X event watcher
# bench/mapwatch.c a C compiler with libx11-dev and libxtst-dev (compiled into
# BUILD_DIR/bench/mapwatch on first use). Uses the test bed of scripts/testbed.sh: a
# private Xvfb and one copy of the template prefix whose wineserver stays up (warm)
# for the whole run; everything is stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/mingw}
ROUNDS=${ROUNDS:-6}
SIZES=${SIZES:-10 100 1000 10000}
SUB=${SUB:-10000}
FLOOR=${FLOOR:-1}

larkspin="$build/menu/larkspin.exe"
popup="$build/bench/popup_min.exe"
shell="$build/bench/popup_shell.exe"
exes=("$larkspin" "$popup")
if [ "$FLOOR" != 0 ]; then exes+=("$shell"); fi
for exe in "${exes[@]}"; do
  [ -f "$exe" ] || { echo "start_to_menu: $exe missing: cmake --build $build" >&2; exit 2; }
done
watch="$build/bench/mapwatch"
if [ ! -x "$watch" ] || [ bench/mapwatch.c -nt "$watch" ] || [ bench/xwatch.h -nt "$watch" ]; then
  cc -O2 -o "$watch" bench/mapwatch.c -lXtst -lX11 ||
    { echo "start_to_menu: building mapwatch needs libx11-dev and libxtst-dev" >&2; exit 2; }
fi

source bench/warmbed.sh
warmbed_start "$build" start_to_menu

winpath() { echo "Z:$(cd "$1" && pwd)" | tr / '\\'; }
make_files() {  # folder count
  mkdir -p "$1"
  (cd "$1" && seq -f 'file%05g.txt' 0 $(($2 - 1)) | xargs touch)
}

# The menu pops up at the pointer; keys then go to the menu under it.
xdotool mousemove --sync 40 40 2>/dev/null || true

raw=$(mktemp)
# One timed run: label, size, mapwatch arguments. Appends "label size map0 [map1 map2] peak_kb".
timed() {
  local label=$1 size=$2
  shift 2
  local out
  out=$("$watch" -t 600 "$@" </dev/null 2>/dev/null) || true
  local maps peak
  maps=$(echo "$out" | awk '$1 == "map" { printf "%s ", $3 }')
  peak=$(echo "$out" | awk '$1 == "peak_kb" { print $2 }')
  echo "$label $size $maps$peak" >>"$raw"
  # The program is gone; let the server settle before the next start.
  sleep 0.5
}

# Runs labelled "warm-up" are left out of the table.
lark_run() { timed "${3:-larkspin}" "$1" -c larkspin -- "$WINE" "$larkspin" "$2"; }
popup_run() { timed "${3:-popup_min}" "$1" -c popup_min -- "$WINE" "$popup" "$1"; }
shell_run() { timed "${3:-popup_shell}" "$1" -c popup_shell -- "$WINE" "$shell" "$2"; }
programs=(lark_run popup_run)
if [ "$FLOOR" != 0 ]; then programs+=(shell_run); fi

for n in $SIZES; do
  make_files "$run/files_$n" "$n"
  folder=$(winpath "$run/files_$n")
  # One unmeasured start of each warms the file cache and the server.
  for p in "${programs[@]}"; do "$p" "$n" "$folder" warm-up; done
  for r in $(seq 1 "$ROUNDS"); do
    # Round r starts with program (r-1) mod count and takes the others in turn, so each
    # goes first, second (and third) equally often over the rounds.
    count=${#programs[@]}
    for k in $(seq 0 $((count - 1))); do
      "${programs[$(((r - 1 + k) % count))]}" "$n" "$folder"
    done
    echo "start_to_menu: $n files, round $r of $ROUNDS" >&2
  done
done

if [ "$SUB" -gt 0 ]; then
  make_files "$run/sub_$SUB/folder" "$SUB"
  folder=$(winpath "$run/sub_$SUB")
  # Down selects the one item, Right opens its submenu; Left closes it and Right opens
  # it again. Each step is timed from its last key to the submenu's window mapped.
  steps=(-s Down+Right -s -Left+Right)
  for r in $(seq 1 "$ROUNDS"); do
    if [ $((r % 2)) -eq 1 ]; then
      timed larkspin_sub "$SUB" -c larkspin "${steps[@]}" -- "$WINE" "$larkspin" "$folder"
      timed popup_min_sub "$SUB" -c popup_min "${steps[@]}" -- "$WINE" "$popup" "$SUB" sub
    else
      timed popup_min_sub "$SUB" -c popup_min "${steps[@]}" -- "$WINE" "$popup" "$SUB" sub
      timed larkspin_sub "$SUB" -c larkspin "${steps[@]}" -- "$WINE" "$larkspin" "$folder"
    fi
    echo "start_to_menu: submenu of $SUB, round $r of $ROUNDS" >&2
  done
fi

[ -n "${RAW:-}" ] && cp "$raw" "$RAW"
python3 - "$raw" <<'EOF'
import statistics, sys

runs = {}
for line in open(sys.argv[1]):
    f = line.split()
    if len(f) < 3:
        continue
    values = []
    for v in f[2:]:
        try:
            values.append(float(v))
        except ValueError:
            values.append(None)  # "none": no menu came
    runs.setdefault((f[0], int(f[1])), []).append(values)

def column(key, k):
    return [v[k] for v in runs.get(key, []) if len(v) > k and v[k] is not None]

def med(xs):
    return statistics.median(xs) if xs else float("nan")

def spread(xs):
    return "%.3f-%.3f" % (min(xs), max(xs)) if xs else "-"

sizes = sorted({n for (label, n) in runs if label == "larkspin"})
# The shell's floor (popup_shell) is shown when it ran; FLOOR=0 leaves it out.
floor = any(label == "popup_shell" for (label, n) in runs)
print("Start to menu mapped (medians of %s; min-max in brackets)" %
      ", ".join(str(len(runs.get(("larkspin", n), []))) for n in sizes))
if floor:
    print("| N | larkspin | minimal popup | ratio | shell floor | ratio to floor |"
          " peak memory larkspin / minimal / floor |")
    print("|---|---|---|---|---|---|---|")
else:
    print("| N | larkspin | minimal popup | ratio | peak memory larkspin / minimal |")
    print("|---|---|---|---|---|")
for n in sizes:
    lt, pt = column(("larkspin", n), 0), column(("popup_min", n), 0)
    lm, pm = column(("larkspin", n), -1), column(("popup_min", n), -1)
    line = "| {:,} | {:.3f} s ({}) | {:.3f} s ({}) | {:.2f} |".format(
        n, med(lt), spread(lt), med(pt), spread(pt), med(lt) / med(pt))
    if floor:
        st, sm = column(("popup_shell", n), 0), column(("popup_shell", n), -1)
        line += " {:.3f} s ({}) | {:.2f} | {:.1f} / {:.1f} / {:.1f} MB |".format(
            med(st), spread(st), med(lt) / med(st), med(lm) / 1024, med(pm) / 1024, med(sm) / 1024)
    else:
        line += " {:.1f} / {:.1f} MB |".format(med(lm) / 1024, med(pm) / 1024)
    print(line)
if len(sizes) > 1:
    # Memory per entry: the growth of the median peak from the smallest size to the largest.
    a, b = sizes[0], sizes[-1]
    grow = lambda label: (med(column((label, b), -1)) - med(column((label, a), -1))) * 1024 / (b - a)
    gl, gp = grow("larkspin"), grow("popup_min")
    line = "Peak memory per entry ({:,} to {:,}): larkspin {:.0f} B, minimal {:.0f} B".format(a, b, gl, gp)
    if floor:
        gs = grow("popup_shell")
        line += ", shell floor {:.0f} B".format(gs)
    line += ", larkspin above minimal {:.0f} B".format(gl - gp)
    if floor:
        line += ", larkspin above floor {:.0f} B".format(gl - gs)
    print(line)
subs = sorted({n for (label, n) in runs if label == "larkspin_sub"})
for n in subs:
    L, P = ("larkspin_sub", n), ("popup_min_sub", n)
    print()
    print("Submenu of {:,} files (key to submenu mapped; medians, min-max in brackets)".format(n))
    print("| | larkspin | minimal popup (prepared submenu) | ratio |")
    print("|---|---|---|---|")
    for k, name in ((1, "first opening"), (2, "second opening")):
        lt, pt = column(L, k), column(P, k)
        print("| {} | {:.3f} s ({}) | {:.3f} s ({}) | {:.2f} |".format(
            name, med(lt), spread(lt), med(pt), spread(pt), med(lt) / med(pt)))
    lm, pm = column(L, 3), column(P, 3)
    print("| peak memory | {:.1f} MB | {:.1f} MB | |".format(med(lm) / 1024, med(pm) / 1024))
EOF
rm -f "$raw"
