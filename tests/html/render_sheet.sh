#!/bin/sh
# Writes the sample spell caster's sheet with the data/ style sheet and grimoire, checks that it
# is well-formed and renders it with headless Chromium for a look.
# Usage: tests/html/render_sheet.sh BUILD_DIR [OUTPUT_DIR]
set -e
build=${1:?build directory}
out=${2:-/tmp/quorvine-sheet}
here=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$out"
QUORVINE_DIR="$here/data/" QUORVINE_SHEET_DIR="$out" "$build/tests/html/html_tests" \
  --gtest_also_run_disabled_tests --gtest_filter='SampleSheetTest.*' >/dev/null
sheet="$out/Aldra Venn.htm"
# Well-formed with the XHTML entities (w3c-sgml-lib supplies the DTD offline); validity is
# reported as well but does not stop the script.
xmllint --noout --nonet --loaddtd "$sheet"
xmllint --noout --nonet --valid "$sheet" 2>&1 | grep "validity error" || true
profile=$(mktemp -d)
chromium --headless --disable-gpu --no-sandbox --disable-background-networking \
  --disable-component-update --disable-sync --no-first-run --user-data-dir="$profile" \
  --screenshot="$out/sheet.png" --window-size=1200,3600 "file://$sheet" 2>/dev/null
chromium --headless --disable-gpu --no-sandbox --disable-background-networking \
  --disable-component-update --disable-sync --no-first-run --user-data-dir="$profile" \
  --print-to-pdf="$out/sheet.pdf" --no-pdf-header-footer "file://$sheet" 2>/dev/null || true
rm -rf "$profile"
echo "$sheet"
echo "$out/sheet.png"
