# bash completion for rilocal: its commands, the options each takes, files after --db,
# --password-file and import, today's date where a command wants a date.
_rilocal() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()
    case $prev in
        --db | --password-file)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return ;;
        --url | --user | --calendar | --timeout) return ;;
        import)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -X '!*.[iI][cC][sS]' -- "$cur"; compgen -d -- "$cur")
            return ;;
    esac
    local i command=""
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --db | --url | --user | --password-file | --calendar | --timeout) i=$((i + 1)) ;;
            day | dump | ics | sync | import | month) command=${COMP_WORDS[i]}; break ;;
        esac
    done
    local options
    case $command in
        sync) options="--db --url --user --password-file --calendar --timeout --festivals" ;;
        dump) options="--db --almanac" ;;
        day | ics | import) options="--db" ;;
        month) options="--db -m -w -3 --monday --week-numbers --three" ;;
        *) options="-m -w -y -3 --monday --week-numbers --year --three --db --almanac -h --help -V --version" ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    elif [[ -z $command ]]; then
        mapfile -t COMPREPLY < <(compgen -W "month day dump ics sync import" -- "$cur")
    elif [[ $command == day || $command == dump || $command == ics ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(date +%Y-%m-%d)" -- "$cur")
    fi
}
complete -F _rilocal rilocal rilocal.exe
