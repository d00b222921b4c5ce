#!/usr/bin/env bash
# A throw-away database server for the tests: `start DIR` makes a cluster in
# DIR, listening on a socket in DIR only (no TCP), with one empty database
# "cards" owned by the role "corvanta", which needs no password, and one empty
# database "cards_pw" owned by "corvanta_pw", which logs in with the password
# "corvanta-pw-secret" only; `stop DIR` stops it and removes DIR.
# `halt DIR` stops it as an administrator would, keeping its data, and
# `restart DIR` starts it again on that data: a server lost and back.
# `standby DIR PRIMARY` makes in DIR a streaming standby of the server started
# in PRIMARY, and `promote DIR` turns a standby into a primary: a failover.
# `start`, `restart` and `standby` print the database's address as --database
# takes it.
# The server refuses to run as root, so root runs it as the postgres user.
set -euo pipefail
command=${1:-}
dir=${2:-}
if [ -z "$command" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|stop|halt|restart|promote DIR, or standby DIR PRIMARY" >&2
  exit 64
fi
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
as_owner=()
[ "$(id -u)" -eq 0 ] && as_owner=(runuser -u postgres --)

stop() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    "${as_owner[@]}" "$bin/pg_ctl" stop -D "$dir/data" -m immediate -s || true
  fi
  rm -rf "$dir"
}

run() {
  "${as_owner[@]}" "$bin/pg_ctl" start -D "$dir/data" -l "$dir/server.log" -w -s \
    -o "-c listen_addresses='' -k $dir -c fsync=off"
}

address() {
  echo "postgresql://corvanta@${dir//\//%2F}/cards"
}

case $command in
start)
  # What an earlier run left behind, if it was killed, goes first.
  stop
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  [ ${#as_owner[@]} -eq 0 ] || chown postgres: "$dir"
  "${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U corvanta -A trust -E UTF8 \
    --locale=C.UTF-8 --no-sync >"$dir/initdb.log"
  # Before the trust lines, which would let it in without one.
  "${as_owner[@]}" sed -i '1i local all corvanta_pw scram-sha-256' "$dir/data/pg_hba.conf"
  run
  "${as_owner[@]}" "$bin/createdb" -h "$dir" -U corvanta cards
  "${as_owner[@]}" "$bin/psql" -h "$dir" -U corvanta -d cards -q -v ON_ERROR_STOP=1 \
    -c "CREATE ROLE corvanta_pw LOGIN PASSWORD 'corvanta-pw-secret'"
  "${as_owner[@]}" "$bin/createdb" -h "$dir" -U corvanta -O corvanta_pw cards_pw
  address
  ;;
halt)
  "${as_owner[@]}" "$bin/pg_ctl" stop -D "$dir/data" -m fast -s
  ;;
restart)
  dir=$(cd "$dir" && pwd)
  run
  address
  ;;
standby)
  primary=$(cd "${3:?the folder of the primary}" && pwd)
  stop
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  [ ${#as_owner[@]} -eq 0 ] || chown postgres: "$dir"
  # -R writes the primary's address into the copy, which starts as its
  # standby; a fast checkpoint, rather than one spread over minutes.
  "${as_owner[@]}" "$bin/pg_basebackup" -h "$primary" -U corvanta -D "$dir/data" -R -X stream -c fast
  run
  address
  ;;
promote)
  "${as_owner[@]}" "$bin/pg_ctl" promote -D "$dir/data" -w -s
  ;;
stop)
  stop
  ;;
*)
  echo "usage: $0 start|stop|halt|restart|promote DIR, or standby DIR PRIMARY" >&2
  exit 64
  ;;
esac
