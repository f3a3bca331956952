#!/bin/sh
# The Windows headwriter under Wine rewrites the pages of a site to the very bytes that the Linux
# headwriter gives them, for pages with LF line ends and for the same pages with CR LF ones, and
# both name the same pages; its --diff, applied with git apply, gives those bytes too.
#
#   headwriter_same_as_linux_windows_test.sh LINUX_PROGRAM WINDOWS_PROGRAM SITE WINE...
#
# Each program works on a copy of the site, with the files' dates kept, on the same day, so that
# the dates they write agree too. WINE... is the command that runs a Windows program.
set -eu
linux=$1
program=$2
site=$3
shift 3
if [ ! -x "$linux" ]; then
  echo "SKIP: no Linux headwriter at $linux to compare with (make build makes it)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
# The names between the two rules that close a run's report.
parsed() {
  tr -d '\r' <"$1" | sed -n '/^--- List of parsed files/,/^------/p'
}

for ends in lf crlf; do
  mkdir "$work/$ends"
  cp -rp "$site" "$work/$ends/before"
  if [ "$ends" = crlf ]; then
    find "$work/$ends/before" -type f -name '*.html' -exec sed -i 's/\r*$/\r/' {} +
    grep -q "$(printf '\r')$" "$work/$ends/before/index.html" || fail "the CR LF copy has LF"
  fi
  cp -rp "$work/$ends/before" "$work/$ends/linux"
  cp -rp "$work/$ends/before" "$work/$ends/windows"
  (cd "$work/$ends/linux" && "$linux" -q -r9 index.html >../linux.out) ||
    fail "the Linux headwriter failed on the $ends pages"
  (cd "$work/$ends/windows" && "$@" "$program" -q -r9 index.html >../windows.out) ||
    fail "the Windows headwriter failed on the $ends pages"
  if cmp -s "$work/$ends/before/index.html" "$work/$ends/linux/index.html"; then
    fail "the Linux headwriter rewrote no page"
  fi
  diff -r "$work/$ends/linux" "$work/$ends/windows" >"$work/$ends.diff" ||
    fail "the $ends pages differ: $(head -c 2000 "$work/$ends.diff")"
  [ "$(parsed "$work/$ends/linux.out")" = "$(parsed "$work/$ends/windows.out")" ] ||
    fail "the $ends runs name other pages"
  # The Windows --diff, applied with git apply to another copy, gives the pages of a run.
  cp -rp "$work/$ends/before" "$work/$ends/patched"
  (cd "$work/$ends/patched" && "$@" "$program" --diff -r9 index.html >../windows.diff) ||
    [ $? -eq 1 ] || fail "the Windows headwriter --diff failed on the $ends pages"
  (cd "$work/$ends/patched" && git apply --whitespace=nowarn ../windows.diff) ||
    fail "git apply refused the Windows --diff of the $ends pages"
  diff -r "$work/$ends/linux" "$work/$ends/patched" >"$work/$ends.diff" ||
    fail "the $ends pages patched differ from a run's: $(head -c 2000 "$work/$ends.diff")"
  echo "$ends pages: the same bytes, $(find "$work/$ends/linux" -type f | wc -l) files," \
    "and the same after git apply of the --diff"
done
