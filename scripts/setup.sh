# Shared by scripts/run and scripts/test: installs what the suite needs and
# builds it incrementally in build/ (Release). Source it; do not run it.
# With SANITIZE=1 it builds the checking build in build-sanitize/ instead
# (clang, AddressSanitizer and UndefinedBehaviorSanitizer).

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"
# clang builds the suite in half the processor time of g++: most of it is
# the test programs reading the shared precompiled Qt headers, which clang
# loads on demand where g++ reads them whole.
CONFIGURE_OPTIONS=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release)

PACKAGES="cmake g++ clang ninja-build ccache lld qt6-base-dev qt6-svg-dev libqt6sql6-sqlite libsqlite3-dev \
xvfb xauth fonts-dejavu-core fonts-liberation poppler-utils qpdf imagemagick xdotool \
libsodium-dev pkg-config libical-dev python3-vobject file desktop-file-utils appstream \
shared-mime-info xdg-utils libfile-mimeinfo-perl man-db dbus-daemon at-spi2-core libglib2.0-bin python3-pyatspi"
# scripts/package also needs these; set-up for running and testing does not.
PACKAGING_PACKAGES="dpkg-dev lintian"
# scripts/fuzz also needs clang with libFuzzer and the sanitizer runtimes.
FUZZ_PACKAGES="clang libclang-rt-dev"

if [ "${SANITIZE:-0}" = 1 ]; then
    # clang's sanitizer runtimes, and llvm-symbolizer for file and line in reports.
    PACKAGES="$PACKAGES libclang-rt-dev llvm"
    BUILD="$ROOT/build-sanitize"
    # Light optimisation and line tables keep the stack traces exact.
    CONFIGURE_OPTIONS=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" -DVANTU_SANITIZE=ON)
    # The build runs some of its own programs (the template agenda, icons), so
    # these options hold from here on. Any report fails; leaks of the libraries
    # we use, not ours, are listed in tests/sanitize/lsan.supp.
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_init_order=1:check_initialization_order=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitize/lsan.supp:print_suppressions=0"
fi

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
    # Lets ccache serve compiles that use the tests' precompiled header.
    export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
    if [ ! -f "$BUILD/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$BUILD" -G Ninja "${CONFIGURE_OPTIONS[@]}" >/dev/null || exit 1
    fi
    # BUILD_TARGETS, when set, names the only targets wanted (scripts/run
    # builds just its program and what that needs, not the tests).
    cmake --build "$BUILD" -j"$(nproc)" ${BUILD_TARGETS:+--target $BUILD_TARGETS} || exit 1
}

# scripts/fuzz sources this for the package set and its installer alone.
[ "${1:-}" = --functions-only ] && return 0
install_missing_packages
build_suite
