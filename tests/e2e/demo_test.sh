#!/usr/bin/env bash
# scripts/demo.sh as a new user runs it from a clone, without a terminal: it
# configures a build folder of its own and builds qzl and the stand-ins it
# plays on, nothing of the tests, the benchmarks or the DOS build, then plays
# the sample tournament and prints its results file. The compiling itself
# is left out: a cmake in front of the real one configures for real, lists
# what the demo's build would run (make -n) and puts the programs already
# built for these tests where that build makes them.
source "$(dirname "$0")/lib.sh"

real_cmake=$(command -v cmake)
mkdir -p "$SCRATCH/bin"
cat > "$SCRATCH/bin/cmake" <<SHIM
#!/bin/sh
[ "\$1" = --build ] || exec '$real_cmake' "\$@"
dir=\$2
# Without the libraries, linking fails: -k lists the rest all the same.
'$real_cmake' "\$@" -- -n -k >> '$SCRATCH/captured/would-run' 2>&1
mkdir -p "\$dir/stand-ins"
cp '$QZL' "\$dir/qzl" && cp '$STANDINS/crobots' '$STANDINS/ppc' "\$dir/stand-ins/"
SHIM
# Nothing is installed from a test.
printf '#!/bin/sh\necho "apt-get $*" >> %s/captured/apt\n' "$SCRATCH" > "$SCRATCH/bin/apt-get"
chmod +x "$SCRATCH/bin/cmake" "$SCRATCH/bin/apt-get"

# The stand-in engine answers -v with no CROBOTS name, so the demo plays on it.
status=0
PATH="$SCRATCH/bin:$PATH" BUILD_DIR="$SCRATCH/build" TMPDIR="$SCRATCH" \
  bash "$QZL_SOURCE/scripts/demo.sh" </dev/null >"$SCRATCH/captured/demo" 2>&1 || status=$?
expect_eq "$status" 0 "the demo: status"
expect_contains "$SCRATCH/captured/demo" "Motore: il sostituto di prova" "the demo names its engine"
expect_contains "$SCRATCH/captured/demo" "sentinella.r" "the demo prints its results"

would_run=$(cat "$SCRATCH/captured/would-run" 2>/dev/null)
expect_contains "$would_run" "src/main.cpp" "the demo builds qzl"
expect_contains "$would_run" "tools/crobots/" "the demo builds the stand-in engine"
for unwanted in _test.cpp tests/tools/ bench/ src/platform/dos/ gtest; do
  case $would_run in
    *"$unwanted"*) fail "the demo builds $unwanted" ;;
  esac
done
finish
