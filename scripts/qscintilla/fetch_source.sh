#!/usr/bin/env bash
# Prepares the editor component's source for the build: Debian's own source
# package of QScintilla, unpacked with Debian's patches, plus ours from this
# folder. CMake builds it into the program (cmake/QScintilla.cmake), so the
# system's shared copy can never be the one that runs.
#
# The machine's apt set-up stays untouched: the deb-src entry is derived from
# its own sources (same URIs and suites) and given only to the one download,
# with a private lists and cache folder. The download is kept, so a changed
# patch is applied again without the network, and an unchanged one costs
# nothing.
#
# Usage: fetch_source.sh [target folder, default <repo>/.deps/qscintilla2]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
dest="${1:-$root/.deps/qscintilla2}"
package=qscintilla2
version_prefix=2.13.

patches=("$here"/*.patch)
stamp_value="$(cat "${patches[@]}" | sha256sum | cut -d' ' -f1)"
if [ -f "$dest/source/.zv-patched" ] && [ "$(cat "$dest/source/.zv-patched")" = "$stamp_value" ]; then
  exit 0
fi

download="$dest/download"
dsc=""
find_dsc() { dsc="$(ls "$download"/${package}_${version_prefix}*.dsc 2>/dev/null | head -n 1 || true)"; }
mkdir -p "$download"
find_dsc
if [ -z "$dsc" ]; then
  apt_dir="$dest/apt"
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  found=0
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$apt_dir/sources/debian.sources"
    found=1
  fi
  if [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list > "$apt_dir/sources/derived.list"
    [ -s "$apt_dir/sources/derived.list" ] && found=1
  fi
  if [ "$found" -ne 1 ]; then
    echo "No apt sources found to derive a deb-src entry from." >&2
    exit 1
  fi
  apt_options=(
    -o "Dir::Etc::sourcelist=/dev/null"
    -o "Dir::Etc::sourceparts=$apt_dir/sources"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "APT::Sandbox::User=$(id -un)"
  )
  echo "Fetching the source package $package (deb-src derived from the machine's apt sources)"
  apt-get "${apt_options[@]}" -qq update
  (cd "$download" && apt-get "${apt_options[@]}" -qq --download-only source "$package")
  rm -rf "$apt_dir"
  find_dsc
  if [ -z "$dsc" ]; then
    echo "The source package $package ${version_prefix}x was not found." >&2
    exit 1
  fi
fi

rm -rf "$dest/source" "$dest/source.new"
# apt has checked the files against the signed index; dpkg-source checks
# them against the .dsc and only notes that it lacks the uploader's key.
if ! unpack_log="$(dpkg-source -q --no-copy -x "$dsc" "$dest/source.new" 2>&1)"; then
  echo "$unpack_log" >&2
  exit 1
fi
for p in "${patches[@]}"; do
  patch -s -p1 -d "$dest/source.new" < "$p"
done
sed -n 's/^Version: //p' "$dsc" > "$dest/source.new/.zv-debian-version"
echo "$stamp_value" > "$dest/source.new/.zv-patched"
mv "$dest/source.new" "$dest/source"
echo "QScintilla source ready: $dest/source ($(cat "$dest/source/.zv-debian-version"), patched)"
