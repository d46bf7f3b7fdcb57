#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the whole test suite: the tests (each locale-
# sensitive one under C, ru_RU.UTF-8 and bg_BG.UTF-8) and a short kill test of the
# calculation file; the same suite again built with ASan and UBSan; then each fuzz target for
# DOLMIRA_FUZZ_SECONDS seconds (default 60; 0 skips fuzzing). Arguments go to both ctest
# runs. Exits non-zero on any failure or sanitizer finding.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"

export QT_QPA_PLATFORM=offscreen
# Tests never touch the user's own settings.
export XDG_CONFIG_HOME="$(mktemp -d)"
export XDG_STATE_HOME="$(mktemp -d)"
export XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"' EXIT

echo "== tests"
(cd "$here/build" && ctest --output-on-failure --timeout 600 "$@")

# Root passes over file modes, so the tests that touch files and settings run once more as an
# ordinary user, in folders of that user's own, wherever this tree is.
as_user=0
if [ "$(id -u)" -eq 0 ]; then
  if setpriv --reuid nobody --regid nogroup --clear-groups test -x "$here/build/bin/tst_config"; then
    as_user=1
  else
    echo "== warning: $here cannot be read by the user nobody, so the tests do not run again as that user" >&2
  fi
fi
if ((as_user)); then
  echo "== tests that touch files and settings, as the user nobody"
  user_home="$(mktemp -d)"
  trap 'rm -rf "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR" "$user_home"' EXIT
  chown nobody:nogroup "$user_home"
  for t in tst_config tst_state tst_settings tst_dmcon tst_csv tst_csvimport tst_history tst_property tst_mainwindow tst_claim_word tst_document_text tst_export_word tst_report_documents tst_csv_documents tst_commandline_documents tst_commandline; do
    setpriv --reuid nobody --regid nogroup --clear-groups \
      env -i PATH=/usr/bin:/bin HOME="$user_home" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
      XDG_CONFIG_HOME="$user_home/config" XDG_STATE_HOME="$user_home/state" XDG_RUNTIME_DIR="$user_home" \
      TMPDIR="$user_home" "$here/build/bin/$t" -silent ||
      { echo "$t failed as the user nobody"; exit 1; }
  done
  rm -rf "$user_home"
fi

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOLMIRA_SANITIZE=ON >/dev/null
cmake --build "$here/build-asan" --parallel "$(nproc)"
# Leaks are reported too; the suppressions name only leaks inside system libraries.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
(cd "$here/build-asan" && ctest --output-on-failure --timeout 900 "$@")

seconds="${DOLMIRA_FUZZ_SECONDS:-60}"
if [ "$seconds" != 0 ]; then
  echo "== fuzzing, ${seconds}s a target"
  unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
  "$here/scripts/fuzz.sh" "$seconds"
fi
echo "== all passed"
