#!/bin/sh
# Checks the two Debian packages of the suite, headwriter (the console programs) and headbench
# (the window): the files each holds, their control data and lintian; then, as root, installs the
# console package alone, runs the programs from PATH on a scratch copy of the example site (with
# the settings of /etc/headwriter/headwriter.ini, kept across a reinstall), adds the window's
# package, and removes both. The packages are purged at the end, whatever happens.
# Usage: deb_test.sh HEADWRITER_PACKAGE HEADBENCH_PACKAGE SOURCE_DIR
set -u
deb=$(readlink -f "$1")
desktop_deb=$(readlink -f "$2")
source=$(readlink -f "$3")
scratch=$(mktemp -d)
installed=""
cleanup() {
  [ -n "$installed" ] && dpkg -P headbench headwriter >/dev/null 2>&1
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The files and links of a package, and nothing else (no test or benchmark program).
files_of() {
  package=$1
  shift
  for program in "$@"; do
    echo "./usr/bin/$program"
    echo "./usr/lib/headwriter/$program"
    echo "./usr/share/man/man1/$program.1.gz"
  done
  echo "./usr/share/doc/$package/copyright"
  echo "./usr/share/doc/$package/changelog.gz"
}
check_files() {  # check_files PACKAGE_FILE: the expected list on standard input
  sort >"$scratch/expected"
  dpkg-deb -c "$1" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' |
    sort >"$scratch/listed"
  cmp -s "$scratch/expected" "$scratch/listed" ||
    { fail "dpkg-deb -c: the files of $1 differ from the expected ones:"; diff "$scratch/expected" "$scratch/listed"; }
}
{
  files_of headwriter headwriter headreader updater linkpager
  for data in headwriter.txt small.en small.fr small.de small.es small.it pre-commit; do
    echo "./usr/lib/headwriter/$data"
  done
  echo "./usr/lib/headwriter/headwriter.ini -> /etc/headwriter/headwriter.ini"
  echo "./etc/headwriter/headwriter.ini"
} | check_files "$deb"
{
  files_of headbench headbench
  echo "./usr/share/applications/headbench.desktop"
  echo "./usr/share/icons/hicolor/scalable/apps/headbench.svg"
} | check_files "$desktop_deb"

[ "$(dpkg-deb -I "$deb" conffiles)" = /etc/headwriter/headwriter.ini ] ||
  fail "/etc/headwriter/headwriter.ini is not the package's one conffile"
# dpkg-shlibdeps named the libraries of the programs: the collector's for the console programs,
# and no Qt library, so that a server installs them without a desktop; Qt's for the window, which
# needs the console package of its version.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libgc1 libstdc++6; do
  case "$depends" in *"$library"*) ;; *) fail "Depends lacks $library: $depends" ;; esac
done
case "$depends" in *qt*) fail "the console package depends on Qt: $depends" ;; esac
desktop_depends=$(dpkg-deb -f "$desktop_deb" Depends)
for library in "headwriter (= $(dpkg-deb -f "$deb" Version))" libqt6widgets6; do
  case "$desktop_depends" in *"$library"*) ;; *) fail "headbench's Depends lacks $library: $desktop_depends" ;; esac
done
desktop=$(dpkg-deb --fsys-tarfile "$desktop_deb" | tar -xOf - ./usr/share/applications/headbench.desktop)
echo "$desktop" | grep -qxF "Exec=/usr/bin/headbench" || fail "the desktop entry does not start /usr/bin/headbench"

lintian --fail-on error --display-level '>=warning' "$deb" "$desktop_deb" || fail "lintian reports errors"

if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the package is not installed"
else
  dpkg -i "$deb" >/dev/null || fail "dpkg -i $deb"
  installed=yes

  # A run from PATH, from a folder that holds none of the data files, on a copy of the example site.
  cp -r "$source/examples/site" "$scratch/site"
  mkdir "$scratch/home"
  cd "$scratch/site" || exit 1
  run() {
    HOME="$scratch/home" PATH=/usr/bin:/bin "$@" >"$scratch/out" 2>&1 ||
      { fail "$*: exit status $?"; cat "$scratch/out"; }
  }
  has() {
    grep -qxF -- "$1" "$scratch/out" || { fail "no line \"$1\" in:"; cat "$scratch/out"; }
  }
  run headwriter --version
  has "Headwriter v.1.7"
  run headwriter -r -v index.html
  has "using /usr/lib/headwriter/small.en"
  has "AUTHOR : webmaster"
  run headreader -m index.html
  has "9 pages"
  run updater index.html
  has "5 files updated"
  run linkpager . "$scratch/list.txt"
  has "6 files found"
  man -w headwriter | grep -qxF /usr/share/man/man1/headwriter.1.gz || fail "man -w headwriter"

  # The window's package on top, and its program asked without a display.
  dpkg -i "$desktop_deb" >/dev/null || fail "dpkg -i $desktop_deb"
  ldd /usr/lib/headwriter/headbench | grep -F "not found" && fail "headbench misses a library"
  run headbench --version
  has "Headbench 1.7"
  dpkg -r headbench >/dev/null || fail "dpkg -r headbench"
  [ -e /usr/bin/headbench ] && fail "dpkg -r headbench left /usr/bin/headbench"
  [ -e /usr/bin/headwriter ] || fail "dpkg -r headbench removed headwriter"

  # The system's settings are the conffile in /etc: the programs read it, and dpkg keeps root's
  # changes when the package is installed again.
  sed -i 's/^author=.*/author=Ann Lee/' /etc/headwriter/headwriter.ini
  dpkg -i "$deb" >/dev/null || fail "dpkg -i $deb, again"
  run headwriter -r -v index.html
  has "AUTHOR : Ann Lee"

  dpkg -r headwriter >/dev/null || fail "dpkg -r headwriter"
  for left in /usr/bin/headwriter /usr/lib/headwriter /usr/share/man/man1/headwriter.1.gz; do
    [ -e "$left" ] && fail "dpkg -r left $left"
  done
  dpkg -P headwriter >/dev/null || fail "dpkg -P headwriter"
  [ -e /etc/headwriter ] && fail "dpkg -P left /etc/headwriter"
  installed=""
fi

[ "$failures" -eq 0 ] || exit 1
echo "package check passed: $deb"
