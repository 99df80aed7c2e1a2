#!/usr/bin/env bash
# check-make-install.sh BUILD_DIR WORD_LIST: cmake --install (what `make install` runs) into a
# scratch root with DESTDIR, as packagers use it, and what the tree then holds.
set -euo pipefail
source "$(dirname "$0")/common.sh"
build=$1
list=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kw-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
check_tree "$scratch/root" "$list" ""
# Outside a package the licence texts go with the documentation.
for f in LICENSE LICENSE.words GPL-2.0 GPL-3.0 copyright; do
  [ -f "$scratch/root/usr/share/doc/kalderwinkle/$f" ] || fail "doc/kalderwinkle/$f missing"
done
echo "make install: ok"
