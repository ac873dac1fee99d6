#!/usr/bin/env bash
# Starts or stops a Firebird server of the test suites' own (there is no init system in a
# container): on a free port of 127.0.0.1, with its own SYSDBA password, its own configuration
# and security database, all in STATE_DIR. A Firebird server that already runs on this machine
# (on 3050 or elsewhere, with whatever password) is left alone; stop ends only the server that
# start started.
#   scripts/firebird-server.sh start STATE_DIR   -> writes STATE_DIR/server.env, STATE_DIR/server.pid
#   scripts/firebird-server.sh stop STATE_DIR
# server.env holds ZENTORO_TEST_SERVER (127.0.0.1/PORT, as a Firebird client names a server on
# another port), ZENTORO_TEST_SERVER_USER, _PASSWORD and _DIR (a folder the server may write).
set -euo pipefail
cmd=${1:?start or stop}
state=${2:?state folder}
mkdir -p "$state"
state=$(cd "$state" && pwd -P)
engine=/usr/lib/x86_64-linux-gnu/firebird/3.0

port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
alive() { [ -f "$state/server.pid" ] && kill -0 "$(cat "$state/server.pid")" 2>/dev/null; }

# The server's root folder: the engine's plugins, character sets and messages from the package,
# a configuration of its own (the port, the security database) and its own lock folder.
make_root() {
  local port=$1 root=$state/root f
  rm -rf "$root"
  mkdir -p "$root" "$state/lock" "$state/databases"
  for f in plugins intl UDF lib firebird.msg plugins.conf fbtrace.conf; do
    ln -s "$engine/$f" "$root/$f"
  done
  cat >"$root/firebird.conf" <<EOF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $state/security3.fdb
UdfAccess = None
EOF
  echo "security.db = $state/security3.fdb" >"$root/databases.conf"
}

# Runs a command with the engine reading this server's root (embedded, as isql-fb does on a file).
with_root() { FIREBIRD="$state/root" FIREBIRD_LOCK="$state/lock" "$@"; }

case "$cmd" in
start)
  [ -d "$engine/plugins" ] || { echo "no Firebird engine in $engine (scripts/install-deps.sh)" >&2; exit 1; }
  if alive; then echo "a server of $state already runs" >&2; exit 1; fi
  # Its own SYSDBA password, made here: 24 hex digits.
  password=$(od -An -tx1 -N12 /dev/urandom | tr -d ' \n')
  user=$(id -un)
  [ "$(id -u)" = 0 ] && user=firebird
  started=0
  for _ in $(seq 1 20); do
    port=$((20000 + RANDOM % 20000))
    port_open "$port" && continue
    make_root "$port"
    rm -f "$state/security3.fdb"
    (
      cd "$state"
      echo "CREATE DATABASE '$state/security3.fdb';" | with_root isql-fb -q
      with_root isql-fb -q -user SYSDBA -i /usr/share/firebird/3.0/security.sql "$state/security3.fdb"
      echo "CREATE OR ALTER USER SYSDBA PASSWORD '$password';" | with_root isql-fb -q -user SYSDBA "$state/security3.fdb"
    ) >"$state/setup.log" 2>&1 || { echo "the security database could not be made:" >&2; cat "$state/setup.log" >&2; exit 1; }
    chmod 755 "$state"
    chmod 770 "$state/databases"
    chown -R "$user:" "$state/root" "$state/lock" "$state/databases" "$state/security3.fdb"
    # Started through exec, so that its process id is the server's own (stop ends that one).
    as_user=()
    [ "$user" = firebird ] && as_user=(setpriv --reuid=firebird --regid=firebird --init-groups)
    FIREBIRD="$state/root" FIREBIRD_LOCK="$state/lock" \
      "${as_user[@]}" /usr/sbin/firebird >"$state/server.log" 2>&1 &
    echo $! >"$state/server.pid"
    for _ in $(seq 1 50); do
      alive || break
      port_open "$port" && { started=1; break; }
      sleep 0.2
    done
    [ "$started" = 1 ] && break
    # Another program took the port meanwhile: stop what was started and try another one.
    alive && kill "$(cat "$state/server.pid")" 2>/dev/null || true
    rm -f "$state/server.pid"
  done
  [ "$started" = 1 ] || { echo "the Firebird server did not start:" >&2; cat "$state/server.log" >&2; exit 1; }
  # Holds the SYSDBA password: readable by its owner only.
  rm -f "$state/server.env"
  (
    umask 077
    {
      echo "ZENTORO_TEST_SERVER=127.0.0.1/$port"
      echo "ZENTORO_TEST_SERVER_USER=SYSDBA"
      echo "ZENTORO_TEST_SERVER_PASSWORD=$password"
      echo "ZENTORO_TEST_SERVER_DIR=$state/databases"
    } >"$state/server.env"
  )
  ;;
stop)
  if [ -f "$state/server.pid" ]; then
    pid=$(cat "$state/server.pid")
    kill "$pid" 2>/dev/null || true
    # The server closes its databases before it ends.
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    rm -f "$state/server.pid"
  fi
  ;;
*) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
