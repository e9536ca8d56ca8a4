#!/bin/sh
# Runs one libFuzzer target for a bounded time: new inputs go to a scratch folder,
# the committed seeds are read only.
set -e
target=$1 work=$2 seeds=$3 seconds=$4
mkdir -p "$work"
exec "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
  -print_final_stats=1 "$work" "$seeds"
