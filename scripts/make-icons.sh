#!/usr/bin/env bash
# Remakes the application icon's PNG sizes from window/icons/import_images.svg
# (rsvg-convert, package librsvg2-bin). The PNGs are committed: building
# needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")/../window/icons"
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" import_images.svg -o "import_images-$size.png"
done
