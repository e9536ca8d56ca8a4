#!/usr/bin/env bash
# Sets up, builds and starts Vexo Graph.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/plain -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/plain -j "$(nproc)" --target vexograph
exec build/plain/vexograph "$@"
