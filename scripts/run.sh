#!/usr/bin/env bash
# Sets up, builds and makes one maze into the current directory.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
bash "$top/scripts/build.sh" "$top/build/release"
"$top/build/release/cli/mazegen" "$@"
