#!/bin/sh
# Builds the DXF reader's libFuzzer target (clang++, address and
# undefined-behaviour sanitizers) in build/fuzz and runs it for SECONDS
# (60 by default) with one worker. Seeds: a few tiny DXF files written here
# and the sample files of ../shared/dxf-samples, copied into the build folder
# at run time. Inputs found along the way stay in build/fuzz/corpus for the
# next run.
#
#   sh scripts/fuzz.sh [SECONDS] [--no-deps]
#
# Exits non-zero when the fuzzer finds a crash, a sanitizer report, a leak or
# a hang; the input is left in build/fuzz/artifacts and printed in base64.
# Installs clang and libFuzzer with scripts/install-deps.sh when they are
# missing (skip that with --no-deps).
set -e
cd "$(dirname "$0")/.."

seconds=60
deps=1
for arg in "$@"; do
  case "$arg" in
    --no-deps) deps=0 ;;
    *[!0-9]*|'') echo "usage: sh scripts/fuzz.sh [SECONDS] [--no-deps]" >&2; exit 2 ;;
    *) seconds=$arg ;;
  esac
done

build=build/fuzz
mkdir -p "$build"

# Can clang++ build and link a libFuzzer program?
fuzzer_works() {
  printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
    'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' \
    > "$build/probe.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$build/probe.cpp" -o "$build/probe" >/dev/null 2>&1
}
if ! fuzzer_works; then
  if [ $deps = 1 ]; then
    sh scripts/install-deps.sh
  fi
  if ! fuzzer_works; then
    echo "fuzz.sh: clang++ cannot link a libFuzzer program (Debian: clang libclang-rt-dev)" >&2
    exit 1
  fi
fi

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j2 --target dxf_reader_fuzz

# Seeds, fresh every run.
seeds=$build/seeds
rm -rf "$seeds"
mkdir -p "$seeds" "$build/corpus" "$build/artifacts"
rm -f "$build"/artifacts/*

# A tiny drawing with every structure the reader keys on: the version, a
# layer and a view table, a block definition and each kind of object.
printf '%s\r\n' \
  0 SECTION 2 HEADER 9 '$ACADVER' 1 AC1015 0 ENDSEC \
  0 SECTION 2 TABLES \
  0 TABLE 2 VPORT 0 ENDTAB \
  0 TABLE 2 LAYER 0 LAYER 2 0 70 0 62 7 6 Continuous 0 LAYER 2 WALL 62 -1 0 ENDTAB \
  0 TABLE 2 VIEW 0 VIEW 2 V1 10 5.0 20 6.0 40 100.0 41 150.0 70 0 0 ENDTAB \
  0 ENDSEC \
  0 SECTION 2 BLOCKS \
  0 BLOCK 8 0 2 B1 6 hidden 10 0.0 20 0.0 30 0.0 \
  0 LINE 8 0 10 0.0 20 0.0 11 1.0 21 1.0 \
  0 ARC 8 0 10 0.0 20 0.0 40 2.0 50 350.0 51 10.0 \
  0 ENDBLK 0 BLOCK 2 EMPTY 0 ENDBLK \
  0 ENDSEC \
  0 SECTION 2 ENTITIES \
  0 LINE 8 WALL 62 1 10 1.5 20 2.5 30 0.0 11 3.5 21 4.5 31 0.0 \
  0 CIRCLE 8 0 10 0.0 20 0.0 40 5.0 210 0.0 220 0.0 230 -1.0 \
  0 ARC 8 0 10 1.0 20 1.0 40 3.0 50 0.0 51 95.0 \
  0 LWPOLYLINE 8 0 90 3 70 1 43 0.0 10 0.0 20 0.0 42 0.5 10 10.0 20 0.0 10 10.0 20 10.0 42 -1.0 \
  0 POLYLINE 8 0 66 1 70 16 71 3 72 2 \
  0 VERTEX 10 0.0 20 0.0 0 VERTEX 10 1.0 20 0.0 0 VERTEX 10 0.0 20 1.0 \
  0 VERTEX 10 1.0 20 1.0 0 VERTEX 10 0.0 20 2.0 0 VERTEX 10 1.0 20 2.0 0 SEQEND \
  0 TEXT 8 0 10 0.0 20 0.0 40 2.5 1 abc 0 MTEXT 8 0 10 0.0 20 0.0 3 part 1 end \
  0 INSERT 8 0 2 B1 10 5.0 20 5.0 41 2.0 42 2.0 43 1.0 50 90.0 \
  0 3DFACE 8 0 10 0 20 0 30 0 11 1 21 0 31 0 12 1 22 1 32 0 13 0 23 1 33 0 \
  0 ELLIPSE 8 0 10 0 20 0 30 0 11 2 21 0 31 0 40 0.5 41 0 42 6.283185307179586 \
  0 POINT 8 0 10 1e3 20 -2E-2 30 0 \
  0 ENDSEC 0 EOF > "$seeds/inline-all-objects.dxf"

# UTF-8 strings from AC1021 on, LF line ends.
printf '%s\n' \
  0 SECTION 2 HEADER 9 '$ACADVER' 1 AC1021 0 ENDSEC \
  0 SECTION 2 TABLES 0 TABLE 2 LAYER 0 LAYER 2 '壁' 62 3 0 ENDTAB 0 ENDSEC \
  0 SECTION 2 ENTITIES 0 TEXT 8 '壁' 10 0 20 0 40 1 1 '居間' 0 ENDSEC 0 EOF \
  > "$seeds/inline-utf8.dxf"

# Read errors: a code line with letters, a comma as decimal separator.
printf '%s\r\n' 0 SECTION 2 ENTITIES 0 LINE 1x 0 > "$seeds/inline-bad-code.dxf"
printf '%s\r\n' 0 SECTION 2 ENTITIES 0 LINE 10 '1,5' 0 ENDSEC > "$seeds/inline-bad-real.dxf"

samples=../shared/dxf-samples
if [ -d "$samples" ]; then
  for f in "$samples"/*.dxf "$samples"/*.DXF; do
    [ -f "$f" ] && cp "$f" "$seeds/"
  done
  echo "fuzz.sh: seeds: $(ls "$seeds" | wc -l) files, $samples included"
else
  echo "fuzz.sh: $samples is absent: seeding with the inline files only"
fi

# Longer inputs make each run slow without reaching new code: the larger
# samples are cut to their first FUZZ_MAX_LEN bytes (header and tables).
status=0
"$build/dxf_reader_fuzz" "$build/corpus" "$seeds" \
  -dict=fuzz/dxf.dict \
  -max_len="${FUZZ_MAX_LEN:-65536}" \
  -max_total_time="$seconds" \
  -timeout=10 \
  -rss_limit_mb=2048 \
  -artifact_prefix="$build/artifacts/" \
  -print_final_stats=1 || status=$?

if [ $status != 0 ]; then
  echo "fuzz.sh: the fuzzer stopped with status $status; inputs:" >&2
  for f in "$build"/artifacts/*; do
    [ -f "$f" ] || continue
    echo "--- $f ($(wc -c < "$f") bytes, base64):" >&2
    head -c 4096 "$f" | base64 >&2
  done
  exit 1
fi
