#!/usr/bin/env bash
# Builds the benchmarks in release mode and prints the table of medians and
# ratios, then the peak memory of the largest mazegen run next to the sizes
# it is made of: the tables of docs/benchmarks.md.
#   scripts/bench.sh [repetitions]   (default 15)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/bench
repetitions=${1:-15}
bash "$top/scripts/setup.sh"
bash "$top/scripts/build.sh" "$build" -DMAZE_BUILD_BENCHMARKS=ON -DMAZE_UI=none

# The disk case writes into the build tree, which must not be tmpfs.
disk=$build/bench_files
tmpfs=/dev/shm/maze_bench.$$
mkdir -p "$disk" "$tmpfs"
trap 'rm -rf "$tmpfs" "$disk"' EXIT

# Repetitions of different benchmarks are interleaved in random order, so a
# slow spell of a shared machine spreads over all of them.
"$build/bench/maze_bench" --tmpfs="$tmpfs" --disk="$disk" \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.2 >"$build/bench_report.txt"
sed -n '/^Machine:/,$p' "$build/bench_report.txt"
echo "(Google Benchmark's full report: $build/bench_report.txt)"

# Peak resident memory of the largest maze mazegen accepts, against its parts:
# the grid (one byte a cell), the carving's stack (one 32-bit index per
# interior cell, touched only as deep as the walk goes) and the writer's
# buffer (one block of 1 MiB; the file is written block by block). Target:
# the peak within grid + carving stack + 8 MiB.
side=2184
interior=$(( (side - 2) * (side - 2) ))
grid=$(( side * side ))
stack=$(( 4 * interior ))
block=$(( 1 << 20 ))
file=$(( 22 + 2 * (15 * interior + 63) ))
allowance=$(( 8 << 20 ))
measure() {
  /usr/bin/time -v "$build/cli/mazegen" --output "$disk" --seed 1 --overwrite "$@" 2>&1 >/dev/null
}
small=$(measure --width 3 --height 3 | sed -n 's/.*Maximum resident set size (kbytes): //p')
report=$(measure --width $side --height $side)
large=$(sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$report")
elapsed=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' <<<"$report")
mib() { awk -v b="$1" 'BEGIN { printf "%.1f MiB", b / 1048576 }'; }
peak=$(( large * 1024 ))
target=$(( grid + stack + allowance ))
met=yes
[ "$peak" -le "$target" ] || met="**no**"
echo
echo "Memory of \`mazegen --width $side --height $side\` (/usr/bin/time -v, maximum resident set size):"
echo
echo "| Part | Size |"
echo "|---|---|"
echo "| grid, $side × $side cells of one byte | $(mib "$grid") |"
echo "| carving stack, $interior entries of 4 bytes (at most) | $(mib "$stack") |"
echo "| writer's buffer, one block (the file, $file bytes, is written block by block) | $(mib "$block") |"
echo "| sum of the three | $(mib $((grid + stack + block))) |"
echo "| peak resident set of a 3 × 3 run (the program itself) | $(mib $((small * 1024))) |"
echo "| **peak resident set of the $side × $side run** | **$(mib "$peak")** |"
echo "| target: grid + carving stack + 8 MiB | $(mib "$target"), met: $met |"
echo
echo "The run took $elapsed (m:ss, wall clock), carving and writing the $(mib "$file") file included."

# The other formats at their largest, and the booklet's growth with the
# count: peak resident set against each target.
#   SVG at the largest side: within the metafile's bound (grid + carving
#     stack + 8 MiB), its file streamed in blocks as the metafile's is.
#   PNG at the pixel limit (666 × 666 cells at 96 dpi, 9990 × 9990 pixels):
#     at most 64 MiB, drawn and written a band of rows at a time.
#   A booklet of 50 mazes with answers at most 1.3 × one of 5: mazes of
#     268 × 385, the largest whose cells are 1 mm on A3.
peak_of() { sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$1"; }
time_of() { sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' <<<"$1"; }
svg=$(measure --format svg --width $side --height $side --name svg)
png=$(measure --format png --width 666 --height 666 --name png)
five=$(measure --format pdf --paper a3 --answer --width 268 --height 385 --count 5 --name five)
fifty=$(measure --format pdf --paper a3 --answer --width 268 --height 385 --count 50 --name fifty)
svgPeak=$(( $(peak_of "$svg") * 1024 ))
pngPeak=$(( $(peak_of "$png") * 1024 ))
fivePeak=$(( $(peak_of "$five") * 1024 ))
fiftyPeak=$(( $(peak_of "$fifty") * 1024 ))
pngTarget=$(( 64 << 20 ))
verdict() { if [ "$1" -le "$2" ]; then echo yes; else echo "**no**"; fi; }
echo
echo "Peak resident set of the other formats (/usr/bin/time -v):"
echo
echo "| Run | Peak | Target | Met | Time |"
echo "|---|---|---|---|---|"
echo "| \`--format svg\`, $side × $side | $(mib "$svgPeak") | grid + carving stack + 8 MiB: $(mib "$target") | $(verdict "$svgPeak" "$target") | $(time_of "$svg") |"
echo "| \`--format png\`, 666 × 666 at 96 dpi (9990 × 9990 pixels) | $(mib "$pngPeak") | 64 MiB | $(verdict "$pngPeak" "$pngTarget") | $(time_of "$png") |"
echo "| booklet of 5 mazes of 268 × 385 with answers, A3 | $(mib "$fivePeak") | — | — | $(time_of "$five") |"
echo "| booklet of 50 mazes of 268 × 385 with answers, A3 | $(mib "$fiftyPeak") ($(awk -v a="$fiftyPeak" -v b="$fivePeak" 'BEGIN { printf "%.2f", a / b }')× the 5) | 1.3 × the 5: $(mib $(( fivePeak * 13 / 10 ))) | $(verdict "$fiftyPeak" $(( fivePeak * 13 / 10 ))) | $(time_of "$fifty") |"

# Each carving at the same size: the peak against the grid with its
# stack (which every carving may use, one 4-byte entry a cell), 8 bytes a
# cell more, and the same 8 MiB for the program and the writer.
cellsAll=$(( side * side ))
carveTarget=$(( grid + 4 * cellsAll + 8 * cellsAll + allowance ))
echo
echo "Memory of \`mazegen --width $side --height $side --algorithm NAME\`, against the grid ($(mib "$grid")), its stack of one 4-byte entry a cell ($(mib $((4 * cellsAll)))), 8 bytes a cell ($(mib $((8 * cellsAll)))) and 8 MiB: $(mib "$carveTarget"):"
echo
echo "| Carving | Peak resident set | Within | Run took (m:ss) |"
echo "|---|---|---|---|"
for a in backtracker prim kruskal wilson aldous-broder hunt-and-kill growing-tree sidewinder binary-tree eller; do
  report=$(measure --width $side --height $side --algorithm "$a" --name "carve-$a")
  peak=$(( $(sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$report") * 1024 ))
  took=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' <<<"$report")
  within=yes
  [ "$peak" -le "$carveTarget" ] || within="**no**"
  echo "| $a | $(mib "$peak") | $within | $took |"
done
