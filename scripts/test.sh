#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: once with warnings
# as errors, once under AddressSanitizer and UndefinedBehaviorSanitizer.
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)

build_and_test() {
    local folder=$1
    shift
    cmake -S . -B "$folder" -G Ninja "$@"
    cmake --build "$folder" --parallel "$jobs"
    (cd "$folder" && ctest --output-on-failure --parallel "$jobs")
}

build_and_test build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRINMC_WERROR=ON
build_and_test build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTAVRINMC_WERROR=ON -DTAVRINMC_SANITIZE=ON
