#!/usr/bin/env bash
# Sets up what is missing, builds, and starts Dolmira. An optional argument names a
# calculation file (.dop) to open; a relative path is taken from the current folder.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" --desktop
"$here/scripts/build.sh"

args=()
if [ $# -gt 0 ]; then
  args+=("$(realpath -m -- "$1")")
fi
# The program reads lang/ and tpl/ from its working directory.
cd "$here/resources"
exec "$here/build/bin/dolmira" "${args[@]}"
