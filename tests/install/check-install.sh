#!/usr/bin/env bash
# check-install.sh BUILD_DIR WORD_LIST
set -euo pipefail
build=$1
list=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kw-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

expected=(
  usr/bin/kalderwinkle
  usr/bin/kalderwinkle-words
  usr/share/kalderwinkle/freneng.F2
  usr/share/kalderwinkle/spaeng.S2
  usr/share/kalderwinkle/gereng.G2
  usr/share/kalderwinkle/itaeng.I2
  usr/share/man/man6/kalderwinkle.6
  usr/share/man/man1/kalderwinkle-words.1
  usr/share/doc/kalderwinkle/LICENSE
  usr/share/doc/kalderwinkle/copyright
  usr/share/doc/kalderwinkle/LICENSE.words
  usr/share/doc/kalderwinkle/GPL-2.0
  usr/share/doc/kalderwinkle/GPL-3.0
  usr/share/doc/kalderwinkle/PROVENANCE
)

check_tree() {  # ROOT: the installed files are there and the word file is the list's
  local root=$1
  for f in "${expected[@]}"; do
    [ -f "$root/$f" ] || fail "$f missing under $root"
  done
  [ -x "$root/usr/bin/kalderwinkle" ] || fail "the game is not executable"
  "$root/usr/bin/kalderwinkle-words" check "$root/usr/share/kalderwinkle/freneng.F2" >/dev/null \
    || fail "installed word file does not check"
  "$root/usr/bin/kalderwinkle-words" list "$root/usr/share/kalderwinkle/freneng.F2" \
    | cmp -s - "$list" || fail "installed word file does not list back to the committed list"
  man -l "$root/usr/share/man/man6/kalderwinkle.6" >/dev/null 2>&1 || [ ! -x /usr/bin/man ] \
    || fail "manual page of the game does not format"
}

# 1. cmake --install into a scratch prefix, with DESTDIR as packagers use it.
DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
check_tree "$scratch/root"

# 2. The Debian package: its file list, its control data, and its contents unpacked.
cpack -G DEB -B "$scratch/pkg" --config "$build/CPackConfig.cmake" >/dev/null
deb=$(ls "$scratch"/pkg/kalderwinkle_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in "${expected[@]}"; do
  grep -q " \./$f\$" <<<"$contents" || fail "$f not in the package"
done
control=$(dpkg-deb -I "$deb")
for field in "Package: kalderwinkle" "Section: games" "Architecture: " "Depends: .*libc6" \
             "Version: " "Description: "; do
  grep -q "^ $field" <<<"$control" || fail "control data lacks '$field'"
done
dpkg-deb -x "$deb" "$scratch/unpacked"
check_tree "$scratch/unpacked"
echo "install and package: ok"
