# Shared by scripts/run and scripts/test: installs what the suite needs and
# builds it incrementally in build/ (Release). Source it; do not run it.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"

PACKAGES="cmake g++ ninja-build ccache lld qt6-base-dev qt6-svg-dev libqt6sql6-sqlite libsqlite3-dev \
xvfb xauth fonts-dejavu-core fonts-liberation poppler-utils qpdf imagemagick xdotool \
libsodium-dev pkg-config libical-dev python3-vobject file desktop-file-utils appstream \
shared-mime-info xdg-utils libfile-mimeinfo-perl man-db"
# scripts/package also needs these; set-up for running and testing does not.
PACKAGING_PACKAGES="dpkg-dev lintian"
# scripts/fuzz also needs clang with libFuzzer and the sanitizer runtimes.
FUZZ_PACKAGES="clang libclang-rt-dev"

install_missing_packages() {
    local missing=()
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
            { echo "Package installation failed." >&2; exit 1; }
    else
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
}

build_suite() {
    # Paths relative to the checkout, so that ccache serves every clone.
    export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
    if [ ! -f "$BUILD/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
    fi
    cmake --build "$BUILD" -j"$(nproc)" || exit 1
}

# scripts/fuzz sources this for the package set and its installer alone.
[ "${1:-}" = --functions-only ] && return 0
install_missing_packages
build_suite
