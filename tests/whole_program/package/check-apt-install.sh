#!/usr/bin/env bash
# check-apt-install.sh OUT_DIR: installs the package built by check-package.sh with apt-get,
# plays the installed game in a terminal (tmux) from an empty directory, then purges the
# package and checks that nothing of it is left. Only as root; otherwise it is skipped (77).
set -euo pipefail
source "$(dirname "$0")/common.sh"
out=$1
[ "$(id -u)" -eq 0 ] || { echo "skipped: installing a package needs root"; exit 77; }
deb=$(ls "$out"/kalderwinkle_*_*.deb 2>/dev/null | grep -v dbgsym | head -n 1)
[ -n "$deb" ] || fail "no package in $out (check-package.sh builds it)"

# Runs of this test on one machine take turns: each installs and purges the same package.
exec 9>"${TMPDIR:-/tmp}/kalderwinkle-apt-install-test.lock"
flock -w 600 9 || fail "another run of this test holds the lock"

# A kalderwinkle installed by someone is theirs: the test does not purge it.
if dpkg-query -W -f='${Status}' kalderwinkle 2>/dev/null | grep -q 'installed'; then
  echo "skipped: kalderwinkle is already installed on this machine"
  exit 77
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kw-apt-XXXXXX")
socket="kw-apt-$$"
apt_options=(-y -qq --no-install-recommends -o DPkg::Lock::Timeout=300)
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  if dpkg-query -W -f='${Status}' kalderwinkle 2>/dev/null | grep -q 'installed'; then
    DEBIAN_FRONTEND=noninteractive apt-get purge "${apt_options[@]}" kalderwinkle >/dev/null 2>&1 || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
# apt-get wants a path with a slash to take a file for a package.
apt-get install "${apt_options[@]}" "$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")" \
  >"$scratch/apt-install.log" 2>&1 || { cat "$scratch/apt-install.log"; fail "apt-get install failed"; }
owned=$(dpkg -L kalderwinkle)
[ -x /usr/games/kalderwinkle ] || fail "the game is not in /usr/games"
[ -f /usr/share/man/man6/kalderwinkle.6.gz ] || fail "the manual page is not installed"
/usr/games/kalderwinkle --version | grep -q '^kalderwinkle ' || fail "--version of the installed game"

# The installed game, started from an empty directory, finds its installed word file and
# plays: a play page, a letter, then Esc and the key that leaves the closing screen.
mkdir -p "$scratch/empty" "$scratch/state"
cat >"$scratch/run.sh" <<RUN
cd "$scratch/empty"
TERM=tmux-256color LC_ALL=C.UTF-8 SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$scratch/state" \
  /usr/games/kalderwinkle --mute
echo \$? > "$scratch/status"
sleep 60
RUN
LC_ALL=C.UTF-8 TERM=xterm tmux -L "$socket" -f /dev/null new-session -d -x 40 -y 25 \
  "sh $scratch/run.sh" \; set -g escape-time 0
pane() { tmux -L "$socket" capture-pane -p -t 0; }
wait_for() {  # TEXT: waits up to 10 s for the pane to show it
  local i
  for i in $(seq 100); do
    pane | grep -qF "$1" && return 0
    sleep 0.1
  done
  pane >&2
  return 1
}
wait_for "WORD%" || fail "the installed game shows no play page"
wait_for "GAME%" || fail "the installed game shows no play page"
tmux -L "$socket" send-keys -t 0 -l "e"
# The letter is echoed in the box under the grid once the game has taken it.
for i in $(seq 100); do pane | sed -n 17p | grep -qF "║e║" && break; sleep 0.1; done
pane | sed -n 17p | grep -qF "║e║" || { pane >&2; fail "the letter typed was not echoed"; }
# A letter the hidden row lacks shows the notice of an illegal entry for a second, and a key
# typed meanwhile is thrown away: Esc waits until the notice is gone. (A miss throws away what
# was typed before its tone, drawn with the echo.)
for i in $(seq 100); do pane | grep -qF "Illegal" || break; sleep 0.1; done
tmux -L "$socket" send-keys -t 0 Escape
wait_for "KALDERWINKLE" || fail "Esc did not bring the closing screen"
tmux -L "$socket" send-keys -t 0 -l "q"
for i in $(seq 100); do [ -f "$scratch/status" ] && break; sleep 0.1; done
[ "$(cat "$scratch/status" 2>/dev/null)" = 0 ] || fail "the installed game did not end with status 0"
[ -z "$(ls -A "$scratch/empty")" ] || fail "the game wrote into the directory it was started in"
tmux -L "$socket" kill-server 2>/dev/null || true

# Purge, and nothing of the package is left: no file it held, no directory of its own, no
# trace in dpkg's database.
apt-get purge "${apt_options[@]}" kalderwinkle >"$scratch/apt-purge.log" 2>&1 \
  || { cat "$scratch/apt-purge.log"; fail "apt-get purge failed"; }
if dpkg-query -W -f='${Status}' kalderwinkle 2>/dev/null | grep -q 'installed\|config-files'; then
  fail "dpkg still knows kalderwinkle after the purge"
fi
while IFS= read -r path; do
  [ -n "$path" ] && [ "$path" != "/." ] || continue
  if [ -d "$path" ]; then
    # Shared directories (/usr/games, the manual sections) belong to other packages too.
    dpkg -S "$path" >/dev/null 2>&1 || fail "directory $path is left behind"
  elif [ -e "$path" ] || [ -L "$path" ]; then
    fail "$path is left behind"
  fi
done <<<"$owned"
for path in /usr/share/games/kalderwinkle /usr/share/doc/kalderwinkle /etc/kalderwinkle \
            /var/lib/dpkg/info/kalderwinkle.list /var/games/kalderwinkle; do
  [ ! -e "$path" ] || fail "$path is left behind"
done
echo "apt-get install, play and purge: ok"
