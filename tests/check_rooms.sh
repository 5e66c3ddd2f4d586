#!/bin/sh
# Folders point down only: a source file includes headers of its own room and
# of the rooms below it, never of a room above. Prints every include that
# breaks the order and fails when there is one.
#
# usage: check_rooms.sh [SOURCE_TREE]
set -eu

cd "${1:-$(dirname "$0")/..}"

# The rooms, one level per line, lowest first. Rooms joined by "+" share a
# level and may use each other; rooms side by side on one line stand apart.
ROOMS='
platform
editor/text
editor/view
editor/core
editor/search editor/print editor/crypto
editor/tools
editor/document+editor/mainwindow
'

# "level group room" for every room.
table=$(echo "$ROOMS" | awk 'NF { level++; for (i = 1; i <= NF; i++) {
    n = split($i, joined, "+"); for (j = 1; j <= n; j++) print level, level "." i, joined[j] } }')

# "header room" for every header of a room.
headers=$(echo "$table" | while read -r level group room; do
    for file in "$room"/*.h; do
        [ -e "$file" ] && echo "${file##*/} $room"
    done
done)

echo "$table" | while read -r level group room; do
    for file in "$room"/*.h "$room"/*.cpp; do
        [ -e "$file" ] || continue
        sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
            while read -r name; do
                echo "$file ${name##*/}"
            done
    done
done | awk -v table="$table" -v headers="$headers" '
    BEGIN {
        n = split(table, rows, "\n")
        for (i = 1; i <= n; i++) {
            split(rows[i], f, " ")
            levelOf[f[3]] = f[1]; groupOf[f[3]] = f[2]
        }
        n = split(headers, rows, "\n")
        for (i = 1; i <= n; i++) {
            split(rows[i], f, " ")
            roomOf[f[1]] = f[2]
        }
    }
    {
        file = $1; header = $2
        room = file; sub(/\/[^\/]*$/, "", room)
        if (!(header in roomOf)) next
        target = roomOf[header]
        if (target == room) next
        if (levelOf[target] < levelOf[room]) next
        if (levelOf[target] == levelOf[room] && groupOf[target] == groupOf[room]) next
        printf "%s includes %s from %s, a room it may not use\n", file, header, target
        bad = 1
    }
    END { exit bad }
'
