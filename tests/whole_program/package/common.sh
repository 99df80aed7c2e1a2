# What the install tests share: the files an installed tree holds, and the check of one.
# Sourced by the scripts beside it.

fail() { echo "FAIL: $*" >&2; exit 1; }

installed_files=(
  usr/games/kalderwinkle
  usr/games/kalderwinkle-words
  usr/share/games/kalderwinkle/freneng.F2
  usr/share/games/kalderwinkle/spaeng.S2
  usr/share/games/kalderwinkle/gereng.G2
  usr/share/games/kalderwinkle/itaeng.I2
  usr/share/doc/kalderwinkle/PROVENANCE
)

# check_tree ROOT WORD_LIST MAN_SUFFIX: the files are there, the games policy's places are
# kept, and the installed word file lists back to the committed list. MAN_SUFFIX is .gz in a
# package, where the manual pages are compressed.
check_tree() {
  local root=$1 list=$2 man_suffix=$3 f
  for f in "${installed_files[@]}" "usr/share/man/man6/kalderwinkle.6$man_suffix" \
           "usr/share/man/man1/kalderwinkle-words.1$man_suffix"; do
    [ -f "$root/$f" ] || [ -f "$root/$f.gz" ] || fail "$f missing under $root"
  done
  [ -x "$root/usr/games/kalderwinkle" ] || fail "the game is not executable"
  # The games policy: no program of the game in bin/, no data of its own in share/ directly.
  [ ! -e "$root/usr/bin" ] || fail "something was installed in usr/bin"
  [ ! -e "$root/usr/share/kalderwinkle" ] || fail "data was installed outside usr/share/games"
  "$root/usr/games/kalderwinkle-words" check "$root/usr/share/games/kalderwinkle/freneng.F2" \
    >/dev/null || fail "installed word file does not check"
  "$root/usr/games/kalderwinkle-words" list "$root/usr/share/games/kalderwinkle/freneng.F2" \
    | cmp -s - "$list" || fail "installed word file does not list back to the committed list"
  if [ -x /usr/bin/man ]; then
    local page
    for page in "$root/usr/share/man/man6/kalderwinkle.6$man_suffix" \
                "$root/usr/share/man/man1/kalderwinkle-words.1$man_suffix"; do
      # Warnings of the formatter count as faults of the page.
      local warnings
      warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) \
        || fail "manual page $page does not format"
      [ -z "$warnings" ] || fail "manual page $page: $warnings"
    done
  fi
}
