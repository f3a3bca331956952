#!/bin/sh
# Removes what an install of the suite put in place: exactly the files that its install
# manifest lists (under DESTDIR when set), then the program folder lib/headwriter once empty.
# Usage: uninstall.sh MANIFEST
set -u
manifest=${1:?usage: uninstall.sh MANIFEST}
if [ ! -f "$manifest" ]; then
  echo "uninstall: $manifest not found (nothing was installed from this build)" >&2
  exit 1
fi
status=0
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  path="${DESTDIR:-}$file"
  if [ -e "$path" ] || [ -L "$path" ]; then
    echo "Removing: $path"
    rm -f -- "$path" || status=1
  fi
  case "$file" in
    */lib/headwriter/*) folder=$(dirname -- "$path") ;;
  esac
done <"$manifest"
if [ -n "${folder:-}" ] && [ -d "$folder" ]; then
  rmdir -- "$folder" 2>/dev/null || echo "Keeping $folder: it holds files of your own"
fi
exit "$status"
