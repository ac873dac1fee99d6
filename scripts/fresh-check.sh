#!/usr/bin/env bash
# Checks that a fresh Debian 12 machine installs, builds and tests Zentoro from this checkout alone.
# Makes a minimal bookworm root with debootstrap, copies the checkout into it and runs
# scripts/test.sh there as root. Run on demand, as root; it downloads every package and builds
# everything, so it takes a while. The whole output goes to a log; the last lines are printed.
#
#   scripts/fresh-check.sh [--keep] [--worktree] [-- ARGS...]
#     --keep      keep the root in /var/tmp/zentoro-fresh (or $ZENTORO_FRESH_ROOT) and reuse it on
#                 the next run; without it a new root is made and removed afterwards
#     --worktree  copy the work tree (tracked and untracked files, not the ignored ones such as
#                 build/) instead of the committed HEAD
#     ARGS        passed on to scripts/test.sh (and so to ctest), e.g. -- -R tst_server
#   ZENTORO_FRESH_MIRROR   Debian mirror to use instead of the one in this machine's apt sources
#   ZENTORO_FRESH_TAIL     how many lines of the log to print at the end (default 25)
#
# The packages are installed with the network of this machine. The tests then run in a network
# namespace of their own with only a loopback interface (their Firebird server takes a free port
# of its own there, as everywhere). Mounts are made in a
# private mount namespace and processes run in a private PID namespace: when a stage ends, its
# mounts go away and no process of it is left running.
set -euo pipefail
cd "$(dirname "$0")/.."

keep=0
worktree=0
test_args=()
while [ $# -gt 0 ]; do
  case "$1" in
  --keep) keep=1 ;;
  --worktree) worktree=1 ;;
  --) shift; test_args=("$@"); break ;;
  -h | --help) sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;;
  *) echo "unknown option: $1 (see $0 --help)" >&2; exit 2 ;;
  esac
  shift
done

[ "$(id -u)" = 0 ] || { echo "fresh-check.sh must run as root (debootstrap, chroot, mounts)" >&2; exit 1; }

# The tools this script needs on this machine.
need=()
command -v debootstrap >/dev/null || need+=(debootstrap)
command -v unshare >/dev/null || need+=(util-linux)
command -v ip >/dev/null || need+=(iproute2)
command -v git >/dev/null || need+=(git)
if [ ${#need[@]} -gt 0 ]; then
  echo "installing ${need[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${need[@]}"
fi

# Prints the first mirror of this machine's apt sources that serves the given suite, from
# one-line entries (sources.list, *.list) and from deb822 entries (*.sources).
apt_mirror() {
  local suite=$1 f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v suite="$suite" '
      $1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while (i < NF && $i !~ /\]$/) i++; i++ }
        if ($(i + 1) == suite) { print $i; exit }
      }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v suite="$suite" '
      function done_entry() {
        if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " suite " ") && enabled != "no" && uri != "")
          { print uri; found = 1 }
        types = suites = uri = enabled = ""
      }
      /^#/ { next }
      /^[ \t]*$/ { done_entry(); if (found) exit; next }
      { key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "") }
      key == "types" { types = $0 }
      key == "suites" { suites = $0 }
      key == "uris" { split($0, u, " "); uri = u[1] }
      key == "enabled" { enabled = tolower($0) }
      END { if (!found) done_entry() }' "$f"
  done
}

mirror=${ZENTORO_FRESH_MIRROR:-$(apt_mirror bookworm | head -n 1)}
if [ -z "$mirror" ]; then
  mirror=http://deb.debian.org/debian
  echo "no bookworm mirror in this machine's apt sources; using $mirror"
fi
security=$(apt_mirror bookworm-security | head -n 1)

if [ "$keep" = 1 ]; then
  root=${ZENTORO_FRESH_ROOT:-/var/tmp/zentoro-fresh}
  mkdir -p "$root"
else
  root=$(mktemp -d /var/tmp/zentoro-fresh.XXXXXX)
  # mktemp makes the folder for its owner only; as the root's "/" it must be open to every user
  # (the Firebird server runs as the user firebird).
  chmod 755 "$root"
fi
root=$(cd "$root" && pwd -P)
[ "$root" != / ] || { echo "refusing to use / as the root" >&2; exit 1; }
exec 9>"$root.lock"
flock -n 9 || { echo "another fresh-check.sh uses $root" >&2; exit 1; }
log=/var/tmp/zentoro-fresh-$(date +%Y%m%d-%H%M%S).log
: >"$log"

# True when something is still mounted at or below the root, as this process sees it.
mounted_below_root() { awk -v r="$root" '$2 == r || index($2, r "/") == 1 { f = 1 } END { exit !f }' /proc/self/mounts; }

# shellcheck disable=SC2317 # called through the EXIT trap
cleanup() {
  local status=$?
  if mounted_below_root; then
    # Never reached in normal runs: the mounts live in the stages' own namespaces.
    echo "something is still mounted below $root; it is left in place, unmount it by hand" >&2
  elif [ "$keep" = 0 ]; then
    rm -rf --one-file-system "$root"
  fi
  # The lock of the kept root stays: removing it could let two runs lock two different files.
  [ "$keep" = 1 ] || rm -f "$root.lock"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

say() { echo "== $*" | tee -a "$log"; }

echo "root: $root"
echo "log:  $log"

# A root left half made by an interrupted run is made again.
if [ ! -f "$root/.zentoro-bootstrapped" ]; then
  if [ -n "$(ls -A "$root")" ]; then
    mounted_below_root && { echo "something is mounted below $root" >&2; exit 1; }
    find "$root" -mindepth 1 -maxdepth 1 -exec rm -rf --one-file-system {} +
  fi
  say "debootstrap --variant=minbase bookworm from $mirror"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >>"$log" 2>&1 ||
    { echo "debootstrap failed:" >&2; tail -n 30 "$log" >&2; exit 1; }
  touch "$root/.zentoro-bootstrapped"
fi

# The apt sources a Debian 12 machine has: the release, its updates and the security updates.
{
  echo "deb $mirror bookworm main"
  echo "deb $mirror bookworm-updates main"
  [ -z "$security" ] || echo "deb $security bookworm-security main"
} >"$root/etc/apt/sources.list"
# A minimal root has no /etc/hosts: without it "localhost" does not resolve.
cp /etc/hosts "$root/etc/hosts"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# Like a container without an init system: installing a server package starts no service.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"

say "copying the checkout ($([ "$worktree" = 1 ] && echo "work tree" || echo "HEAD $(git rev-parse --short HEAD)")) to /root/zentoro"
rm -rf --one-file-system "$root/root/zentoro"
mkdir -p "$root/root/zentoro"
if [ "$worktree" = 1 ]; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar -c --null -T - -f - | tar -x -C "$root/root/zentoro" -f -
else
  git archive --format=tar HEAD | tar -x -C "$root/root/zentoro" -f -
fi

# Runs a command in /root/zentoro inside the root, as root, with the environment of a fresh
# login. With --isolated it gets a network namespace with only the loopback interface.
stage=$(
  cat <<'EOF'
set -euo pipefail
root=$1 isolated=$2
shift 2
if [ "$isolated" = 1 ]; then ip link set lo up; fi
mounts=()
on_exit() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[i]}" 2>/dev/null || true; done
}
trap on_exit EXIT
mount -t proc proc "$root/proc"
mounts+=("$root/proc")
if mount -t sysfs sysfs "$root/sys" 2>/dev/null; then mounts+=("$root/sys"); else echo "(no /sys in the root)"; fi
mount --bind /dev "$root/dev"
mounts+=("$root/dev")
mount --bind /dev/pts "$root/dev/pts"
mounts+=("$root/dev/pts")
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mounts+=("$root/dev/shm")
chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash -c 'cd /root/zentoro && exec "$@"' stage "$@"
EOF
)
in_root() {
  local isolated=0 net=()
  if [ "$1" = --isolated ]; then isolated=1 net=(--net); shift; fi
  unshare --mount --propagation private --pid --fork --kill-child "${net[@]}" -- \
    bash -c "$stage" stage "$root" "$isolated" "$@"
}

status=0
say "scripts/install-deps.sh"
in_root scripts/install-deps.sh >>"$log" 2>&1 || status=$?
if [ "$status" = 0 ]; then
  say "scripts/test.sh ${test_args[*]}"
  in_root --isolated scripts/test.sh "${test_args[@]}" >>"$log" 2>&1 || status=$?
fi
say "exit status $status"

tail_lines=${ZENTORO_FRESH_TAIL:-25}
echo "---- last $tail_lines lines of $log ----"
tail -n "$tail_lines" "$log"
exit "$status"
