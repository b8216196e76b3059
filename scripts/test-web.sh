#!/usr/bin/env bash
# Builds the page with emscripten (the web preset) and runs its tests in
# headless Chromium against mazegen of the release build.
# Usage: scripts/test-web.sh  (after scripts/setup.sh and the release build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
cmake --preset web >/dev/null
cmake --build --preset web
export MAZEGEN=${MAZEGEN:-$top/build/release/cli/mazegen}
[ -x "$MAZEGEN" ] || { echo "no mazegen at $MAZEGEN: build the release first" >&2; exit 1; }
node --test web/tests/make.test.mjs web/tests/page.test.mjs web/tests/worksheet.test.mjs web/tests/runs.test.mjs \
  web/tests/screens.test.mjs web/tests/play.test.mjs web/tests/offline.test.mjs
