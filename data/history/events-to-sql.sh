#!/usr/bin/env bash
# Turns the history events (one a line: year, month, day, title, content, source, separated by
# tabs; "#" starts a comment line) into the INSERT statements of table histoday.
# Usage: events-to-sql.sh EVENTS.tsv OUT.sql
set -euo pipefail
awk -F'\t' '
    BEGIN { print "BEGIN;" }
    /^#/ || /^[[:space:]]*$/ { next }
    {
        if (NF != 6 || $1 !~ /^-?[0-9]+$/ || $2 !~ /^[0-9]+$/ || $3 !~ /^[0-9]+$/ || $4 == "" || $5 == "") {
            printf "events-to-sql: %s:%d: not year, month, day, title, content, source\n", FILENAME, FNR > "/dev/stderr"
            failed = 1
            exit 1
        }
        title = $4; content = $5
        gsub(/\047/, "\047\047", title); gsub(/\047/, "\047\047", content)
        printf "INSERT INTO histoday (year, month, day, title, content) VALUES (%d, %d, %d, \047%s\047, \047%s\047);\n", $1, $2, $3, title, content
    }
    END { if (!failed) print "COMMIT;" }
' "$1" >"$2.tmp" || { rm -f "$2.tmp"; exit 1; }
mv -f "$2.tmp" "$2"
