#!/usr/bin/env bash
# Every message that mazegen's sources mark with Text, and the core's sources
# with Message, is in every catalogue, translated and not fuzzy, and no
# catalogue holds a message the sources no longer have:
# catalogue_test.sh TOP (the project's folder, with cli/po/).
set -euo pipefail
top=$1
src=$top/cli
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Its warning about messages that are not ASCII is the point of the tool's
# own language: shown only when xgettext fails.
xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=Text --flag=Text:1:c-format \
  --keyword=Message --flag=Message:1:c-format --output="$scratch/messages.pot" \
  "$src"/*.cpp "$src"/*.h "$top"/maze/src/*.cpp "$top"/maze/cairo/src/*.cpp 2>"$scratch/xgettext.err" ||
  { cat "$scratch/xgettext.err"; exit 1; }
count=$(grep -c '^msgid ' "$scratch/messages.pot")
[ "$count" -gt 1 ] || { echo "xgettext found $count messages in $src"; exit 1; }
status=0
for po in "$src"/po/*.po; do
  # Every message of the sources is in the catalogue, and every message of the
  # catalogue in the sources.
  msgcmp "$po" "$scratch/messages.pot" || { echo "$po lacks messages of the sources"; status=1; }
  msgcmp --use-untranslated "$scratch/messages.pot" "$po" || { echo "$po holds messages the sources do not"; status=1; }
  for kind in --untranslated --only-fuzzy; do
    left=$(msgattrib "$kind" --no-obsolete "$po" | grep -c '^msgid ' || true)
    if [ "$left" -ne 0 ]; then
      echo "$po: messages left by msgattrib $kind:"
      msgattrib "$kind" --no-obsolete "$po"
      status=1
    fi
  done
done
exit $status
