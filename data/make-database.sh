#!/usr/bin/env bash
# Makes a delivered database from SQL files: UTF-8 in the repository, GBK in the database,
# as every release has stored its texts. Usage: make-database.sh OUT.dll FILE.sql...
set -euo pipefail
out="$1"; shift
tmp="$out.tmp"
rm -f "$tmp"
for sql in "$@"; do
    if ! iconv -f UTF-8 -t GBK "$sql" | sqlite3 -bail "$tmp"; then
        echo "make-database: $sql failed" >&2
        rm -f "$tmp"
        exit 1
    fi
done
sqlite3 "$tmp" "PRAGMA integrity_check;" | grep -qx ok
mv -f "$tmp" "$out"
