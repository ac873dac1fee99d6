#!/usr/bin/env bash
# Makes the README's pictures of the program on the demo shop, on a virtual 1366x768 screen
# (Xvfb): the POS screen with a sale, the Stock window with a product chosen, the week's daily
# sales with their chart and a cash bill.
# They come from the window check (tst_windowfit), which opens every window on a fresh demo
# database, looks it over and saves a picture of each; the cash bill is the PDF of the sale it
# pays, turned into a picture. Writes docs/pos.png, docs/stock.png, docs/sales-report.png and
# docs/cash-bill.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${ZENTORO_BUILD_DIR:-build}
scripts/install-deps.sh
if ! command -v xvfb-run >/dev/null; then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo="sudo"
  $sudo apt-get install -y -q --no-install-recommends xvfb xauth
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target tst_windowfit

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/windows" "$out/pdf" "$out/config"
# The program's own settings stay untouched: the check works in a folder of its own.
(
  cd "$root/$build/bin"
  ZENTORO_CONFIG_DIR="$out/config" \
  ZENTORO_SCHEMA_DIR="$root/db/schema" ZENTORO_SOURCE_DIR="$root" ZENTORO_BIN_DIR="$root/$build/bin" \
  ZENTORO_WINDOWFIT_PNG_DIR="$out/windows" ZENTORO_REPORT_PDF_DIR="$out/pdf" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1366x768x24" ./tst_windowfit >"$out/check.log" 2>&1
) || { cat "$out/check.log"; echo "The window check failed: no pictures made." >&2; exit 1; }

mkdir -p docs
cp "$out/windows/POS.png" docs/pos.png
cp "$out/windows/Stock-with-a-product.png" docs/stock.png
cp "$out/windows/Sale-reports.png" docs/sales-report.png
bill=$(ls "$out/pdf"/print-receipt-*.pdf | head -n 1)
pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$bill" docs/cash-bill
echo "Wrote docs/pos.png, docs/stock.png, docs/sales-report.png and docs/cash-bill.png"
