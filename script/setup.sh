# Shared by script/run and script/test: the Debian packages and the build.
# Sourced, not run.

KX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KX_BUILD="${KX_BUILD:-$KX_ROOT/build}"
KX_PACKAGES=(build-essential cmake ninja-build qt6-base-dev qt6-qpa-plugins unixodbc unixodbc-dev odbcinst
             libsqliteodbc libsqlite3-dev sqlite3 xvfb ccache)

# One compiler cache for every checkout of the project on this machine: the
# paths below the checkout are taken as relative, so a second clone (CI's, a
# work tree beside this one) builds from what the first compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$KX_ROOT}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
kx_cache_flags() {
    if command -v ccache >/dev/null 2>&1; then
        echo "-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
    fi
}

kx_install_packages() {
    # One dpkg call answers for all of them when nothing is missing.
    dpkg -s "${KX_PACKAGES[@]}" >/dev/null 2>&1 && return 0
    local missing=()
    for package in "${KX_PACKAGES[@]}"; do
        dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

kx_is_configured() {
    [ -f "$KX_BUILD/CMakeCache.txt" ] && [ -f "$KX_BUILD/build.ninja" ]
}

# Ninja, because with nothing changed it answers in a fraction of a second,
# where Make walks every target and runs Qt's code generators again. A
# folder a Make build left behind is configured afresh for Ninja: the two
# cannot share one cache, and the compiler cache makes the rebuild short.
kx_configure() {
    if [ -f "$KX_BUILD/CMakeCache.txt" ] && [ ! -f "$KX_BUILD/build.ninja" ]; then
        echo "Configuring $KX_BUILD again, for Ninja in place of Make."
        rm -rf "$KX_BUILD/CMakeCache.txt" "$KX_BUILD/CMakeFiles" "$KX_BUILD/Makefile"
    fi
    # shellcheck disable=SC2046
    cmake -S "$KX_ROOT" -B "$KX_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(kx_cache_flags) >/dev/null
}

# Builds the given targets, or everything. A build folder already configured
# is not configured again: the build itself notices a changed CMakeLists.txt.
# A build of everything builds the program too, so it stamps it as
# kx_build_program does: script/run after script/test builds nothing.
kx_build() {
    if ! kx_is_configured; then
        kx_configure
    fi
    local targets=()
    if [ $# -gt 0 ]; then
        targets=(--target "$@")
    fi
    local stamp="$KX_BUILD/.program-built"
    # Stamped before the build starts, so that a file saved during the build
    # counts as changed next time.
    if [ $# -eq 0 ]; then
        touch "$stamp.new"
    fi
    cmake --build "$KX_BUILD" -j"$(nproc)" "${targets[@]}"
    if [ $# -eq 0 ]; then
        mv "$stamp.new" "$stamp"
    fi
}

# The program and the stand-in driver alone, skipped when no source changed
# since they were last built: even a build with nothing to do takes seconds,
# as it checks every source and runs Qt's code generators.
kx_build_program() {
    local stamp="$KX_BUILD/.program-built"
    if [ -f "$stamp" ] && [ -x "$KX_BUILD/tolvaris-admin" ] &&
        [ -z "$(find "$KX_ROOT/src" "$KX_ROOT/tools" "$KX_ROOT/cmake" "$KX_ROOT/CMakeLists.txt" \
            -newer "$stamp" -print -quit)" ]; then
        return 0
    fi
    if kx_is_configured; then
        echo "script/run: sources changed since the last build; building the program in $KX_BUILD."
    else
        echo "script/run: building the program and the stand-in driver in $KX_BUILD; the first build takes a few minutes."
    fi
    mkdir -p "$KX_BUILD"
    touch "$stamp.new"
    kx_build tolvaris-admin standin-driver
    mv "$stamp.new" "$stamp"
}
