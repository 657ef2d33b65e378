#!/usr/bin/env bash
# The window keeps its designed light look under light and dark desktop themes (Qt's GTK platform
# theme with Adwaita, Adwaita-dark, Breeze and Breeze-Dark): the Overview's report box stays white
# behind its maroon headings, dark text and blue links, and every text measured on the screenshot
# keeps its contrast (4.5:1, 3:1 for the large page title). Skipped where Qt's GTK platform theme
# is not installed.
set -euo pipefail
here=$(dirname "$0")
source "$here/../support/x11_lib.sh"
ls /usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so >/dev/null 2>&1 || exit 77
start_window_test "$0" "$@"
printf 'show_tray=0,\0' >"$work/settings.dat"

# The colour of a pixel of a picture, as "R G B".
pixel() { convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)] %[fx:int(255*p{'"$2"','"$3"'}.g)] %[fx:int(255*p{'"$2"','"$3"'}.b)]' info:; }
# How many pixels of a picture have exactly the colour "R,G,B".
count_colour() { convert "$1" -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" -format '%[fx:int(mean*w*h)]' info:; }

# The contrast of the text in a rectangle of a picture (x y w h): its most frequent colour is the
# background, the pixel that stands out from it most the text's pen.
contrast_in() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 -format %c histogram:info:- |
        awk '
        function lin(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
        function lum(r, g, b) { return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b) }
        {
            n = $1 + 0; s = $0; sub(/^[^(]*\(/, "", s); sub(/\).*/, "", s); split(s, m, ",")
            l = lum(m[1] + 0, m[2] + 0, m[3] + 0); lums[NR] = l
            if (n > most) { most = n; back = l }
        }
        END {
            best = 1
            for (i in lums) { a = lums[i]; r = a > back ? (a + 0.05) / (back + 0.05) : (back + 0.05) / (a + 0.05); if (r > best) best = r }
            printf "%.2f\n", best
        }'
}
# At least $2:1, given as a contrast with two decimals.
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 >= b + 0) }'; }

# The texts measured, in window pixels: name, x, y, width, height, the contrast it needs. The side
# menu's items are 32 pixels high from y 102; the Overview is the open page.
regions=("menu, open page:17:103:120:30:4.5" "menu, other page:17:135:120:30:4.5"
    "menu, last page:17:391:120:30:4.5" "page title:160:56:300:38:3" "top menu:18:24:320:18:4.5"
    "introduction:160:103:460:30:4.5" "report heading:164:182:140:18:4.5")

themes=(Adwaita Adwaita:dark Breeze Breeze-Dark)
for theme in "${themes[@]}"; do
    ls -d /usr/share/themes/"${theme%%:*}" >/dev/null 2>&1 || { echo "skipped theme $theme: not installed"; continue; }
    QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=$theme "$exe" 2>/dev/null &
    prog=$!
    pids+=("$prog")
    wait_window "$prog" 20 || fail "no main window under $theme"
    shot="$work/${theme/:/-}.png"
    # The report is written once the first figures are in.
    for _ in $(seq 50); do
        import -window "$win" "$shot"
        [ "$(count_colour "$shot" 128,0,0)" -gt 50 ] && break
        sleep 0.2
    done
    # The report box (the Overview's right half below the introduction) is white, not the theme's
    # dark base; its headings are maroon and its links pure blue on it.
    [ "$(pixel "$shot" 400 170)" = "255 255 255" ] || fail "the report box is $(pixel "$shot" 400 170) under $theme"
    [ "$(count_colour "$shot" 128,0,0)" -gt 50 ] || fail "no maroon heading under $theme"
    [ "$(count_colour "$shot" 0,0,255)" -gt 20 ] || fail "no blue link under $theme"
    # The introduction box keeps its light panel.
    [ "$(pixel "$shot" 400 130)" = "240 240 240" ] || fail "the introduction is on $(pixel "$shot" 400 130) under $theme"
    for r in "${regions[@]}"; do
        IFS=: read -r name x y w h need <<<"$r"
        ratio=$(contrast_in "$shot" "$x" "$y" "$w" "$h")
        echo "under $theme: $name $ratio:1"
        at_least "$ratio" "$need" || fail "$name reads at $ratio:1 under $theme, below $need:1"
    done
    echo "under $theme the window keeps its light look"
    kill -TERM "$prog"
    wait_exit "$prog" 5 || fail "SIGTERM did not end the program"
done
echo "1 passed, 0 failed"
