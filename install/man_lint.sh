#!/bin/sh
# Renders each man page with groff, all warnings on, and fails when one gives any message.
# Usage: man_lint.sh PAGE...
set -u
status=0
for page in "$@"; do
  messages=$(groff -ww -man -z "$page" 2>&1) || status=1
  if [ -n "$messages" ]; then
    echo "$page:"
    echo "$messages"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "$# man pages render without warnings"
exit "$status"
