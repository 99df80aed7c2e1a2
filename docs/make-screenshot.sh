#!/usr/bin/env bash
# Makes docs/play-page.png from a real game: the game runs in a private tmux server of 40 x 25
# on a word list of one word, a few keys are typed (three right letters, F5 for ê and one
# wrong letter read off the hidden row), and tmux's capture with its colours is drawn as a
# picture by docs/render-capture.py.
#   docs/make-screenshot.sh [BUILD_DIR]
# Needs tmux, python3-pil and fonts-dejavu-core.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
scratch=$(mktemp -d)
tmx() { tmux -S "$scratch/tmux" "$@"; }
trap 'tmx kill-server 2>/dev/null || true; rm -rf "$scratch"' EXIT

printf 'fen\xc3\xaatre\twindow\n' > "$scratch/list.tsv"
"$build/kalderwinkle-words" build "$scratch/list.tsv" "$scratch/freneng.F2"
printf 'set -g default-terminal tmux-256color\nset -sg escape-time 10\n' > "$scratch/tmux.conf"
# A picture is no game of the learner's: nothing goes into their record.
tmx -f "$scratch/tmux.conf" new-session -d -x 40 -y 25 -c "$scratch" \
  "SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8 exec '$build/kalderwinkle' --no-record"

wait_for() {
  for _ in $(seq 100); do
    if tmx capture-pane -p | grep -q "$1"; then return 0; fi
    sleep 0.1
  done
  echo "make-screenshot: the game never showed '$1'" >&2
  exit 1
}
wait_for "Special Characters"
sleep 0.5
for key in f e n F5; do
  tmx send-keys "$key"
  sleep 0.4
done
# A filler letter that the word lacks: it is shown above its places on the first level.
hidden=$(tmx capture-pane -p | sed -n 11p)
wrong=$(printf '%s' "$hidden" | tr -cd 'a-z' | tr -d 'fentr' | cut -c1)
if [ -n "$wrong" ]; then
  tmx send-keys "$wrong"
  sleep 0.6
fi
tmx capture-pane -p -e -N > "$scratch/capture.txt"
/usr/bin/python3 "$here/render-capture.py" "$scratch/capture.txt" "$here/play-page.png"
echo "wrote $here/play-page.png"
