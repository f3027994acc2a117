#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite headless; then builds it once more with
# AddressSanitizer and UndefinedBehaviorSanitizer, runs it again, and fuzzes the text paths
# for a minute (ONDREVO_QUICK=1 skips that second pass).
set -euo pipefail
cd "$(dirname "$0")/.."
# Warnings fail both builds.
CMAKE_EXTRA="-DONDREVO_WERROR=ON ${CMAKE_EXTRA:-}" ./scripts/setup.sh
./scripts/layers.sh >/dev/null # no folder includes one above it
./scripts/tidy.sh build        # clang-tidy finds nothing (.clang-tidy)
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 1800

if [[ "${ONDREVO_QUICK:-}" == 1 ]]; then
  exit 0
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
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DONDREVO_SANITIZE=ON -DONDREVO_FUZZ=ON -DONDREVO_BENCH=OFF -DONDREVO_WERROR=ON
cmake --build build-asan
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build-asan --output-on-failure --timeout 3600
mkdir -p build-asan/fuzz-corpus
printf '6175551234' > build-asan/fuzz-corpus/number
printf 'x"; DROP TABLE PhoneTypes; --' > build-asan/fuzz-corpus/name
printf 'BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=\r\n =C3=BCrgen\r\nitem1.TEL;TYPE="work,voice":+1 617 555 1234 x12\r\nEND:VCARD\r\n' > build-asan/fuzz-corpus/vcard
printf 'First Name;Last Name;Mobile Phone\r\n"Ann";"Lee\nJr";"(617) 555-1234"\r\n' > build-asan/fuzz-corpus/csv
./build-asan/tests/fuzz_text -max_total_time=60 -timeout=10 -rss_limit_mb=4096 build-asan/fuzz-corpus
# The page reader of Repair, seeded with a small phone book file of 512-byte pages.
mkdir -p build-asan/fuzz-pages
rm -f build-asan/fuzz-pages/book
sqlite3 build-asan/fuzz-pages/book "PRAGMA page_size=512; CREATE TABLE PhoneTypes (Code, Description);
  CREATE TABLE PhoneBook_A (EntryID, LastName, FirstName, Company, Address1, Address2, City, State, Zip, EMailAddress, Comment);
  CREATE INDEX \"~PhoneBook_A.PrimaryKey\" ON PhoneBook_A (EntryID);
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
  INSERT INTO PhoneBook_A SELECT i, 'Last' || i, 'First', 'Firm', NULL, NULL, 'City', 'MA', '02100', NULL, NULL FROM n;"
./build-asan/tests/fuzz_pages -max_total_time=60 -timeout=10 -rss_limit_mb=4096 build-asan/fuzz-pages
echo "fuzzing: no crash and no sanitizer report"
