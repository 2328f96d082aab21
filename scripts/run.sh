#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)"
if [ ! -x build/src/tavrinmc ]; then
    echo "This build holds the core library and its tests; tavrinmc arrives with the main window."
    exit 0
fi
exec build/src/tavrinmc "$@"
