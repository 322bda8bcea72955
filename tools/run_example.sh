#!/bin/sh
# Runs eraz on one input file in a folder of its own, then sums the run up:
# where the report and the tables are, how many problems the tables hold, how
# many of them end with a sound iFail (0, 1 or 6) and how many carry an error
# letter; after a fatal error, the end of the report, where the message stands.
#
#   tools/run_example.sh ERAZ INPUT FOLDER
#
# FOLDER is emptied first; INPUT, a problem file, is copied into it as
# dozi.dat, or INPUT, a folder (one of examples/), has its files copied. The
# exit status is that of eraz.
set -u
if [ $# -ne 3 ]; then
  echo "usage: $0 ERAZ INPUT FOLDER" >&2
  exit 2
fi
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
folder=$3
rm -rf "$folder" && mkdir -p "$folder" || exit 2
if [ -d "$2" ]; then
  cp "$2"/* "$folder/" || exit 2
else
  cp "$2" "$folder/dozi.dat" || exit 2
fi

(cd "$folder" && "$exe")
status=$?

echo
echo "eraz ended with status $status."
echo "  report: $folder/dozi.rs1"
echo "  tables: $folder/dozi.r2a, dozi.r2b, dozi.r3a, dozi.r3b and dozi.rs4 (a line per problem)"
# After its header, dozi.r2a holds a line per finished problem: iFail in
# column 11, the error letters in columns 15 to 21 (docs/tables.md, "The
# columns of the tables").
if [ -f "$folder/dozi.r2a" ]; then
  awk 'NR > 1 && NF > 2 { n++; c = substr($0, 11, 1); if (c == "0" || c == "1" || c == "6") s++;
                         if (substr($0, 15, 7) ~ /[A-Z]/) e++ }
       END { printf "%d finished problem%s:\n  %d with iFail 0, 1 or 6 (the sound codes), %d with another iFail\n  %d with an error letter\n",
                   n, n == 1 ? "" : "s", s, n - s, e }' \
    "$folder/dozi.r2a"
  echo "A result with a sound iFail and no error letter passed every check (README.md, \"Reading the results\")."
fi
# A fatal message follows the report of the last finished problem, which ends
# with a line of asterisks.
if [ "$status" -eq 1 ] && [ -s "$folder/dozi.rs1" ]; then
  echo
  echo "The run stopped; the end of $folder/dozi.rs1:"
  awk '/^ \*\*\*\*\*\*\*\*\*\*+ *$/ { text = ""; next } { text = text $0 "\n" } END { printf "%s", text }' \
    "$folder/dozi.rs1" | tail -n 20
fi
exit "$status"
