#!/bin/sh
# Draws the program's icon, src/win32/kavex.ico (or $1): a house in
# two-point perspective in the preview's colours, cyan lines on black, its
# ground line yellow like the plan, on a rounded dark square. 32, 48 and 256
# pixels are drawn from one design on a 256 grid; 16 pixels is drawn pixel
# by pixel, which stays sharp where the scaled design would blur. Needs
# ImageMagick (convert, bc). The icon is committed; run this after changing
# the design.
set -e
cd "$(dirname "$0")/.."
out=${1:-src/win32/kavex.ico}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

frame='#6f8299'
ground='#0a0e18'
line='#00e5ff'
plan='#ffe600'

# draw SIZE LINE_WIDTH FRAME_WIDTH: the design at SIZE pixels.
draw() {
  s=$1 w=$2 bw=$3
  f=$(echo "$s / 256" | bc -l)
  # The points "x,y ..." of the 256 grid at this size.
  at() {
    for pt in "$@"; do
      printf '%.2f,%.2f ' "$(echo "${pt%,*} * $f" | bc -l)" "$(echo "${pt#*,} * $f" | bc -l)"
    done
  }
  r=$(echo "$s * 0.16" | bc -l)
  lo=$(echo "0.5 + $bw / 2" | bc -l)
  hi=$(echo "$s - 0.5 - $bw / 2" | bc -l)
  round='stroke-linejoin round stroke-linecap round'
  convert -size "${s}x${s}" xc:none \
    -fill "$ground" -stroke "$frame" -strokewidth "$bw" \
    -draw "roundrectangle $lo,$lo $hi,$hi $r,$r" \
    -fill none -stroke "$line" -strokewidth "$w" \
    -draw "$round polyline $(at 44,182 44,118 84,74 122,128 122,206)" \
    -draw "$round polyline $(at 122,128 214,122 214,186)" \
    -draw "$round polyline $(at 84,74 178,72 214,122)" \
    -stroke "$plan" -draw "$round polyline $(at 44,182 122,206 214,186)" \
    "PNG32:$work/$s.png"
}

# The 16-pixel icon: . none, b frame, k ground, c line, y plan.
cat > "$work/16.xpm" <<EOF
/* XPM */
static char *icon[] = {
"16 16 5 1",
". c None",
"b c $frame",
"k c $ground",
"c c $line",
"y c $plan",
".bbbbbbbbbbbbbb.",
"bkkkkkkkkkkkkkkb",
"bkkkkcccccckkkkb",
"bkkkckckkkkckkkb",
"bkkckkkckkkkckkb",
"bkckkkkkcccccckb",
"bkckkkkkckkkkckb",
"bkckkkkkckkkkckb",
"bkckkkkkckkkkckb",
"bkckkkkkckkkkckb",
"bkckkkkkckkkkckb",
"bkykkkkkckkkkckb",
"bkkyyykkckyyyykb",
"bkkkkkyyyykkkkkb",
"bkkkkkkkkkkkkkkb",
".bbbbbbbbbbbbbb.",
};
EOF
convert "$work/16.xpm" "PNG32:$work/16.png"
draw 32 2 1
draw 48 3 2
draw 256 12 6
# Windows keeps the 256-pixel picture as PNG inside the icon.
convert "$work/16.png" "$work/32.png" "$work/48.png" "$work/256.png" "$out"
echo "written: $out"
