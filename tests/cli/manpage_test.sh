#!/usr/bin/env bash
# The manual page renders without a warning, has its sections, and gives
# every option that mazegen --help names an entry of its own.
# Usage: manpage_test.sh PATH/TO/mazegen PATH/TO/mazegen.1
set -euo pipefail
mazegen=$1
page=$2

warnings=$(groff -ww -man -z "$page" 2>&1)
[ -z "$warnings" ] || { echo "FAIL: groff warns:"; echo "$warnings"; exit 1; }

text=$(groff -man -Tascii -P-cbou "$page" 2>/dev/null)
options=$("$mazegen" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || { echo "FAIL: no options in --help"; exit 1; }
# Each option heads an entry of its own in the OPTIONS section.
entries=$(sed -n '/^OPTIONS$/,/^[A-Z]/p' <<<"$text" | grep -E '^ {7}-')
missing=()
for option in $options; do
  grep -qE -- "^ *$option([^a-z-]|\$)" <<<"$entries" || missing+=("$option")
done
[ ${#missing[@]} -eq 0 ] || { echo "FAIL: not in the manual page: ${missing[*]}"; exit 1; }
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLE; do
  grep -q "^$section\$" <<<"$text" || { echo "FAIL: no section $section"; exit 1; }
done
echo "PASS: $(wc -w <<<"$options") options, no warnings"
