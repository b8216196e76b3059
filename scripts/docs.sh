#!/usr/bin/env bash
# Makes the pictures of docs/ that show mazegen's files, from mazegen itself:
# a maze and its answer, a worksheet's first page and its answer page, one
# maze of each carving (all of one size and seed), and the spread of the
# difficulty score by carving and size, read from mazegen's own --stats
# tables and drawn with gnuplot.
#   scripts/docs.sh [path/to/mazegen]   (default: build/release/cli/mazegen)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
mazegen=${1:-$top/build/release/cli/mazegen}
docs=$top/docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

algorithms=(backtracker prim kruskal wilson aldous-broder hunt-and-kill growing-tree sidewinder binary-tree eller)

# One maze and its answer, and a worksheet's first page and its answer page
# at 60 dpi, as docs/mazegen.md shows them.
mkdir "$work/maze" "$work/worksheet"
"$mazegen" --format png --dpi 144 --wall-width 2 --answer --answer-color f25c54 --color 1f3a93 \
  --width 24 --height 16 --seed 2024 --name maze --output "$work/maze" >/dev/null
mv "$work/maze/maze_01.png" "$docs/maze.png"
mv "$work/maze/maze_01_answer.png" "$docs/maze_answer.png"
"$mazegen" --format pdf --paper b4 --title "めいろ　れんしゅう　3ねん2くみ" --name-line --per-page 2 --count 9 \
  --answer --answers-per-page 9 --marks --width 24 --height 17 --wall-width 2 --seed 2024 --lang ja \
  --name worksheet --output "$work/worksheet" >/dev/null
pdftoppm -r 60 -png -singlefile -f 1 -l 1 "$work/worksheet/worksheet.pdf" "$docs/worksheet_b4"
pdftoppm -r 60 -png -singlefile -f 6 -l 6 "$work/worksheet/worksheet.pdf" "$docs/answers_b4"

for a in "${algorithms[@]}"; do
  mkdir "$work/$a"
  "$mazegen" --algorithm "$a" --width 32 --height 20 --seed 2024 --format png --wall-width 2 \
    --color 1f3a93 --output "$work/$a" >/dev/null
  mv "$work/$a"/*_01.png "$docs/carving-$a.png"
done

# One maze of each shape other than the square.
for shape in hex triangle circle; do
  mkdir "$work/$shape"
  "$mazegen" --shape "$shape" --width 16 --height 11 --seed 2024 --format png --wall-width 2 --marks \
    --color 1f3a93 --output "$work/$shape" >/dev/null
  mv "$work/$shape"/*_01.png "$docs/shape-$shape.png"
done

# A maze in the shape of a word.
mkdir "$work/mask"
"$mazegen" --mask-text "めいろ" --width 72 --height 32 --seed 2024 --format png --wall-width 2 --marks \
  --color 1f3a93 --output "$work/mask" >/dev/null
mv "$work/mask"/*_01.png "$docs/mask-text.png"

# Mazes of every carving at five sizes, fewer of the larger ones; one row a
# maze: carving, size, score.
sizes=(10 20 30 50 100)
counts=(200 200 150 100 50)
: >"$work/scores.dat"
for a in "${algorithms[@]}"; do
  for i in "${!sizes[@]}"; do
    out=$work/stats-$a-${sizes[$i]}
    mkdir "$out"
    "$mazegen" --algorithm "$a" --width "${sizes[$i]}" --height "${sizes[$i]}" --count "${counts[$i]}" \
      --seed $((i + 1)) --format svg --stats --output "$out" >/dev/null
    # Columns of the table: algorithm 3, width 4, score 15.
    tail -n +2 "$out"/*.csv | tr -d '\r' | awk -F, -v k="${#algorithms[@]}" '{ print $3, $4, $15 }' >>"$work/scores.dat"
    rm -rf "$out"
  done
done

# The strip chart: each maze a dot at its score, a row per carving, a
# colour per size; the rating bounds as vertical lines.
index=0
: >"$work/rows.dat"
for a in "${algorithms[@]}"; do
  awk -v a="$a" -v y="$index" 'BEGIN { srand(7) } $1 == a { print $3, y + (rand() - 0.5) * 0.6, $2 }' \
    "$work/scores.dat" >>"$work/rows.dat"
  index=$((index + 1))
done
tics=$(for i in "${!algorithms[@]}"; do printf '"%s" %d, ' "${algorithms[$i]}" "$i"; done)
gnuplot <<GNUPLOT
set terminal pngcairo size 1000,640 font "sans,11"
set output "$docs/difficulty-scores.png"
set tmargin 5
set title offset 0,1.5 "Difficulty score of mazegen's mazes by carving and size (--stats)"
set xlabel "score: where the answer's length lies between the shortest way across (0) and a way through every cell (1), log scale"
set xrange [0:1]
set yrange [-0.7:${#algorithms[@]}-0.3]
set label "rating" at -0.06, graph 1.03 right
set ytics (${tics%, })
set key outside right title "size"
set grid xtics
do for [b in "0.05 0.15 0.30 0.45"] { set arrow from b+0, graph 0 to b+0, graph 1 nohead lc rgb "#888888" dt 2 }
set label "1" at 0.02, graph 1.03 center font ",10"
set label "2" at 0.10, graph 1.03 center font ",10"
set label "3" at 0.225, graph 1.03 center font ",10"
set label "4" at 0.375, graph 1.03 center font ",10"
set label "5" at 0.70, graph 1.03 center font ",10"
plot for [s in "10 20 30 50 100"] "$work/rows.dat" using (\$3 == s+0 ? \$1 : 1/0):2 with points pt 7 ps 0.35 title s." × ".s
GNUPLOT
echo "wrote $docs/maze*.png, $docs/*_b4.png, $docs/carving-*.png and $docs/difficulty-scores.png"
