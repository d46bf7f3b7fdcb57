#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the whole test suite. Exits non-zero on any failure.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"

export QT_QPA_PLATFORM=offscreen
# Tests never touch the user's own settings.
export XDG_CONFIG_HOME="$(mktemp -d)"
export XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"' EXIT

cd "$here/build"
ctest --output-on-failure --timeout 600 "$@"
