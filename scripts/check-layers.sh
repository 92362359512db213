#!/usr/bin/env bash
# Checks that every #include points down the layers, never up:
#   helpers/  <-  nodelist/  <-  the programs (src/<program>/)
#   helpers/  <-  config/    <-  src/lrenew/, src/meshconfig/, src/lnode/
# Inside config/ the stages stand in this order, each including only its own and lower ones:
#   record/ and reading/ (neither includes the other), statements/, values/, handlers/,
#   dispatch/, then the files at the top (loading, completion, log opening).
# A program includes no other program's folder. Around the code:
#   tests/support/  the one support library: the libraries and the programs' folders
#   tests/<dir>/    the libraries, its own program's folder (src/<dir>/) and tests/support/
#   fuzz/, bench/   the libraries, the programs' folders and tests/support/
#   examples/, scripts/ the libraries and tests/support/
# Prints each offending include; exit 1 if any.
set -euo pipefail
cd "$(dirname "$0")/.."

find helpers nodelist config src tests fuzz bench examples scripts -name '*.h' -o -name '*.cpp' 2>/dev/null | sort |
    xargs grep -H '^#include "' /dev/null | awk '
# The folder a file or an include belongs to: helpers, nodelist, config/<stage>, src/<program>,
# tests/<dir>, fuzz, bench, examples, scripts.
function room(path,   n, part) {
    n = split(path, part, "/")
    if (part[1] == "config") return n > 2 ? "config/" part[2] : "config/top"
    if (part[1] == "src" || part[1] == "tests") return part[1] "/" part[2]
    return part[1]
}
# The rank of a configuration stage; a stage may include its own rank and lower ones.
function rank(stage) {
    if (stage == "record" || stage == "reading") return 0
    if (stage == "statements") return 1
    if (stage == "values") return 2
    if (stage == "handlers") return 3
    if (stage == "dispatch") return 4
    return 5
}
function library(to) { return to == "helpers" || to == "nodelist" || to ~ /^config\// }
function allowed(from, to,   a, b) {
    if (from == to || to == "helpers") return 1
    if (from == "helpers" || from == "nodelist") return 0
    if (from ~ /^config\//) {
        if (to !~ /^config\//) return 0
        a = substr(from, 8); b = substr(to, 8)
        if (rank(a) == 0 && rank(b) == 0) return 0
        return rank(b) < rank(a)
    }
    if (from == "src/lrenew" || from == "src/meshconfig" || from == "src/lnode") return library(to)
    if (from ~ /^src\//) return to == "nodelist"
    if (from == "tests/support") return library(to) || to ~ /^src\//
    if (from ~ /^tests\//) return library(to) || to == "tests/support" || to == "src/" substr(from, 7)
    if (from == "fuzz" || from == "bench") return library(to) || to ~ /^src\// || to == "tests/support"
    if (from == "examples" || from == "scripts") return library(to) || to == "tests/support"
    return 0
}
{
    file = $0; sub(/:.*/, "", file)
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    from = room(file); to = room(target)
    if (!allowed(from, to)) { print file " includes " target " (" from " may not include " to ")"; bad = 1 }
}
END { exit bad }'
