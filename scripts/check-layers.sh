#!/usr/bin/env bash
# Checks that every #include of the libraries and programs points down the layers, never up:
#   helpers/  <-  nodelist/  <-  the programs (src/<program>/)
#   helpers/  <-  config/    <-  src/lrenew/, src/meshconfig/, src/lnode/
# Inside config/ the stages stand in this order, each including only its own and lower ones:
#   record/ and reading/ (neither includes the other), statements/, values/, handlers/,
#   dispatch/, then the files at the top (loading, completion, log opening).
# A program includes no other program's folder. Prints each offending include; exit 1 if any.
set -euo pipefail
cd "$(dirname "$0")/.."

# The rank of a configuration stage; a stage may include its own rank and lower ones.
config_rank() {
    case $1 in
        record | reading) echo 0 ;;
        statements) echo 1 ;;
        values) echo 2 ;;
        handlers) echo 3 ;;
        dispatch) echo 4 ;;
        *) echo 5 ;;
    esac
}

# The folder an include or a file belongs to: helpers, nodelist, config/<stage>, src/<program>.
room() {
    case $1 in
        config/*/*) local rest=${1#config/}; echo "config/${rest%%/*}" ;;
        config/*) echo config/top ;;
        src/*/*) local rest=${1#src/}; echo "src/${rest%%/*}" ;;
        *) echo "${1%%/*}" ;;
    esac
}

# Whether a file in room $1 may include from room $2.
allowed() {
    local from=$1 to=$2
    [ "$from" = "$to" ] && return 0
    [ "$to" = helpers ] && return 0
    case $from in
        helpers) return 1 ;;
        nodelist) return 1 ;;
        config/*)
            case $to in
                config/*)
                    local a=${from#config/} b=${to#config/}
                    if [ "$(config_rank "$a")" = 0 ] && [ "$(config_rank "$b")" = 0 ]; then return 1; fi
                    [ "$(config_rank "$b")" -lt "$(config_rank "$a")" ] ;;
                *) return 1 ;;
            esac ;;
        src/lrenew) [ "$to" = nodelist ] || [[ $to == config/* ]] ;;
        src/meshconfig) [[ $to == config/* ]] ;;
        src/lnode) [ "$to" = nodelist ] || [[ $to == config/* ]] ;;
        src/*) [ "$to" = nodelist ] ;;
        *) return 1 ;;
    esac
}

bad=0
while IFS= read -r file; do
    from=$(room "$file")
    while IFS= read -r target; do
        to=$(room "$target")
        if ! allowed "$from" "$to"; then
            echo "$file includes $target ($from may not include $to)"
            bad=1
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find helpers nodelist config src -name '*.h' -o -name '*.cpp' 2>/dev/null | sort)
exit "$bad"
