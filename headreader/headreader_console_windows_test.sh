#!/bin/sh
# The Windows headreader under Wine with its standard output on a terminal, which Wine makes the
# program's console: the text of a page in UTF-8 and of one in Windows-1252 shows as the letters it
# spells, and the report reaches the console in a few blocks, not piece by piece.
#
#   headreader_console_windows_test.sh PROGRAM WINE...
#
# script(1) gives the program a terminal and keeps all that reached it. Wine's console hides the
# cursor (ESC [?25l) for each write that it is given, so those are counted.
set -eu
program=$1
shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

printf '<html><head>\n<meta name="description" content="Un caf\303\251 na\303\257f \342\202\254">\n</head>\n<body><a href="latin.html">l</a></body></html>\n' >"$work/utf.html"
printf '<html><head>\n<meta name="description" content="D\351j\340 vu">\n</head>\n<body></body></html>\n' >"$work/latin.html"

cd "$work"
script -qefc "$* $program -m utf.html" screen.txt </dev/null >/dev/null || fail "headreader ended with status $?"
escape=$(printf '\033')
shown=$(sed "s/$escape\[[?0-9;]*[a-zA-Z]//g" screen.txt)
echo "$shown" | grep -q "DESCRIPTION : Un café naïf €" || fail "UTF-8 text not shown as written: $shown"
echo "$shown" | grep -q "DESCRIPTION : Déjà vu" || fail "Windows-1252 text not shown as written: $shown"
echo "$shown" | grep -q "^2 pages" || fail "the report is incomplete: $shown"
writes=$(grep -o "$escape\[?25l" screen.txt | wc -l)
[ "$writes" -le 4 ] || fail "the report of 15 lines took $writes writes to the console"
echo "the report reached the console in $writes writes"
