#!/usr/bin/env bash
# Installs what is needed, builds the program (its libraries, the files beside it and
# zo-createdb; the suites and benches are built by scripts/test.sh), creates an embedded demo
# database when there is none, points kv7.ini at it and starts ZOApp.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh
ZENTORO_BUILD_TARGETS=ZOApp scripts/build.sh
config=${ZENTORO_CONFIG_DIR:-$HOME/.config/zentoro}
data=${ZENTORO_DATA_DIR:-$HOME/.local/share/zentoro}
mkdir -p "$config" "$data"
chmod 700 "$config" "$data"
db="$data/demo.fdb"
if [ ! -f "$db" ]; then
  build/bin/zo-createdb "$db" --admin admin --demo | tee "$data/first-login.txt"
  chmod 600 "$data/first-login.txt"
  echo "(the administrator's password is kept in $data/first-login.txt)"
fi
ini="$config/kv7.ini"
if [ ! -f "$ini" ] || ! grep -q '^DBPATH *= *[^ ]' "$ini"; then
  umask 077
  printf '[GENERAL]\nSERVERNAME=\nDBPATH=%s\n' "$db" >"$ini"
fi
# The program takes the current folder as its application folder (templates, sounds, help).
cd "$root/build/bin"
exec ./ZOApp
