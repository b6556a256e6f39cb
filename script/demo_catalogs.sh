# Makes the catalogs of the demo data sources from the SQL files in data/,
# and keeps a user's catalog when the shipped files change. Sourced, not run;
# KX_ROOT names the checkout whose data/ folder is shipped.
#
# Beside each catalog FILE.db a stamp FILE.db.made records what it was made
# from (the checksum of the shipped SQL) and what it was right after making
# (the checksum of the file). When the shipped SQL has changed since:
#   - a catalog nobody changed is made anew, and the user is told;
#   - a catalog that was changed, or that has no stamp (made by an earlier
#     version), stays as it is, and the user is told how to take the new
#     one; with KX_NEW_DEMO=1 it is moved aside, kept, and made anew.

kx_checksum() { sha256sum | cut -d' ' -f1; }

kx_shipped_checksum() {
    local part
    for part in schema "$@"; do
        cat "$KX_ROOT/data/$part.sql"
    done | kx_checksum
}

# A value of a stamp; empty when there is no stamp.
kx_stamp_value() {
    [ -f "$1" ] || return 0
    sed -n "s/^$2=//p" "$1"
}

# kx_make_catalog FILE PART... : PART names a file data/PART.sql run after
# data/schema.sql.
kx_make_catalog() {
    local file="$1"; shift
    local stamp="$file.made" name shipped
    name="$(basename "$file" .db)"
    shipped="$(kx_shipped_checksum "$@")"
    if [ -f "$file" ]; then
        [ "$(kx_stamp_value "$stamp" source)" = "$shipped" ] && return 0
        local made_as
        made_as="$(kx_stamp_value "$stamp" catalog)"
        if [ -n "$made_as" ] && [ "$made_as" = "$(kx_checksum < "$file")" ]; then
            echo "script/run: the shipped $name catalog has changed; $file was never changed here, so it is made anew."
            rm -f "$file"
        elif [ "${KX_NEW_DEMO:-0}" = 1 ]; then
            local kept
            kept="$file.$(date +%Y%m%d-%H%M%S)"
            mv "$file" "$kept"
            echo "script/run: your $name catalog is kept as $kept; $file is made anew from the shipped one."
        else
            if [ -f "$stamp" ]; then
                echo "script/run: the shipped $name catalog has changed since $file was made, and you have changed that file: it stays as it is." >&2
            else
                echo "script/run: $file was made by an earlier version, and the shipped $name catalog may have changed since: it stays as it is." >&2
            fi
            echo "script/run: to take the new one, run script/run --new-demo (your file is kept beside it under a dated name)." >&2
            return 0
        fi
    fi
    local part
    # Each part in one transaction: a statement on its own would wait for
    # the disk, some hundreds of times for a catalog.
    for part in schema "$@"; do
        { echo "BEGIN;"; cat "$KX_ROOT/data/$part.sql"; echo "COMMIT;"; } | sqlite3 "$file"
    done
    printf 'source=%s\ncatalog=%s\n' "$shipped" "$(kx_checksum < "$file")" > "$stamp"
}
