#!/usr/bin/env bash
# A private throwaway PostgreSQL server for the tests and the benchmark.
#   scripts/pg_cluster.sh start DIR   creates a cluster in DIR/data, starts it listening on a Unix
#                                     socket in DIR only, writes its libpq connection string to
#                                     DIR/conninfo and prints it
#   scripts/pg_cluster.sh stop DIR    stops it and removes DIR
# PostgreSQL refuses to run as root: as root the server runs as the "postgres" user (or "nobody")
# with DIR handed to that user. Durability stays on (fsync), as in production.
set -euo pipefail
cmd=${1:-}
dir=${2:-}
if [ -z "$cmd" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|stop DIR" >&2
  exit 2
fi

bindir=""
for d in /usr/lib/postgresql/*/bin; do
  [ -x "$d/initdb" ] && bindir=$d
done
if [ -z "$bindir" ] && command -v initdb >/dev/null; then bindir=$(dirname "$(command -v initdb)"); fi
if [ -z "$bindir" ]; then
  echo "pg_cluster: PostgreSQL server programs (initdb, pg_ctl) not found; scripts/deps.sh installs them" >&2
  exit 1
fi

as_owner=()
owner=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  if id postgres >/dev/null 2>&1; then owner=postgres; else owner=nobody; fi
  as_owner=(setpriv --reuid="$owner" --regid="$(id -g "$owner")" --clear-groups --)
fi

[ "$cmd" = start ] && mkdir -p "$dir"
[ -d "$dir" ] && dir=$(cd "$dir" && pwd)
cd /  # the server's user may not enter the caller's directory
case "$cmd" in
start)
  [ "$(id -u)" -eq 0 ] && chown "$owner" "$dir"
  chmod 700 "$dir"
  "${as_owner[@]}" "$bindir/initdb" -D "$dir/data" -A trust -U "$owner" -E UTF8 --locale=C --no-sync >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses= -k $dir -c max_connections=200 -c shared_buffers=64MB" start >/dev/null ||
    { cat "$dir/server.log" >&2; exit 1; }
  info="host=$dir port=5432 user=$owner dbname=postgres"
  echo "$info" >"$dir/conninfo"
  chmod 644 "$dir/conninfo"
  echo "$info"
  ;;
stop)
  [ -d "$dir/data" ] && "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
