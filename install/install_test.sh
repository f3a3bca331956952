#!/bin/sh
# Installs the suite into a scratch prefix, as a user would with make install, and runs each
# console program from PATH on a scratch copy of the example site: each must find the data
# files of its install folder, whatever the current folder. Also checks the man pages
# (compressed, naming the real install folder), the install manifest (what uninstalling removes),
# a reinstall and an uninstall that keep the user's settings, DESTDIR staging and uninstall.sh.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR PROGRAM...     (cmake is $CMAKE, else from PATH)
set -u
build=$1
source=$2
shift 2
programs="$*"
cmake=${CMAKE:-cmake}

scratch=$(mktemp -d)
manifest="$build/install_manifest.txt"
# cmake --install rewrites the build's manifest: keep the one of the user's own install.
[ -f "$manifest" ] && cp -p "$manifest" "$scratch/saved_manifest"
restore() {
  if [ -f "$scratch/saved_manifest" ]; then
    cp -p "$scratch/saved_manifest" "$manifest"
  else
    rm -f "$manifest"
  fi
  rm -rf "$scratch"
}
trap restore EXIT
trap 'exit 1' HUP INT TERM

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# expect NAME STATUS COMMAND...: runs the command into $scratch/out and checks its exit status.
expect() {
  name=$1 status=$2
  shift 2
  "$@" >"$scratch/out" 2>&1
  actual=$?
  [ "$actual" -eq "$status" ] || { fail "$name: exit status $actual, expected $status"; cat "$scratch/out"; }
}
# has NAME TEXT: the last output holds TEXT as a whole line.
has() {
  grep -qxF -- "$2" "$scratch/out" || { fail "$1: no line \"$2\" in:"; cat "$scratch/out"; }
}
built() {
  case " $programs " in *" $1 "*) return 0 ;; esac
  return 1
}

# A blank and a quote in the prefix catch wrappers and desktop entries that do not quote it.
prefix="$scratch/Ann's tools"
lib="$prefix/lib/headwriter"
expect "cmake --install" 0 "$cmake" --install "$build" --prefix "$prefix"

for program in $programs; do
  [ -x "$prefix/bin/$program" ] || fail "no executable wrapper $prefix/bin/$program"
  [ -x "$lib/$program" ] || fail "no program $lib/$program"
  # The page renders without a warning and names the manual in the real install folder (on one
  # line wide enough for the whole path, without hyphenation).
  page="$prefix/share/man/man1/$program.1.gz"
  if gzip -dc "$page" >"$scratch/page" 2>/dev/null; then
    groff -ww -man -Tutf8 -P-cbou -rLL=400n -rHY=0 "$scratch/page" >"$scratch/rendered" 2>"$scratch/warnings"
    [ -s "$scratch/warnings" ] && { fail "$program.1.gz renders with warnings:"; cat "$scratch/warnings"; }
    grep -qF "$lib/headwriter.txt" "$scratch/rendered" ||
      fail "$program.1.gz does not name $lib/headwriter.txt"
  else
    fail "no compressed man page $page"
  fi
done
for data in headwriter.ini headwriter.txt small.en small.fr small.de small.es small.it; do
  [ -f "$lib/$data" ] || fail "no data file $lib/$data"
done
if built headbench; then
  desktop="$prefix/share/applications/headbench.desktop"
  [ -f "$prefix/share/icons/hicolor/scalable/apps/headbench.svg" ] || fail "no headbench icon"
  grep -qxF "Exec=\"$prefix/bin/headbench\"" "$desktop" ||
    { fail "desktop entry does not start $prefix/bin/headbench:"; cat "$desktop"; }
fi

# The manifest names every installed file, so uninstalling leaves nothing behind.
find "$prefix" -type f | sort >"$scratch/found"
sort "$manifest" >"$scratch/listed"
cmp -s "$scratch/found" "$scratch/listed" ||
  { fail "install manifest differs from the installed files:"; diff "$scratch/listed" "$scratch/found"; }

# The programs, by their bare names, from a folder that holds none of their data.
home="$scratch/home"
mkdir -p "$home"
cp -r "$source/examples/site" "$scratch/site"
cd "$scratch/site" || exit 1
PATH="$prefix/bin:$PATH"
HOME="$home"
export PATH HOME

expect "headwriter -r -v" 0 headwriter -r -v index.html
has "headwriter -r -v" "using $lib/small.en"
has "headwriter -r -v" "1 page"

# The settings beside the program pick the stop words and fill the meta tags.
printf 'author=Ann Lee\nlanguage=francais\n' >"$lib/headwriter.ini"
expect "headwriter with settings" 0 headwriter -r -v index.html
has "headwriter with settings" "using $lib/small.fr"
has "headwriter with settings" "AUTHOR : Ann Lee"

expect "headwriter -g" 0 headwriter -r -g index.html
[ -s "$scratch/out" ] && { fail "headwriter -g printed on the screen:"; cat "$scratch/out"; }
grep -qxF "1 page" "$home/.headwriter.log" || fail "headwriter -g: no \"1 page\" in ~/.headwriter.log"

expect "headreader" 0 headreader index.html
has "headreader" "Link:walks.html"

# headreader's own settings file, beside it, sends its log elsewhere.
printf 'logfile=%s\n' "$scratch/report.log" >"$lib/headreader.ini"
expect "headreader -g" 0 headreader -m -g index.html
grep -qF "index.html" "$scratch/report.log" 2>/dev/null ||
  fail "headreader -g did not write the log named in $lib/headreader.ini"
rm "$lib/headreader.ini"

expect "updater usage" 0 updater
has "updater usage" "   updater sourcefile"
expect "updater" 0 updater index.html
grep -q " files updated$" "$scratch/out" || { fail "updater index.html:"; cat "$scratch/out"; }

expect "linkpager" 0 linkpager "$scratch/site" "$scratch/links.txt"
grep -qxF "<a href=\"$scratch/site/index.html\">" "$scratch/links.txt" ||
  fail "linkpager: no link line for index.html in the list"

# A new install keeps the user's settings, and still lists them for uninstalling.
cd "$scratch" || exit 1
expect "reinstall" 0 "$cmake" --install "$build" --prefix "$prefix"
grep -qxF "author=Ann Lee" "$lib/headwriter.ini" || fail "reinstall replaced the user's headwriter.ini"
grep -qxF "$lib/headwriter.ini" "$manifest" || fail "reinstall left headwriter.ini out of the manifest"

# Uninstalling removes every listed file but the edited settings, which keep their folder.
uninstall="$source/install/uninstall.sh"
defaults="$source/data/headwriter.ini"
expect "uninstall, settings edited" 0 sh "$uninstall" "$manifest" "$defaults"
has "uninstall, settings edited" "Keeping $lib/headwriter.ini: it holds your own settings"
grep -qxF "author=Ann Lee" "$lib/headwriter.ini" 2>/dev/null || fail "uninstall removed the edited headwriter.ini"
[ "$(find "$prefix" -type f)" = "$lib/headwriter.ini" ] ||
  { fail "uninstall left other files than the edited settings:"; find "$prefix" -type f; }

# With the default settings back, uninstalling removes every listed file and the program folder.
cp "$defaults" "$lib/headwriter.ini"
expect "install over default settings" 0 "$cmake" --install "$build" --prefix "$prefix"
expect "uninstall" 0 sh "$uninstall" "$manifest" "$defaults"
[ -z "$(find "$prefix" -type f)" ] || { fail "files left after uninstall:"; find "$prefix" -type f; }
[ -e "$lib" ] && fail "uninstall left $lib"

# A staged install lands under DESTDIR but names the final prefix.
expect "DESTDIR install" 0 env DESTDIR="$scratch/stage" "$cmake" --install "$build" --prefix /opt/hw
grep -qxF "exec '/opt/hw/lib/headwriter/headwriter' \"\$@\"" "$scratch/stage/opt/hw/bin/headwriter" ||
  fail "staged wrapper does not start /opt/hw/lib/headwriter/headwriter"
grep -qxF "/opt/hw/bin/headwriter" "$manifest" || fail "staged manifest does not name /opt/hw/bin/headwriter"

[ "$failures" -eq 0 ] || exit 1
echo "install test passed"
