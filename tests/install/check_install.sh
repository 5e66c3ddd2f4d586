#!/usr/bin/env bash
# Installs the built suite into a temporary prefix and checks the tree the way
# the desktop reads it: desktop entries, metainfo, the MIME package, icons,
# manual pages, and that each program starts from the prefix.
# usage: check_install.sh BUILD_DIR
set -u
BUILD="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
PREFIX="$WORK/prefix"
SHARE="$PREFIX/share"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for tool in desktop-file-validate appstreamcli update-mime-database xdg-mime mimetype man; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh lists it)" >&2; exit 1; }
done

cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null || { echo "FAIL: cmake --install" >&2; exit 1; }

IDS="org.vantu.Quillo org.vantu.Ormi org.vantu.PdfConverter"
for id in $IDS; do
    entry="$SHARE/applications/$id.desktop"
    [ -f "$entry" ] || fail "$entry missing"
    out="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate $id: $out"
    [ -z "$out" ] || fail "desktop-file-validate $id: $out"
    grep -qx "Icon=$id" "$entry" || fail "$id.desktop does not name the icon $id"
    meta="$SHARE/metainfo/$id.metainfo.xml"
    appstreamcli validate --no-net "$meta" >"$WORK/as.log" 2>&1 || { cat "$WORK/as.log" >&2; fail "appstreamcli validate $id"; }
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" || fail "$id metainfo launches another entry"
done

# The MIME package on its own in a fresh database, over the system's types.
MIME_DATA="$WORK/mime-data"
mkdir -p "$MIME_DATA/mime/packages"
cp "$SHARE/mime/packages/vantu.xml" "$MIME_DATA/mime/packages/"
XDG_DATA_DIRS="$MIME_DATA:/usr/share" update-mime-database "$MIME_DATA/mime" 2>"$WORK/mime.log" || { cat "$WORK/mime.log" >&2; fail "update-mime-database"; }
[ -s "$WORK/mime.log" ] && { cat "$WORK/mime.log" >&2; fail "update-mime-database warned"; }
mkdir -p "$WORK/samples"
cp "$PREFIX/share/vantu/TEMPLATE.bak" "$WORK/samples/home.adr"
cp "$PREFIX/share/vantu/TEMPLATE.bak" "$WORK/samples/agenda-without-extension"
printf 'Group\r\n' >"$WORK/samples/work.qlp"
query() { XDG_DATA_HOME="$WORK/empty" XDG_DATA_DIRS="$MIME_DATA:/usr/share" xdg-mime query filetype "$1"; }
for sample in home.adr:application/x-agenda agenda-without-extension:application/x-agenda \
    work.qlp:application/x-quillo-project; do
    got="$(query "$WORK/samples/${sample%%:*}")"
    [ "$got" = "${sample#*:}" ] || fail "xdg-mime query filetype ${sample%%:*}: '$got', expected ${sample#*:}"
done

for name in apps/org.vantu.Quillo apps/org.vantu.Ormi apps/org.vantu.PdfConverter \
    mimetypes/application-x-agenda mimetypes/application-x-quillo-project; do
    for size in 16 22 24 32 48 64 128 256; do
        png="$SHARE/icons/hicolor/${size}x${size}/$name.png"
        [ -f "$png" ] || { fail "$png missing"; continue; }
        file "$png" | grep -q "PNG image data, $size x $size" || fail "$png is not $size x $size"
    done
    [ -f "$SHARE/icons/hicolor/scalable/$name.svg" ] || fail "scalable/$name.svg missing"
done

for page in quillo ormi vantu-pdf-converter; do
    man_page="$SHARE/man/man1/$page.1.gz"
    out="$(MANWIDTH=80 man --warnings -l "$man_page" 2>"$WORK/man.log")" || fail "man -l $page"
    [ -s "$WORK/man.log" ] && { cat "$WORK/man.log" >&2; fail "man -l $page warned"; }
    echo "$out" | grep -q "^NAME" || fail "man -l $page shows no NAME section"
done

# The programs from the prefix, on the offscreen platform, with the prefix's
# desktop entries visible to them and a private home.
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" \
    XDG_CACHE_HOME="$WORK/cache" XDG_STATE_HOME="$WORK/state" XDG_RUNTIME_DIR="$WORK/runtime" \
    XDG_DATA_DIRS="$SHARE:/usr/share" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
"$PREFIX/bin/vantu-pdf-converter" --help >/dev/null || fail "vantu-pdf-converter --help"
printf 'Hello\n' >"$WORK/samples/hello.txt"
"$PREFIX/bin/vantu-pdf-converter" --font Courier "$WORK/samples/hello.txt" ||
    fail "vantu-pdf-converter converting a file"
[ -s "$WORK/samples/hello.pdf" ] || fail "vantu-pdf-converter wrote no PDF"

# The editor and the agenda run until they are asked to end (timeout's
# status 124); any other status means they ended or crashed on their own.
for program in quillo ormi; do
    timeout -s TERM 5 "$PREFIX/bin/$program" >"$WORK/$program.log" 2>&1
    status=$?
    [ $status -eq 124 ] || { cat "$WORK/$program.log" >&2; fail "$program ended with status $status at start"; }
done
# Started without an agenda, the installed agenda makes the installed entry
# the default for agendas instead of writing an entry of its own.
grep -qx "application/x-agenda=org.vantu.Ormi.desktop;" "$XDG_CONFIG_HOME/mimeapps.list" ||
    fail "ormi did not point the agenda type at its installed entry"
[ ! -e "$XDG_DATA_HOME/applications/vantu-ormi.desktop" ] || fail "ormi wrote a second desktop entry"

[ $failures -eq 0 ] && echo "install tree OK"
exit $((failures > 0))
