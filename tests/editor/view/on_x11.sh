#!/bin/sh
# Runs a test program on a virtual X11 display with a session bus and the
# desktop's accessibility bus, where drags and screen reader events work.
# The bus is started first: Qt connects to it only when it is already there.
#
# usage: on_x11.sh PROGRAM [TEST FUNCTIONS...]
set -eu
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# xvfb-run -a takes the first free display from its start number, which two
# runs starting together would both take: start from one of our own. The
# server must not reset when its last client leaves (the accessibility bus
# launcher looks at the display and goes): a program connecting during the
# reset is refused.
exec xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 1280x1024x24 -noreset" \
    dbus-run-session -- sh -c '
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress >/dev/null
    exec "$@"' sh "$@"
