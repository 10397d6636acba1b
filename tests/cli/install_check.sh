#!/usr/bin/env bash
# `cmake --install` of a native build into a scratch prefix: the installed rilocal runs, its
# manual page reads without a warning and names every option --help names, and the bash
# completion offers the commands, the options and the files each place wants.
set -u
BUILD="$1"
# shellcheck source=tests/cli/checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
prefix="$tmp/prefix"
cmake --install "$BUILD" --prefix "$prefix" >"$tmp/install.log" 2>&1; check "cmake --install: $(tail -3 "$tmp/install.log")" $?

"$prefix/bin/rilocal" --version >"$tmp/version" 2>&1; check "the installed rilocal runs: $(cat "$tmp/version")" $?
page="$prefix/share/man/man1/rilocal.1"
[ -f "$page" ]; check "the manual page is installed" $?
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$tmp/man" 2>"$tmp/man.err"; check "man reads the page" $?
[ ! -s "$tmp/man.err" ]; check "the page has no warning: $(head -5 "$tmp/man.err")" $?
grep -q "RiloCalendar $(head -1 "$tmp/version" | cut -d' ' -f2)" "$tmp/man"; check "the page carries the version" $?
"$prefix/bin/rilocal" --help >"$tmp/help"
for option in $(grep -oE -- '(^|[ (,])--?[a-zA-Z3][-a-zA-Z]*' "$tmp/help" | grep -oE -- '--?[-a-zA-Z3]+' | sort -u); do
    grep -qF -- "$option" "$tmp/man"; check "the page names $option" $?
done

# shellcheck source=cli/rilocal.bash
. "$prefix/share/bash-completion/completions/rilocal"
mkdir "$tmp/data"; touch "$tmp/data/birthdays.ics" "$tmp/data/notes.txt" "$tmp/data/RiloCalendar.dll"
complete_words() {  # the words before the cursor, then the word being completed
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMPREPLY=()
    _rilocal
    printf '%s\n' "${COMPREPLY[@]}"
}
today=$(date +%Y-%m-%d)
d="$tmp/data/"
# The words before the cursor | the word being completed | offered | left out.
while IFS='|' read -r words partial offered refused; do
    [ -n "$words" ] || continue
    # shellcheck disable=SC2086
    replies=$(complete_words $words "$partial")
    for word in $offered; do
        grep -qxF -- "$word" <<<"$replies"; check "after '$words $partial' the completion offers $word" $?
    done
    for word in $refused; do
        ! grep -qxF -- "$word" <<<"$replies"; check "after '$words $partial' the completion leaves out $word" $?
    done
done <<CASES
rilocal||month day dump ics sync import|--db
rilocal --db ${d}RiloCalendar.dll|d|day dump|sync
rilocal day||$today|
rilocal --db|$d|${d}RiloCalendar.dll ${d}notes.txt ${d}birthdays.ics|
rilocal --db x import|$d|${d}birthdays.ics|${d}notes.txt
rilocal|-|-m -w -y -3 --db --help --version|day
rilocal|--w|--week-numbers|--monday
rilocal dump 2024-01-01|--|--almanac --db|--url
rilocal --db x sync|--|--url --user --password-file --calendar --timeout|--almanac
CASES

echo "$passes passed, $fails failed"
[ "$fails" -eq 0 ]
