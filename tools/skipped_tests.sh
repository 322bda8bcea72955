#!/bin/sh
# Lists the tests that the last CTest run in a build folder skipped, each with
# the reason it gave (such as "tidy and lighttpd are not installed"): CTest's
# summary names the skipped tests without their reasons, which only its log of
# the run (Testing/Temporary/LastTest.log) keeps.
#
#   tools/skipped_tests.sh BUILD
#
# Prints nothing when the run skipped no test or left no log; exits 0.
if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD" >&2
  exit 2
fi
log=$1/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0
# A test's record begins "n/N Test: NAME"; a skipped Google Test prints
# "FILE:LINE: Skipped", its message, then "[  SKIPPED ]"; CTest then notes
# that its skip expression was found.
awk '
/^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); reason = ""; message = 0; next }
/(^|: )Skipped$/ { message = 1; next }
/^\[  SKIPPED \]/ { message = 0; next }
message && NF { reason = reason (reason == "" ? "" : " ") $0; next }
/^Skip regular expression found in output/ {
  n++
  line[n] = "  " name ": " (reason == "" ? "no reason given" : reason)
}
END {
  if (n == 0) exit
  printf "\n%d test%s skipped:\n", n, (n == 1 ? " was" : "s were")
  for (i = 1; i <= n; i++) print line[i]
}' "$log"
