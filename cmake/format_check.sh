#!/bin/sh
# Checks that every C++ file that git tracks in the source folder follows .clang-format.
# Where git gives no list of the project's own files (a source archive, or a work tree that git
# does not trust for this user), the check is skipped (exit status 77).
# Usage: format_check.sh CLANG_FORMAT SOURCE_DIR
set -u
clang_format=$1
cd "$2" || exit 1
if ! files=$(git ls-files '*.cpp' '*.h' 2>/dev/null); then
  echo "git lists no files here (not a git work tree, or not one of this user's): nothing to check"
  exit 77
fi
# shellcheck disable=SC2086 # the file names hold no blanks
"$clang_format" --dry-run --Werror $files || exit 1
echo "format check passed"
