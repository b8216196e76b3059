#!/usr/bin/env bash
# Gives the Wine prefix of the tests ($WINEPREFIX) a Japanese font: IPA Gothic
# of fonts-ipafont-gothic, which Wine finds through fontconfig, takes the
# place of the Japanese fonts Windows ships, and is linked behind the
# interface's fonts, so that message boxes and windows show Japanese text and
# the booklet's captions find ＭＳ ゴシック. Only the prefix's registry changes.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX names the prefix}"

replacements='HKCU\Software\Wine\Fonts\Replacements'
for family in 'ＭＳ ゴシック' 'MS Gothic' 'MS UI Gothic'; do
  wine reg add "$replacements" /v "$family" /t REG_SZ /d IPAGothic /f >/dev/null
done
for family in 'ＭＳ Ｐゴシック' 'MS PGothic'; do
  wine reg add "$replacements" /v "$family" /t REG_SZ /d IPAPGothic /f >/dev/null
done
# Glyphs that the interface's own fonts lack come from the linked font.
links='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
for family in Tahoma 'Microsoft Sans Serif' 'MS Shell Dlg' 'MS Shell Dlg 2'; do
  wine reg add "$links" /v "$family" /t REG_MULTI_SZ /d 'ipag.ttf,IPAGothic' /f >/dev/null
done
wineserver -w
