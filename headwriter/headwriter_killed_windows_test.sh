#!/bin/sh
# Runs of the Windows headwriter under Wine that end half way leave every page whole.
#
#   headwriter_killed_windows_test.sh WINESERVER PROGRAM WINE...
#
# A generated site of 300 pages is rewritten again and again from a fresh copy, and each run is
# ended at a random point: killed as TerminateProcess would end it (SIGKILL to the program's
# process), killed with the whole of Wine (wineserver -k), or stopped with Ctrl-C (SIGINT, which
# Wine hands to the program's console control handlers). Afterwards every page holds either its
# old bytes or the bytes of a run that was not stopped, and nothing but the pages is in the site
# folder, except after a kill: there the hidden temporary file of the page being written when the
# process died (".name.XXXXXX") may be left. WINE... is the command that runs a Windows program,
# with the Wine prefix in its environment (WINEPREFIX is also needed here, for wineserver -k).
set -eu
wineserver=$1
program=$2
shift 2

pages=300
rounds="kill int server kill int kill int server kill int"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# The site: an index linking to every page, each page a few kilobytes of text.
mkdir "$work/old"
awk -v pages="$pages" -v folder="$work/old" 'BEGIN {
  srand(7)
  split("walk hill river chalk beech valley downs path stile meadow ridge forest village " \
        "church bridge mill farm lane track view", words, " ")
  index_page = folder "/index.html"
  print "<html>\n<head>\n<title>Walks</title>\n</head>\n<body>" > index_page
  for (p = 1; p <= pages; p++) {
    name = sprintf("p%03d.html", p)
    print "<a href=\"" name "\">walk " p "</a>" > index_page
    page = folder "/" name
    print "<html>\n<head>\n<title>Walk " p "</title>\n</head>\n<body>" > page
    for (para = 0; para < 30; para++) {
      line = "<p>"
      for (w = 0; w < 40; w++) line = line words[int(rand() * 20) + 1] " "
      print line "</p>" > page
    }
    print "</body>\n</html>" > page
    close(page)
  }
  print "</body>\n</html>" > index_page
  close(index_page)
}'
(cd "$work/old" && ls) >"$work/names"

# The MD5 sum of each page of a folder that is there, a line "SUM  NAME" each.
sums() {
  (cd "$1" && xargs md5sum <"$work/names" 2>/dev/null) || true
}

# How the pages of the folder whose sums are given compare with the old and the new ones:
# "N old, M new" when each is one or the other, else the first page that is missing or neither.
compare() {
  awk -v old="$work/old.sums" -v new="$work/new.sums" -v found="$1" '
    FILENAME == old { old_sum[$2] = $1; next }
    FILENAME == new { new_sum[$2] = $1; next }
    FILENAME == found { found_sum[$2] = $1; next }
    !($0 in found_sum) { print $0 " is missing"; bad = 1; exit }
    found_sum[$0] == old_sum[$0] { old_pages++; next }
    found_sum[$0] == new_sum[$0] { new_pages++; next }
    { print $0 " is neither old nor new"; bad = 1; exit }
    END { if (!bad) print old_pages + 0 " old, " new_pages + 0 " new" }
  ' "$work/old.sums" "$work/new.sums" "$1" "$work/names"
}

milliseconds() {
  echo $(($(date +%s%N) / 1000000))
}

# The program's own process: the command runs through env, sh and Wine's loader, which end by
# executing the program in the same process, named after it.
wait_for_program() {
  for _ in $(seq 500); do
    [ "$(cat "/proc/$1/comm" 2>/dev/null)" = "${program##*/}" ] && return 0
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.01
  done
}

# start_headwriter FOLDER WINE...: starts a run in the folder; `pid` is its process.
start_headwriter() {
  folder=$1
  shift
  (cd "$folder" && exec "$@" "$program" -q -r2 index.html </dev/null >/dev/null 2>&1) &
  pid=$!
  wait_for_program "$pid"
}

# The new bytes of every page: a run that is not stopped, on a copy that keeps the pages' dates
# (the date meta tags come from them). It also gives the time from the start of the program's
# process to its end, over which the later runs are stopped.
cp -a "$work/old" "$work/new"
start_headwriter "$work/new" "$@"
start=$(milliseconds)
wait "$pid" || fail "a whole run failed"
duration=$(($(milliseconds) - start))
sums "$work/old" >"$work/old.sums"
sums "$work/new" >"$work/new.sums"
sums "$work/new" >"$work/found.sums"
[ "$(compare "$work/found.sums")" = "0 old, $((pages + 1)) new" ] || fail "a whole run failed"
echo "a whole run takes $duration ms"

round=0
for how in $rounds; do
  round=$((round + 1))
  rm -rf "$work/site"
  cp -a "$work/old" "$work/site"
  delay=$(awk -v seed="$$$round" -v most="$duration" 'BEGIN { srand(seed); print int(rand() * most) }')
  start_headwriter "$work/site" "$@"
  sleep "$(awk -v ms="$delay" 'BEGIN { print ms / 1000 }')"
  case $how in
    kill) kill -KILL "$pid" 2>/dev/null || true ;;
    int) kill -INT "$pid" 2>/dev/null || true ;;
    server) "$wineserver" -k || true ;;
  esac
  wait "$pid" 2>/dev/null || true

  sums "$work/site" >"$work/found.sums"
  pages_found=$(compare "$work/found.sums")
  case $pages_found in
    *old,*new) ;;
    *) fail "round $round ($how after $delay ms): $pages_found" ;;
  esac
  left=$(cd "$work/site" && ls -A | grep -vxF -f "$work/names" || true)
  for name in $left; do
    case $how:$name in
      kill:.*.html.?????? | server:.*.html.??????) ;;
      *) fail "round $round ($how after $delay ms) left $name in the site" ;;
    esac
  done
  echo "round $round: $how after $delay ms: pages $pages_found, left: ${left:-nothing}"
done
