#!/usr/bin/env bash
# The cost batches of the development notes: the instructions that a build of
# eraz takes on each (valgrind --tool=callgrind, the "Collected" total), and,
# given a second build, whether the tables and the report of each are those
# of that build, byte for byte.
#
#   tools/cost_batches.sh [-j N] [--before OTHER_ERAZ] ERAZ OUTDIR [BATCH...]
#
# ERAZ        the program measured, e.g. build/eraz.
# OUTDIR      a scratch folder; each batch runs in OUTDIR/BATCH (its dozi.dat,
#             the output files, eraz.out and callgrind.log), the second build
#             in OUTDIR/BATCH/before.
# BATCH       names of tools/cost_batches/NAME.dat, shell patterns allowed
#             ('set4610-*' is the four models of the set 4610); all of them
#             where none is given.
# -j N        at most N batches at once (default 4): each is one callgrind run
#             and then, with --before, one plain run of the second build.
# --before OTHER_ERAZ
#             a second build, run without callgrind; the column "tables" says
#             "same" where dozi.r2a, dozi.r3a and dozi.rs1 are those of
#             OTHER_ERAZ to the byte, else the files that differ.
#
# Prints one line per batch (its name, its problem lines, the instructions,
# and with --before the comparison), then the total of the batches run; the
# same table is left in OUTDIR/figures.txt. A run that ends with a status
# other than 0 (a stop) is marked "rc N" beside its figure. The batches are
# described in tools/cost_batches/README.md, and their figures build by
# build in docs/development.md (the section "The cost batches" and those
# after it).
set -u

jobs=4
before=""
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs="$2"; shift 2 ;;
    --before) before="$2"; shift 2 ;;
    -h|--help) sed -n '2,/^set -u/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) break ;;
  esac
done
if [ $# -lt 2 ]; then
  echo "usage: tools/cost_batches.sh [-j N] [--before OTHER_ERAZ] ERAZ OUTDIR [BATCH...]" >&2
  exit 2
fi
eraz=$(realpath "$1")
out="$2"
shift 2
[ -n "$before" ] && before=$(realpath "$before")
dir=$(cd "$(dirname "$0")/cost_batches" && pwd)
[ -x "$eraz" ] || { echo "not a program: $eraz" >&2; exit 2; }
[ -z "$before" ] || [ -x "$before" ] || { echo "not a program: $before" >&2; exit 2; }
command -v valgrind > /dev/null || { echo "valgrind is not installed" >&2; exit 2; }

# The batches named, in the order given (each pattern in name order).
names=()
for pattern in "${@:-*}"; do
  found=0
  for f in "$dir"/$pattern.dat; do
    [ -f "$f" ] || continue
    names+=("$(basename "$f" .dat)")
    found=1
  done
  [ $found = 1 ] || { echo "no batch $pattern in $dir" >&2; exit 2; }
done

# One batch: the callgrind run of ERAZ, then the plain run of the second build.
run_one() {
  local name="$1" w="$out/$1" rc
  rm -rf "$w"
  mkdir -p "$w"
  cp "$dir/$name.dat" "$w/dozi.dat"
  (cd "$w" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$eraz" > eraz.out 2> callgrind.log)
  echo $? > "$w/rc"
  if [ -n "$before" ]; then
    mkdir -p "$w/before"
    cp "$w/dozi.dat" "$w/before/dozi.dat"
    (cd "$w/before" && "$before" > eraz.out 2>&1)
    echo $? > "$w/before/rc"
  fi
}

mkdir -p "$out"
for name in "${names[@]}"; do
  while [ "$(jobs -pr | wc -l)" -ge "$jobs" ]; do wait -n; done
  run_one "$name" &
done
wait

# The table.
{
  printf '%-16s %6s %18s' batch lines instructions
  [ -n "$before" ] && printf '  %s' "tables beside $before"
  printf '\n'
  total=0
  for name in "${names[@]}"; do
    w="$out/$name"
    lines=$(sed '1,/^#####/d' "$w/dozi.dat" | grep -cv '^ *\(END\)\{0,1\} *$')
    n=$(sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$w/callgrind.log")
    rc=$(cat "$w/rc")
    note=""
    [ "$rc" = 0 ] || note=" rc $rc"
    if [ -z "$n" ]; then n="failed"; else total=$((total + n)); fi
    printf '%-16s %6s %18s' "$name" "$lines" "$n$note"
    if [ -n "$before" ]; then
      diff=""
      for f in dozi.r2a dozi.r3a dozi.rs1; do cmp -s "$w/$f" "$w/before/$f" || diff="$diff $f"; done
      brc=$(cat "$w/before/rc")
      [ "$brc" = 0 ] || diff="$diff (before: rc $brc)"
      printf '  %s' "${diff:- same}"
    fi
    printf '\n'
  done
  printf '%-16s %6s %18s\n' total "" "$total"
} | tee "$out/figures.txt"
