#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan and UBSan) into build-fuzz/ and runs each for
# the given number of seconds (default 60), starting from the seed corpus in fuzz/corpus.
# Exits non-zero when a target finds a crash, a hang or a sanitizer finding; the input that
# caused it is left in build-fuzz/findings/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
"$here/scripts/setup.sh"

build="$here/build-fuzz"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOLMIRA_FUZZ=ON >/dev/null
targets=(fuzz_lng fuzz_ini fuzz_padeg fuzz_dop fuzz_template fuzz_csv)
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

mkdir -p "$build/findings"
export QT_QPA_PLATFORM=offscreen
failed=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/${t#fuzz_}"
  mkdir -p "$corpus"
  echo "fuzz: $t for ${seconds}s"
  if ! "$build/bin/$t" "$corpus" "$here/fuzz/corpus/${t#fuzz_}" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$build/findings/$t-" -print_final_stats=1 >"$build/$t.log" 2>&1; then
    echo "fuzz: $t FAILED"
    tail -n 40 "$build/$t.log"
    failed=1
  else
    grep -E '^stat::number_of_executed_units|Done [0-9]+ runs' "$build/$t.log" | tail -n 1 || true
  fi
done
exit "$failed"
