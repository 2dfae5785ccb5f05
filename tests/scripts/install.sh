#!/usr/bin/env bash
# cmake --install puts both programs, the desktop entry and the icon in their
# usual places under the prefix, and the installed batch front end runs.
set -euo pipefail
build=$(cd "$1" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
expect=(bin/tobaxil-batch share/applications/tobaxil.desktop share/icons/hicolor/32x32/apps/tobaxil.png)
[ -x "$build/tobaxil" ] && expect+=(bin/tobaxil)
for f in "${expect[@]}"; do
  [ -f "$prefix/$f" ] || { echo "FAIL: $f was not installed"; exit 1; }
done
desktop="$prefix/share/applications/tobaxil.desktop"
grep -qx 'Exec=tobaxil' "$desktop" && grep -qx 'Icon=tobaxil' "$desktop" && grep -qx 'Type=Application' "$desktop" || {
  echo "FAIL: the desktop entry does not start tobaxil with its icon"; exit 1; }
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi
head -c 8 "$prefix/share/icons/hicolor/32x32/apps/tobaxil.png" | od -An -tx1 | grep -q '89 50 4e 47' || {
  echo "FAIL: the icon is not a PNG"; exit 1; }
"$prefix/bin/tobaxil-batch" --version | grep -q 'tobaxil Ver. 0.2'
"$prefix/bin/tobaxil-batch" --list-fonts | grep -q 'IPAゴシック (TrueType)'
echo "PASS"
