#!/usr/bin/env bash
# readme_commands.sh SOURCE_DIR BUILD_DIR
# Takes every command out of the README's code blocks (indented ones and ```sh fences) and
# runs each in a scratch directory where build/ is this build. A command this script has no
# check for fails the test: a new command in the README needs a way to be tried here.
set -uo pipefail
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kw-readme-XXXXXX")
work="$scratch/work"
mkdir -p "$work" "$scratch/home" "$scratch/tmux"
ln -s "$build" "$work/build"
ln -s "$src/scripts" "$work/scripts"
# The picture's scripts, so that the picture is drawn here and not over the committed one.
mkdir -p "$work/docs"
for f in make-screenshot.sh render-capture.py; do ln -s "$src/docs/$f" "$work/docs/$f"; done
cleanup() {
  for socket in "$scratch"/tmux/*/* "$scratch"/game.sock; do
    [ -S "$socket" ] && tmux -S "$socket" kill-server 2>/dev/null
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# The commands, one a line: indented code lines (with a trailing "  # comment" dropped) and
# the lines of ```sh fences.
extract() {
  awk '
    /^```sh[[:space:]]*$/ { fenced = 1; next }
    /^```/ { fenced = 0; next }
    fenced { if ($0 !~ /^[[:space:]]*(#|$)/) print; next }
    /^    [^ -]/ && (previous == "" || indented) {
      line = substr($0, 5); sub(/[[:space:]][[:space:]]+#.*$/, "", line); print line
      indented = 1; previous = $0; next
    }
    { indented = 0; previous = $0 }
  ' "$src/README.md"
}

# The game started by COMMAND in a private tmux of 40 x 25 shows a play page with a clue of
# the list the README makes, and ends on Esc and a key at the closing screen.
check_game() {
  local command=$1 socket="$scratch/game.sock" screen=""
  tmux -S "$socket" -f /dev/null new-session -d -x 40 -y 25 -c "$work" \
    "env HOME='$scratch/home' LC_ALL=C.UTF-8 SDL_AUDIODRIVER=\${SDL_AUDIODRIVER:-dummy} $command"
  for _ in $(seq 100); do
    screen=$(tmux -S "$socket" capture-pane -p 2>/dev/null)
    if grep -q "Special Characters" <<<"$screen"; then break; fi
    sleep 0.1
  done
  if ! grep -Eq "(cat|house|window)" <<<"$screen"; then
    fail "$command: no play page with a clue of the README's list"$'\n'"$screen"
    tmux -S "$socket" kill-server 2>/dev/null
    return
  fi
  tmux -S "$socket" send-keys Escape
  # The key goes once the closing screen shows, which waits for it.
  for _ in $(seq 100); do
    tmux -S "$socket" capture-pane -p 2>/dev/null | grep -q "KALDERWINKLE" && break
    sleep 0.1
  done
  tmux -S "$socket" send-keys x
  for _ in $(seq 50); do
    tmux -S "$socket" has-session 2>/dev/null || { pass "$command"; return; }
    sleep 0.1
  done
  fail "$command: the game did not end on Esc and a key"
  tmux -S "$socket" kill-server 2>/dev/null
}

# The tmux commands, on a tmux server of their own (TMUX_TMPDIR) and a scratch home.
check_tmux_setting() {
  local command=$1 dir
  dir=$(mktemp -d "$scratch/tmux/XXXXXX")
  case "$command" in
    tmux\ set*)
      TMUX_TMPDIR=$dir HOME="$scratch/home" tmux -f /dev/null new-session -d -x 40 -y 25
      (cd "$work" && TMUX= TMUX_TMPDIR=$dir HOME="$scratch/home" bash -c "$command") ||
        { fail "$command: exit $?"; return; }
      ;;
    *)  # a line added to ~/.tmux.conf: a new server reads it
      (cd "$work" && HOME="$scratch/home" bash -c "$command") || { fail "$command: exit $?"; return; }
      TMUX_TMPDIR=$dir HOME="$scratch/home" tmux new-session -d -x 40 -y 25 ||
        { fail "$command: tmux does not start with that configuration"; return; }
      ;;
  esac
  local value
  value=$(TMUX_TMPDIR=$dir tmux show-options -sv escape-time)
  if [ "$value" = 10 ]; then pass "$command"; else fail "$command: escape-time is '$value'"; fi
  TMUX_TMPDIR=$dir tmux kill-server 2>/dev/null
}

run_in_work() {
  local command=$1 out
  if out=$(cd "$work" && HOME="$scratch/home" bash -c "$command" 2>&1); then
    pass "$command"
  else
    fail "$command: exit status $?"$'\n'"$out"
  fi
}

count=0
while IFS= read -r command; do
  count=$((count + 1))
  case "$command" in
    "make"|"make play"|"make test"|"make bench"|"make package"|"make web"|"make play-web"|"make bench-web")
      # Running them here would build and test this build from inside its own tests: the
      # recipe each one stands for is checked to be there instead.
      target=${command#make}
      if out=$(make -n -C "$src" ${target} BUILD="$build" 2>&1); then pass "$command (make -n)"
      else fail "$command: make -n says"$'\n'"$out"; fi
      ;;
    "scripts/install-deps"|"scripts/install-deps docs")
      # As root with everything installed it does nothing; otherwise it names what to install.
      if out=$(cd "$work" && $command 2>&1); then pass "$command"
      elif [ "$(id -u)" -ne 0 ] && grep -q "sudo apt-get install" <<<"$out"; then
        pass "$command (not root: it names the packages)"
      else fail "$command: $out"; fi
      ;;
    *build/kalderwinkle|*build/kalderwinkle\ --mute|*build/kalderwinkle\ --speak) check_game "$command" ;;
    "docs/make-screenshot.sh")
      rm -f "$work/docs/play-page.png"
      if out=$(cd "$work" && $command 2>&1) &&
         [ "$(head -c 8 "$work/docs/play-page.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]; then
        pass "$command"
      else fail "$command: no picture"$'\n'"$out"; fi
      ;;
    tmux\ *|*.tmux.conf) check_tmux_setting "$command" ;;
    "build/kalderwinkle-words --help")
      if (cd "$work" && $command) | grep -q "^Usage"; then pass "$command"
      else fail "$command: no usage"; fi
      ;;
    build/kalderwinkle-words\ *|printf\ *) run_in_work "$command" ;;
    *) fail "no check for the README command: $command" ;;
  esac
done < <(extract)

[ "$count" -ge 2 ] || fail "found only $count commands in README.md"
if [ "$failures" -gt 0 ]; then
  echo "$failures of $count README commands failed" >&2
  exit 1
fi
echo "all $count README commands work"
