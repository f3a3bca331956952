#!/bin/sh
# Removes what installs of the suite put in place: exactly the files that their install
# manifest lists (under DESTDIR when set), then each program folder lib/headwriter once empty.
# The settings file lib/headwriter/headwriter.ini is removed only while it still holds the
# default settings that the suite ships: one that the user edited is kept, as an install keeps it.
# Usage: uninstall.sh MANIFEST DEFAULT_SETTINGS
set -u
manifest=${1:?usage: uninstall.sh MANIFEST DEFAULT_SETTINGS}
default_settings=${2:?usage: uninstall.sh MANIFEST DEFAULT_SETTINGS}
if [ ! -f "$manifest" ]; then
  echo "uninstall: $manifest not found (nothing was installed from this build)" >&2
  exit 1
fi
status=0
folders=$(mktemp)
trap 'rm -f -- "$folders"' EXIT
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  path="${DESTDIR:-}$file"
  case "$file" in
    */lib/headwriter/*) dirname -- "$path" >>"$folders" ;;
  esac
  case "$file" in
    */lib/headwriter/headwriter.ini)
      if [ -f "$path" ] && ! cmp -s -- "$path" "$default_settings"; then
        echo "Keeping $path: it holds your own settings"
        continue
      fi
      ;;
  esac
  if [ -e "$path" ] || [ -L "$path" ]; then
    echo "Removing: $path"
    rm -f -- "$path" || status=1
  fi
done <"$manifest"
sort -u "$folders" | while IFS= read -r folder; do
  if [ -d "$folder" ]; then
    rmdir -- "$folder" 2>/dev/null || echo "Keeping $folder: it holds files of your own"
  fi
done
exit "$status"
