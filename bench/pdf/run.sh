#!/usr/bin/env bash
# Benchmark of the PDF converter: the program, the conversion library alone,
# a floor program and the enscript + Ghostscript pipeline, on one generated
# input of 99,000 lines (about 1,650 pages at 10 points). Prints wall time,
# peak memory and the ratios.
set -u
BUILD_TARGETS=benchmarks
source "$(dirname "$0")/../../scripts/setup.sh"
for tool in enscript gs; do
    if ! command -v "$tool" >/dev/null; then
        pkg=$([ "$tool" = gs ] && echo ghostscript || echo enscript)
        if [ "$(id -u)" -eq 0 ]; then
            DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$pkg" >/dev/null
        else
            echo "Install the peer first: sudo apt-get install $pkg" >&2; exit 1
        fi
    fi
done

B="$BUILD/bench"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
"$B/pdf_bench_input" "$WORK/in.txt" 99000
"$B/pdf_bench_input" "$WORK/small.txt" 9900
echo "input: $(wc -l <"$WORK/in.txt") lines, $(du -k "$WORK/in.txt" | cut -f1) KiB"

# The measured line is the last one (the library runner prints its own first).
measure() { "$B/bench_measure" "$@" | tail -n 1; }
# Best of three wall times; peak memory of the last run.
best() {
    local best_t="" mem="" t m rc
    for _ in 1 2 3; do
        read -r t m rc < <(measure "$@")
        [ "$rc" = 0 ] || { echo "failed ($rc): $*" >&2; }
        if [ -z "$best_t" ] || awk "BEGIN{exit !($t < $best_t)}"; then best_t=$t; fi
        mem=$m
    done
    echo "$best_t $mem"
}

read -r floor_t floor_m < <(best "$B/pdf_floor" "$WORK/in.txt" "$WORK/floor.out")
read -r lib_t lib_m < <(best "$B/pdf_library_bench" "$WORK/in.txt" "$WORK/lib.pdf")
read -r libs_t libs_m < <(best "$B/pdf_library_bench" "$WORK/small.txt" "$WORK/libs.pdf")
read -r prog_t prog_m < <(QT_QPA_PLATFORM=offscreen best "$BUILD/bin/vantu-pdf-converter" -o "$WORK/prog.pdf" "$WORK/in.txt")
read -r peer_t peer_m < <(best sh -c "enscript -q -B -f Times-Roman10 -p - '$WORK/in.txt' | gs -q -sDEVICE=pdfwrite -o '$WORK/peer.pdf' -")

printf '%-44s %10s %12s\n' "" "wall (s)" "peak (MiB)"
row() { printf '%-44s %10.3f %12.1f\n' "$1" "$2" "$(awk "BEGIN{print $3/1024}")"; }
row "floor program" "$floor_t" "$floor_m"
row "conversion library (99,000 lines)" "$lib_t" "$lib_m"
row "conversion library (9,900 lines)" "$libs_t" "$libs_m"
row "vantu-pdf-converter process" "$prog_t" "$prog_m"
row "enscript | gs pipeline (peer)" "$peer_t" "$peer_m"
echo
awk -v p="$peer_t" -v c="$prog_t" -v l="$lib_t" -v f="$floor_t" 'BEGIN {
    printf "peer / converter process:  %.1f x faster (goal: at least 20)\n", p / c
    printf "library / floor:           %.2f x (goal: at most 3)\n", l / f
}'
echo "library peak memory, 9,900 vs 99,000 lines: $((libs_m / 1024)) MiB vs $((lib_m / 1024)) MiB (goal: no growth)"
echo "converter process peak: $((prog_m / 1024)) MiB (goal: under 64)"

echo "pages written: $(grep -a -o '/Count [0-9]*' "$WORK/lib.pdf" | head -1)"
