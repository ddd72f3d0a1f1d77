#!/usr/bin/env bash
# scripts/check-format on a small git tree under the house .clang-format: a planted misformatted
# file fails the check and is named (its well-formatted neighbour is not), the .format-pending
# marker turns the failure into a skip, and the tree passes once the file is formatted.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
checker=$here/../../scripts/check-format
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "check_format_test: $*" >&2; exit 1; }
# The checker's exit status on the tree, its output in $work/out.
run() { set +e; "$checker" --root "$work/tree" >"$work/out" 2>&1; status=$?; set -e; }

mkdir -p "$work/tree/src"
cp "$here/../../.clang-format" "$work/tree/"
printf 'int tidy(int a) { return a + 1; }\n' >"$work/tree/src/tidy.cpp"
printf 'int  planted( int a ){\nreturn a+1;}\n' >"$work/tree/src/planted.h"
printf 'not C++ at all {\n' >"$work/tree/src/notes.txt"
printf '# Recipe\n\n```cpp\nint tidy(int a) { return a + 1; }\n```\n\n```cpp\nint  planted( int a ){return a;}\n```\n' >"$work/tree/recipe.md"
git -C "$work/tree" init -q
git -C "$work/tree" add .

run
[ "$status" -eq 1 ] || fail "a misformatted file must fail the check (exit $status)"
grep -q '^src/planted.h: differs' "$work/out" || fail "the planted file is not named: $(cat "$work/out")"
grep -q '^recipe.md:7: this C++ block differs' "$work/out" || fail "the planted block is not named: $(cat "$work/out")"
! grep -q 'tidy.cpp\|notes.txt\|recipe.md:3' "$work/out" || fail "a tidy or non-C++ file is named: $(cat "$work/out")"

touch "$work/tree/.format-pending"
run
[ "$status" -eq 77 ] || fail "the .format-pending marker must skip the check (exit $status)"
rm "$work/tree/.format-pending"

clang-format-14 -i "$work/tree/src/planted.h"
sed -i 's/int  planted( int a ){return a;}/int planted(int a) { return a; }/' "$work/tree/recipe.md"
run
[ "$status" -eq 0 ] || fail "a formatted tree must pass: $(cat "$work/out")"
echo "check_format_test: passed"
