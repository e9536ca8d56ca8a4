#!/usr/bin/env bash
# Checks that every commit since the subject rule began has a subject of at most 72
# characters (the details belong in the body). Older commits stay as they were published.
set -euo pipefail
cd "$(dirname "$0")/.."

first=e2af7e9 # the first commit under the rule
if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "commits: no git history here; nothing to check"
  exit 0
fi
if ! git cat-file -e "$first^{commit}" 2>/dev/null; then
  echo "commits: the history does not reach $first (a shallow clone?); fetch it whole" >&2
  exit 1
fi
long=$(git log --format='%h %s' "$first^..HEAD" | awk '{ s = $0; sub(/^[^ ]+ /, "", s) } length(s) > 72')
if [ -n "$long" ]; then
  echo "commits: these subjects are longer than 72 characters:" >&2
  echo "$long" >&2
  exit 1
fi
echo "commits: every subject since $first has at most 72 characters"
