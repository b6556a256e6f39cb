#!/usr/bin/env bash
# What script/setup.sh's build does, against a throwaway project of two
# files laid out as a checkout is: a build of everything stamps the program
# for script/run, a build of named targets does not, the build compiles
# through the compiler cache, and a second checkout in another folder builds
# from what the first compiled. The cache is the test's own.
set -euo pipefail
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v ccache >/dev/null || fail "ccache is installed with the other packages"

checkout() {
    mkdir -p "$1/script"
    cp "$root/script/setup.sh" "$1/script/"
    cat >"$1/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(tiny C)
add_executable(tiny main.c)
add_executable(other main.c)
CMAKE
    printf 'int main(void) { return 0; }\n' >"$1/main.c"
}

# Each build in a shell of its own, as script/run and script/test source it.
build() {
    local tree="$1"
    shift
    (
        unset KX_ROOT CCACHE_BASEDIR CCACHE_NOHASHDIR
        export KX_BUILD="$tree/build" CCACHE_DIR="$work/cache"
        # shellcheck disable=SC1091
        source "$tree/script/setup.sh"
        kx_build "$@"
    ) >"$work/out" 2>&1 || { cat "$work/out" >&2; fail "the build of $tree ${*:-everything}"; }
}
stat_of() { CCACHE_DIR="$work/cache" ccache --print-stats | awk -v key="$1" '$1 == key { print $2 }'; }

first="$work/first"
checkout "$first"
build "$first" tiny
[ -x "$first/build/tiny" ] || fail "the named target is built"
[ ! -e "$first/build/.program-built" ] || fail "a build of named targets stamps nothing"
grep -q '^CMAKE_C_COMPILER_LAUNCHER:[A-Z]*=ccache$' "$first/build/CMakeCache.txt" ||
    fail "the build compiles through ccache: $(grep LAUNCHER "$first/build/CMakeCache.txt" || true)"
grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$first/build/CMakeCache.txt" || fail "the build is Ninja's"

build "$first"
[ -x "$first/build/other" ] || fail "a build of everything builds every target"
[ -f "$first/build/.program-built" ] || fail "a build of everything stamps the program"
[ ! -e "$first/build/.program-built.new" ] || fail "the stamp is moved into place"
misses="$(stat_of cache_miss)"
[ "${misses:-0}" -ge 1 ] || fail "the first checkout's sources went through the cache: $misses misses"

# A second checkout beside the first compiles nothing anew.
second="$work/second"
checkout "$second"
build "$second"
hits="$(stat_of direct_cache_hit)"
[ "${hits:-0}" -ge 1 ] || fail "the second checkout builds from the cache: $(CCACHE_DIR="$work/cache" ccache --print-stats)"
[ "$(stat_of cache_miss)" = "$misses" ] || fail "the second checkout missed the cache"
echo "PASS"
