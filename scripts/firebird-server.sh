#!/usr/bin/env bash
# Starts or stops a Firebird server on 127.0.0.1:3050 for the server test suite (there is no init
# system in a container). Prints the environment the tests read.
#   scripts/firebird-server.sh start STATE_DIR   -> writes STATE_DIR/server.env, STATE_DIR/server.pid
#   scripts/firebird-server.sh stop STATE_DIR
set -euo pipefail
cmd=${1:?start or stop}
state=${2:?state folder}
mkdir -p "$state"

port_open() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

case "$cmd" in
start)
  [ "$(id -u)" = 0 ] || { echo "starting the Firebird server needs root" >&2; exit 1; }
  password=$(sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' /etc/firebird/3.0/SYSDBA.password)
  [ -n "$password" ] || { echo "no SYSDBA password in /etc/firebird/3.0/SYSDBA.password" >&2; exit 1; }
  mkdir -p /run/firebird3.0 /tmp/firebird
  chown firebird:firebird /run/firebird3.0
  chmod 1777 /tmp/firebird 2>/dev/null || true
  dbdir="$state/databases"
  mkdir -p "$dbdir"
  chown firebird:firebird "$dbdir"
  chmod 777 "$dbdir"
  if ! port_open; then
    runuser -u firebird -- /usr/sbin/firebird >"$state/server.log" 2>&1 &
    echo $! >"$state/server.pid"
    for _ in $(seq 1 50); do port_open && break; sleep 0.2; done
    port_open || { echo "the Firebird server did not start:" >&2; cat "$state/server.log" >&2; exit 1; }
  fi
  # Holds the SYSDBA password: readable by its owner only.
  rm -f "$state/server.env"
  (
    umask 077
    {
      echo "ZENTORO_TEST_SERVER=127.0.0.1"
      echo "ZENTORO_TEST_SERVER_USER=SYSDBA"
      echo "ZENTORO_TEST_SERVER_PASSWORD=$password"
      echo "ZENTORO_TEST_SERVER_DIR=$dbdir"
    } >"$state/server.env"
  )
  ;;
stop)
  if [ -f "$state/server.pid" ]; then
    kill "$(cat "$state/server.pid")" 2>/dev/null || true
    rm -f "$state/server.pid"
  fi
  ;;
*) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
