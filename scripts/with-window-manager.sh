#!/bin/sh
# Runs a command on the current X display under a window manager, as a user's desktop has
# one: openbox is started for the command when the display has none, and stopped after it.
#   xvfb-run -a scripts/with-window-manager.sh ctest --test-dir build -R e2e_
wm_running() {
    check=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*# *//p')
    [ -n "$check" ] && xprop -id "$check" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null |
        grep -q '#'
}

wm_pid=""
if [ -z "$SKYRELL_TEST_NO_WM" ] && ! wm_running; then
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    tries=0
    while ! wm_running && [ $tries -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
fi
status=0
"$@" || status=$?
if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
fi
exit $status
