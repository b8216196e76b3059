#!/usr/bin/env bash
# Sets up, builds and starts the window, mazemaker. Its mazes go into the
# folder of the executable, build/release/ui/qt/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
bash "$top/scripts/build.sh" "$top/build/release"
exec "$top/build/release/ui/qt/mazemaker"
