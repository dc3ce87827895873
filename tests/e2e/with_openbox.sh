#!/bin/sh
# Runs a command with the openbox window manager on the current X display, as on a desktop:
# it places and decorates the windows and answers their size requests itself. Without
# openbox the command runs on the bare display.
if ! command -v openbox >/dev/null 2>&1; then
    exec "$@"
fi
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
# openbox is up once it names itself on the root window
tries=0
while [ $tries -lt 50 ] && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    sleep 0.1
    tries=$((tries + 1))
done
"$@"
status=$?
kill $manager 2>/dev/null
wait $manager 2>/dev/null
exit $status
