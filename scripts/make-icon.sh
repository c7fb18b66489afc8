#!/bin/sh
# Draws the program's icon, src/win32/kavex.ico (or $1), and the picture of
# the installer's first and last page, installer/welcome.bmp (or $2): a house in
# two-point perspective in the preview's colours, cyan lines on black, its
# ground line yellow like the plan, on a rounded dark square. 32, 48 and 256
# pixels are drawn from one design on a 256 grid; 16 pixels is drawn pixel
# by pixel, which stays sharp where the scaled design would blur. Needs
# ImageMagick's convert. The icon is committed; run this after changing
# the design.
set -e
cd "$(dirname "$0")/.."
out=${1:-src/win32/kavex.ico}
welcome=${2:-installer/welcome.bmp}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

frame='#6f8299'
ground='#0a0e18'
line='#00e5ff'
plan='#ffe600'

# draw SIZE LINE_WIDTH FRAME_WIDTH: the design at SIZE pixels.
draw() {
  s=$1 w=$2 bw=$3
  # The points "x,y ..." of the 256 grid at this size.
  at() {
    echo "$@" | awk -v s="$s" '{ for (i = 1; i <= NF; i++) { split($i, p, ",");
      printf "%.2f,%.2f ", p[1] * s / 256, p[2] * s / 256 } }'
  }
  r=$(awk -v s="$s" 'BEGIN { print s * 0.16 }')
  lo=$(awk -v b="$bw" 'BEGIN { print 0.5 + b / 2 }')
  hi=$(awk -v s="$s" -v b="$bw" 'BEGIN { print s - 0.5 - b / 2 }')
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

# The installer's page picture, 164 x 314: the 256-pixel house on the
# preview's black, fading to the frame's blue-grey below; 256 colours.
convert -size 164x314 gradient:"$ground"-'#2a3a4f' \
  \( "$work/256.png" -resize 132x132 \) -geometry +16+40 -composite \
  -type Palette -colors 256 "BMP3:$welcome"
echo "written: $welcome"
