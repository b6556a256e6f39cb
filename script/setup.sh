# Shared by script/run and script/test: the Debian packages and the build.
# Sourced, not run.

KX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KX_BUILD="${KX_BUILD:-$KX_ROOT/build}"
KX_PACKAGES=(build-essential cmake qt6-base-dev qt6-qpa-plugins unixodbc unixodbc-dev odbcinst
             libsqliteodbc libsqlite3-dev sqlite3)

kx_install_packages() {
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

kx_build() {
    cmake -S "$KX_ROOT" -B "$KX_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$KX_BUILD" -j"$(nproc)"
}
