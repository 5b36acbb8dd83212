#!/bin/sh
# Instructions per operation of each bench_promises body under callgrind (the measured loop only),
# and each body's ratio to its floor. Usage: bench/callgrind_promises.sh [build/release/bench/bench_promises]
set -e
bin=${1:-build/release/bench/bench_promises}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for c in floor-single kept-single single-then single-done floor-chain kept-chain chain-10 floor-all kept-all all-100; do
    ops=$(valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/$c" "$bin" --only "$c" 2>/dev/null |
        sed -n 's/.*: \([0-9]*\) operations.*/\1/p')
    ir=$(sed -n 's/^summary: \([0-9]*\).*/\1/p' "$out/$c")
    echo "$c $ops $ir"
done | awk '{ per = $3 / $2; v[$1] = per
             f = ($1 ~ /^single/) ? "floor-single" : ($1 ~ /^chain/) ? "floor-chain" : ($1 ~ /^all/) ? "floor-all" : ""
             if (f == "") printf "%-14s %10.1f Ir per op\n", $1, per
             else printf "%-14s %10.1f Ir per op  %6.2f x floor\n", $1, per, per / v[f] }'
