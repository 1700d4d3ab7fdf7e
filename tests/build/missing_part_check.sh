#!/usr/bin/env bash
# Takes one part of the build away from a copy of the sources and configures the copy: the
# configure must fail and name the part, instead of making a smaller product.
# Usage: missing_part_check.sh SOURCE_DIR WORK_DIR PART CMAKE_ARG...
set -uo pipefail
src=$1
work=$2
part=$3
shift 3

rm -rf "$work"
mkdir -p "$work/src"
# Build folders inside the checkout (those of the test command among them) are no part of the
# sources, and may hold gigabytes.
excludes=(--exclude=./.git)
for dir in "$src"/*/; do
  [ -e "$dir/CMakeCache.txt" ] && excludes+=("--exclude=./$(basename "$dir")")
done
tar -C "$src" "${excludes[@]}" -cf - . | tar -C "$work/src" -xf - || exit 1
rm "$work/src/$part" || exit 1

if cmake -S "$work/src" -B "$work/build" "$@" >"$work/configure.log" 2>&1; then
  echo "the configure passed without $part" >&2
  exit 1
fi
if ! grep -qF "$(basename "$part")" "$work/configure.log"; then
  echo "the failed configure does not name $part:" >&2
  cat "$work/configure.log" >&2
  exit 1
fi
rm -rf "$work"
