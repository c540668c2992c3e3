#!/usr/bin/env bash
# Regenerates resources/sounds/ from make_sounds.py. Needs python3 and lame (apt-get install lame); the app itself only needs the files it writes.
# The results are committed, so this only runs when the sounds change.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 tools/sounds/make_sounds.py "$work/music.wav" resources/sounds/alert.wav
lame --quiet -m m -b 48 "$work/music.wav" resources/sounds/game_background_music.mp3
ls -l resources/sounds/
