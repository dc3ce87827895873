#!/bin/sh
# Draws the condition pictures of the live view, one <token>.bmp per condition token of the
# main feed, from the Tango icon theme (public domain, Debian package tango-icon-theme).
# Most tokens take one Tango picture as it is; the others are put together from them:
#   a "chance" of something: the sun behind that weather;
#   mostly cloudy: the sun behind a full cloud cover;
#   fog and haze: grey bands drawn across the sky;
#   sleet: rain with snow flakes among the drops.
# The pictures are 48 by 48, 32-bit with transparency.
#
#   make-condition-icons.sh TANGO_SCALABLE_STATUS_FOLDER OUTPUT_FOLDER
set -eu
src=$1
out=$2
size=48
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for name in clear few-clouds overcast showers showers-scattered snow storm; do
    rsvg-convert -w $size -h $size -f png -o "$work/$name.png" "$src/weather-$name.svg"
done

# the sun up in the left corner, the picture given smaller in front of it
sun_behind() {
    convert -size ${size}x${size} xc:none \
        \( "$work/clear.png" -resize 75% \) -geometry +0+0 -composite \
        \( "$work/$1.png" -resize 80% \) -geometry +10+10 -composite "$work/$2.png"
}
# grey bands of mist across the lower half of the picture given
mist_over() {
    convert "$work/$1.png" -fill "rgba(136,138,133,0.85)" -stroke none \
        -draw "roundrectangle 6,27 42,30 2,2" \
        -draw "roundrectangle 2,34 38,37 2,2" \
        -draw "roundrectangle 10,41 46,44 2,2" "$work/$2.png"
}

sun_behind overcast mostlycloudy
sun_behind storm chancetstorms
sun_behind snow chancesnow
mist_over overcast fog
mist_over clear hazy
# sleet: the drops of the showers with the flakes of the snow beside them
convert "$work/showers.png" \( "$work/snow.png" -crop ${size}x20+0+28 +repage \) \
    -geometry +6+28 -compose over -composite "$work/sleat.png"
sun_behind sleat chancesleat

emit() {   # token picture
    convert "$work/$2.png" -define bmp:format=bmp4 "BMP:$out/$1.bmp"
}
emit sunny clear
emit clear clear
emit mostlysunny few-clouds
emit partlycloudy few-clouds
emit partlysunny mostlycloudy
emit mostlycloudy mostlycloudy
emit cloudy overcast
emit fog fog
emit hazy hazy
emit rain showers
emit chancerain showers-scattered
emit tstorms storm
emit thunderstorms storm
emit chancetstorms chancetstorms
emit snow snow
emit flurries snow
emit chancesnow chancesnow
emit chanceflurries chancesnow
emit sleat sleat
emit chancesleat chancesleat
