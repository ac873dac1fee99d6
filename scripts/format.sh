#!/usr/bin/env bash
# Formats every tracked C++ source and header (*.cpp, *.h) with clang-format and the repository's
# .clang-format.
#   scripts/format.sh          rewrites the files that need it, in place
#   scripts/format.sh --check  changes nothing: lists the files that would change and exits 1 when
#                              there is any
# Uses $CLANG_FORMAT when set, otherwise clang-format-14 (what scripts/install-deps.sh installs),
# otherwise clang-format: another major version formats some constructs differently.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
"") ;;
--check) check=1 ;;
-h | --help) sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;;
*) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

cf=${CLANG_FORMAT:-}
if [ -z "$cf" ]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null; then cf=$candidate; break; fi
  done
fi
[ -n "$cf" ] || { echo "clang-format is not installed: run scripts/install-deps.sh" >&2; exit 1; }
# A .clang-format that this clang-format cannot read would make every file look unformatted.
"$cf" --style=file --dump-config >/dev/null </dev/null ||
  { echo "$cf cannot read .clang-format" >&2; exit 1; }

files=()
while IFS= read -r -d '' f; do
  [ -f "$f" ] && files+=("$f")
done < <(git ls-files -z -- '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || { echo "no tracked *.cpp or *.h files" >&2; exit 0; }

if [ "$check" = 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$(nproc)" "$cf" -i --style=file
  exit 0
fi

# Files are checked sixteen at a time; a group that fails is checked again one file at a time, so
# that each file that would change is named once.
mapfile -t changed < <(
  # shellcheck disable=SC2016 # expanded by the inner shell
  printf '%s\0' "${files[@]}" |
    xargs -0 -n 16 -P "$(nproc)" sh -c '
      cf=$0
      "$cf" --dry-run -Werror --style=file "$@" >/dev/null 2>&1 && exit 0
      for f; do "$cf" --dry-run -Werror --style=file "$f" >/dev/null 2>&1 || echo "$f"; done' "$cf" |
    sort
)
if [ ${#changed[@]} -gt 0 ]; then
  echo "${#changed[@]} of ${#files[@]} files would change (run scripts/format.sh):"
  printf '  %s\n' "${changed[@]}"
  exit 1
fi
echo "all ${#files[@]} files are formatted"
