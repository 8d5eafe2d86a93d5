#!/usr/bin/env bash
# tools/package-linux.sh TARGET [OUTPUT_DIR]: builds the cross preset TARGET
# (arm64, armhf, i386 or s390x) and makes, in OUTPUT_DIR (default
# build-TARGET):
# - karvosel-VERSION-linux-TARGET.tar.gz: every program of the project,
#   stripped, the manual pages, the bench positions, README, LICENSE and
#   LICENSE-fathom (the Syzygy prober built into karvosel-uci);
# - karvosel_VERSION-1_TARGET.deb, the Debian package made by the project's
#   packaging from the same build. Its Depends come from TARGET's own
#   libraries, installed beside this machine's (dpkg --add-architecture
#   TARGET, then libc6:TARGET, libstdc++6:TARGET and libgcc-s1:TARGET).
# The archive and package paths are printed, then the archive's contents.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:?usage: tools/package-linux.sh TARGET [OUTPUT_DIR]}
build=build-$target
output_dir=${2:-$build}
# The build's progress goes to standard error: standard output is the paths.
cmake --preset "$target" >/dev/null
cmake --build --preset "$target" -j2 >&2

version=$(sed -n 's/^constexpr const char\* ENGINE_VERSION = "\(.*\)";$/\1/p' "$build/generated/version.h")
[ -n "$version" ] || { echo "$build/generated/version.h gives no version" >&2; exit 1; }
strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$build/CMakeCache.txt")
[ -x "$strip" ] || { echo "$build: no strip program for $target" >&2; exit 1; }
name=karvosel-$version-linux-$target
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"

# The programs of protocol/ and tools/, so that a new one is packed without
# a change here; the test programs stay out.
programs=$(find "$build/protocol" "$build/tools" -type f -perm -u+x -not -path '*/CMakeFiles/*' | sort)
for program in $programs; do
  "$strip" -o "$stage/$name/$(basename "$program")" "$program"
done
mkdir "$stage/$name/man"
cp "$build"/docs/*.6 "$stage/$name/man/"
cp tools/bench-positions.txt README.md LICENSE "$stage/$name/"
cp third_party/fathom/LICENSE "$stage/$name/LICENSE-fathom"

mkdir -p "$output_dir"
archive=$(cd "$output_dir" && pwd)/$name.tar.gz
rm -f "$archive"
tar -C "$stage" --owner=0 --group=0 --numeric-owner -czf "$archive" "$name"

rm -f "$build"/karvosel_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/karvosel_*.deb)
[ "$output_dir" -ef "$build" ] || mv "$deb" "$output_dir/"

echo "$archive"
echo "$output_dir/$(basename "$deb")"
tar -tzf "$archive" | sort
