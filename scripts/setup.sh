#!/usr/bin/env bash
# Installs what Dolmira needs to build, run and test on Debian 12. Safe to run again:
# it only calls apt-get or npm when something is missing.
# With --desktop (scripts/run.sh) the LibreOffice Writer is the one with windows, so that the
# documents Dolmira makes in Writer can be read and edited: it replaces the headless one where
# that is what is there. Otherwise (tests, CI) the headless one is installed when no Writer is
# there, and either one that is installed already will do.
# With --bench it also fetches what only the benchmarks compare against (the npm docx package).
set -euo pipefail
desktop=0
bench=0
for option in "$@"; do
  case "$option" in
    --desktop) desktop=1 ;;
    --bench) bench=1 ;;
    *) echo "setup: unknown option $option" >&2; exit 2 ;;
  esac
done
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins qt6-translations-l10n
  libgl-dev
  libsqlite3-dev sqlite3
  fonts-dejavu-core poppler-utils
  locales
  clang libclang-rt-14-dev
  libzip-dev libpugixml-dev zlib1g-dev zip unzip
  python3-docx fonts-liberation libreoffice-dev python3-uno
  desktop-file-utils libxml2-utils libxml2-dev shared-mime-info libglib2.0-bin lintian
)

missing=()
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
if ((desktop)); then
  packages+=(libreoffice-writer libreoffice-gtk3)
  # The headless Calc goes with the headless core it needs: Calc with windows takes its place,
  # so that the tests still find one.
  if installed libreoffice-calc-nogui; then
    packages+=(libreoffice-calc)
  fi
elif ! installed libreoffice-writer && ! installed libreoffice-writer-nogui; then
  packages+=(libreoffice-writer-nogui)
fi
# The tests save a spreadsheet as CSV the way Calc does, to read it back.
if ! ((desktop)) && ! installed libreoffice-calc && ! installed libreoffice-calc-nogui; then
  packages+=(libreoffice-calc-nogui)
fi
# npm fetches the declension rules; Debian's nodejs ships it as a separate package.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
for p in "${packages[@]}"; do
  if ! installed "$p"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  # Packages that conflict with these (the headless LibreOffice, for the one with windows) are
  # removed by apt-get in the same step.
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The npm "docx" package, which bench/bench_word measures our Word engine against: for the
# benchmarks alone.
if [ "$bench" = 1 ] && [ ! -d "$here/.deps/node/node_modules/docx" ]; then
  echo "setup: fetching the docx package for the benchmark"
  mkdir -p "$here/.deps/node"
  (cd "$here/.deps/node" && npm install --silent --no-audit --no-fund docx@9.5.1 >/dev/null) ||
    echo "setup: docx could not be fetched; bench_word will run without it"
fi

# The desktop locales the suite runs under besides C.
for loc in ru_RU bg_BG; do
  if ! locale -a 2>/dev/null | grep -qix "${loc}.utf8"; then
    echo "setup: generating ${loc}.UTF-8"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" localedef -i "$loc" -f UTF-8 "${loc}.UTF-8"
  fi
done

# Rules data of the declension library: rules.json of the npm package petrovich (MIT).
rules_dir="$here/.deps/petrovich"
if [ ! -f "$rules_dir/rules.json" ]; then
  echo "setup: fetching petrovich rules"
  work="$(mktemp -d)"
  (cd "$work" && npm pack --silent petrovich@0.2.1 >/dev/null && tar xzf petrovich-0.2.1.tgz)
  mkdir -p "$rules_dir"
  cp "$work/package/rules.json" "$work/package/LICENSE" "$rules_dir/"
  rm -rf "$work"
fi
