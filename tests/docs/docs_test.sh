#!/usr/bin/env bash
# The README and the pages of docs/: every relative link leads to a file that
# is there, and every anchor to a heading of its page; every option that
# mazegen --help names has a row in the option table of docs/mazegen.md; the
# README says what is new in this version, and the manual names it; the
# json example is mazegen's.
# Usage: docs_test.sh SOURCE_DIR PATH/TO/mazegen VERSION
set -euo pipefail
top=$1
mazegen=$2
version=$3
failures=()

# A heading's anchor as the Markdown renderers make it: lower case, the
# punctuation dropped but for hyphens and underscores, spaces as hyphens.
anchors() {
  sed -n 's/^#\{1,6\} \(.*\)$/\1/p' "$1" | tr 'A-Z' 'a-z' |
    sed "s/[][\`!\"#\$%&'()*+,./:;<=>?@\\\\^{|}~]//g; s/ /-/g"
}

pages=("$top/README.md" "$top"/docs/*.md)
links=0
for page in "${pages[@]}"; do
  folder=$(dirname "$page")
  # Every (target) right after a ], the address of a link or a picture.
  while IFS= read -r target; do
    case $target in http://* | https://* | mailto:*) continue ;; esac
    links=$((links + 1))
    file=${target%%#*}
    anchor=
    [[ $target == *"#"* ]] && anchor=${target#*#}
    where=$page
    if [ -n "$file" ]; then
      where=$folder/$file
      [ -e "$where" ] || { failures+=("${page#$top/}: no file $file"); continue; }
    fi
    if [ -n "$anchor" ]; then
      anchors "$where" | grep -qxF -- "$anchor" || failures+=("${page#$top/}: no heading #$anchor in ${where#$top/}")
    fi
  done < <(grep -oE '\]\([^) ]+\)' "$page" | sed 's/^](//; s/)$//')
done
[ "$links" -gt 0 ] || failures+=("no links found")

options=$("$mazegen" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || failures+=("no options in --help")
rows=$(grep -E '^\| `--' "$top/docs/mazegen.md")
for option in $options; do
  grep -qE -- "\`$option[ \`]" <<<"$rows" || failures+=("docs/mazegen.md: no row for $option")
done

# The graph of a 5 x 4 maze shown in the README and the manual is the one
# mazegen writes for the command they give.
made=$(mktemp -d)
trap 'rm -rf "$made"' EXIT
(cd "$made" && "$mazegen" --format json --width 5 --height 4 --seed 7 --answer --name example >/dev/null)
for page in "$top/README.md" "$top/docs/mazegen.md"; do
  shown=$(sed -n '/^```json$/,/^```$/{/^```/d;p}' "$page")
  [ "$shown" = "$(cat "$made/example_01.json")" ] || failures+=("${page#$top/}: its json example is not mazegen's")
done

grep -qxF "## What is new in $version" "$top/README.md" || failures+=("README.md: no \"What is new in $version\"")
grep -qF "\`mazegen $version\`" "$top/docs/mazegen.md" || failures+=("docs/mazegen.md: not \`mazegen $version\`")

if [ ${#failures[@]} -gt 0 ]; then
  printf 'FAIL: %s\n' "${failures[@]}"
  exit 1
fi
echo "PASS: $links links, $(wc -w <<<"$options") options"
