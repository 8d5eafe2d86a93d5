#!/usr/bin/env bash
# The Fathom patch series (third_party/fathom/patches) against the sources
# that are built (third_party/fathom/src): undone last to first, each patch
# must come off without fuzz or offset, leaving upstream's files as their
# checksums (patches/upstream-c9c6fef.sha256) record them, and the series
# applied again must give the built sources byte for byte. Skipped (77)
# without the patch or sha256sum program.
set -euo pipefail
fathom=$(cd "$(dirname "$0")/../third_party/fathom" && pwd)
for program in patch sha256sum; do
  command -v $program >/dev/null || { echo "no $program program: skipped"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$fathom/src" "$work/src"
patches=("$fathom"/patches/0*.patch)
[ -e "${patches[0]}" ] || { echo "no patches in $fathom/patches"; exit 1; }

apply() {  # apply [-R] PATCH
  if ! patch -p1 -F0 -s -t -N --no-backup-if-mismatch -r - -d "$work" "$@" >"$work/log" 2>&1 ||
    grep -q -i -e offset -e fuzz "$work/log"; then
    cat "$work/log"
    return 1
  fi
}
for ((i = ${#patches[@]} - 1; i >= 0; i--)); do
  apply -R -i "${patches[i]}" || { echo "does not come off the sources: ${patches[i]##*/}"; exit 1; }
done
(cd "$work" && sha256sum --quiet -c "$fathom"/patches/upstream-*.sha256) ||
  { echo "undone, the series does not leave upstream's files"; exit 1; }
for p in "${patches[@]}"; do
  apply -i "$p" || { echo "does not apply: ${p##*/}"; exit 1; }
done
diff -r "$fathom/src" "$work/src" || { echo "the series does not give the sources"; exit 1; }
echo "${#patches[@]} patches: the series gives the sources"
