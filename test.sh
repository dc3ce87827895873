#!/bin/sh
# Installs what is missing, builds Skyrell and runs every test under a virtual X display.
# Then, when SKYRELL_SKIP_SANITIZE is not set, runs the tests once more in an
# AddressSanitizer + LeakSanitizer + UndefinedBehaviorSanitizer build.
set -e
cd "$(dirname "$0")"
. ./scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 4)
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
export QT_QPA_PLATFORM=xcb

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYRELL_WERROR=ON
cmake --build build -j "$jobs"
status=0
# Every test runs under a window manager, as the program does on a desktop.
xvfb-run -a -s "-screen 0 1280x1024x24" scripts/with-window-manager.sh \
    ctest --test-dir build --output-on-failure -j "$jobs" || status=$?

if [ -z "$SKYRELL_SKIP_SANITIZE" ] && [ $status -eq 0 ]; then
    echo "== unit tests with AddressSanitizer and UndefinedBehaviorSanitizer"
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSKYRELL_SANITIZE=ON -DSKYRELL_BENCH=OFF
    cmake --build build-sanitize -j "$jobs"
    # The tests that run Qt WebEngine inside the test process run in the main build only.
    # Leaks are checked everywhere, the started program's at its exit included (the
    # end-to-end runs add the option the web engine's allocator needs); tests/lsan.supp
    # names the libraries' own.
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    xvfb-run -a -s "-screen 0 1280x1024x24" scripts/with-window-manager.sh \
        ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE no_sanitize || status=$?
fi
exit $status
