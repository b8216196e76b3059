#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: once as a release build with
# warnings as errors, once under AddressSanitizer and UndefinedBehaviorSanitizer,
# the page built to WebAssembly and run in headless Chromium, the core once
# more cross-built for 32-bit Windows and run under Wine, and last the release
# archives, built twice, unpacked and run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"

jobs=$(nproc)
bash "$top/scripts/build.sh" "$top/build/release" -DMAZE_WARNINGS_AS_ERRORS=ON
ctest --test-dir "$top/build/release" --output-on-failure -j "$jobs"

bash "$top/scripts/build.sh" "$top/build/asan" -DMAZE_WARNINGS_AS_ERRORS=ON -DMAZE_SANITIZE=ON \
  -DMAZE_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$top/build/asan" --output-on-failure -j "$jobs"

# The page, built to WebAssembly, in headless Chromium against mazegen.
bash "$top/scripts/test-web.sh"

# The core, mazegen and the window cross-built for 32-bit Windows, tested
# under Wine.
bash "$top/scripts/test-windows.sh"

# The release archives: reproducible, complete, running from unpacked copies.
bash "$top/tests/release/release_test.sh"
