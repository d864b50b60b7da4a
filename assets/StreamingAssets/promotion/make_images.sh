#!/usr/bin/env bash
# Makes the promotion images the build ships for its own apps (the menu icons, a GIF and a house
# full-screen picture) with ImageMagick (Debian package imagemagick). They are what the promotion
# shows when game.json names no server: plain shapes on gradients, one colour per app.
# The outputs are committed; run this again only to change them (bash make_images.sh here).
set -euo pipefail
cd "$(dirname "$0")"

# Debian's binary by path, so no wrapper of the same name on PATH stands in for it.
convert=/usr/bin/convert
if [ ! -x "$convert" ]; then
  echo "make_images.sh: needs ImageMagick (apt-get install imagemagick)" >&2
  exit 1
fi
mkdir -p icons gifs full
rm -f icons/*.png gifs/*.gif full/*.png

# Icons, 128 x 128: a rounded tile with a wheel.
icon() {
  "$convert" -size 128x128 "gradient:$2-$3" \
    \( -size 128x128 xc:none -fill white -draw "roundrectangle 0,0 127,127 24,24" \) -compose DstIn -composite \
    -fill none -stroke white -strokewidth 10 -draw "circle 64,64 64,28" \
    -fill white -stroke none -draw "circle 64,64 64,52" \
    -strip "icons/$1.png"
}
icon com.wreckfield.rally '#d8402a' '#6a1208'
icon com.wreckfield.drift '#2a7fd8' '#0a2a60'
icon com.wreckfield.tow '#3aa84a' '#0e3a14'

# A GIF, 96 x 64, eight frames of a block crossing a road, played for ever.
frames=()
for i in 0 1 2 3 4 5 6 7; do
  x=$((4 + i * 10))
  frames+=( \( -size 96x64 "gradient:#2a7fd8-#0a2a60" -fill '#333333' -draw "rectangle 0,40 95,63" \
               -fill '#f0c020' -draw "rectangle $x,26 $((x + 18)),42" \
               -fill white -draw "rectangle $(( (i * 12) % 96 )),51 $(( (i * 12) % 96 + 8 )),53" \
               -set delay 10 \) )
done
"$convert" "${frames[@]}" -loop 0 -strip gifs/com.wreckfield.drift.gif

# The house full screen, 480 x 270.
"$convert" -size 480x270 "gradient:#d8402a-#2a0a06" \
  -fill none -stroke white -strokewidth 14 -draw "circle 240,135 240,60" \
  -fill white -stroke none -draw "circle 240,135 240,110" \
  -fill '#ffffff80' -draw "rectangle 40,230 440,244" \
  -strip full/com.wreckfield.rally.png
