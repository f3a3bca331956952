#!/bin/sh
# Checks a Debian package of the suite: the files it holds, its control data and lintian; then,
# as root, installs it with dpkg, runs the programs from PATH on a scratch copy of the example site
# (with the settings of /etc/headwriter/headwriter.ini, kept across a reinstall), and removes it.
# The package is purged at the end, whatever happens.
# Usage: deb_test.sh PACKAGE SOURCE_DIR
set -u
deb=$(readlink -f "$1")
source=$(readlink -f "$2")
scratch=$(mktemp -d)
installed=""
cleanup() {
  [ -n "$installed" ] && dpkg -P headwriter >/dev/null 2>&1
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The files and links of the package, and nothing else (no test or benchmark program).
programs="headwriter headreader updater linkpager headbench"
{
  for program in $programs; do
    echo "./usr/bin/$program"
    echo "./usr/lib/headwriter/$program"
    echo "./usr/share/man/man1/$program.1.gz"
  done
  for data in headwriter.txt small.en small.fr small.de small.es small.it; do
    echo "./usr/lib/headwriter/$data"
  done
  echo "./usr/lib/headwriter/headwriter.ini -> /etc/headwriter/headwriter.ini"
  echo "./etc/headwriter/headwriter.ini"
  echo "./usr/share/applications/headbench.desktop"
  echo "./usr/share/icons/hicolor/scalable/apps/headbench.svg"
  echo "./usr/share/doc/headwriter/copyright"
  echo "./usr/share/doc/headwriter/changelog.gz"
} | sort >"$scratch/expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' |
  sort >"$scratch/listed"
cmp -s "$scratch/expected" "$scratch/listed" ||
  { fail "dpkg-deb -c: the package's files differ from the expected ones:"; diff "$scratch/expected" "$scratch/listed"; }

[ "$(dpkg-deb -I "$deb" conffiles)" = /etc/headwriter/headwriter.ini ] ||
  fail "/etc/headwriter/headwriter.ini is not the package's one conffile"
# dpkg-shlibdeps named the libraries of the programs: the collector's and Qt's among them.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libgc1 libqt6widgets6 libstdc++6; do
  case "$depends" in *"$library"*) ;; *) fail "Depends lacks $library: $depends" ;; esac
done
desktop=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/applications/headbench.desktop)
echo "$desktop" | grep -qxF "Exec=/usr/bin/headbench" || fail "the desktop entry does not start /usr/bin/headbench"

lintian --fail-on error --display-level '>=warning' "$deb" || fail "lintian reports errors"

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
  has "8 pages"
  run updater index.html
  has "5 files updated"
  run linkpager . "$scratch/list.txt"
  has "6 files found"
  ldd /usr/lib/headwriter/headbench | grep -F "not found" && fail "headbench misses a library"
  man -w headwriter | grep -qxF /usr/share/man/man1/headwriter.1.gz || fail "man -w headwriter"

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
