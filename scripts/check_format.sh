#!/usr/bin/env bash
# Checks the product folders' form: every C++ file as the root's .clang-format writes it, and
# one comment style above functions (a "/*" line, " * " lines, a " */" line). Prints each file
# that differs and how to mend it; exits non-zero when any does.
set -euo pipefail
cd "$(dirname "$0")/.."

folders=(foundation drawing toolkit prefs_texts document editor app)
mapfile -t files < <(find "${folders[@]}" -name '*.cpp' -o -name '*.h' | sort)

status=0
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 sh -c \
  'for f; do clang-format --style=file "$f" | cmp -s - "$f" || echo "$f"; done' sh | sort)
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "format: ${#unformatted[@]} files differ from .clang-format:" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  echo "format: mend with: clang-format -i ${unformatted[*]}" >&2
  status=1
fi

python3 - "${files[@]}" <<'PY' || status=1
import re, sys
# A definition at the start of a line: a type, a name and its parameters, not a declaration.
definition = re.compile(r'^(?!return|if|else|typedef|using|namespace|static_assert|case|default)'
                        r'[A-Za-z][\w:<>*&\s,]*[\s*&]~?[A-Za-z_][\w:~]*(\s*operator\S*)?\(')
bad = []
for path in sys.argv[1:]:
    if not path.endswith('.cpp'):
        continue
    lines = open(path, encoding='utf-8', errors='replace').read().split('\n')
    for i, line in enumerate(lines):
        if not definition.match(line) or line.rstrip().endswith(';'):
            continue
        j = i - 1
        while j >= 0 and lines[j].startswith('template'):
            j -= 1
        if j >= 0 and (lines[j].startswith('//') or lines[j].startswith('**')) \
                and not re.match(r'^//\s*[-=*]{5,}', lines[j]):
            bad.append(f'{path}:{j + 1}')
if bad:
    print(f'format: {len(bad)} comments above functions are not in the /* * */ style:',
          file=sys.stderr)
    for b in bad:
        print(f'  {b}', file=sys.stderr)
    sys.exit(1)
PY
exit $status
