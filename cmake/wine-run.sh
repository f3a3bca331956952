#!/bin/sh
# Runs one Windows program under Wine: wine-run.sh WINE WINESERVER program.exe [arguments].
# Wine's server, and the services it starts, are kept up for a while after each program, so that
# the next test does not pay for starting them again; they end by themselves afterwards. They are
# started apart from the program, so that they never hold its output open.
wine=$1
wineserver=$2
shift 2
if "$wineserver" -p15 </dev/null >/dev/null 2>&1; then
  "$wine" cmd /c exit </dev/null >/dev/null 2>&1
fi
exec "$wine" "$@"
