#!/usr/bin/env bash
# How script/run makes the demo catalogs and keeps the user's: against a
# copy of data/ whose demo file is changed as a new version would change it.
set -euo pipefail
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/user"
cp "$root"/data/*.sql "$work/data/"
KX_ROOT="$work"
source "$root/script/demo_catalogs.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
rows() { sqlite3 "$1" "$2"; }
demo="$work/user/DEMO.db"

# Made once, with its stamp; a second run leaves it and says nothing.
out="$(kx_make_catalog "$demo" catalog demo 2>&1)"
[ -f "$demo" ] && [ -f "$demo.made" ] || fail "the catalog and its stamp are made"
[ -z "$out" ] || fail "a first making says nothing: $out"
[ "$(rows "$demo" "SELECT COUNT(*) FROM KX_FILE WHERE FILE_NAME = 'ORDERS'")" = 1 ] || fail "the demo rows are in"
out="$(kx_make_catalog "$demo" catalog demo 2>&1)"
[ -z "$out" ] || fail "an unchanged shipped catalog says nothing: $out"

# The shipped demo changes; the user never touched the catalog: made anew.
echo "INSERT INTO KX_DRIVER VALUES ('NEWDRIVER');" >> "$work/data/demo.sql"
out="$(kx_make_catalog "$demo" catalog demo 2>&1)"
[[ "$out" == *"made anew"* ]] || fail "an untouched catalog is made anew, saying so: $out"
[ "$(rows "$demo" "SELECT COUNT(*) FROM KX_DRIVER WHERE DRIVER_NAME = 'NEWDRIVER'")" = 1 ] || fail "the new rows are in"

# The user changes the catalog, then the shipped demo changes again: the
# user's catalog stays, and the notice says how to take the new one.
rows "$demo" "INSERT INTO KX_DRIVER VALUES ('MINE');"
echo "INSERT INTO KX_DRIVER VALUES ('NEWER');" >> "$work/data/demo.sql"
out="$(kx_make_catalog "$demo" catalog demo 2>&1)"
[[ "$out" == *"you have changed that file"* && "$out" == *"--new-demo"* ]] || fail "the notice: $out"
[ "$(rows "$demo" "SELECT COUNT(*) FROM KX_DRIVER WHERE DRIVER_NAME IN ('MINE', 'NEWER')")" = 1 ] ||
    fail "the user's catalog stays as it was"

# Asked for the new one: the user's file is kept aside, the new one made.
out="$(KX_NEW_DEMO=1 kx_make_catalog "$demo" catalog demo 2>&1)"
kept=("$demo".2*)
[ -f "${kept[0]}" ] || fail "the user's catalog is kept beside the new one: $out"
[[ "$out" == *"${kept[0]}"* ]] || fail "the message names where it is kept: $out"
[ "$(rows "${kept[0]}" "SELECT COUNT(*) FROM KX_DRIVER WHERE DRIVER_NAME = 'MINE'")" = 1 ] || fail "kept whole"
[ "$(rows "$demo" "SELECT COUNT(*) FROM KX_DRIVER WHERE DRIVER_NAME IN ('MINE', 'NEWER')")" = 1 ] ||
    fail "the new catalog has the shipped rows and not the user's"

# A catalog of an earlier version, without a stamp, is never replaced unasked.
spare="$work/user/SPARE.db"
sqlite3 "$spare" < "$work/data/schema.sql"
out="$(kx_make_catalog "$spare" catalog 2>&1)"
[[ "$out" == *"earlier version"* && "$out" == *"--new-demo"* ]] || fail "the earlier version's notice: $out"
[ "$(rows "$spare" "SELECT COUNT(*) FROM KX_LOCDT")" = 0 ] || fail "the earlier catalog stays as it was"
[ ! -f "$spare.made" ] || fail "no stamp is written for a catalog left alone"
echo "PASS"
