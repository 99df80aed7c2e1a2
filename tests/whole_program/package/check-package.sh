#!/usr/bin/env bash
# check-package.sh SOURCE_DIR OUT_DIR WORD_LIST VERSION: builds the Debian package as `make package`
# does, into OUT_DIR, and checks it: lintian finds no error and no warning, the control data
# is the project's, and the unpacked package holds a working tree.
set -euo pipefail
source "$(dirname "$0")/common.sh"
source_dir=$1
out=$2
list=$3
version=$4

deb=$(bash "$source_dir/scripts/build-package" "$out")
[ -f "$deb" ] || fail "no package was built"

# Lintian over the binary and the source package; any error or warning fails.
report=$(lintian --pedantic --info "$out"/kalderwinkle_*.changes 2>&1 | grep -v 'running with root privileges' || true)
[ -n "$report" ] && echo "$report"
if grep -Eq '^[EW]: ' <<<"$report"; then fail "lintian reports errors or warnings"; fi

control=$(dpkg-deb -f "$deb")
for field in "Package: kalderwinkle" "Section: games" "Priority: optional" "Depends: .*libc6" \
             "Maintainer: Kalderwinkle developers <" "Version: $version\$"; do
  grep -q "^$field" <<<"$control" || fail "control data lacks '$field'"
done
grep -q '^Maintainer: .*@localhost' <<<"$control" && fail "the maintainer's address is a local one"
# The long description is wrapped within 80 columns.
awk '/^ / && length($0) > 80 { bad = 1 } END { exit bad }' <<<"$control" \
  || fail "a line of the description is longer than 80 columns"

contents=$(dpkg-deb -c "$deb")
grep -q ' \./usr/share/doc/kalderwinkle/copyright$' <<<"$contents" || fail "no copyright file"
grep -q ' \./usr/share/doc/kalderwinkle/changelog.gz$' <<<"$contents" || fail "no changelog"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kw-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/unpacked"
check_tree "$scratch/unpacked" "$list" ".gz"
echo "package: ok ($(basename "$deb"))"
