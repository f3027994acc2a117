#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite headless; then builds it once more with
# AddressSanitizer and UndefinedBehaviorSanitizer, runs it again, and fuzzes the text paths
# for a minute (ONDREVO_QUICK=1 skips that second pass).
# A failing step does not stop the run: every step that can still run does, and the failures are
# listed together at the end (status 1). A step is skipped only when one it needs failed (no suite
# on a tree that did not build).
# ONDREVO_STRESS=1 runs one busy loop per core beside each suite, as on a loaded desktop.
# ONDREVO_TEST_REGEX=<regex> runs only the suites whose names match (ctest -R), in both passes.
set -uo pipefail
cd "$(dirname "$0")/.."

export QT_QPA_PLATFORM=offscreen
failures=()
# Runs a command as a named step; a failure is noted and the run goes on. Returns its status.
step() {
  local name=$1
  shift
  echo "== $name"
  if "$@"; then
    return 0
  fi
  failures+=("$name")
  echo "== $name: FAILED" >&2
  return 1
}
skipped() {
  failures+=("$1 (not run: $2)")
  echo "== $1: not run, $2" >&2
}

stress=()
start_stress() {
  [[ "${ONDREVO_STRESS:-}" == 1 ]] || return 0
  local n
  n=$(nproc)
  for ((i = 0; i < n; i++)); do
    (while :; do :; done) &
    stress+=("$!")
  done
  echo "== stress: $n busy loops (${stress[*]})"
}
stop_stress() {
  ((${#stress[@]})) || return 0
  kill "${stress[@]}" 2>/dev/null || true
  wait "${stress[@]}" 2>/dev/null || true
  stress=()
}
# clang-tidy runs beside the first pass's suites; its findings are shown when they are done.
tidy_pid=
start_tidy() {
  # A session of its own, so that an interrupted run ends clang-tidy's workers too.
  setsid ./scripts/tidy.sh build >build/tidy.log 2>&1 &
  tidy_pid=$!
}
finish_tidy() {
  local status=0
  wait "$tidy_pid" || status=$?
  tidy_pid=
  cat build/tidy.log
  return "$status"
}
stop_tidy() {
  [[ -n $tidy_pid ]] || return 0
  kill -- "-$tidy_pid" 2>/dev/null || true
  wait "$tidy_pid" 2>/dev/null || true
}
# The busy loops and tidy end with the script however it ends.
trap 'stop_stress; stop_tidy' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# -j: the reliability suite's entries share the cores; the other suites run one at a time (RUN_SERIAL).
ctest_args=(--output-on-failure -j "$(nproc)")
[[ -n "${ONDREVO_TEST_REGEX:-}" ]] && ctest_args+=(-R "$ONDREVO_TEST_REGEX")
suite() {
  local tree=$1 timeout=$2
  start_stress
  local status=0
  ctest --test-dir "$tree" "${ctest_args[@]}" --timeout "$timeout" || status=$?
  stop_stress
  return "$status"
}

report() {
  if ((${#failures[@]})); then
    echo "== FAILED: ${#failures[@]} step(s)" >&2
    printf '   %s\n' "${failures[@]}" >&2
    exit 1
  fi
  echo "== all steps passed"
  exit 0
}

# Warnings fail both builds.
if step "setup and build" env CMAKE_EXTRA="-DONDREVO_WERROR=ON ${CMAKE_EXTRA:-}" ./scripts/setup.sh; then
  step "layers" ./scripts/layers.sh >/dev/null # no folder includes one above it
  start_tidy # clang-tidy finds nothing (.clang-tidy); only files changed since its last pass
  step "suite" suite build 1800
  step "clang-tidy" finish_tidy
else
  skipped "suite" "the build failed"
fi

if [[ "${ONDREVO_QUICK:-}" == 1 ]]; then
  report
fi
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
sanitized() {
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DONDREVO_SANITIZE=ON -DONDREVO_FUZZ=ON -DONDREVO_BENCH=OFF -DONDREVO_WERROR=ON &&
    cmake --build build-asan
}
if ! step "sanitizer build" sanitized; then
  skipped "sanitizer suite" "the sanitizer build failed"
  skipped "fuzzing" "the sanitizer build failed"
  report
fi
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
step "sanitizer suite" suite build-asan 3600
mkdir -p build-asan/fuzz-corpus
printf '6175551234' > build-asan/fuzz-corpus/number
printf 'x"; DROP TABLE PhoneTypes; --' > build-asan/fuzz-corpus/name
printf 'BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=\r\n =C3=BCrgen\r\nitem1.TEL;TYPE="work,voice":+1 617 555 1234 x12\r\nEND:VCARD\r\n' > build-asan/fuzz-corpus/vcard
printf 'First Name;Last Name;Mobile Phone\r\n"Ann";"Lee\nJr";"(617) 555-1234"\r\n' > build-asan/fuzz-corpus/csv
step "fuzzing the text paths" ./build-asan/tests/fuzz_text -max_total_time=60 -timeout=10 -rss_limit_mb=4096 build-asan/fuzz-corpus
# The page reader of Repair, seeded with a small phone book file of 512-byte pages.
pages() {
  mkdir -p build-asan/fuzz-pages
  rm -f build-asan/fuzz-pages/book
  sqlite3 build-asan/fuzz-pages/book "PRAGMA page_size=512; CREATE TABLE PhoneTypes (Code, Description);
    CREATE TABLE PhoneBook_A (EntryID, LastName, FirstName, Company, Address1, Address2, City, State, Zip, EMailAddress, Comment);
    CREATE INDEX \"~PhoneBook_A.PrimaryKey\" ON PhoneBook_A (EntryID);
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
    INSERT INTO PhoneBook_A SELECT i, 'Last' || i, 'First', 'Firm', NULL, NULL, 'City', 'MA', '02100', NULL, NULL FROM n;" &&
    ./build-asan/tests/fuzz_pages -max_total_time=60 -timeout=10 -rss_limit_mb=4096 build-asan/fuzz-pages
}
step "fuzzing the page reader" pages
report
