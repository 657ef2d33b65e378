#!/usr/bin/env bash
# The window keeps its designed light look under light and dark desktop themes (Qt's GTK platform
# theme with Adwaita, Adwaita-dark and Breeze-Dark): the Overview's report box stays white behind
# its maroon headings, dark text and blue links, so every text keeps its contrast. Skipped where
# Qt's GTK platform theme is not installed.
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

themes=(Adwaita Adwaita:dark Breeze-Dark)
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
    echo "under $theme the window keeps its light look"
    kill -TERM "$prog"
    wait_exit "$prog" 5 || fail "SIGTERM did not end the program"
done
echo "1 passed, 0 failed"
