#!/usr/bin/env bash
# The core's include rule: every file of maze/ and maze/cairo includes
# headers of its own layer and of the layers below it, never of one above.
# Bottom up: words and small types, the grid, the drawing, the writers, the
# format table, the run, and the file layer's side of the run. A file that
# is in no layer here fails, so that a new one is placed on purpose.
# Usage: layers_test.sh SOURCE_DIR
set -euo pipefail
shopt -s nullglob
cd "$1"

declare -A layer=(
  # words and small types
  [message.h]=0 [errors.h]=0 [language.h]=0 [moment.h]=0 [buffer.h]=0 [replace.h]=0 [geometry.h]=0 [stop.h]=0
  [random.h]=0
  # the grid: cells, carvings, measures, code; each grid's cells, neighbours and geometry
  [grid.h]=1 [carve.inl]=1 [carvings.h]=1 [carvings.inl]=1 [answer_path.h]=1 [measures.h]=1 [maze_code.h]=1
  [grids/description.h]=1 [grids/square_grid.h]=1 [grids/square_walls.h]=1 [grids/square_wall_runs.inl]=1
  [grids/grid_geometry.h]=1 [grids/shaped_maze.h]=1 [grids/hex_grid.h]=1 [grids/triangle_grid.h]=1
  [grids/circle_grid.h]=1 [grids/square_mask.h]=1 [grids/padded_cells.h]=1
  # the drawing: walls, answer, marks, page layout
  [drawing.h]=2 [booklet_layout.h]=2
  # the writers, which know their drawing and their sink
  [sink.h]=3 [writer.h]=3 [document.h]=3 [metafile.h]=3 [svg.h]=3 [json.h]=3 [png_size.h]=3 [png_raster.h]=3 [booklet_fit.h]=3
  [cairo_formats.h]=3 [cairo_common.h]=3 [caption_font.h]=3 [pdf_forms.h]=3
  # the format table, and the ranges beside it
  [formats.h]=4 [ranges.h]=4 [cairo_table.h]=4 [mask_makers.h]=4 [cairo_masks.h]=4
  # the run, with the clocks and path helpers it reads
  [run.h]=5 [platform.h]=5
  # the file layer's side of the run
  [save_file.h]=6 [platform_seams.h]=6
)
# Sources not named after their header.
declare -A source=(
  [run_documents.cpp]=5 [platform_files.cpp]=6 [png_writer.cpp]=3
)

failures=0
check() {
  local file=$1 own=$2
  while read -r included; do
    included=${included#maze/}
    [ -n "${layer[$included]+set}" ] || continue  # a file of the same folder that is no header of the core's
    if [ "${layer[$included]}" -gt "$own" ]; then
      echo "$file (layer $own) includes $included (layer ${layer[$included]})"
      failures=$((failures + 1))
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
}

for file in maze/include/maze/*.h maze/include/maze/*.inl maze/include/maze/grids/* maze/cairo/include/maze/*.h \
            maze/cairo/src/*.h maze/src/*.cpp maze/src/grids/*.cpp maze/cairo/src/*.cpp; do
  name=${file#maze/include/maze/}
  name=${name#maze/cairo/include/maze/}
  name=${name#maze/cairo/src/}
  name=${name#maze/src/}
  if [ -n "${source[$name]+set}" ]; then
    own=${source[$name]}
  elif [ -n "${layer[${name%.cpp}.h]+set}" ]; then
    own=${layer[${name%.cpp}.h]}
  elif [ -n "${layer[$name]+set}" ]; then
    own=${layer[$name]}
  else
    echo "$file is in no layer of the core"
    failures=$((failures + 1))
    continue
  fi
  check "$file" "$own"
done
[ "$failures" -eq 0 ] || { echo "$failures include(s) against the layers"; exit 1; }
echo "every include of maze/ keeps to the layers"
