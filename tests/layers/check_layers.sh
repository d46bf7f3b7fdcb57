#!/usr/bin/env bash
# Each folder of the program includes only from itself and the layers below it, so that the
# layers stay what the build says they are: config at the bottom; the calculation (data) and
# office automation beside each other over it; the documents over both; the presentation
# (what the window decides, without widgets) over the documents; the dialogs over it; the
# window and the command line (app) on top. padeg stands alone.
# Usage: check_layers.sh <source dir>
set -euo pipefail
root="$(cd "$1" && pwd)"
declare -A allowed=(
  [config]="config"
  [data]="config data"
  [office]="config office"
  [documents]="config data office documents"
  [presentation]="config data documents presentation"
  [dialogs]="config data documents presentation dialogs"
  [app]="config data office documents presentation dialogs app"
  [padeg]="padeg"
)
failures=0
for layer in "${!allowed[@]}"; do
  while IFS= read -r -d '' file; do
    dir="$(dirname "$file")"
    while IFS= read -r name; do
      # A project header is named from the project's root ("data/dmCon.h") or, in older
      # code, from the including file's folder ("uBoard.h", "../data/dmCon.h").
      if [ -f "$root/$name" ]; then
        target="$(realpath -m "$root/$name")"
      elif [ -f "$dir/$name" ]; then
        target="$(realpath -m "$dir/$name")"
      else
        echo "$file: includes \"$name\", which is no header of the project"
        failures=$((failures + 1))
        continue
      fi
      relative="${target#"$root"/}"
      from="${relative%%/*}"
      if [[ " ${allowed[$layer]} " != *" $from "* ]]; then
        echo "${file#"$root"/}: $layer includes $relative from the layer $from"
        failures=$((failures + 1))
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done < <(find "$root/$layer" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done
if ((failures)); then
  echo "layers: $failures include(s) across the layers"
  exit 1
fi
echo "layers: every folder includes only from itself and the layers below it"
